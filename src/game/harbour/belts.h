#pragma once
// Belts: the harbour's three conveyors. The fishing belt carries the fishers' catch queue
// `belt_q` to the stock crate, the raw-fish belt the crate's fish to the machine's input table,
// the pack belt the output table's packs to the shelf. Each exists once its upgrade is owned
// and is never removed; each owns its riding items and writes them to the state record's lists
// ("belt_t", "line_t") before every save, switch and rebirth.
#include <cstdint>
#include <memory>
#include <string>

#include "game/host/controller.h"

class Harbour;
class Conveyor;
class Transfer;

class Belts final : public Controller {
public:
    static constexpr double FISH_TRAVEL = 2.6;
    static constexpr double RAW_TRAVEL = 1.4;
    static constexpr double PACK_TRAVEL = 2.6;

    explicit Belts(Harbour& h);
    ~Belts();
    Belts(const Belts&) = delete;
    Belts& operator=(const Belts&) = delete;

    // Finds the transfer step (its reservations count against the belts' space), builds the
    // owned belts and listens for the belts' upgrades.
    void start() override;
    // Creates each belt whose upgrade is owned and that does not exist yet.
    void _ensure_belts();
    // The fishing, raw and pack belts in that order, once per frame after the workers.
    void step(double dt) override;
    void write_record(qm::Json& state) override;
    // Each belt takes its riding list from the record again (a record replaced under the
    // running harbour, as the benchmarks and tests do).
    void read_record();
    // A belt's riding count, 0 when it does not exist.
    static int64_t _transit(const Conveyor* belt);

    std::unique_ptr<Conveyor> fish_belt, raw_belt, pack_belt;

private:
    void on_upgraded(const std::string& id, int level);
    // Reservations of carriers on their way to the input table and the shelf (the transfer
    // step owns them); none without it.
    int64_t res_proc_in() const;
    int64_t res_shelf() const;

    Harbour& h_;
    const Transfer* xfer_ = nullptr;
    int conn_ = -1;
};
