#pragma once
// The town beside the harbour: the three building plots bought once per harbour, and the ground
// plan of the businesses raised on them (the cannery, the truck depot, the fish restaurant).
// The plots share their ids with the stations that sell the businesses' upgrades and with the
// lighthouse features that open them.
#include <array>
#include <span>
#include <string_view>

#include "game/state/layout.h"

namespace Data {

// One plot. `cost` is the base price (scaled by the harbour's cost factor), `req` the packs
// that must have been sold, `after` the plot that must stand first ("" for none).
struct Plot {
    std::string_view id;
    std::string_view tr, en;
    std::string_view icon;
    double x = 0.0, z = 0.0;
    double cost = 0.0;
    int req = 0;
    std::string_view after;
    bool valid() const { return !id.empty(); }
};

// The plots in catalogue order: the order decides which plot the goal card proposes.
std::span<const Plot> PLOTS();
// The row of `id`, or an empty row (valid() false).
const Plot& plot(std::string_view id);

}  // namespace Data

// Where the town's things stand on the harbour's ground (x across, z toward the land).
namespace town {

using harbour::Obstacle;
using harbour::Point;

// ---- cannery -------------------------------------------------------------------------------
inline constexpr Point CAN_IN{-9.4, 2.4};      // the input bin
inline constexpr Point CAN_OUT{-10.4, 6.9};    // the output pallet
inline constexpr Point CAN_HOUSE{-11.9, 4.0};  // the hall
inline constexpr double CAN_DROP_REACH = 1.3;  // the player's drop-in works closer than this
// Workers are hired standing by the bin, fetch at the crate beside the raw carriers' spot and
// put down at the bin's side.
inline constexpr Point CAN_HIRE{CAN_IN.x + 0.8, CAN_IN.z + 0.6};
inline constexpr Point CAN_FETCH{harbour::CRATE_PICK.x - 0.6, harbour::CRATE_PICK.z + 0.4};
inline constexpr Point CAN_PUT{CAN_IN.x + 0.9, CAN_IN.z + 0.3};
inline constexpr double CAN_WALK = 3.6;
inline constexpr Obstacle CAN_OBST{-12.5, 4.0, -11.3, 4.0, 1.7};

// ---- restaurant ----------------------------------------------------------------------------
inline constexpr Point DECK{-7.6, 11.0};
// Table i is used while i < the table count; the first eight fill the deck's two rows, the
// last two its far end.
inline constexpr std::array<Point, 10> TABLES = {{{-10.6, 10.0},
                                                  {-8.9, 10.0},
                                                  {-7.2, 10.0},
                                                  {-5.5, 10.0},
                                                  {-10.6, 12.2},
                                                  {-8.9, 12.2},
                                                  {-7.2, 12.2},
                                                  {-5.5, 12.2},
                                                  {-12.2, 10.0},
                                                  {-12.2, 12.2}}};
inline constexpr double CHAIR_OFFSET = 0.75;  // a chair stands this far toward the camera
inline constexpr Point SHELF_POS{3.5, 0.6};   // where a served box leaves the stall shelf
inline constexpr double SHELF_Y = 1.2;
inline constexpr double DINER_WALK = 3.4, DINER_LEAVE = 3.6;

// ---- truck depot ---------------------------------------------------------------------------
inline constexpr Point PARK{11.0, 7.6};
inline constexpr Point ROAD_IN{11.0, 28.0};
inline constexpr Point CAB{9.7, 6.6};
inline constexpr Point LOAD_SPOT{9.5, 6.2};
inline constexpr Point SHELF_PICK{4.7, 1.3};
inline constexpr Point CAN_PICK{CAN_OUT.x + 1.0, CAN_OUT.z + 0.6};
inline constexpr Point DEPOT{14.5, 4.6};
inline constexpr double LOADER_SPEED = 4.6;
inline constexpr Obstacle DEPOT_OBST{DEPOT.x, DEPOT.z, DEPOT.x, DEPOT.z, 1.5};

}  // namespace town
