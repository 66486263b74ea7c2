#pragma once
// Scene nodes. A Node is a transform in a tree with optional parts: a mesh to draw, a billboard,
// a particle emitter, an animation player, a per-frame callback. Nodes are owned by their Scene
// (see scene.h); game code holds raw pointers only for the moment it works with a node, and
// NodeHandles (index + generation) for anything that may outlive it.
//
// World transforms are cached and recomputed only when something above has moved: setting a
// node's position marks it and its subtree dirty (stopping at parts already dirty), and world()
// rebuilds just the dirty chain. A harbour with thousands of still props costs nothing per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/scene/math.h"

namespace qm {

class Scene;
class AnimationPlayer;
struct ParticleEmitter;

// A weak reference to a node: resolves to nullptr once the node is freed, even if its slot has
// been reused by a new node since.
struct NodeHandle {
    uint32_t index = 0xFFFFFFFFu;
    uint32_t gen = 0;
    bool is_null() const { return index == 0xFFFFFFFFu; }
    bool operator==(const NodeHandle&) const = default;
};

struct MeshPart {
    MeshRef mesh;
    MaterialRef material;                        // used for surfaces without their own
    std::vector<MaterialRef> surface_materials;  // per-surface overrides (index = surface)
    MaterialRef overlay;                         // drawn again on top of every surface (variants)
    bool cast_shadow = true;

    // The material a surface is drawn with: its override, else the surface's own, else the
    // instance's.
    const MaterialRef& material_for(size_t surface) const;
};

// A picture that always faces the camera (labels, icons over props, speech bubbles).
struct BillboardPart {
    ImageRef image;
    float pixel_size = 0.006f;  // world units per image pixel
    Color modulate{1.0f};
    vec2 offset_px{0.0f};         // shift on screen, image pixels (up is +y)
    bool over_everything = true;  // no depth test: readable through the props
    int priority = 0;             // higher draws later (on top)
};

class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Identity.
    std::string name;
    NodeHandle handle() const { return handle_; }
    Scene& scene() const { return *scene_; }

    // Marks: short tags a builder sets for whoever walks the tree later ("no_toon",
    // "no_outline", "textured").
    void mark(std::string_view m);
    void unmark(std::string_view m);
    bool has_mark(std::string_view m) const;
    // This node or any ancestor carries the mark.
    bool has_mark_in_tree(std::string_view m) const;

    // Local transform. Rotation is stored as a quaternion; the euler helpers use yaw-pitch-roll
    // (Y, X, Z) order.
    const vec3& position() const { return pos_; }
    const quat& rotation() const { return rot_; }
    const vec3& scale() const { return scale_; }
    void set_position(const vec3& p);
    void set_rotation(const quat& q);
    void set_euler(const vec3& radians) { set_rotation(euler_yxz(radians)); }
    vec3 euler() const { return to_euler_yxz(rot_); }
    void set_yaw(float radians);
    void set_scale(const vec3& s);
    void set_scale(float s) { set_scale(vec3(s)); }
    void translate(const vec3& d) { set_position(pos_ + d); }
    // Turns the node so its -z axis looks at `target` (world space), the camera convention;
    // face_toward() turns +z toward it, the character convention of this game.
    void look_at(const vec3& target, const vec3& up = {0, 1, 0});
    void face_toward(const vec3& target);

    mat4 local() const;
    const mat4& world() const;
    vec3 world_position() const { return vec3(world()[3]); }
    void set_world_position(const vec3& p);

    // Tree.
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    // Moves `child` under this node (out of its previous parent), keeping its local transform.
    void add_child(Node* child);
    void remove_child(Node* child);
    Node* find(std::string_view name_to_find) const;  // depth first, self excluded
    bool is_ancestor_of(const Node* other) const;
    // True while the node hangs under its scene's root.
    bool in_tree() const;
    bool queued_for_free() const { return queued_free_; }

    // Visibility.
    bool visible = true;
    bool visible_in_tree() const;
    void show() { visible = true; }
    void hide() { visible = false; }
    // Multiplies the colour of everything drawn for this node and its subtree (fades, tints).
    Color modulate{1.0f};

    // Parts.
    std::unique_ptr<MeshPart> mesh;
    std::unique_ptr<BillboardPart> billboard;
    std::unique_ptr<ParticleEmitter> particles;
    std::unique_ptr<AnimationPlayer> anim;
    // Called every frame by Scene::update with the frame time while the node is in the tree.
    std::function<void(Node&, double)> on_process;

    MeshPart& set_mesh(MeshRef m, MaterialRef mat = nullptr);
    BillboardPart& set_billboard(ImageRef img, float pixel_size = 0.006f);
    ParticleEmitter& add_particles();
    AnimationPlayer& add_animation_player();
    // The first animation player in this node or below (a model's player may sit anywhere).
    AnimationPlayer* find_animation_player() const;

    // Bounding box of this node's own mesh, in local space (invalid without a mesh).
    Aabb local_bounds() const;
    // Box of every mesh in this subtree, expressed in the space of `space` (world space when
    // nullptr). Hidden nodes count too: a fitted model's box must not change when it blinks.
    Aabb subtree_bounds(const Node* space = nullptr) const;
    Aabb world_bounds() const { return subtree_bounds(nullptr); }

    // Free-form value for the game (an index into its own tables).
    int64_t tag = 0;

private:
    friend class Scene;
    explicit Node(Scene* s);
    void mark_dirty();

    Scene* scene_;
    NodeHandle handle_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<std::string> marks_;
    vec3 pos_{0.0f};
    quat rot_{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 scale_{1.0f};
    mutable mat4 world_{1.0f};
    mutable bool dirty_ = true;
    bool queued_free_ = false;
    bool entered_ = false;
};

}  // namespace qm
