#pragma once
// The 3D camera: a perspective projection whose field of view holds either the width or the
// height of the view (portrait phones keep the width, so the harbour never gets cut at the
// sides), placed and aimed with look_at.
#include "engine/scene/math.h"

namespace qm {

enum class KeepAspect : uint8_t { Width, Height };

struct Projected {
    vec2 screen{0.0f};  // pixels, origin top-left, y down
    bool behind = false;
    float depth = 0.0f;  // distance along the view direction
};

struct Ray {
    vec3 origin{0.0f};
    vec3 dir{0.0f, 0.0f, -1.0f};
};

class Camera {
public:
    vec3 position{0.0f, 10.0f, 10.0f};
    quat orientation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along its -z
    float fov_deg = 46.0f;
    KeepAspect keep = KeepAspect::Height;
    float near_plane = 0.05f;
    float far_plane = 220.0f;

    void look_at(const vec3& target, const vec3& up = {0, 1, 0});
    void look_along(const vec3& dir, const vec3& up = {0, 1, 0});
    vec3 forward() const;

    mat4 view() const;
    mat4 projection(float aspect) const;
    mat4 view_projection(float aspect) const { return projection(aspect) * view(); }
    // The vertical field of view (radians) actually used for a view of this aspect.
    float vertical_fov(float aspect) const;

    // A world point on a view of `size` pixels. A point behind the camera is flagged; its
    // projected position is then the mirror image (as a perspective divide by a negative w
    // gives it), which callers that point at off-screen places mirror back.
    Projected project(const vec3& world, const vec2& size) const;
    // The ray through a pixel, for picking things on the ground with a tap.
    Ray screen_ray(const vec2& pixel, const vec2& size) const;
};

// Where a ray meets the plane y = h; false when it runs parallel or away from it.
bool ray_hit_ground(const Ray& r, float h, vec3& out);

}  // namespace qm
