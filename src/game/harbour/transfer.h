#pragma once
// Transfer: the player's moves at the zones (crate, machine input and output, shelf, till) and
// the free space of every store as all its fillers see it, reservations included.
//
// Why reservations: a carrier that takes 8 fish from the crate will put them on the input table
// a few seconds later. If the table's space did not count them until then, the player (or a
// second carrier) could fill the same space meanwhile and the carrier would arrive at a full
// table. So a carrier reserves what it carries when it picks it up and releases it as it puts
// it down; every filler subtracts the reservations from the space it sees.
//
// Every space here is signed: stores can hold more than their limit (the player may overfill
// the crate, a restart delivers loads without reservation, a capacity can fall), and a negative
// space must read as "no space", never wrap round to a huge count.
#include <cstdint>
#include <string>

#include "engine/core/json.h"
#include "game/host/controller.h"

class Harbour;
class Belts;
class Stores;

class Transfer final : public Controller {
public:
    static constexpr double STEP_EVERY = 0.09;         // seconds between the player's moves
    static constexpr double JAM_HINT_EVERY_MS = 6000;  // the full-input toast, at most this often

    explicit Transfer(Harbour& h);
    ~Transfer() override;

    // Finds the belts (their riding items count against the stores' space) and listens for the
    // player's own catches.
    void start() override;
    // The player's transfer step, once per frame after fishing.
    void step(double dt) override;

    // ---- free space (may be negative) ---------------------------------------------------------
    // proc_cap − proc_in − res_proc_in − fish on the raw-fish belt.
    int64_t input_space() const;
    // shelf_cap − shelf − res_shelf − packs on the pack belt.
    int64_t shelf_space() const;
    // proc_cap − proc_out − items in running runs.
    int64_t output_room() const;
    // crate_cap − crate − fish on the fishing belt: what fishers and belts may still add.
    int64_t crate_room() const;

    // ---- reservations, for carriers on their way ------------------------------------------------
    // Reserving adds, releasing subtracts but never below 0 (a load delivered after a restart
    // holds no reservation, so its release must not eat another carrier's).
    void reserve_input(int64_t k);
    void release_input(int64_t k);
    void reserve_shelf(int64_t k);
    void release_shelf(int64_t k);

    // The step size of the player's moves: max(1, ⌈carry_cap / 10⌉).
    int step_size() const;
    // The first field of the first item of `stack` ("" when empty): raw, pack or can.
    static std::string kind_of(const qm::Json& stack);

    // ---- scene fields ---------------------------------------------------------------------------
    double xfer_t = 0;
    bool own_catch = false;  // the carried raw fish include the player's own catch
    bool crate_lock = false;
    double jam_hint_ms = 0;
    int64_t res_proc_in = 0;
    int64_t res_shelf = 0;
    // Which rule moved last (1..5, 0 none this step); read by tests and the guide.
    int last_rule = 0;

private:
    double now_ms() const;
    void sfx(const char* name) const;
    // Items on the belts toward proc_in, the shelf and the crate (0 without belts).
    int64_t raw_belt_items() const;
    int64_t pack_belt_items() const;
    int64_t fish_belt_items() const;
    Harbour& h_;
    const Belts* belts_ = nullptr;
    Stores* stores_ = nullptr;
    int caught_conn_ = -1;
};
