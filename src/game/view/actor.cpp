/*
 * Turns a few fields set by an actor's owner into a moving figure. setup() has to come first: it
 * builds the model, the pile and the bubble under one node, and the costume and the rod later look
 * for bones in that model. The owner then sets `moving`, `face` and `action_anim`, directly or
 * through move_to(), and tick() reads them once a frame to choose the animation, turn the body and
 * redraw the fishing line. The node pointers are plain and owned by the scene, so remove() both
 * frees the nodes and clears the pointers.
 */
#include "game/view/actor.h"

#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"
#include "game/view/label3d.h"
#include "game/view/models.h"

// generic_index() counts modulo 12, so its divisor must change together with the length of this
// list.
const std::array<std::string_view, 12> Actor::MODELS = {"male-a", "female-a", "male-b", "female-b",
                                                        "male-c", "female-c", "male-d", "female-d",
                                                        "male-e", "female-e", "male-f", "female-f"};
const std::array<std::string_view, 8> Actor::LOOPING = {
    "idle",         "walk", "walk-carry",     "sprint",
    "holding-both", "sit",  "interact-right", "holding-right"};
Actor::CostumeBuilder Actor::costume_builder;

namespace {

// These are the keys read from an outfit, and their positions index worn_ids_ and worn_nodes_.
// Both have two places, so a new slot needs larger arrays.
constexpr std::array<std::string_view, 2> SLOTS = {"hat", "face"};

// Brings an angle into the range from -π up to, but not including, π. From a yaw of -3.0 to a face
// of 3.0 the difference of 6.0 becomes about -0.283, so the body turns the short way round.
float wrap_pi(float a) {
    a = std::fmod(a + qm::PI, qm::TAU);
    // std::fmod keeps the sign of its first argument, so a negative rest needs one full turn
    // added.
    if (a < 0) a += qm::TAU;
    return a - qm::PI;
}

}  // namespace

// Only codes of exactly one character are looked up, and several letters share a model. An empty
// result sends setup() on to the generic models.
std::string_view Actor::meshy_for(std::string_view l) {
    if (l.size() != 1) return {};
    switch (l[0]) {
        case 'a':
            return "fisherman";
        case 'b':
            return "worker_fisher";
        case 'c':
        case 'e':
        case 'j':
            return "worker_market";
        case 'd':
            return "porter";
        case 'f':
        case 'k':
        case 'o':
            return "tourist";
        case 'g':
        case 'l':
        case 'p':
            return "grandma";
        case 'h':
        case 'm':
        case 'q':
            return "student";
        case 'i':
        case 'n':
        case 'r':
            return "business";
        default:
            return {};
    }
}

int Actor::generic_index(std::string_view l) {
    // Letters outside a-z (or none at all) must still land inside the list: a plain modulo of
    // a negative difference would index before its start.
    const int code = l.empty() ? 'a' : int(static_cast<unsigned char>(l[0]));
    // 'm' gives 12 and wraps to 0. 'A' lies 32 before 'a', which leaves -8 after the first modulo
    // and 4 after the second.
    return ((code - 'a') % 12 + 12) % 12;
}

Actor::Actor(qm::Scene& scene, qm::Node* parent) : scene_(scene) {
    node = scene.create("actor", parent);
}

// The line and the bobber are not children of the actor's node, so freeing that node would leave
// them in the scene. With the pointers cleared, a second call does nothing.
void Actor::remove() {
    if (node) scene_.queue_free(node);
    if (line_) scene_.queue_free(line_);
    if (bobber_) scene_.queue_free(bobber_);
    node = model = back = rod = line_ = bobber_ = tip_ = head_ = nullptr;
    anim = nullptr;
}

// Tries the letter's own model, then a generic one, and at last an empty node, so the code after
// it can use `model` without a check. Only the generic models are scaled by CHAR_SCALE.
Actor& Actor::setup(std::string_view l) {
    letter = std::string(l);
    std::string_view name = meshy_for(l);
    if (!name.empty()) {
        model_path = "meshy/" + std::string(name) + ".glb";
        model = models::instance(scene_, model_path, node);
    }
    if (!model) {
        model_path = "mini/character-" + std::string(MODELS[size_t(generic_index(l))]) + ".glb";
        model = models::instance(scene_, model_path, node);
        if (model) model->set_scale(CHAR_SCALE);
    }
    if (!model) model = scene_.create("model", node);
    anim = model->find_animation_player();
    if (anim)
        for (std::string_view loop : LOOPING)
            if (anim->has(loop)) anim->set_loop(loop, true);
    back = scene_.create("back", node);
    // +z is the way the body faces, so the pile is carried in front of the chest.
    back->set_position({0, 0.62f, 0.46f});
    stack = StackView(back, StackView::layout_column(0.46f), 14);
    bubble = Label3D(scene_, node, {0, 2.35f, 0}, 44, "bubble");
    bubble.outline_px = 14;
    bubble.set_visible(false);
    play("idle");
    return *this;
}

// tick() calls this every frame, so a name that is already playing must not start over. A name the
// model lacks leaves the current animation running.
void Actor::play(std::string_view name, float blend) {
    if (!anim || !anim->has(name) || anim->current() == name) return;
    anim->play(name, blend);
}

// Walking goes before an action, and an action before standing. The line is updated last because
// the bobber's place depends on the new yaw.
void Actor::tick(double dt, bool carrying) {
    if (moving) {
        std::string_view want = carrying && anim && anim->has("walk-carry") ? "walk-carry" : "walk";
        play(want);
        if (anim) anim->set_speed(speed_anim);
    } else if (!action_anim.empty()) {
        play(action_anim);
        if (anim) anim->set_speed(1.0f);
    } else {
        play(carrying ? "holding-both" : "idle");
        if (anim) anim->set_speed(1.0f);
    }
    float diff = wrap_pi(face - yaw_);
    // Each frame closes a share of the remaining angle: 0.2 of it at 60 frames a second. The cap
    // of 1 keeps a frame longer than 1/12 s from turning past the target.
    set_yaw(wrap_pi(yaw_ + diff * std::min(1.0f, 12.0f * float(dt))));
    update_line();
}

// Takes one step towards the target and returns true once it is nearer than 0.06. A step that
// lands on the target still returns false, so the arrival is reported by the next call. That early
// return also keeps the division by `len` away from zero.
bool Actor::move_to(double tx, double tz, double spd, double dt) {
    qm::vec3 p = position();
    const double dx = tx - p.x, dz = tz - p.z;
    const double len = std::hypot(dx, dz);
    if (len < 0.06) {
        moving = false;
        return true;
    }
    const double step = std::min(len, spd * dt);
    set_position({float(p.x + dx / len * step), p.y, float(p.z + dz / len * step)});
    face = float(std::atan2(dx, dz));
    moving = true;
    // A speed of 4 plays the walk at its normal rate. A speed of 2 would give 0.5 and is raised to
    // 0.8, one of 10 is held at 1.8.
    speed_anim = float(std::clamp(spd / 4.0, 0.8, 1.8));
    return false;
}

void Actor::say(std::string_view text, const qm::Color& colour) {
    bubble.set_colors({1, 1, 1, 1}, colour);
    bubble.set_text(text);
    bubble.set_visible(!text.empty());
}

qm::vec3 Actor::position() const {
    return node ? node->position() : qm::vec3(0);
}
void Actor::set_position(const qm::vec3& p) {
    if (node) node->set_position(p);
}
void Actor::set_yaw(float y) {
    yaw_ = y;
    if (node) node->set_yaw(y);
}

// Returns a reference, so an unknown slot gets a static empty string that outlives the call.
const std::string& Actor::worn(std::string_view slot) const {
    static const std::string none;
    for (size_t i = 0; i < SLOTS.size(); ++i)
        if (SLOTS[i] == slot) return worn_ids_[i];
    return none;
}

// Rebuilds only the slots whose piece has changed; a slot missing from the outfit reads as "" and
// takes its piece off. The head is searched for once and a failure is remembered too, so setup()
// must have run before the first call.
void Actor::wear(const qm::Json& outfit) {
    if (!head_looked_up_) {
        head_looked_up_ = true;
        head_ = model ? qm::find_bone(model, "Head") : nullptr;
    }
    if (!head_) return;
    for (size_t i = 0; i < SLOTS.size(); ++i) {
        const std::string want = qm::js::str(outfit, SLOTS[i], "");
        if (worn_ids_[i] == want) continue;
        // The handle gives null for a piece that is already gone, so nothing is freed twice.
        if (qm::Node* old = scene_.get(worn_nodes_[i])) scene_.queue_free(old);
        worn_nodes_[i] = {};
        worn_ids_[i] = want;
        if (!want.empty() && costume_builder) {
            if (qm::Node* piece = costume_builder(scene_, head_, want))
                worn_nodes_[i] = piece->handle();
            ++costume_builds_;
        }
    }
}

// Builds the rod, line and bobber the first time it is switched on, and afterwards only shows or
// hides them. A model without a "HandR" bone gets no rod, and the call has no effect.
void Actor::set_rod(bool on) {
    if (!rod && on) {
        qm::Node* hand = model ? qm::find_bone(model, "HandR") : nullptr;
        if (!hand) return;
        rod = scene_.create("rod", hand);
        rod->set_position({-0.02f, -0.16f, 0.03f});
        rod->set_scale(0.25f);
        // The rod's own +z runs along its length; turn that onto (0, -1, 1.15) in the hand.
        rod->set_rotation(qm::quat(qm::vec3(0, 0, 1), glm::normalize(qm::vec3(0, -1, 1.15f))));
        // The mesh is built once and shared by every actor's rod.
        static qm::MeshRef rod_mesh = [] {
            models::Kit k;
            k.box({0.14f, 0.14f, 0.55f}, {0, 0, 0.05f}, models::col(0x3B2A1E));
            k.box({0.2f, 0.2f, 0.16f}, {0, -0.1f, 0.3f}, models::col(0xB8C2CC));
            k.box({0.07f, 0.07f, 2.7f}, {0, 0, 1.65f}, models::col(0xE5483D));
            k.box({0.05f, 0.05f, 0.4f}, {0, 0, 3.1f}, models::col(0xF4F4EE));
            return k.mesh;
        }();
        models::kit_node(scene_, rod_mesh, rod, "rod_parts");
        tip_ = scene_.create("tip", rod);
        // The last rod piece is 0.4 long around z = 3.1, so it ends at 3.3, where the line is
        // tied.
        tip_->set_position({0, 0, 3.3f});

        static qm::MaterialRef line_mat = qm::make_translucent({1, 1, 1, 0.9f}, true);
        // The line gets no parent because its points are in world coordinates; under the hand they
        // would be moved a second time. Its mesh is rewritten while fishing, so each actor needs
        // its own.
        line_ = scene_.create("line");
        line_->mark("no_toon");
        auto mesh = std::make_shared<qm::Mesh>();
        mesh->dynamic = true;
        line_->set_mesh(mesh, line_mat);
        line_->mesh->cast_shadow = false;
        line_->hide();
        static qm::MeshRef bob_mesh = [] {
            models::Kit k;
            k.ball(0.11f, {0, 0, 0}, models::col(0xE5483D));
            k.ball(0.07f, {0, 0.08f, 0}, models::col(0xFFFFFF));
            return k.mesh;
        }();
        bobber_ = models::kit_node(scene_, bob_mesh, scene_.root(), "bobber");
        bobber_->hide();
    }
    if (!rod) return;
    rod->visible = on;
    // Switching off hides line and bobber at once, since update_line() returns early for a hidden
    // rod. Switching on leaves it to update_line() to show them.
    if (!on) {
        if (line_) line_->hide();
        if (bobber_) bobber_->hide();
    }
}

bool Actor::line_visible() const {
    return line_ && line_->visible && bobber_ && bobber_->visible;
}
qm::vec3 Actor::bobber_position() const {
    return bobber_ ? bobber_->position() : qm::vec3(0);
}
qm::vec3 Actor::rod_tip() const {
    return tip_ ? tip_->world_position() : qm::vec3(0);
}

// The line is out only while the actor stands still and plays "interact-right". Walking off hides
// it on the next tick.
void Actor::update_line() {
    if (!rod || !rod->visible || !line_ || !bobber_) return;
    const bool casting = action_anim == "interact-right" && !moving;
    line_->visible = casting;
    bobber_->visible = casting;
    // Nobody sees the line of a run without pictures: it is shown, not drawn.
    if (!casting || !Label3D::pictures()) return;
    const qm::vec3 p = position();
    const float t = float(scene_.time());
    // The bobber floats 2.6 in front of the body and rises and falls by 0.05. Adding p.x to the
    // phase keeps fishers at different places from bobbing in step.
    const qm::vec3 bob{p.x + 2.6f * std::sin(yaw_), -0.28f + 0.05f * std::sin(3.0f * t + p.x),
                       p.z + 2.6f * std::cos(yaw_)};
    bobber_->set_position(bob);
    const qm::vec3 tip = tip_->world_position();
    // Every casting fisher redraws its line each frame: one list of points serves them all.
    thread_local std::vector<qm::vec3> pts;
    pts.clear();
    pts.push_back(tip);
    for (int k = 1; k <= 8; ++k) {
        const float f = float(k) / 8.0f;
        qm::vec3 q = glm::mix(tip, bob, f);
        // The sine is zero at both ends, so the line still meets the tip and the bobber, and it
        // hangs 0.35 lower in the middle.
        q.y -= 0.35f * std::sin(qm::PI * f);
        pts.push_back(q);
    }
    qm::mesh::set_tube(*line_->mesh->mesh, pts, 0.012f, 4);
}
