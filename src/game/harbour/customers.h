#pragma once
// Customers: the end of the chain. They walk in from the road at the pace the harbour's demand
// sets, queue in front of the stall, and the one at the head buys packs from the shelf after a
// serving time. The money goes into the till, not the wallet. Lucky customers pay triple,
// tippers half again as much, and a VIP asks for one species and pays triple for a pack of it.
//
// Customers are scene objects only: a restart begins with an empty queue. Anything that waits
// on a customer (a pack handed over by the cash collector) refers to it by its id and looks it
// up when the time comes, so a customer who has gone simply receives nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "game/harbour/flights.h"
#include "game/host/controller.h"
#include "game/view/actor_pool.h"

class Harbour;
class Actor;

class Customers final : public Controller {
public:
    static constexpr std::array<std::string_view, 13> CUST_LETTERS = {
        "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r"};
    static constexpr double ENTER_X = 14.0, ENTER_Z = 15.5;
    static constexpr double EXIT_X = -1.5, EXIT_Z = 17.5;
    static constexpr double FIRST_ARRIVAL = 2.0;
    static constexpr double TAKE_WAIT = 0.6;  // a customer's wait while the collector hands over

    struct Customer {
        uint64_t id = 0;  // never reused within a scene
        std::unique_ptr<Actor> a;
        qm::NodeHandle node;          // the character's node, to tell whether a reload took it
        std::string state = "queue";  // "queue", "take", "leave", "dead"
        double t = 0;
        bool lucky = false;
        std::string kind;                // "", "tip", "vip"
        std::string want;                // a VIP's fish id
        std::vector<std::string> carry;  // what its stack shows
    };

    explicit Customers(Harbour& h);
    ~Customers() override;
    Customers(const Customers&) = delete;
    Customers& operator=(const Customers&) = delete;

    // Hands packs through the workers' cash collector (unless a test set its own).
    void start() override;
    // The customer step, once per frame after the machine.
    void step(double dt) override;

    // ---- rules --------------------------------------------------------------------------------
    // Walking speed at `sold` packs sold: 4.0 rising to 6.5 from 1 500.
    static double walk_speed(int64_t sold);
    // Most customers queueing at once: 8, 10 with the pier extension.
    int queue_limit() const;
    int queueing() const;
    // Serves `c` from the shelf; false (nothing changes) when the shelf is empty.
    bool serve(Customer& c);
    // A new customer at the road with its kind drawn by the sales so far.
    Customer& spawn();

    // The cash collector hands `items` to customer `customer_id`: a pack flies from in front
    // of the collector to over the customer's head, and the customer's stack shows the items
    // on landing if it is still there.
    void _hand_over(Actor& collector, uint64_t customer_id, std::vector<std::string> items);
    Customer* find(uint64_t id);

    // ---- the cash collector
    // ---------------------------------------------------------------------- The first cash
    // collector waiting at its post, or null (the workers').
    std::function<Actor*()> cashier;
    // The collector takes the hand-over pose facing `face` for 0.7 s (the workers').
    std::function<void(Actor& collector, double face)> hand_pose;

    // ---- scene fields -------------------------------------------------------------------------
    std::vector<Customer> customers;  // in arrival order
    double spawn_t = FIRST_ARRIVAL;
    bool no_stock = false;  // the head customer waits for stock (the shelf's label warns)
    int skipped = 0;        // arrivals dropped by a full queue (tests, the bottleneck sign)
    Flights flights;

private:
    void sfx(const char* name) const;
    Harbour& h_;
    uint64_t next_id_ = 1;
    // Customers who walked off, kept for the next arrivals of their look.
    ActorPool people_;
};
