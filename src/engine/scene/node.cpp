/*
 * Keeps a tree of local transforms and works out world matrices on demand. Setters store the local
 * value and mark the subtree dirty; world() then rebuilds the chain from the nearest clean
 * ancestor down. Everything below a dirty node must be dirty too, because mark_dirty stops at the
 * first dirty node it meets. Const methods that read world() may therefore write the cache.
 * Optional parts are created on first request and reused afterwards.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/rig.h"
#include "engine/scene/particles.h"
#include "engine/scene/scene.h"

namespace qm {

Node::Node(Scene* s) : scene_(s) {}
Node::~Node() = default;

// Empty entries fall through to the next choice, and the last one may itself be empty. The
// reference points into this part or its mesh, so it must not outlive them.
const MaterialRef& MeshPart::material_for(size_t surface) const {
    if (surface < surface_materials.size() && surface_materials[surface])
        return surface_materials[surface];
    if (mesh && surface < mesh->surfaces.size() && mesh->surfaces[surface].material)
        return mesh->surfaces[surface].material;
    return material;
}

void Node::mark(std::string_view m) {
    if (!has_mark(m)) marks_.emplace_back(m);
}

void Node::unmark(std::string_view m) {
    marks_.erase(std::remove(marks_.begin(), marks_.end(), m), marks_.end());
}

bool Node::has_mark(std::string_view m) const {
    for (const auto& k : marks_)
        if (k == m) return true;
    return false;
}

bool Node::has_mark_in_tree(std::string_view m) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->has_mark(m)) return true;
    return false;
}

void Node::mark_dirty() {
    if (dirty_) return;  // its subtree is dirty already
    dirty_ = true;
    for (Node* c : children_) c->mark_dirty();
}

void Node::set_position(const vec3& p) {
    pos_ = p;
    mark_dirty();
}

void Node::set_rotation(const quat& q) {
    rot_ = q;
    mark_dirty();
}

void Node::set_yaw(float r) {
    set_rotation(glm::angleAxis(r, vec3(0, 1, 0)));
}

void Node::set_scale(const vec3& s) {
    scale_ = s;
    mark_dirty();
}

void Node::look_at(const vec3& target, const vec3& up) {
    vec3 from = world_position();
    vec3 d = target - from;
    // A target at the node's own position gives no direction, so the rotation stays as it was.
    if (glm::length(d) < 1e-9f) return;
    vec3 f = glm::normalize(d);
    // When the view runs along up, their cross product vanishes and cannot be normalised. Looking
    // straight down with the default up therefore uses +z instead.
    vec3 u = std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f ? vec3(0, 0, 1) : up;
    vec3 r = glm::normalize(glm::cross(f, u));
    vec3 y = glm::cross(r, f);
    // The columns are the right, up and backward axes; f is negated because the node looks along
    // -z.
    quat world_rot = glm::quat_cast(glm::mat3(r, y, -f));
    quat parent_rot = parent_ ? glm::quat_cast(glm::mat3(parent_->world())) : quat(1, 0, 0, 0);
    set_rotation(glm::normalize(glm::inverse(parent_rot) * world_rot));
}

void Node::face_toward(const vec3& target) {
    vec3 d = target - world_position();
    // Height is ignored: a target along +z gives 0, one along +x gives 90 degrees. set_yaw
    // replaces the whole rotation, so earlier pitch and roll are lost.
    set_yaw(std::atan2(d.x, d.z));
}

mat4 Node::local() const {
    mat4 m = glm::mat4_cast(rot_);
    // Scaling the rotation's columns makes scale act first, then rotation, then position.
    // Unrotated, with scale 2 and x position 5, a point at x = 1 lands at 7.
    m[0] *= scale_.x;
    m[1] *= scale_.y;
    m[2] *= scale_.z;
    m[3] = vec4(pos_, 1.0f);
    return m;
}

const mat4& Node::world() const {
    if (dirty_) {
        world_ = parent_ ? parent_->world() * local() : local();
        dirty_ = false;
    }
    return world_;
}

void Node::set_world_position(const vec3& p) {
    if (!parent_) {
        set_position(p);
        return;
    }
    // Takes the world point into the parent's space, which needs an invertible parent matrix: no
    // zero scale above this node.
    set_position(vec3(glm::inverse(parent_->world()) * vec4(p, 1.0f)));
}

void Node::add_child(Node* c) {
    // Silently refuses null, the node itself, one of its ancestors (which would close a loop) and
    // nodes of another scene.
    if (!c || c == this || c->is_ancestor_of(this) || c->scene_ != scene_) return;
    // Must be read before the detach below, after which the child no longer reaches the root. The
    // scene is told only when a node comes in from outside the tree, not when it moves within it.
    bool was_in_tree = c->in_tree();
    if (c->parent_) c->parent_->remove_child(c);
    c->parent_ = this;
    children_.push_back(c);
    c->dirty_ = false;  // force the propagation below
    c->mark_dirty();
    if (!was_in_tree && in_tree()) scene_->entered(c);
}

// Unlinks without freeing. The local transform is kept, so the child's world matrix becomes its
// local one alone. A node that is not a direct child is ignored.
void Node::remove_child(Node* c) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it == children_.end()) return;
    children_.erase(it);
    c->parent_ = nullptr;
    c->dirty_ = false;
    c->mark_dirty();
}

Node* Node::find(std::string_view n) const {
    for (Node* c : children_) {
        // Each child's whole subtree is searched before its next sibling, so a match deep under
        // the first child wins over the second child itself.
        if (c->name == n) return c;
        if (Node* f = c->find(n)) return f;
    }
    return nullptr;
}

bool Node::is_ancestor_of(const Node* o) const {
    for (const Node* p = o ? o->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool Node::in_tree() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n == scene_->root();
}

bool Node::visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible) return false;
    return true;
}

MeshPart& Node::set_mesh(MeshRef m, MaterialRef mat) {
    // An existing part is reused, so its surface overrides, overlay and shadow flag survive a
    // change of mesh. A null material keeps the previous one, while a null mesh does replace the
    // old.
    if (!mesh) mesh = std::make_unique<MeshPart>();
    mesh->mesh = std::move(m);
    if (mat) mesh->material = std::move(mat);
    return *mesh;
}

BillboardPart& Node::set_billboard(ImageRef img, float pixel_size) {
    if (!billboard) billboard = std::make_unique<BillboardPart>();
    billboard->image = std::move(img);
    billboard->pixel_size = pixel_size;
    return *billboard;
}

ParticleEmitter& Node::add_particles() {
    if (!particles) particles = std::make_unique<ParticleEmitter>();
    return *particles;
}

AnimationPlayer& Node::add_animation_player() {
    if (!anim) anim = std::make_unique<AnimationPlayer>(*this);
    return *anim;
}

AnimationPlayer* Node::find_animation_player() const {
    if (anim) return anim.get();
    for (Node* c : children_)
        if (AnimationPlayer* a = c->find_animation_player()) return a;
    return nullptr;
}

Aabb Node::local_bounds() const {
    if (!mesh || !mesh->mesh) return {};
    return mesh->mesh->bounds();
}

Aabb Node::subtree_bounds(const Node* space) const {
    Aabb out;
    mat4 to_space = space ? glm::inverse(space->world()) : mat4(1.0f);
    // Kept from call to call: the style pass asks this for every part of a new model.
    thread_local std::vector<const Node*> stack;
    stack.clear();
    stack.push_back(this);
    // Nothing in this loop may call subtree_bounds again: a nested call on this thread would clear
    // the shared stack.
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        // Transforms the mesh's box, not its vertices, so the result can be loose: a ball of width
        // 1 turned 45 degrees about y counts as about 1.41 wide.
        if (n->mesh && n->mesh->mesh) out.add(n->local_bounds().transformed(to_space * n->world()));
        for (const Node* c : n->children_) stack.push_back(c);
    }
    return out;
}

}  // namespace qm
