#pragma once
// Restaurant: diners walk in from the harbour's entrance, sit at a free table, wish for a fish and
// are served a pack from the stall's shelf (the wished fish at once, any pack after a while),
// eat, pay a multiple of the pack's price into the till and walk out; one served nothing for
// 25 seconds leaves unhappy. Nothing of it is saved: tables and diners are scene objects, and a
// diner is found again by its id, so anything that waits on one (the served box in flight)
// simply lands on nobody once the diner has gone.
//
// A pack on a diner's plate is not in the record, so before every save it is lent back to the
// front of the shelf and taken back at the next step, as the cannery does with its workers'
// fish: a reload finds the pack on the shelf instead of losing it with the diner.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/harbour/flights.h"
#include "game/view/actor_pool.h"
#include "game/view/label3d.h"

class Actor;
class Harbour;

class Restaurant {
public:
    static constexpr double FIRST_ARRIVAL = 3.0;
    static constexpr double ARRIVE_MIN = 2.0, ARRIVE_MAX = 4.0;
    static constexpr double ANY_AFTER = 8.0;    // a diner takes any pack after this wait
    static constexpr double GIVE_UP = 25.0;     // ... and leaves unhappy after this one
    static constexpr double WISH_SHELF = 0.65;  // chance the wish is a fish on the shelf
    static constexpr double MATCH_BONUS = 1.3;
    // A waiting diner looks along the shelf for its fish four times a second: a shelf of
    // hundreds of packs that changes every frame is not walked every frame for every table.
    static constexpr double LOOK_EVERY = 0.25;
    static constexpr int MAX_TABLES = 10;

    struct Table {
        qm::NodeHandle node, plate;
        bool busy = false;
    };
    struct Diner {
        uint64_t id = 0;
        std::unique_ptr<Actor> a;
        qm::NodeHandle node;
        int table = 0;
        std::string state = "walk";  // "walk", "order", "eat", "leave", "gone"
        double t = 0;
        std::string want;
        std::string got;  // the served pack, "" until served
        bool lent = false;
        double look_t = 0;  // seconds to the next look along the shelf for the wished fish
    };

    explicit Restaurant(Harbour& h);
    ~Restaurant();
    Restaurant(const Restaurant&) = delete;
    Restaurant& operator=(const Restaurant&) = delete;

    void build(qm::Node* root);
    bool built() const { return root_ != nullptr; }
    void step(double dt);
    // Before a save: the packs on the plates into the record's shelf (see above).
    void lend();

    // Takes a pack for a diner who wishes for `want` from the shelf: the last pack of that fish,
    // else with `any` the shelf's last item; "" when nothing is taken.
    std::string _take_pack(const std::string& want, bool any);
    // Seats a new diner at table `i`.
    Diner& _seat(int i);
    Diner* find(uint64_t id);
    // Tables shown now (the table count, at most ten).
    int shown() const { return shown_; }

    std::array<Table, MAX_TABLES> tables{};
    std::vector<Diner> diners;
    double diner_t = FIRST_ARRIVAL;
    Flights flights;

private:
    void _reclaim();
    void _diner(Diner& d, double dt);
    void _serve_box(const Diner& d);
    qm::vec3 table_pos(int i) const;
    void sfx(const char* name) const;

    Harbour& h_;
    qm::Node* root_ = nullptr;
    int shown_ = -1;
    uint64_t next_id_ = 1;
    // Diners who left, kept for the next arrivals of their look.
    ActorPool people_;
};
