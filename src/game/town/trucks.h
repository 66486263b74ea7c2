#pragma once
// Truck depot: from time to time a truck drives in with a timed order for cans (from the
// cannery's pallet) or packs (from the stall's shelf). Its driver, the loader, carries armfuls
// to the truck; when the order is full or its time is up the truck pays what was loaded (more
// for a full order) straight into the wallet and drives away, and the next one comes after a
// cool-down.
//
// The order, with the loader's hand, is the record's "order" and is saved; the truck's and the
// loader's states and the cool-down are scene state. A scene that starts with an order shows
// the truck parked at once, and its loader first carries a stored hand to the truck.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/state/layout.h"
#include "game/view/label3d.h"

class Actor;
class Harbour;

class Trucks {
public:
    static constexpr double FIRST_ORDER = 12.0;
    static constexpr double ORDER_COOL = 25.0;
    static constexpr double ARRIVE = 2.4, DEPART = 2.2;
    static constexpr double CAN_CHANCE = 0.6;  // a can order, when the cannery stands
    static constexpr double FULL_BONUS = 1.8;
    static constexpr double RED_BELOW = 30.0;  // the label's outline turns red in the last 30 s
    static constexpr int ARM_MIN = 4, ARM_MAX = 60;
    static constexpr double PICK_TIME = 0.6;  // the loader's stop at each end of a trip
    static constexpr float TRUCK_SCALE = 1.6f;

    explicit Trucks(Harbour& h);
    ~Trucks();
    Trucks(const Trucks&) = delete;
    Trucks& operator=(const Trucks&) = delete;

    void build(qm::Node* root);
    bool built() const { return root_ != nullptr; }
    void step(double dt);

    // Items the loader picks up per trip from `pick` at the current forklift level: enough for
    // load_rate() items a second over the trip there and back, 4 to 60.
    int armful(const harbour::Point& pick) const;
    // The loader's pick-up point for an order of `kind`.
    static harbour::Point pick_point(const std::string& kind);
    // Starts a new order now (the cool-down's end; tests force one).
    void new_order();
    bool loader_visible() const;

    std::string truck_state = "away";   // "away", "arriving", "loading", "boarding", "leaving"
    std::string loader_state = "home";  // "home", "to_src", "pick", "to_truck", "drop"
    double order_cool = FIRST_ORDER;
    qm::Node* truck = nullptr;
    std::unique_ptr<Actor> loader;
    Label3D label;

private:
    void _with_order(double dt);
    void _without_order(double dt);
    void _loader(qm::Json& order, double dt);
    void _idle_loader(double dt);
    void _finish(qm::Json& order, bool done);
    void _label(const qm::Json& order);
    void _step_out();
    void _drive(double dt);
    void _start_drive(harbour::Point from, harbour::Point to, double dur, bool in);
    void sfx(const char* name) const;

    Harbour& h_;
    qm::Node* root_ = nullptr;
    qm::NodeHandle loader_node_, truck_node_;
    // The drive in or out: from, to, seconds in, its length, and whether it eases out (in).
    struct Drive {
        bool on = false;
        harbour::Point from{0, 0}, to{0, 0};
        double t = 0, dur = 0;
        bool in = true;
    } drive_;
    std::vector<std::string> shown_hand_;
    // The label's look as last written.
    int64_t shown_have_ = -1, shown_need_ = -1, shown_secs_ = -1;
    int shown_kind_ = -1;
    bool shown_red_ = false;
};
