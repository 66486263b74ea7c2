/*
 * Places a picture in its control and draws it, tinted or as a silhouette. picture_rect() decides
 * where the whole picture lands; draw() then cuts that down for Cover and picks the image or its
 * mask.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>

namespace qm::ui {

TextureRect::TextureRect(ImageRef img, Fit f) : fit(f), tex_(std::move(img)) {
    filter = InputFilter::Ignore;
}

void TextureRect::set_texture(ImageRef img) {
    tex_ = std::move(img);
}

// Only the part chosen by uv counts as the picture, and uv needs a width and height above zero. A
// 200 x 100 picture in a 100 x 100 control lands at (0, 25) as 100 x 50 with Keep, and at (-50, 0)
// as 200 x 100 with Cover.
Rect TextureRect::picture_rect() const {
    if (!tex_ || tex_->w <= 0 || tex_->h <= 0 || fit == Fit::Stretch) return local_rect();
    const float iw = float(tex_->w) * uv.w, ih = float(tex_->h) * uv.h;
    const float k =
        fit == Fit::Keep ? std::min(size.x / iw, size.y / ih) : std::max(size.x / iw, size.y / ih);
    const float w = iw * k, h = ih * k;
    return {(size.x - w) * 0.5f, (size.y - h) * 0.5f, w, h};
}

const Image* TextureRect::mask() {
    if (!tex_) return nullptr;
    // A new id means another picture, a new version means the same one changed; either makes the
    // mask stale.
    if (!mask_ || mask_of_ != tex_->id || mask_version_ != tex_->version) {
        mask_ = std::make_shared<Image>(tex_->w, tex_->h);
        for (size_t i = 0; i + 3 < tex_->rgba.size(); i += 4) {
            mask_->rgba[i] = mask_->rgba[i + 1] = mask_->rgba[i + 2] = 255;
            mask_->rgba[i + 3] = tex_->rgba[i + 3];
        }
        mask_of_ = tex_->id;
        mask_version_ = tex_->version;
    }
    return mask_.get();
}

void TextureRect::draw(Painter& p) {
    if (!tex_ || tex_->w <= 0) return;
    Rect dst = picture_rect();
    Rect src = uv;
    if (fit == Fit::Cover) {
        // Crop the picture to the control instead of drawing outside it.
        const Rect vis = dst.intersect(local_rect());
        if (dst.w > 0 && dst.h > 0) {
            // The visible share of dst is carried over to uv: in the Cover example above, x starts
            // at 50/200 = 0.25 and the width is 0.5.
            src = {uv.x + (vis.x - dst.x) / dst.w * uv.w, uv.y + (vis.y - dst.y) / dst.h * uv.h,
                   vis.w / dst.w * uv.w, vis.h / dst.h * uv.h};
        }
        dst = vis;
    }
    if (silhouette)
        p.image(mask(), dst, silhouette_color, src);
    else
        p.image(tex_.get(), dst, tint, src);
}

}  // namespace qm::ui
