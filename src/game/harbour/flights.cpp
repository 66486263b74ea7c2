// Arcs of thrown objects.
#include "game/harbour/flights.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"

// The node jumps to the start at once, so a flight with a delay waits there in view instead of
// wherever it was made.
void Flights::add(Flight f) {
    if (qm::Node* n = scene_->get(f.node)) n->set_position(f.from);
    list_.push_back(std::move(f));
}

qm::vec3 Flights::at(const Flight& f, double k) {
    k = std::clamp(k, 0.0, 1.0);
    qm::vec3 p = f.from + (f.to - f.from) * float(k);
    p.y += float(f.arc * std::sin(M_PI * k));
    return p;
}

void Flights::update(double dt) {
    // Landings may add flights (or clear the list through a reload); collect them first.
    std::vector<Flight> landed;
    // The index moves on only past flights still under way; an erase pulls the next one into the
    // same slot.
    for (size_t i = 0; i < list_.size();) {
        Flight& f = list_[i];
        f.t += dt;
        qm::Node* n = scene_->get(f.node);
        // Below 0 while the delay runs, hence the clamps to 0 further down; a duration of 0 lands
        // on the first update.
        const double k = f.duration > 0 ? (f.t - f.delay) / f.duration : 1.0;
        if (n && k < 1.0) {
            n->set_position(at(f, std::max(0.0, k)));
            if (f.roll != 0 || f.spin != 0)
                n->set_euler(
                    {0, float(f.spin * std::max(0.0, k)), float(f.roll * std::max(0.0, k))});
            ++i;
            continue;
        }
        if (n) scene_->queue_free(n);
        landed.push_back(std::move(f));
        list_.erase(list_.begin() + long(i));
    }
    for (Flight& f : landed)
        if (f.land && (!f.alive || f.alive())) f.land();
}
