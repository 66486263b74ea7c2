#pragma once
// EdgeMarkers: badges at the screen's edge that point toward important places of the harbour
// outside the view. The harbour scene owns them, gives them its camera and replaces the target
// list every frame (an empty list while a screen is open); the HUD draws them under all of its
// other elements. They take no input.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/color.h"

namespace qm {
class Camera;
struct Projected;
}  // namespace qm

struct EdgeTarget {
    glm::vec3 pos{0.0f};
    std::string icon;
    qm::ui::Color color = qm::ui::Color::hex(0xFFC83D);
};

class EdgeMarkers {
public:
    static constexpr float MARGIN = 64.0f;           // from the left and right edges
    static constexpr float MARGIN_V = 2.2f * 64.0f;  // from the top and bottom edges
    static constexpr float BOB = 5.0f;               // px
    static constexpr float BOB_RATE = 5.0f;          // rad/s
    static constexpr float TIP = 46.0f, BASE = 26.0f, HALF_BASE = 16.0f;
    static constexpr float BADGE_R = 34.0f, DISC_R = 30.0f;
    static constexpr int ICON_PX = 30;

    struct Marker {
        glm::vec2 at{0.0f};   // badge centre, screen pixels
        glm::vec2 dir{0.0f};  // unit direction toward the place
        glm::vec2 tri[3];     // pointer: tip, base left, base right
        qm::ui::Color color;
        std::string icon;
    };

    const qm::Camera* cam = nullptr;
    std::vector<EdgeTarget> targets;

    // Where the marker of a point projected to `screen_pt` goes on a screen of `size`, or none
    // when the place is visible, too close to the centre, or the screen is too small to hold
    // the marker frame. `bob` is the common offset along the direction.
    static std::optional<Marker> place(glm::vec2 screen_pt, bool behind, glm::vec2 size, float bob);
    // Every marker of this frame for a screen of `size` pixels, `t` seconds after the start.
    std::vector<Marker> markers(glm::vec2 size, double t) const;
};
