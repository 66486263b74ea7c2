#pragma once
// Machine: the processing machine. Runs take batches of fish from the front of the input
// table (oldest first) into a limited number of parallel slots and, when their time is up, put
// packs of the same species and variant on the output table. A run starts only when its packs
// will fit on the output table, so a running run always finishes.
//
// Until automatic processing is bought the machine works only while the player stands at it;
// afterwards it works alone and faster with the player beside it. Touches at a busy machine
// heat it (up to 2) and the heat adds to the work rate while the player stays close.
#include <string>

#include "engine/scene/math.h"
#include "engine/scene/node.h"
#include "game/host/controller.h"
#include "game/view/label3d.h"

class Harbour;
class Transfer;

class Machine final : public Controller {
public:
    static constexpr double HEAT_PER_TOUCH = 0.35;
    static constexpr double HEAT_MAX = 2.0;
    static constexpr double COOL_PER_SEC = 0.8;

    explicit Machine(Harbour& h);

    void start() override;
    // The machine step, once per frame after the transfers.
    void step(double dt) override;
    // A touch heats the machine: taken (true) while the player is at the machine and it holds
    // runs or input.
    bool touch(glm::vec2 px) override;

    bool manual() const;     // autoProc below 1
    bool player_at() const;  // within PROC_REACH of PROC_MACHINE
    bool busy() const;       // runs or input present
    // The work rate for a given tap bonus, with the player at the machine or not.
    static double work_rate(bool manual, bool at, double bonus);

    double proc_heat = 0;
    // What the last step found, for the label, the ring and tests.
    double rate = 0;
    double progress = 0;  // largest t / d of all runs
    bool running = false;
    double bonus = 0;
    qm::Node* proc_ring = nullptr;
    Label3D lbl_proc;  // the status over the machine

private:
    std::string vis_text_;
    void visuals();
    Harbour& h_;
    const Transfer* xfer_ = nullptr;
    qm::vec3 base_scale_{1.0f};
};
