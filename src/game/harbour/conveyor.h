#pragma once
// Conveyor: one belt of the harbour. It loads items from the end of a source list at a rate in
// items per second, carries each along its path for a ride time and appends it to a destination
// list when it arrives.
//
// The belt is the one owner of what rides on it: a plain list of (interned item, progress) read
// from the record's list of [item string, progress] pairs at setup and written back to it by
// write_record (the harbour does that before every save, switch and rebirth), so a save keeps
// every item with its progress and a restart continues from there. Between the two the record's
// list is stale; nothing but the belt reads it.
//
// Each riding item also carries the very JSON string it was loaded with and hands it to the
// destination list on arrival: the stores are still lists of strings in the record, and moving
// the value is what keeps a belt from making (allocating) a string per item per trip.
//
// The destination's room is reserved at loading (a belt never loads more than `space` minus what
// already rides), which is why unloading never tests it again and why the fillers of a store
// subtract a belt's riding count from the space they see.
//
// At the top rates thousands of items ride at once, so a tick is one pass over a contiguous
// list (the arrivals are compacted out in the same pass) and at most MAX_VIS of them are shown.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "game/state/item_kinds.h"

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

    struct Riding {
        Item item;
        double p = 0;   // progress along the path, 0..1 (arrived at 1)
        qm::Json text;  // the value the item was loaded as, handed on as it is
    };

    Conveyor(qm::Scene& scene, qm::Rng& rng, ItemKinds& kinds, std::string name);
    Conveyor(const Conveyor&) = delete;
    Conveyor& operator=(const Conveyor&) = delete;
    ~Conveyor();

    // Measures the path, takes the riding list from `record` (entries that are not
    // [text, number] are dropped, progress is held to 0..1, and the record is written back so
    // it shows the repair) and builds the look.
    void setup(std::vector<qm::vec3> path, ListFn record);
    // Takes the riding list from the record again, in place of what rides: for a record that
    // was replaced under a running belt.
    void read_record();
    // Writes what rides into the record as [item string, progress] pairs.
    void write_record();
    const std::vector<Riding>& riding() const { return riding_; }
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
    ListFn record;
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
        Item look;  // the item its object was made for (the object shows its form and fish)
        Item item;  // the item last styled on it
        qm::NodeHandle node;
        qm::NodeHandle turned;  // the object `yaw` was last set on
        float yaw = 0;
    };
    void build_look();
    void sync_look();
    qm::Node* make_item(Item item);

    qm::Scene& scene_;
    qm::Rng& rng_;
    ItemKinds& kinds_;
    std::vector<Riding> riding_;
    std::string name_;
    qm::NodeHandle root_;
    qm::MaterialRef surface_mat_;
    std::vector<double> cum_;     // path length up to each point
    std::vector<float> seg_yaw_;  // facing of the piece ending at each point
    double length_ = 0;
    std::vector<Slot> slots_;
    int shown_ = 0;
};
