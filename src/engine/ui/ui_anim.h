#pragma once
// Tween targets for controls: a tween on a control's position, scale, rotation, opacity or
// colour dies with the control (freed or destroyed), because every target checks a weak
// handle before it writes.
#include "engine/anim/tween.h"
#include "engine/ui/control.h"

namespace qm::ui::tw {

std::function<bool()> alive(Control* c);
anim::Target position(Control* c);  // 2 components
anim::Target scale(Control* c);     // 2 components
anim::Target rotation(Control* c);
anim::Target opacity(Control* c);   // modulate alpha, inherited by the children
anim::Target modulate(Control* c);  // 4 components (r, g, b, a); above 1 brightens
anim::Target self_modulate(Control* c);

}  // namespace qm::ui::tw
