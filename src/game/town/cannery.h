#pragma once
// Cannery: the first town business. Raw fish come into its input bin, dropped by the player or
// fetched from the stock crate by its workers (only canning fish); filling lines take batches of
// the oldest fish and, after the filling time, put as many cans on the output pallet. The bin,
// the batches and the pallet are the record's "can_in", "can_jobs" and "can_out"; the workers
// are scene state, rebuilt standing at the bin at every start of the scene.
//
// What a worker carries lives only in the scene, so before every save it is lent back to the
// front of the crate (where the fillers that take from the crate's end do not reach soon) and
// taken back at the next step: a save that is the last one before a reload, a voyage or a quit
// has the fish in the crate, and one that is not costs nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/view/label3d.h"
#include "game/view/stack_view.h"

class Actor;
class Harbour;

class Cannery {
public:
    static constexpr double DROP_EVERY = 0.09;  // the player's drop-in pace, as at the zones
    // A worker that found no canning fish looks again four times a second: a crate of a
    // thousand other fish is not walked every frame by every worker.
    static constexpr double LOOK_EVERY = 0.25;

    struct Worker {
        std::unique_ptr<Actor> a;
        qm::NodeHandle node;
        std::string state = "to_src";  // "to_src", "pick", "to_dst", "drop"
        std::vector<std::string> cargo;
        bool lent = false;  // `cargo` stands at the crate's front in the record until the next step
        double look_t = 0;  // seconds to the next look along the crate
    };

    explicit Cannery(Harbour& h);
    ~Cannery();
    Cannery(const Cannery&) = delete;
    Cannery& operator=(const Cannery&) = delete;

    // The hall, bin, pallet, stacks and status label under `root` (placed at the plot).
    void build(qm::Node* root);
    bool built() const { return root_ != nullptr; }
    void step(double dt);
    // Before a save: the workers' loads into the record's crate (see above).
    void lend();

    // Items of every running batch.
    int64_t in_batches() const;
    // Progress of the furthest batch, 0..1 (0 with none running).
    double progress = 0;
    double drop_t = 0;
    std::vector<Worker> workers;
    StackView in_view, out_view;
    Label3D status;

private:
    void _reclaim();
    void _hire();
    void _drop_in(double dt);
    void _work(Worker& w, double dt);
    void _start_batches();
    void _fill(double dt);
    void _label();
    void sfx(const char* name) const;

    Harbour& h_;
    qm::Node* root_ = nullptr;
    // The label's look as last written, so an unchanged status formats nothing.
    int shown_cells_ = -1, shown_out_ = -1, shown_cap_ = -1, shown_mode_ = -1;
    // The status text is made here, in room kept from the last time.
    std::string status_text_;
    // Finished batch records, emptied and kept: a new batch is written into one of these, so
    // the lines turning over several batches a second make no JSON objects once warmed up.
    std::vector<qm::Json> spare_batches_;
};
