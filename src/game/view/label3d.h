#pragma once
// Billboard text over the 3D world: the text is laid out by the engine's text engine and
// painted once into a picture (fill over outline), which a billboard shows facing the camera.
// The picture is repainted only when the text or its colours change, so labels that are set
// every frame to the same value cost a comparison.
#include <string>
#include <string_view>

#include "engine/scene/node.h"

namespace qm {
class Scene;
}

class Label3D {
public:
    Label3D() = default;
    // A label node under `parent` at `pos`. Display font, outline 14 px, dark blue outline.
    Label3D(qm::Scene& scene, qm::Node* parent, const qm::vec3& pos, int font_size = 48,
            std::string_view name = {});

    void set_text(std::string_view text);
    void set_colors(const qm::Color& fill, const qm::Color& outline);
    void set_outline_color(const qm::Color& outline);
    void set_outline_alpha(float a);
    // Opacity of the whole label.
    void set_alpha(float a);
    float alpha() const { return alpha_; }
    void set_visible(bool on);
    bool visible() const;
    const std::string& text() const { return text_; }
    qm::Node* node() const;
    int repaints() const { return repaints_; }
    int font_size = 48;
    int outline_px = 14;
    // Opacity of the outline relative to the text (name tags keep it at 0.8).
    float outline_alpha = 1.0f;

private:
    void repaint();
    qm::Scene* scene_ = nullptr;
    qm::NodeHandle node_;
    std::string text_;
    qm::Color fill_{1, 1, 1, 1};
    qm::Color outline_{0.063f, 0.188f, 0.29f, 1.0f};  // "10304A"
    float alpha_ = 1.0f;
    int repaints_ = 0;
};

// Paints `text` into a new picture: fill colour over an outline of `outline_px`.
qm::ImageRef paint_text(std::string_view text, int size, int outline_px, const qm::Color& fill,
                        const qm::Color& outline, bool display_font = true);
