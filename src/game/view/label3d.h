#pragma once
// Billboard text over the 3D world: the text is laid out by the engine's text engine and
// painted once into a picture (fill over outline), which a billboard shows facing the camera.
// The picture is repainted only when the text or its colours change, so labels that are set
// every frame to the same value cost a comparison.
//
// Painting a picture costs far more than a frame of harbour logic, and a store counter under a
// busy belt changes every frame. So only a label's first look is painted at once (a scene built
// during a frame shows its labels at the next draw); later changes wait for the label node's
// process step of the next scene update, where all changes of one frame become one picture,
// and a label repaints at most once per REPAINT_GAP of scene time. text() always reads the
// latest text; the picture follows within a tenth of a second. The last pictures painted are
// kept by their whole look, so a counter stepping back and forth, or two labels that read the
// same, share a picture instead of painting it again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/node.h"

namespace qm {
class Scene;
}

class Label3D {
public:
    // Shortest scene time between two paints of one label: about ten a second at most.
    static constexpr double REPAINT_GAP = 0.1;

    // Whether labels paint their pictures. A run that nobody sees (no window, no picture) turns
    // this off: the texts, looks and repaint pacing all stay as they are, only the pixels that
    // nobody would look at are not made.
    static void set_pictures(bool on);
    static bool pictures();

    Label3D() = default;
    // A label node under `parent` at `pos`. Display font, outline 14 px, dark blue outline.
    Label3D(qm::Scene& scene, qm::Node* parent, const qm::vec3& pos, int font_size = 48,
            std::string_view name = {});

    void set_text(std::string_view text);
    void set_colors(const qm::Color& fill, const qm::Color& outline);
    void set_outline_color(const qm::Color& outline);
    const qm::Color& outline_color() const { return outline_; }
    void set_outline_alpha(float a);
    // Opacity of the whole label.
    void set_alpha(float a);
    float alpha() const { return alpha_; }
    void set_visible(bool on);
    bool visible() const;
    const std::string& text() const { return text_; }
    qm::Node* node() const;
    // Pictures put up so far (one found among the recent pictures counts too; a change still
    // waiting for its paint does not yet).
    int repaints() const;
    int font_size = 48;
    int outline_px = 14;
    // Opacity of the outline relative to the text (name tags keep it at 0.8).
    float outline_alpha = 1.0f;

private:
    // What a picture shows.
    struct Look {
        std::string text;
        qm::Color fill{1.0f}, outline{1.0f};
        float outline_alpha = 1.0f;
        int font_size = 0, outline_px = 0;
    };
    // The painted look and the one waiting for its paint. Shared with the node's process step,
    // which may run after this label was moved or is gone.
    struct Paint {
        Look shown, want;
        bool painted = false;  // `shown` is on the billboard
        bool pending = false;  // `want` waits for the process step
        bool at_once = false;  // ... of the next update, whatever the gap
        double at = 0;         // scene time of the last paint
        uint64_t first_frame = 0;
        int repaints = 0;
    };
    bool same_look(const Look& l) const;
    void take_look(Look& l) const;
    // Paints now, schedules a paint, or drops one no longer needed (a change taken back).
    void repaint();
    static void paint_now(qm::Node& n, Paint& p);
    qm::Scene* scene_ = nullptr;
    qm::NodeHandle node_;
    std::shared_ptr<Paint> paint_;
    std::string text_;
    qm::Color fill_{1, 1, 1, 1};
    qm::Color outline_{0.063f, 0.188f, 0.29f, 1.0f};  // "10304A"
    float alpha_ = 1.0f;
};

// Paints `text` into a new picture: fill colour over an outline of `outline_px`.
qm::ImageRef paint_text(std::string_view text, int size, int outline_px, const qm::Color& fill,
                        const qm::Color& outline, bool display_font = true);
// The same into `img`, which takes the picture's size; its pixel room is reused when it fits,
// and its version moves on so a renderer uploads it again.
void paint_text_into(qm::Image& img, std::string_view text, int size, int outline_px,
                     const qm::Color& fill, const qm::Color& outline, bool display_font = true);
