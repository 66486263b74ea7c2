#include "engine/scene/environment.h"

#include <cmath>

namespace qm {

vec3 DirectionalLight::direction() const {
    quat q = euler_yxz({deg(pitch_deg), deg(yaw_deg), 0.0f});
    return q * vec3(0, 0, -1);
}

Color Environment::ambient() const {
    if (!ambient_from_sky) return ambient_color;
    // Mostly what the sky overhead gives, a little of the horizon.
    return sky.top * 0.6f + sky.horizon * 0.4f;
}

}  // namespace qm
