#pragma once
// A control its owner draws on directly every frame (the world map's paths, the fishing meter,
// rings and arcs): `on_draw` receives the painter already set to the control's space.
#include <functional>

#include "engine/ui/control.h"

namespace qm::ui {

class Canvas : public Control {
public:
    Canvas() { filter = InputFilter::Ignore; }
    std::function<void(Painter&, Canvas&)> on_draw;
    void draw(Painter& p) override {
        if (on_draw) on_draw(p, *this);
    }
};

}  // namespace qm::ui
