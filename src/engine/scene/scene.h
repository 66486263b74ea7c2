#pragma once
// A world of nodes with its camera, sun and environment, and the frame rhythm around it:
//
//   scene.update(dt)   1. per-frame callbacks, in the order they were added
//                      2. every node's on_process, tree order (parents before children)
//                      3. particles and animation players advance
//                      4. calls deferred during the frame run, then queued frees happen
//
// so work queued with call_deferred() always runs after every per-frame update of its frame,
// and a node freed with queue_free() stays valid (and drawable) until the frame ends. Nodes are
// created by the scene and live in its pool; a NodeHandle detects a freed node even after its
// slot is reused.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/camera.h"
#include "engine/scene/environment.h"
#include "engine/scene/node.h"

namespace qm {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node* root() const { return root_; }
    // A new node under `parent` (the root when nullptr).
    Node* create(std::string_view name = {}, Node* parent = nullptr);
    // A new node outside the tree: build it up, then add_child() it somewhere. The enter hook
    // fires when it joins the tree.
    Node* create_detached(std::string_view name = {});
    // The node, or nullptr when it was freed.
    Node* get(NodeHandle h) const;
    bool alive(NodeHandle h) const { return get(h) != nullptr; }

    // Frees the node and its subtree at the end of the frame (after the deferred calls).
    void queue_free(Node* n);
    void queue_free(NodeHandle h) { queue_free(get(h)); }
    // Runs `fn` at the end of the current frame, after all per-frame updates. Calls queued by a
    // deferred call run in the same flush.
    void call_deferred(std::function<void()> fn);

    // Per-frame callbacks with the frame time. `persistent` ones survive reload(): global
    // objects that outlive scenes register that way.
    int add_frame_callback(std::function<void(double)> fn, bool persistent = false);
    void remove_frame_callback(int id);

    // Fires for every node that joins the tree (each node of an added subtree, parents first).
    // Listeners survive reload().
    Signal<Node&> node_entered;

    void update(double dt);
    // Runs the deferred calls and frees now (update() does this at its end).
    void flush_deferred();
    // Brings every world transform up to date (renderers call it before drawing).
    void update_transforms();

    // Whole-scene reload: at the end of this frame every node goes, the camera, sun and
    // environment return to their defaults, non-persistent callbacks and pending calls are
    // dropped, and the builder set with set_builder() (if any) builds the scene again.
    void set_builder(std::function<void(Scene&)> builder) { builder_ = std::move(builder); }
    void reload();
    // The same, right now (not from inside update()).
    void clear();

    // Seconds of update() since the scene object was made; not reset by reload.
    double time() const { return time_; }
    uint64_t frame() const { return frame_; }
    size_t node_count() const { return live_count_; }

    // Visits the visible nodes of the tree, parents first, skipping hidden subtrees.
    void each_visible(const std::function<void(Node&)>& fn) const;
    void each_node(const std::function<void(Node&)>& fn) const;

    Camera camera;
    DirectionalLight sun;
    Environment env;

private:
    friend class Node;
    struct Slot {
        std::unique_ptr<Node> node;
        uint32_t gen = 1;
    };
    struct FrameCb {
        int id;
        bool persistent;
        std::function<void(double)> fn;
    };

    Node* alloc(std::string_view name);
    void destroy_subtree(Node* n);
    void entered(Node* n);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    size_t live_count_ = 0;
    Node* root_ = nullptr;
    std::vector<std::function<void()>> deferred_;
    std::vector<NodeHandle> to_free_;
    std::vector<FrameCb> frame_cbs_;
    int last_cb_ = 0;
    std::function<void(Scene&)> builder_;
    bool reload_pending_ = false;
    double time_ = 0.0;
    uint64_t frame_ = 0;
    std::vector<Node*> walk_;          // reused buffers for update()
    std::vector<NodeHandle> handles_;
};

}  // namespace qm
