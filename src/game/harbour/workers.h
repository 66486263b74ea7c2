#pragma once
// Workers: the hired hands that automate the chain. Fishers fish at their pier slots and carry
// full bags to the crate (or feed the fishing belt's queue once it is built); raw-fish carriers
// take fish from the crate to the machine's input table, pack carriers packs from the output
// table to the shelf; the cash collector empties the till and hands packs to customers.
//
// The live entries are `workers`: each holds its record `d` (role, slot, cargo, name, level,
// experience) and the scene-only state of its machine. They are the one live copy of the
// record's "workers": write_record puts them back before every save, so the two never drift. Carriers reserve the destination space of what they carry through the
// transfer step's reservations, so a filler that comes between pick-up and drop never takes the
// room a carrier is walking toward.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "game/host/controller.h"
#include "game/view/label3d.h"

class Actor;
class Belts;
class HandFishing;
class Harbour;
class Stores;
class Transfer;

class Workers final : public Controller {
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

    // A live worker: its record `d` and the scene-only values of its state machine, which
    // restart at every start of the scene.
    struct WorkerEntry {
        qm::Json d;
        std::unique_ptr<Actor> actor;
        std::string state;
        double t = 0;       // countdown between drop portions or collections
        int64_t res = 0;    // items this carrier has reserved at its destination
        double ft = 0;      // a fisher's fishing progress, seconds
        Label3D tag;        // the name tag
        double hand_t = 0;  // seconds of the collector's hand-over pose left
        double hand_face = 0;
    };

    explicit Workers(Harbour& h);
    ~Workers() override;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Finds fishing, the transfers and the belts, restores the saved workers and listens for
    // the hires and the belts that replace carriers.
    void start() override;
    // One frame of every worker's state machine, after the customers.
    void step(double dt) override;
    // The live workers into the record's "workers" (once they were restored).
    void write_record(qm::Json& state) override;

    // Start-up: the saved records come back at their posts; carriers whose belt is owned are
    // not restored, records of an unknown role are dropped.
    void restore();
    // Puts a worker into the harbour: a fresh hire walks in from the door.
    WorkerEntry& _spawn_worker(qm::Json record, bool fresh);
    // Every worker of a carrier role leaves; its load goes back to `back_to` and its reservation
    // is released.
    void _retire(qm::Json& back_to, std::string_view role);
    void _worker_xp(WorkerEntry& w);
    // The first cash collector waiting at its post (the customers hand packs through it).
    Actor* _cashier();
    // The collector's hand-over pose toward `face` for 0.7 s.
    void hand_pose(Actor& collector, double face);

    int count(std::string_view role) const;

    std::vector<WorkerEntry> workers;
    // True once the saved workers have been recreated; until then write_record leaves "workers"
    // as it was, so a save during start-up can never wipe the hired staff.
    bool workers_restored = false;

    // A storm holds the fishers at their slots (sea events); unset: never.
    std::function<bool()> storm_halts;

private:
    void fisher(WorkerEntry& w, double dt);
    void carrier(WorkerEntry& w, double dt, bool raw);
    void collector(WorkerEntry& w, double dt);
    void write_tag(WorkerEntry& w);
    void fade_tag(WorkerEntry& w, double dt);
    int64_t crate_room() const;
    int64_t dest_space(bool raw) const;
    void reserve(bool raw, int64_t k);
    void release(bool raw, int64_t k);
    void sfx(const char* name) const;

    void on_upgraded(const std::string& id, int level);

    Harbour& h_;
    // Hand fishing's catch for the fishers; the transfer step's spaces and reservations (without
    // it: the stores' plain limits and no reservations); the fishing belt.
    HandFishing* fishing_ = nullptr;
    Transfer* xfer = nullptr;
    const Belts* belts_ = nullptr;
    Stores* stores_ = nullptr;
    int conn_ = -1;
};
