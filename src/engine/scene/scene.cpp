#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/mesh/rig.h"
#include "engine/scene/particles.h"

namespace qm {

namespace {
void process_stand_in(Node&, double) {}
}  // namespace

Scene::Scene() {
    root_ = alloc("root");
    root_->entered_ = true;
}

Scene::~Scene() {
    // Children before parents does not matter here: every node is owned by its slot.
    for (auto& s : slots_) s.node.reset();
}

Node* Scene::alloc(std::string_view name) {
    uint32_t index;
    if (!free_slots_.empty()) {
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.node.reset(new Node(this));
    s.node->name = std::string(name);
    s.node->handle_ = {index, s.gen};
    ++live_count_;
    return s.node.get();
}

Node* Scene::create(std::string_view name, Node* parent) {
    Node* n = alloc(name);
    (parent ? parent : root_)->add_child(n);
    return n;
}

Node* Scene::create_detached(std::string_view name) {
    return alloc(name);
}

Node* Scene::get(NodeHandle h) const {
    if (h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.gen == h.gen ? s.node.get() : nullptr;
}

void Scene::entered(Node* n) {
    // Parents first, then their children, each once per entry into the tree.
    std::vector<Node*> stack{n};
    std::vector<Node*> order;
    while (!stack.empty()) {
        Node* x = stack.back();
        stack.pop_back();
        order.push_back(x);
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
    }
    for (Node* x : order) {
        x->entered_ = true;
        NodeHandle h = x->handle();
        if (!get(h)) continue;
        node_entered.emit(*x);
    }
}

void Scene::queue_free(Node* n) {
    if (!n || n == root_ || n->queued_free_) return;
    n->queued_free_ = true;
    to_free_.push_back(n->handle());
}

void Scene::call_deferred(std::function<void()> fn) {
    if (fn) deferred_.push_back(std::move(fn));
}

int Scene::add_frame_callback(std::function<void(double)> fn, bool persistent) {
    frame_cbs_.push_back({++last_cb_, persistent, std::move(fn)});
    return last_cb_;
}

void Scene::remove_frame_callback(int id) {
    for (auto& c : frame_cbs_)
        if (c.id == id) c.fn = nullptr;  // removed after the walk, so removal inside one is safe
}

void Scene::destroy_subtree(Node* n) {
    std::vector<Node*> stack{n}, all;
    while (!stack.empty()) {
        Node* x = stack.back();
        stack.pop_back();
        all.push_back(x);
        for (Node* c : x->children_) stack.push_back(c);
    }
    if (n->parent_) n->parent_->remove_child(n);
    for (Node* x : all) {
        uint32_t i = x->handle_.index;
        Slot& s = slots_[i];
        ++s.gen;
        s.node.reset();
        free_slots_.push_back(i);
        --live_count_;
    }
}

void Scene::flush_deferred() {
    // Calls queued by deferred calls run in this same flush; a runaway chain stops after a
    // generous bound instead of hanging the frame.
    for (int round = 0; round < 64 && !deferred_.empty(); ++round) {
        auto calls = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : calls) fn();
    }
    while (!to_free_.empty()) {
        auto frees = std::move(to_free_);
        to_free_.clear();
        for (NodeHandle h : frees)
            if (Node* n = get(h)) destroy_subtree(n);
    }
    if (reload_pending_) {
        reload_pending_ = false;
        clear();
        if (builder_) builder_(*this);
    }
}

void Scene::update(double dt) {
    time_ += dt;
    ++frame_;
    for (size_t i = 0; i < frame_cbs_.size(); ++i)
        if (frame_cbs_[i].fn) {
            auto fn = frame_cbs_[i].fn;  // the list may grow during the call
            fn(dt);
        }
    frame_cbs_.erase(std::remove_if(frame_cbs_.begin(), frame_cbs_.end(),
                                    [](const FrameCb& c) { return !c.fn; }),
                     frame_cbs_.end());

    // Snapshot, in tree order, the nodes that do something per frame, so callbacks may add or
    // free nodes while they run. The buffers are kept between frames (taken out while in use,
    // so an update run from inside a callback gets buffers of its own).
    std::vector<Node*> stack = std::move(walk_);
    std::vector<NodeHandle> handles = std::move(handles_);
    stack.clear();
    handles.clear();
    stack.push_back(root_);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->on_process || n->particles || n->anim) handles.push_back(n->handle());
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    walk_ = std::move(stack);
    for (NodeHandle h : handles) {
        Node* n = get(h);
        if (!n || !n->in_tree()) continue;
        if (n->on_process) {
            // The callback may replace or clear itself, so it does not run from its own slot.
            // It is moved out, not copied (a capture past the small size would allocate every
            // frame), and a stand-in that allocates nothing holds the slot meanwhile: finding
            // the stand-in afterwards means the callback left itself alone and goes back.
            auto fn = std::move(n->on_process);
            n->on_process = &process_stand_in;
            fn(*n, dt);
            if (Node* m = get(h)) {
                auto* const* held = m->on_process.target<void (*)(Node&, double)>();
                if (held && *held == &process_stand_in) m->on_process = std::move(fn);
            }
        }
        n = get(h);
        if (!n) continue;
        if (n->anim) n->anim->update(dt);
        if (n->particles) n->particles->step(dt, n->world());
    }
    handles_ = std::move(handles);
    flush_deferred();
}

void Scene::update_transforms() {
    std::vector<Node*> stack{root_};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->world();
        for (Node* c : n->children_) stack.push_back(c);
    }
}

void Scene::reload() {
    reload_pending_ = true;
}

void Scene::clear() {
    auto kids = root_->children_;
    for (Node* c : kids) destroy_subtree(c);
    // Detached nodes built but never added go too.
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].node && slots_[i].node.get() != root_) destroy_subtree(slots_[i].node.get());
    deferred_.clear();
    to_free_.clear();
    frame_cbs_.erase(std::remove_if(frame_cbs_.begin(), frame_cbs_.end(),
                                    [](const FrameCb& c) { return !c.persistent; }),
                     frame_cbs_.end());
    camera = Camera{};
    sun = DirectionalLight{};
    env = Environment{};
}

void Scene::each_node(const std::function<void(Node&)>& fn) const {
    std::vector<Node*> stack{root_};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        fn(*n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
}

void Scene::each_visible(const std::function<void(Node&)>& fn) const {
    std::vector<Node*> stack{root_};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->visible) continue;
        fn(*n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
}

}  // namespace qm
