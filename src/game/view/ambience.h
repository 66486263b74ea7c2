#pragma once
// Ambience: life around the harbour. Gulls circle over the sea, cloud shadows drift across it
// and now and then a fish of the harbour leaps out of the water. Rebuilt with every harbour
// scene; it only decorates and never touches the state record.
#include <array>
#include <unordered_map>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

class Game;
namespace qm {
class Scene;
}

class Ambience {
public:
    Ambience(qm::Scene& scene, Game& game, uint64_t seed);
    void update(double dt);

    // Where a leap drawn at x starts: no leap starts between x = -4.5 and 4.5 (the pier).
    static double leap_x(double x, double redraw);

    struct Gull {
        qm::NodeHandle node, wing_l, wing_r;
        qm::vec3 centre;
        float radius, speed, angle, height;
    };
    struct Leap {
        qm::NodeHandle fish;
        qm::vec3 start;
        float dx, t = 0;
    };
    std::array<Gull, 4> gulls;
    std::array<qm::NodeHandle, 3> clouds;
    std::vector<Leap> leaps;
    double next_leap = 3.0;

private:
    void build_gull(Gull& g);
    void start_leap();
    void splash(const qm::vec3& at);
    qm::MaterialRef box_mat(uint32_t rgb);

    qm::Scene& scene_;
    Game& g_;
    qm::Rng rng_;
    double t_ = 0;
    std::unordered_map<uint32_t, qm::MaterialRef> mats_;
    std::vector<std::pair<qm::NodeHandle, float>> splashes_;
};
