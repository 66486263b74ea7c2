#pragma once
// Small helpers shared by the HUD's files: easing curves on age, text case, the speed-up card
// name. Not part of the HUD's interface.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/anim/tween.h"

namespace hud {

// Fraction of an animation of `dur` seconds at `age` (0..1).
inline float frac(double age, double dur) {
    if (dur <= 0) return 1.0f;
    return float(std::clamp(age / dur, 0.0, 1.0));
}
// a → b over `dur` seconds, with the overshooting ease the HUD pops things in with.
inline float back_out(double age, double dur, float a, float b) {
    return a + (b - a) * qm::anim::ease(qm::anim::Trans::Back, qm::anim::Ease::Out, frac(age, dur));
}
inline float quad_out(double age, double dur, float a, float b) {
    return a + (b - a) * qm::anim::ease(qm::anim::Trans::Quad, qm::anim::Ease::Out, frac(age, dur));
}
inline float quad_in(double age, double dur, float a, float b) {
    return a + (b - a) * qm::anim::ease(qm::anim::Trans::Quad, qm::anim::Ease::In, frac(age, dur));
}
inline float linear(double age, double dur, float a, float b) {
    return a + (b - a) * frac(age, dur);
}

// Capitals of a UTF-8 text: ASCII, Latin-1 and Latin Extended-A letters, Turkish (with the
// dotted İ when `turkish`), Greek and Cyrillic. Other characters pass unchanged.
std::string upper(std::string_view text, bool turkish);

}  // namespace hud
