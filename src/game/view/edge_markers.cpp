#include "game/view/edge_markers.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/camera.h"

namespace {
bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

std::optional<EdgeMarkers::Marker> EdgeMarkers::place(glm::vec2 p, bool behind, glm::vec2 size,
                                                      float bob) {
    if (!finite(p) || !finite(size) || !std::isfinite(bob)) return std::nullopt;
    const glm::vec2 c = size * 0.5f;
    // Behind the camera the projection comes out mirrored; mirroring it back and pushing it far
    // out puts the marker on the side where the place really is, never inside the view.
    if (behind) p = c - (p - c) * 10.0f;
    if (!finite(p)) return std::nullopt;
    if (!behind && p.x > 0 && p.y > 0 && p.x < size.x && p.y < size.y) return std::nullopt;
    glm::vec2 d = p - c;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(len >= 1.0f) || !std::isfinite(len)) return std::nullopt;
    const float hw = size.x * 0.5f - MARGIN, hh = size.y * 0.5f - MARGIN_V;
    // A window smaller than the frame of margins has no edge to put a marker on.
    if (hw <= 0 || hh <= 0) return std::nullopt;
    float k =
        std::min(hw / std::max(std::fabs(d.x), 0.001f), hh / std::max(std::fabs(d.y), 0.001f));
    glm::vec2 dir = d / len;
    Marker m;
    m.dir = dir;
    m.at = c + d * k + dir * bob;
    glm::vec2 n{-dir.y, dir.x};
    glm::vec2 base = m.at + dir * BASE;
    m.tri[0] = m.at + dir * TIP;
    m.tri[1] = base + n * HALF_BASE;
    m.tri[2] = base - n * HALF_BASE;
    if (!finite(m.at)) return std::nullopt;
    return m;
}

std::vector<EdgeMarkers::Marker> EdgeMarkers::markers(glm::vec2 size, double t) const {
    std::vector<Marker> out;
    if (!cam || targets.empty()) return out;
    float bob = BOB * float(std::sin(BOB_RATE * t));
    for (const EdgeTarget& tg : targets) {
        qm::Projected pr = cam->project(tg.pos, size);
        // A point in the camera's own plane has no direction on screen.
        if (!std::isfinite(pr.depth) || std::fabs(pr.depth) < 1e-5f) continue;
        auto m = place(pr.screen, pr.behind, size, bob);
        if (!m) continue;
        m->color = tg.color;
        m->icon = tg.icon;
        out.push_back(std::move(*m));
    }
    return out;
}
