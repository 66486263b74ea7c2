#pragma once
// The world's light and atmosphere: one sun with a shadow map that follows a point (the player),
// sky-coloured ambient light, a procedural sky, depth fog and the post-processing chain (glow,
// filmic tone mapping, colour adjustment). Low graphics switches the costly parts off here and
// nothing else needs to know.
#include "engine/scene/math.h"

namespace qm {

struct DirectionalLight {
    bool enabled = true;
    // Turned by pitch (negative points down) then yaw, in degrees; the light shines along the
    // node-style -z of that rotation.
    float pitch_deg = -52.0f;
    float yaw_deg = -35.0f;
    Color color = {1.0f, 0.945f, 0.84f, 1.0f};
    float energy = 1.05f;

    bool shadows = true;
    float shadow_distance = 34.0f;  // half-size of the square the shadow map may cover
    // The map covers the camera's view between these heights (what receives shadows), within
    // that square.
    float shadow_floor = -1.5f, shadow_ceiling = 6.0f;
    float shadow_blur = 1.5f;  // filter radius in shadow-map texels
    float shadow_bias = 0.02f;
    float shadow_strength = 1.0f;  // 1: the light is fully blocked; less lets some through
    int shadow_map_size = 2048;
    vec3 follow{0.0f};  // centre of the shadowed area

    vec3 direction() const;  // unit vector the light travels along
};

enum class Background : uint8_t { Sky, Color, Transparent };
enum class ToneMap : uint8_t { Linear, Filmic };

struct Environment {
    Background background = Background::Sky;
    Color clear_color = {0.3f, 0.6f, 0.9f, 1.0f};

    struct Sky {
        Color top = {0.33f, 0.65f, 0.95f, 1.0f};
        Color horizon = {0.75f, 0.9f, 1.0f, 1.0f};
        Color bottom = {0.12f, 0.5f, 0.69f, 1.0f};  // below the horizon
        float sun_size_deg = 2.0f;
        float sun_fade_deg = 20.0f;  // the sun's glow fades out by this angle
    } sky;

    // Ambient light: the sky's average colour unless given.
    bool ambient_from_sky = true;
    Color ambient_color = {1.0f, 1.0f, 1.0f, 1.0f};
    float ambient_energy = 0.6f;

    struct Fog {
        bool enabled = false;
        Color color = {0.75f, 0.9f, 1.0f, 1.0f};
        float begin = 45.0f;
        float end = 110.0f;
        float density = 1.0f;  // how much of the colour the fog takes at its end (0..1)
    } fog;

    ToneMap tonemap = ToneMap::Filmic;
    float exposure = 0.92f;

    struct Glow {
        bool enabled = false;
        float intensity = 0.4f;
        float bloom = 0.05f;     // share of the whole picture that blooms, not only bright parts
        float threshold = 1.0f;  // linear brightness above which a pixel glows
    } glow;

    struct Adjust {
        bool enabled = false;
        float brightness = 1.0f;
        float contrast = 1.0f;
        float saturation = 1.0f;
    } adjust;

    // Over the finished 3D picture (not the labels drawn over everything): a colour it is
    // multiplied by (white leaves it alone), then a flat haze mixed in by its alpha. They work
    // with post-processing off too: they are part of the picture, not of its polish.
    Color tint = {1.0f, 1.0f, 1.0f, 1.0f};
    Color haze = {1.0f, 1.0f, 1.0f, 0.0f};

    // The ambient colour actually used (sRGB).
    Color ambient() const;
};

}  // namespace qm
