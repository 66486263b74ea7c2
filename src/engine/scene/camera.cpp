/*
 * Turns the camera's position, orientation and field of view into matrices, and maps between world
 * points and pixels. Aiming only sets the orientation; the matrices are rebuilt from the fields at
 * each call, so nothing cached can go stale. project and screen_ray share vertical_fov and the
 * same pixel convention, so they must change together.
 */
#include "engine/scene/camera.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace qm {

void Camera::look_at(const vec3& target, const vec3& up) {
    look_along(target - position, up);
}

void Camera::look_along(const vec3& dir, const vec3& up) {
    float len = glm::length(dir);
    // A target at the camera's own position gives no direction, so the old orientation stays.
    if (len < 1e-9f) return;
    vec3 f = dir / len;
    vec3 u = up;
    // With `up` nearly parallel to f the cross product shrinks towards zero and cannot be
    // normalized. Looking straight down with the default up, -z becomes the picture's top.
    if (std::fabs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = vec3(0, 0, -1);
    // The rotation whose -z is f and whose y is as close to `up` as possible.
    vec3 r = glm::normalize(glm::cross(f, u));
    vec3 y = glm::cross(r, f);
    glm::mat3 m(r, y, -f);
    orientation = glm::quat_cast(m);
}

vec3 Camera::forward() const {
    return orientation * vec3(0, 0, -1);
}

mat4 Camera::view() const {
    mat4 world = glm::translate(mat4(1.0f), position) * glm::mat4_cast(orientation);
    return glm::inverse(world);
}

float Camera::vertical_fov(float aspect) const {
    float f = deg(fov_deg);
    if (keep == KeepAspect::Height || aspect <= 0) return f;
    // Here fov_deg is the horizontal angle: 90° at aspect 0.5 gives 2·atan(1 / 0.5), about 127°
    // vertically.
    return 2.0f * std::atan(std::tan(f * 0.5f) / aspect);
}

mat4 Camera::projection(float aspect) const {
    return glm::perspective(vertical_fov(aspect), aspect > 0 ? aspect : 1.0f, near_plane,
                            far_plane);
}

Projected Camera::project(const vec3& p, const vec2& size) const {
    float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    vec4 clip = view_projection(aspect) * vec4(p, 1.0f);
    Projected out;
    vec4 eye = view() * vec4(p, 1.0f);
    out.depth = -eye.z;
    out.behind = eye.z > 0.0f;  // in front means negative z in eye space
    // Keeps w's sign while avoiding division by zero, so points behind still come out mirrored.
    float w = std::fabs(clip.w) < 1e-6f ? (clip.w < 0 ? -1e-6f : 1e-6f) : clip.w;
    vec2 ndc{clip.x / w, clip.y / w};
    out.screen = {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
    return out;
}

Ray Camera::screen_ray(const vec2& px, const vec2& size) const {
    float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    float fy = vertical_fov(aspect);
    float ty = std::tan(fy * 0.5f), tx = ty * aspect;
    float nx = size.x > 0 ? px.x / size.x * 2 - 1 : 0;
    float ny = size.y > 0 ? 1 - px.y / size.y * 2 : 0;
    vec3 d = orientation * glm::normalize(vec3(nx * tx, ny * ty, -1.0f));
    return {position, d};
}

bool ray_hit_ground(const Ray& r, float h, vec3& out) {
    if (std::fabs(r.dir.y) < 1e-9f) return false;
    float t = (h - r.origin.y) / r.dir.y;
    // A negative t puts the plane behind the origin; `out` is then left untouched.
    if (t < 0) return false;
    out = r.origin + r.dir * t;
    return true;
}

}  // namespace qm
