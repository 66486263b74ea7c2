/*
 * Builds materials for common looks, each starting from the Material defaults and changing only
 * the fields that make the look. Every call makes a new object with its own id, and the render
 * queue groups instances by that id, so two equal materials from two calls do not batch together;
 * keep one and share it.
 */
#include "engine/render/material.h"

namespace qm {

MaterialRef make_material(const Color& color, float roughness) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->roughness = roughness;
    return m;
}

MaterialRef make_unlit(const Color& color) {
    auto m = make_material(color);
    m->shading = Shading::Unlit;
    return m;
}

MaterialRef make_translucent(const Color& color, bool unlit) {
    auto m = make_material(color);
    m->shading = unlit ? Shading::Unlit : Shading::Standard;
    m->blend = Blend::Alpha;
    // Without depth writes, a translucent surface cannot hide another that is drawn after it.
    m->depth_write = false;
    m->casts_shadow = false;
    return m;
}

MaterialRef make_additive(const Color& color) {
    auto m = make_material(color);
    m->shading = Shading::Unlit;
    m->blend = Blend::Additive;
    m->depth_write = false;
    m->casts_shadow = false;
    // Sorts after priority 0 materials in the additive group, whatever their depth.
    m->priority = 1;
    return m;
}

MaterialRef make_emissive(const Color& color, float energy) {
    auto m = make_material(color);
    m->emission = color;
    m->emission_energy = energy;
    return m;
}

MaterialRef make_toon(const Color& color) {
    auto m = make_material(color, 1.0f);
    m->shading = Shading::Toon;
    return m;
}

MaterialRef make_outline_for(const Material& s, float width) {
    auto m = std::make_shared<Material>();
    m->shading = Shading::Outline;
    m->color = s.color;
    m->texture = s.texture;
    m->uv_scale = s.uv_scale;
    m->uv_offset = s.uv_offset;
    m->vertex_colors = s.vertex_colors;
    m->vertex_colors_srgb = s.vertex_colors_srgb;
    m->outline_width = width;
    m->casts_shadow = false;
    m->receives_shadow = false;
    // Opaque hulls are queued after solid surfaces whatever their priority. When a node's modulate
    // alpha drops below 0.999, both passes move to the transparent group, and there -1 puts the
    // hull before a priority 0 surface.
    m->priority = -1;
    return m;
}

MaterialRef make_rainbow_overlay(float strength) {
    // Strength scales the colour, not alpha, which stays 1.
    auto m = make_additive({strength, strength, strength, 1.0f});
    m->shading = Shading::Rainbow;
    return m;
}

MaterialRef make_water(const WaterParams& p) {
    auto m = std::make_shared<Material>();
    // Blend stays Opaque; the queue picks the water group by shading alone.
    m->shading = Shading::Water;
    m->water = p;
    m->casts_shadow = false;
    m->color = p.shallow;
    return m;
}

MaterialRef make_stripes(const StripeParams& p) {
    auto m = std::make_shared<Material>();
    m->shading = Shading::Stripes;
    m->stripes = p;
    m->color = p.a;
    return m;
}

}  // namespace qm
