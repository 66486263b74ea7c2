#pragma once
// Town: the three plots on the land behind the stall and the businesses raised on them. A plot
// not yet bought shows as a glowing build pad with its name and price (or its lock); standing on
// it offers it on the action card, and a purchase (the card's button or a tap on the pad) raises
// the business with a little ceremony. A plot already built at the start of the scene gets its
// business at once. Every frame the town runs its pads, then the cannery, the restaurant and the
// trucks, each of which does nothing until its plot is built.
//
// The rules (prices, locks, factors) are Game's; the stores are the record's. The town holds only
// scene state, and lends what its characters carry back to the record before every save.
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "game/host/controller.h"
#include "game/host/town_plots.h"
#include "game/state/layout.h"
#include "game/town/cannery.h"
#include "game/town/restaurant.h"
#include "game/town/trucks.h"
#include "game/view/label3d.h"

class Harbour;
namespace Data {
struct Plot;
}

class Town final : public Controller, public TownPlots {
public:
    static constexpr double PAD_NEAR = 1.35;    // the player stands on a pad closer than this
    static constexpr double TAP_PX = 110.0;     // a tap this close to a pad's point buys it
    static constexpr float PAD_POINT_Y = 0.6f;  // the pad's tap point above the ground
    static constexpr float GROW_FROM = 0.05f;
    static constexpr float GROW_TIME = 0.6f;

    struct Pad {
        std::string id;
        qm::vec3 pos{0.0f};
        qm::NodeHandle anchor, ring, disc;
        qm::MaterialRef ring_mat, disc_mat;
        Label3D label;
        // What the label and the lock were last worked out from (packs sold, lighthouse level,
        // the plot before it, the price): while they stand, an unchanged pad formats nothing.
        int64_t seen_sold = -1, seen_price = -1;
        int seen_light = -1;
        bool seen_after = false, locked = false;
    };

    explicit Town(Harbour& h);
    ~Town() override;
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    // Offers the plots to the station card and puts the town's houses in the player's way.
    void start() override;
    // The pads, then the cannery, the restaurant and the trucks.
    void step(double dt) override;
    // A tap near a pad tries to buy its plot.
    bool tap(glm::vec2 px) override;
    // Lends what the cannery's workers and the diners hold to the record (see cannery.h).
    void write_record(qm::Json& state) override;

    // Coins still to pay for plot `id`.
    int64_t price_left(const std::string& id) const;
    // The purchase: refused with a toast (locked, too dear) or paid, and the business raised.
    // By value: the caller's id may be `near_plot`, which the purchase clears.
    bool try_buy(std::string id);
    // Plot id → the pad's tap point, for every pad still standing.
    std::vector<std::pair<std::string, qm::vec3>> pad_points() const;
    // The first plot neither built nor locked (an empty row when none).
    const Data::Plot& next_plot() const;
    // The plots as the guide's goal card reads them.
    std::span<const GuidePlot> plots() const override;
    // Raises the business of plot `id`; `fresh` for a purchase (it grows in, with confetti, a
    // banner and a save).
    void _build(const std::string& id, bool fresh);
    const Pad* pad(const std::string& id) const;
    qm::Node* building(const std::string& id) const;

    std::vector<Pad> pads;
    std::vector<std::pair<std::string, qm::NodeHandle>> buildings;
    std::vector<harbour::Obstacle> obstacles;
    std::string near_plot;

    Cannery cannery;
    Restaurant restaurant;
    Trucks trucks;

private:
    void _make_pad(const Data::Plot& p);
    void _step_pads();
    void sfx(const char* name) const;

    Harbour& h_;
    mutable std::vector<GuidePlot> guide_plots_;
};
