#pragma once
// Flights: small objects thrown along an arc (a caught fish leaping onto the stack, a pack
// handed over to a customer). Each flight holds its node by a weak handle and its landing by a
// callback with its own alive test, so a scene reload or a customer who left in the meantime
// simply drops the landing instead of touching something that is gone.
#include <functional>
#include <vector>

#include "engine/scene/node.h"

namespace qm {
class Scene;
}

class Flights {
public:
    struct Flight {
        qm::NodeHandle node;
        qm::vec3 from{0.0f}, to{0.0f};
        double delay = 0;  // seconds held at `from` before leaving
        double duration = 0.5;
        double arc = 0;   // height added at the middle: arc·sin(π·k)
        double roll = 0;  // radians of roll over the whole flight
        double spin = 0;  // radians of turn about the vertical over the whole flight
        double t = 0;
        // Runs on landing only while `alive` (if given) holds.
        std::function<void()> land;
        std::function<bool()> alive;
    };

    explicit Flights(qm::Scene& scene) : scene_(&scene) {}
    void add(Flight f);
    // Moves every flight on; landed ones free their node and run their landing.
    void update(double dt);
    size_t count() const { return list_.size(); }
    // Where a flight is at fraction k of its way (0..1).
    static qm::vec3 at(const Flight& f, double k);

private:
    qm::Scene* scene_;
    std::vector<Flight> list_;
};
