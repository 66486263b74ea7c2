#pragma once
// Workers: the hired hands that automate the chain. Fishers fish at their pier slots and carry
// full bags to the crate (or feed the fishing belt's queue once it is built); raw-fish carriers
// take fish from the crate to the machine's input table, pack carriers packs from the output
// table to the shelf; the cash collector empties the till and hands packs to customers.
//
// The live entries are the harbour's `workers` list (Main::WorkerEntry): each holds its record
// `d` (role, slot, cargo, name, level, experience), which _save writes back, and the scene-only
// state of its machine. Carriers reserve the destination space of what they carry through the
// transfer step's reservations, so a filler that comes between pick-up and drop never takes the
// room a carrier is walking toward.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/json.h"
#include "game/harbour/main.h"

class Actor;
class Transfer;

class Workers {
public:
    static constexpr int WORKER_MAX_LV = 10;
    static constexpr double FISHER_WALK = 3.8;
    static constexpr double CARRIER_WALK = 3.6;
    static constexpr double COLLECTOR_WALK = 4.0;
    static constexpr double FISHER_DROP_EVERY = 0.12;
    static constexpr double CARRIER_DROP_EVERY = 0.1;
    static constexpr double COLLECT_EVERY = 0.4;
    static constexpr double HAND_POSE = 0.7;
    static const std::array<std::string_view, 20> WORKER_NAMES_F;
    static const std::array<std::string_view, 20> WORKER_NAMES_M;

    // The character model of each role, by letter.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> ROLE_LETTER = {
        {{"fisher", "b"}, {"raw", "c"}, {"pack", "d"}, {"collector", "e"}}};
    // Raw-fish carriers and cash collectors take women's names.
    static constexpr std::array<std::string_view, 2> FEMALE_ROLES = {"raw", "collector"};
    // The role's letter from ROLE_LETTER ("" for an unknown role).
    static std::string_view role_letter(std::string_view role);
    static bool female_role(std::string_view role);
    // 1 + 0.05 × (level − 1): 1.0 at level 1, 1.45 at level 10.
    static double speed_factor(int level);
    // Experience a level-`level` worker needs for the next level.
    static int xp_need(int level) { return 15 * level; }

    explicit Workers(Main& m);

    // Start-up: the saved records come back at their posts; carriers whose belt is owned are
    // not restored, records of an unknown role are dropped.
    void restore();
    // Puts a worker into the harbour: a fresh hire walks in from the door.
    Main::WorkerEntry& _spawn_worker(qm::Json record, bool fresh);
    // One frame of every worker's state machine, after the customers.
    void step(double dt);
    // Every worker of a carrier role leaves; its load goes back to `back_to` and its reservation
    // is released.
    void _retire(qm::Json& back_to, std::string_view role);
    void _worker_xp(Main::WorkerEntry& w);
    // The first cash collector waiting at its post (the customers hand packs through it).
    Actor* _cashier();
    // The collector's hand-over pose toward `face` for 0.7 s.
    void hand_pose(Actor& collector, double face);

    int count(std::string_view role) const;

    // ---- what other parts provide -------------------------------------------------------------
    // One catch for a fisher into `into` (hand fishing's _catch); unset: the catch roll alone.
    std::function<void(Actor& who, bool jump, qm::Json& into)> catch_into;
    // A storm holds the fishers at their slots (sea events); unset: never.
    std::function<bool()> storm_halts;
    // The transfer step's spaces and reservations; unset: the stores' plain limits and no
    // reservations.
    Transfer* xfer = nullptr;

private:
    void fisher(Main::WorkerEntry& w, double dt);
    void carrier(Main::WorkerEntry& w, double dt, bool raw);
    void collector(Main::WorkerEntry& w, double dt);
    void write_tag(Main::WorkerEntry& w);
    void fade_tag(Main::WorkerEntry& w, double dt);
    int64_t crate_room() const;
    int64_t dest_space(bool raw) const;
    void reserve(bool raw, int64_t k);
    void release(bool raw, int64_t k);
    void sfx(const char* name) const;

    Main& m_;
};
