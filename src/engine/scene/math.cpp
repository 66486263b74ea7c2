/*
 * Converts colours, grows boxes and turns Euler angles into quaternions and back, with no state
 * shared between calls. Packed colours hold red in the lowest byte while hex numbers hold it in
 * the highest, so the two integer forms are not interchangeable. Boxes start inverted, which lets
 * the first added point set both corners.
 */
#include "engine/scene/math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace qm {

namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color hex(std::string_view t, float alpha) {
    if (!t.empty() && t[0] == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return {1, 0, 1, 1};
    // The alpha argument stands for six digits; eight digits overwrite it with the fourth pair.
    float ch[4] = {0, 0, 0, alpha};
    for (size_t i = 0; i < t.size() / 2; ++i) {
        int hi = hex_digit(t[2 * i]), lo = hex_digit(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return {1, 0, 1, 1};
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

Color hex(uint32_t v, float alpha) {
    return {float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f,
            float(v & 255) / 255.0f, alpha};
}

Color rgb(float r, float g, float b, float a) {
    return {r, g, b, a};
}

Color darken(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

uint32_t pack_color(const Color& c) {
    // Clamps first so no channel spills into its neighbour, then rounds to the nearest step.
    auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color unpack_color(uint32_t v) {
    return {float(v & 255) / 255.0f, float((v >> 8) & 255) / 255.0f,
            float((v >> 16) & 255) / 255.0f, float((v >> 24) & 255) / 255.0f};
}

Color hue_color(float hue) {
    // Wraps any hue into one turn, so -0.25 acts as 0.75. A hue of 1/3 gives h = 2, hence r = 0, g
    // = 1, b = 0.
    float h = (hue - std::floor(hue)) * 6.0f;
    float r = std::clamp(std::fabs(h - 3.0f) - 1.0f, 0.0f, 1.0f);
    float g = std::clamp(2.0f - std::fabs(h - 2.0f), 0.0f, 1.0f);
    float b = std::clamp(2.0f - std::fabs(h - 4.0f), 0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

void Aabb::add(const vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Aabb::add(const Aabb& b) {
    // Adding the inverted corners of an empty box would stretch this one to the limits of float.
    if (!b.valid()) return;
    add(b.min);
    add(b.max);
}

Aabb Aabb::transformed(const mat4& m) const {
    Aabb out;
    if (!valid()) return out;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks min or max on one axis: i = 5 takes max.x, min.y, max.z. Under
        // rotation any corner may become the outermost.
        vec3 c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        out.add(vec3(m * vec4(c, 1.0f)));
    }
    return out;
}

float Aabb::largest_extent() const {
    vec3 s = size();
    return std::max(s.x, std::max(s.y, s.z));
}

quat euler_yxz(const vec3& r) {
    return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) *
           glm::angleAxis(r.z, vec3(0, 0, 1));
}

vec3 to_euler_yxz(const quat& q) {
    mat4 m = glm::mat4_cast(q);
    // m = Ry * Rx * Rz; m[2][1] = -sin(x) in column-major (column 2, row 1).
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and cannot
    // be told apart, so yaw takes the whole turn and roll is zero.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {x, y, z};
}

}  // namespace qm
