#pragma once
// Surface descriptions. A Material is plain data: the renderer turns each combination of
// features into a shader variant and caches GPU state by `id`. Ids are never reused, so a cache
// keyed by them (the renderer's, or a game's "toon version of this material" table) can never
// hand one material's entry to another that happens to live at the same address later.
//
// Materials are shared through MaterialRef: a hundred planks with one material cost one shader
// bind and, with instancing, one draw call.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/render/image.h"
#include "engine/scene/math.h"

namespace qm {

enum class Shading : uint8_t {
    Standard,  // diffuse + a soft specular by roughness; the default look of a plain prop
    Toon,     // two-tone cartoon light: shade tint in the dark, wide soft edge, rim on the lit side
    Unlit,    // colour as given (also the overlay colours shiny and golden)
    Outline,  // inverted hull: pushed out along the normals, front faces culled, colour derived
              // from the surface (darker and more saturated)
    Rainbow,  // unlit moving hue bands along U, for the rainbow overlay
    Water,    // animated waves, shallow/deep colours by view angle, foam where the water meets
              // something (from the depth of what is behind it)
    Stripes,  // two colours in bands that scroll along U (conveyor belts)
};

enum class Blend : uint8_t {
    Opaque,
    Alpha,     // straight alpha, drawn after opaque objects, far to near
    Additive,  // added on top (glows, overlays)
};

struct WaterParams {
    Color shallow = {0.36f, 0.85f, 0.9f, 1.0f};
    Color deep = {0.05f, 0.42f, 0.66f, 1.0f};
    Color foam = {1.0f, 1.0f, 1.0f, 1.0f};
    float wave_height = 0.06f;
    float wave_length = 6.0f;
    float wave_speed = 0.8f;
    float foam_width = 0.5f;  // world units of depth behind the surface that show foam
    // No depth information for foam (a renderer that cannot read the depth buffer): the water
    // only blends shallow and deep by viewing angle.
    bool no_depth = false;
};

struct StripeParams {
    Color a = {0.22f, 0.24f, 0.28f, 1.0f};
    Color b = {0.32f, 0.34f, 0.38f, 1.0f};
    float bands = 8.0f;  // bands per unit of U
    float speed = 0.5f;  // units of U per second
};

struct Material;
using MaterialRef = std::shared_ptr<Material>;

struct Material {
    uint64_t id = next_id();
    Shading shading = Shading::Standard;
    Blend blend = Blend::Opaque;

    Color color{1.0f};  // sRGB base colour; alpha counts only with Blend::Alpha
    ImageRef texture;
    vec2 uv_scale{1.0f};
    vec2 uv_offset{0.0f};
    bool vertex_colors = false;
    bool vertex_colors_srgb = true;  // vertex colours hold sRGB values (convert before lighting)
    float roughness = 0.9f;
    float metallic = 0.0f;
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    float emission_energy = 0.0f;  // > 0: glowing (ignored by toon restyling, feeds the glow)

    // Toon parameters.
    vec3 shade_tint{0.62f, 0.56f, 0.9f};
    float softness = 0.35f;
    float rim = 0.25f;
    // Outline: width in world units; the hull grows by width / object scale.
    float outline_width = 0.02f;

    WaterParams water;
    StripeParams stripes;

    bool double_sided = false;
    bool depth_test = true;  // false: drawn over everything (billboard labels)
    bool depth_write = true;
    bool casts_shadow = true;
    bool receives_shadow = true;
    int priority = 0;  // lower draws first within its blend group
    // A second pass drawn with the same mesh (the toon surface's outline). Drawn before this one
    // when its priority is lower.
    MaterialRef next_pass;

    bool is_transparent() const { return blend != Blend::Opaque; }
    bool is_emissive() const { return emission_energy > 0.0f; }
    // A plain lit material: the kind toon restyling converts.
    bool is_plain_lit() const {
        return shading == Shading::Standard && blend == Blend::Opaque && color.a >= 1.0f &&
               !is_emissive();
    }

    // A fresh material with a new id and the same settings (next_pass shared, not copied).
    MaterialRef clone() const {
        auto m = std::make_shared<Material>(*this);
        m->id = next_id();
        return m;
    }

    static uint64_t next_id() {
        static std::atomic<uint64_t> n{0};
        return ++n;
    }
};

// Convenience makers for the kinds a scene builder wants every day.
MaterialRef make_material(const Color& color, float roughness = 0.9f);
MaterialRef make_unlit(const Color& color);
MaterialRef make_translucent(const Color& color, bool unlit = true);
MaterialRef make_additive(const Color& color);
MaterialRef make_emissive(const Color& color, float energy = 1.5f);
MaterialRef make_toon(const Color& color);
// The outline pass for a surface material: same colour, texture and UV transform.
MaterialRef make_outline_for(const Material& surface, float width = 0.02f);
MaterialRef make_rainbow_overlay(float strength = 0.6f);
MaterialRef make_water(const WaterParams& p);
MaterialRef make_stripes(const StripeParams& p);

}  // namespace qm
