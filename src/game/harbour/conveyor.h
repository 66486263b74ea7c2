#pragma once
// Conveyor: one belt of the harbour. It loads items from the end of a source list at a rate in
// items per second, carries each along its path for a ride time and appends it to a destination
// list when it arrives.
//
// The riding items are not a copy: `transit` hands back the very list of the state record
// ([item string, progress] pairs), so a save at any moment keeps every item with its progress
// and a restart continues from there. The destination's room is reserved at loading (a belt
// never loads more than `space` minus what already rides), which is why unloading never tests it
// again and why the fillers of a store subtract a belt's riding count from the space they see.
//
// At the top rates thousands of items ride at once, so a tick is one pass over the list (the
// arrivals are compacted out in the same pass) and at most MAX_VIS of them are shown.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace qm {
class Scene;
class Rng;
}  // namespace qm

class Conveyor {
public:
    static constexpr int MAX_VIS = 48;
    // Items ride this high above the path.
    static constexpr float ITEM_LIFT = 0.12f;

    using ListFn = std::function<qm::Json&()>;

    Conveyor(qm::Scene& scene, qm::Rng& rng, std::string name);
    Conveyor(const Conveyor&) = delete;
    Conveyor& operator=(const Conveyor&) = delete;
    ~Conveyor();

    // Measures the path, repairs the riding list (entries that are not [text, number] are
    // dropped, progress is held to 0..1) and builds the look.
    void setup(std::vector<qm::vec3> path, ListFn riding);
    void tick(double dt);
    int64_t in_transit() const;
    // The point at fraction p (0..1) of the path's length.
    qm::vec3 point_at(double p) const;
    // The path's direction at fraction p, as a facing angle.
    float yaw_at(double p) const;

    // Ride time at rate r: the full `travel` up to 40 items per second, shorter above, never
    // below 0.5 s.
    double ride_time(double r) const;
    static double stripe_speed(double r);
    // Riding index shown by slot i when `count` items ride and n slots are shown.
    static int64_t shown_index(int i, int64_t count, int n);

    std::vector<qm::vec3> points;
    ListFn transit;
    ListFn src;
    ListFn dst;
    std::function<int64_t()> space;
    std::function<double()> rate;
    double travel = 2.4;
    double acc = 0;  // items owed to loading
    int64_t moved = 0;

    // ---- read-back --------------------------------------------------------------------------
    qm::Node* root() const;
    // Slots in use this frame and what each shows.
    int shown() const { return shown_; }
    qm::Node* slot_node(int i) const;
    const std::string& slot_item(int i) const;
    double length() const { return length_; }
    const qm::MaterialRef& surface_material() const { return surface_mat_; }

private:
    struct Slot {
        std::string kind;  // "fish:<species>", "pack" or "can"
        std::string item;  // the item last styled on it
        qm::NodeHandle node;
        qm::NodeHandle turned;  // the object `yaw` was last set on
        float yaw = 0;
    };
    void build_look();
    void sync_look();
    qm::Node* make_item(const std::string& kind, const std::string& item);

    qm::Scene& scene_;
    qm::Rng& rng_;
    std::string name_;
    qm::NodeHandle root_;
    qm::MaterialRef surface_mat_;
    std::vector<double> cum_;     // path length up to each point
    std::vector<float> seg_yaw_;  // facing of the piece ending at each point
    double length_ = 0;
    std::vector<Slot> slots_;
    int shown_ = 0;
};
