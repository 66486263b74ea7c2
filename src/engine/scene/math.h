#pragma once
// The maths vocabulary of the 3D layer: glm vectors, quaternions and matrices, axis-aligned boxes
// and colours given as designers write them ("FFF1D6"). Colours stay in sRGB everywhere in the
// API; shaders convert to linear light, so a colour picked on screen is the colour you get.
#include <cfloat>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace qm {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// sRGB colour with straight alpha, 0..1 per channel.
using Color = glm::vec4;

// "RRGGBB" or "RRGGBBAA", with or without a leading '#'; anything unreadable gives magenta, which
// is loud on purpose: a typo in a colour table should be seen, not silently black.
Color hex(std::string_view text, float alpha = 1.0f);
// The same from a number written 0xRRGGBB.
Color hex(uint32_t rgb, float alpha = 1.0f);
Color rgb(float r, float g, float b, float a = 1.0f);
// Multiplies the colour channels (not alpha) by `f`: "darkened by 25 %" is darken(c, 0.75).
Color darken(const Color& c, float f);
uint32_t pack_color(const Color& c);  // bytes R, G, B, A
Color unpack_color(uint32_t rgba);
// Hue 0..1, full saturation and value.
Color hue_color(float hue);

struct Aabb {
    vec3 min{FLT_MAX};
    vec3 max{-FLT_MAX};

    bool valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
    void add(const vec3& p);
    void add(const Aabb& b);
    vec3 size() const { return valid() ? max - min : vec3(0); }
    vec3 center() const { return valid() ? (min + max) * 0.5f : vec3(0); }
    // The box of the eight transformed corners.
    Aabb transformed(const mat4& m) const;
    float largest_extent() const;
};

// Euler angles in radians applied in the order yaw (Y), pitch (X), roll (Z), the convention of
// a character that turns, then tilts its head, then leans.
quat euler_yxz(const vec3& radians);
vec3 to_euler_yxz(const quat& q);

constexpr float PI = 3.14159265358979323846f;
constexpr float TAU = 2.0f * PI;
inline float deg(float degrees) {
    return degrees * (PI / 180.0f);
}

}  // namespace qm
