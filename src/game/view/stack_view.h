#pragma once
// StackView: a list of item strings ("raw|<fish>|<variant>", "pack|…", "can|…") shown as a
// pile of 3D objects at an anchor. Game logic only changes the lists; once a frame each view is
// synchronised and rebuilds only what changed: the whole pass is skipped while the list's key is
// unchanged, objects are reused while a slot keeps its kind (only the variant look is redone),
// and hidden rather than destroyed when the list shrinks.
//
// The same unit owns the shared item factories (fish, pack, can), the variant overlays and
// `fitted`, the placing of a model file into a box.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace qm {
class Scene;
}

class StackView {
public:
    struct Place {
        qm::vec3 pos{0.0f};
        qm::vec3 rot{0.0f};  // yaw-pitch-roll radians
    };
    // Position and turn of the i-th shown item (0 at the bottom), relative to the anchor.
    using Layout = std::function<Place(int i, bool fish)>;

    static constexpr float FISH_LEN = 0.68f;

    StackView(qm::Node* parent, Layout layout, int max_vis = 12);
    StackView() = default;

    static Layout layout_column(float step);
    static Layout layout_grid(int cols, int rows, float dx, float dz, float dy);

    // Shows the last max_vis items of `list` (an array of item strings; anything else shows
    // as empty).
    void sync(const qm::Json& list);
    void sync(const std::vector<std::string>& list);
    // The key of a list: its length, "#", and the shown items joined with ",".
    static std::string key_of(const std::vector<std::string_view>& shown, size_t length);

    qm::NodeHandle parent;
    Layout layout;
    int max_vis = 12;
    std::string _key;  // "" before the first sync

    // For tests and owners: the object of slot i (nullptr when none), its kind ("" when none).
    qm::Node* slot_node(int i) const;
    const std::string& slot_kind(int i) const;
    // Objects created so far (slots re-made count again).
    int made() const { return made_; }

    // ---- shared factories ----------------------------------------------------------------
    // The model file assets/models/meshy/<path> fitted into `size` (a 0 leaves that axis
    // free); nullptr when there is no such file. The object is marked "textured".
    static qm::Node* fitted(qm::Scene& scene, std::string_view path, const qm::vec3& size,
                            bool stretch = false);
    // The same for a model anywhere under assets/models/ ("buildings/cannery.glb").
    static qm::Node* fitted_model(qm::Scene& scene, std::string_view full_path,
                                  const qm::vec3& size, bool stretch = false);
    static qm::Node* make_fish(qm::Scene& scene, std::string_view species);
    static qm::Node* make_pack(qm::Scene& scene);
    static qm::Node* make_can(qm::Scene& scene);
    // Variant overlay on every mesh of `obj`, and the species colour on a plain raw fish.
    static void style(qm::Node* obj, std::string_view item);
    static qm::MaterialRef overlay_for(std::string_view variant);

    // The fit rule on its own: scale and offset that put a model whose box is `box` into
    // `size` (centred in x and z, standing on y = 0).
    struct Fit {
        qm::vec3 scale{1.0f};
        qm::vec3 offset{0.0f};
    };
    static Fit fit_box(const qm::Aabb& box, const qm::vec3& size, bool stretch);

private:
    struct Slot {
        std::string kind;
        qm::NodeHandle node;
    };
    // Shows `shown` (the last items of a list of `length`).
    void sync_shown(const std::vector<std::string_view>& shown, size_t length);
    bool same_as_last(const std::vector<std::string_view>& shown, size_t length) const;
    qm::Scene* scene_ = nullptr;
    // What the last sync saw, so an unchanged list is recognised without building its key.
    size_t last_len_ = size_t(-1);
    std::vector<std::string> last_shown_;
    std::string last_key_;
    std::vector<std::string_view> shown_buf_;
    std::string key_buf_;
    static void key_into(std::string& out, const std::vector<std::string_view>& shown,
                         size_t length);
    std::vector<Slot> slots_;
    int made_ = 0;
};
