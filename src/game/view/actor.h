#pragma once
// Actor: every person in the harbour. A character model picked by a one-letter code, looping
// animations chosen from a few flags each frame, a carried pile of items held in front of the
// body, a speech bubble, costume pieces on the head and a fishing rod whose line sags into the
// water while it fishes. Its owner moves it (directly, or a step per frame with move_to); game
// logic reads back only its position, facing, `moving` and its stack's key.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/scene/node.h"
#include "game/view/label3d.h"
#include "game/view/stack_view.h"

namespace qm {
class Scene;
class AnimationPlayer;
}  // namespace qm

class Actor {
public:
    static constexpr float CHAR_SCALE = 2.65f;
    static const std::array<std::string_view, 12> MODELS;
    static const std::array<std::string_view, 8> LOOPING;
    // The model name of a letter ("" when the letter has none).
    static std::string_view meshy_for(std::string_view letter);
    // The generic model's index for a letter: always 0..11, also for letters outside a-z.
    static int generic_index(std::string_view letter);

    // Builds a costume piece `id` on `head`; set by the costume catalogue's builder. Empty:
    // costumes are remembered but nothing is shown.
    using CostumeBuilder =
        std::function<qm::Node*(qm::Scene&, qm::Node* head, std::string_view id)>;
    static CostumeBuilder costume_builder;

    explicit Actor(qm::Scene& scene, qm::Node* parent = nullptr);
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;
    // Scene nodes belong to the scene; the owner removes them with remove().
    ~Actor() = default;
    void remove();

    Actor& setup(std::string_view letter);
    void play(std::string_view name, float blend = 0.15f);
    void tick(double dt, bool carrying);
    bool move_to(double tx, double tz, double spd, double dt);
    void say(std::string_view text, const qm::Color& colour = {0.063f, 0.188f, 0.29f, 1.0f});
    void wear(const qm::Json& outfit);
    void set_rod(bool on);

    // Ground position and turn.
    qm::vec3 position() const;
    void set_position(const qm::vec3& p);
    float yaw() const { return yaw_; }
    void set_yaw(float y);

    qm::Node* node = nullptr;   // the character's own node (position, yaw)
    qm::Node* model = nullptr;  // the loaded model under it
    qm::AnimationPlayer* anim = nullptr;
    qm::Node* back = nullptr;
    StackView stack;
    bool moving = false;
    float face = 0.0f;
    float speed_anim = 1.0f;
    Label3D bubble;
    std::string action_anim;
    qm::Node* rod = nullptr;
    std::string letter;
    std::string model_path;

    // Read-back for tests and owners.
    const std::string& worn(std::string_view slot) const;
    int costume_builds() const { return costume_builds_; }
    bool line_visible() const;
    qm::vec3 bobber_position() const;
    qm::vec3 rod_tip() const;

private:
    void update_line();
    qm::Scene& scene_;
    float yaw_ = 0.0f;
    qm::Node* head_ = nullptr;
    bool head_looked_up_ = false;
    std::array<std::string, 2> worn_ids_;
    std::array<qm::NodeHandle, 2> worn_nodes_;
    int costume_builds_ = 0;
    qm::Node* line_ = nullptr;
    qm::Node* bobber_ = nullptr;
    qm::Node* tip_ = nullptr;
};
