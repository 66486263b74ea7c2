#pragma once
// A countdown for the meta controllers' slower clocks (tips every half second, the jobs and the
// bottleneck every second, achievements every two). It carries what a frame overshoots into the
// next period, so the checks keep their pace instead of drifting by a frame each time; and ten
// frames of 0.1 s count as one second, not as a rounding error short of it.
#include <cmath>

struct Period {
    double left;
    // Frame time `dt` has passed: true when the countdown ran out (and it starts again).
    bool step(double dt, double period) {
        if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
        left -= dt;
        if (left > 1e-9) return false;
        left += period;
        // A frame longer than a whole period (a stall) does not queue up checks.
        if (left <= 1e-9) left = period;
        return true;
    }
};
