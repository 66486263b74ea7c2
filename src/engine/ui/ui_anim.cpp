/*
 * Wraps a control's fields as tween targets: each target carries a liveness test, a component
 * count, a reader and a writer. The closures hold a weak handle by value, so a target neither
 * keeps its control alive nor touches it once it is gone.
 */
#include "engine/ui/ui_anim.h"

namespace qm::ui::tw {
namespace {

// n must equal the number of floats that get writes and set reads. Once the control is gone, get
// leaves out untouched, so a caller can't count on fresh values there.
template <class Get, class Set>
anim::Target make(Control* c, int n, Get get, Set set) {
    anim::Target t;
    Weak<Control> w(c);
    t.alive = [w] { return bool(w); };
    t.n = n;
    t.get = [w, get](float* out) {
        if (Control* p = w.get()) get(*p, out);
    };
    t.set = [w, set](const float* in) {
        if (Control* p = w.get()) set(*p, in);
    };
    return t;
}

}  // namespace

std::function<bool()> alive(Control* c) {
    Weak<Control> w(c);
    return [w] { return bool(w); };
}

// Layout writes pos as well: Scroll sets its content's pos.y on each scroll step, so a tween on
// that control would be overwritten.
anim::Target position(Control* c) {
    return make(
        c, 2,
        [](Control& p, float* o) {
            o[0] = p.pos.x;
            o[1] = p.pos.y;
        },
        [](Control& p, const float* i) {
            p.pos = {i[0], i[1]};
        });
}

anim::Target scale(Control* c) {
    return make(
        c, 2,
        [](Control& p, float* o) {
            o[0] = p.scale.x;
            o[1] = p.scale.y;
        },
        [](Control& p, const float* i) {
            p.scale = {i[0], i[1]};
        });
}

anim::Target rotation(Control* c) {
    return make(
        c, 1, [](Control& p, float* o) { o[0] = p.rotation; },
        [](Control& p, const float* i) { p.rotation = i[0]; });
}

// Shares modulate.a with modulate() below; running both on one control makes them overwrite each
// other's alpha.
anim::Target opacity(Control* c) {
    return make(
        c, 1, [](Control& p, float* o) { o[0] = p.modulate.a; },
        [](Control& p, const float* i) { p.modulate.a = i[0]; });
}

anim::Target modulate(Control* c) {
    return make(
        c, 4,
        [](Control& p, float* o) {
            o[0] = p.modulate.r;
            o[1] = p.modulate.g;
            o[2] = p.modulate.b;
            o[3] = p.modulate.a;
        },
        [](Control& p, const float* i) {
            p.modulate = {i[0], i[1], i[2], i[3]};
        });
}

// Writes a separate field from modulate(), so the two can run side by side on one control.
anim::Target self_modulate(Control* c) {
    return make(
        c, 4,
        [](Control& p, float* o) {
            o[0] = p.self_modulate.r;
            o[1] = p.self_modulate.g;
            o[2] = p.self_modulate.b;
            o[3] = p.self_modulate.a;
        },
        [](Control& p, const float* i) {
            p.self_modulate = {i[0], i[1], i[2], i[3]};
        });
}

}  // namespace qm::ui::tw
