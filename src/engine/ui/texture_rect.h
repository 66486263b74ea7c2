#pragma once
// A picture in a rectangle: stretched, or fitted keeping its aspect (centred, whole picture
// visible) or covering (centred, cropped), tinted, or drawn as a flat-coloured silhouette (a
// costume the player does not own yet).
#include "engine/render/image.h"
#include "engine/ui/control.h"

namespace qm::ui {

class TextureRect : public Control {
public:
    enum class Fit : unsigned char { Stretch, Keep, Cover };

    explicit TextureRect(ImageRef img = nullptr, Fit fit = Fit::Keep);
    void set_texture(ImageRef img);
    const ImageRef& texture() const { return tex_; }
    Fit fit = Fit::Keep;
    Color tint = WHITE;
    bool silhouette = false;
    Color silhouette_color = Color{0, 0, 0, 0.55f};
    Rect uv{0, 0, 1, 1};

    float content_min_width() override { return 0; }
    void draw(Painter& p) override;
    // Where the picture lands inside the control.
    Rect picture_rect() const;

private:
    const Image* mask();
    ImageRef tex_;
    // The picture's alpha under white, for silhouettes in any colour; rebuilt when the
    // picture changes.
    ImageRef mask_;
    uint64_t mask_of_ = 0;
    uint32_t mask_version_ = 0;
};

}  // namespace qm::ui
