// Icons: the chest, pearl and costume pictures of the 2D layer, each rendered from its own small
// off-screen world and cached per key; and the flat coin picture, painted on the CPU.
#include "game/view/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_target.h"
#include "engine/scene/scene.h"
#include "game/state/costumes.h"
#include "game/view/actor.h"
#include "game/view/models.h"
#include "game/view/stack_view.h"

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba hexc(uint32_t v, float a = 1) {
    return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f,
            a};
}
Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// A CPU picture painted with supersampled shapes, composited "over" in straight alpha.
class Canvas {
public:
    explicit Canvas(qm::Image& img) : img_(img) {}

    using Inside = std::function<bool(float, float)>;
    using Paint = std::function<Rgba(float, float)>;

    // Fills the shape within the pixel box [x0, x1) × [y0, y1).
    void fill(int x0, int y0, int x1, int y1, const Inside& in, const Paint& paint) {
        x0 = std::max(0, x0), y0 = std::max(0, y0);
        x1 = std::min(img_.w, x1), y1 = std::min(img_.h, y1);
        constexpr int S = 4;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int hits = 0;
                for (int sy = 0; sy < S; ++sy)
                    for (int sx = 0; sx < S; ++sx)
                        if (in(x + (sx + 0.5f) / S, y + (sy + 0.5f) / S)) ++hits;
                if (!hits) continue;
                Rgba c = paint(x + 0.5f, y + 0.5f);
                over(x, y, c, c.a * float(hits) / (S * S));
            }
    }
    void fill(const Inside& in, const Paint& paint) { fill(0, 0, img_.w, img_.h, in, paint); }

    void over(int x, int y, Rgba c, float a) {
        uint8_t* p = &img_.rgba[(size_t(y) * img_.w + x) * 4];
        float da = p[3] / 255.f;
        float oa = a + da * (1 - a);
        if (oa <= 0) return;
        auto ch = [&](int i, float src) {
            float dst = p[i] / 255.f;
            float v = (src * a + dst * da * (1 - a)) / oa;
            p[i] = uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
        };
        ch(0, c.r), ch(1, c.g), ch(2, c.b);
        p[3] = uint8_t(std::clamp(oa, 0.f, 1.f) * 255.f + 0.5f);
    }

private:
    qm::Image& img_;
};

Canvas::Inside circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Canvas::Inside ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1;
    };
}
Canvas::Paint solid(Rgba c) {
    return [=](float, float) { return c; };
}
Canvas::Paint vgrad(float y0, float y1, Rgba top, Rgba bottom) {
    return [=](float, float y) {
        return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f));
    };
}

// A gold coin: dark rim, bright face with an inner ring, a raised star and a gloss.
void paint_coin(qm::Image& img) {
    Canvas cv(img);
    const float k = float(img.w) / 96.f, c = 48 * k;
    cv.fill(circle(c, c + 2 * k, 45 * k), solid(hexc(0x0B1A33)));
    cv.fill(circle(c, c, 42 * k), vgrad(6 * k, 90 * k, hexc(0xFFD23F), hexc(0xB07800)));
    cv.fill(circle(c, c, 34 * k), vgrad(14 * k, 82 * k, hexc(0xFFF1A0), hexc(0xF0A800)));
    cv.fill(circle(c, c, 30 * k), vgrad(18 * k, 78 * k, hexc(0xFFE066), hexc(0xF7B500)));
    auto star = [&](float r_out, float r_in, float dy) {
        return [=](float x, float y) {
            float dx = x - c, ddy = y - (c + dy);
            float ang = std::atan2(ddy, dx) + 3.14159265f / 2;
            float rr = std::sqrt(dx * dx + ddy * ddy);
            float seg = std::fmod(ang + 6.2831853f * 4, 6.2831853f / 5) / (6.2831853f / 5);
            float lim = r_in + (r_out - r_in) * std::fabs(1 - 2 * seg);
            return rr <= lim;
        };
    };
    cv.fill(star(20 * k, 9 * k, 2 * k), solid(hexc(0xB07800)));
    cv.fill(star(19 * k, 8.5f * k, 0), solid(hexc(0xFFF6C8)));
    cv.fill(ellipse(c - 14 * k, c - 18 * k, 14 * k, 8 * k), solid({1, 1, 1, 0.55f}));
}

}  // namespace

qm::ImageRef Icons::coin_picture(int size) {
    auto img = std::make_shared<qm::Image>(size, size);
    paint_coin(*img);
    ++img->version;
    return img;
}

namespace {

// What one icon's off-screen world is: where its camera stands and what it looks at.
struct IconSetup {
    glm::vec3 cam, look;
    float fov;
};

// The generic chest's fitted size (the chests and the pearl go through the fitted loader): the
// largest uniform scale that keeps the model inside the box, standing on the ground at the
// origin.
void fit(qm::Node* n, const glm::vec3& box) {
    if (!n) return;
    qm::Aabb b = n->subtree_bounds(n);
    if (!b.valid()) return;
    glm::vec3 s = b.size();
    float k = 1e9f;
    for (int i = 0; i < 3; ++i)
        if (s[i] > 1e-5f) k = std::min(k, box[i] / s[i]);
    if (k > 1e8f) k = 1;
    glm::vec3 c = b.center();
    n->set_scale(k);
    n->set_position({-c.x * k, -b.min.y * k, -c.z * k});
}

}  // namespace

struct Icons::Impl {
    struct Entry {
        std::unique_ptr<qm::RenderTarget> target;
        std::unique_ptr<Actor> actor;  // costume icons: the character, ticked while live
        qm::Node* pivot = nullptr;
    };
    std::unordered_map<std::string, Entry> cache;
    int built = 0;

    Entry* find(const std::string& key) {
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }

    Entry& make(const std::string& key, const IconSetup& su) {
        Entry e;
        e.target = std::make_unique<qm::RenderTarget>(Icons::SIZE, Icons::SIZE);
        qm::RenderTarget& t = *e.target;
        t.transparent = true;
        t.msaa = 2;
        qm::Scene& w = t.world;
        w.env.background = qm::Background::Transparent;
        w.env.ambient_from_sky = false;
        w.env.ambient_color = {1, 1, 1, 1};
        w.env.ambient_energy = 0.35f;
        w.env.tonemap = qm::ToneMap::Filmic;
        w.env.fog.enabled = false;
        w.sun.pitch_deg = -40.0f;
        w.sun.yaw_deg = 30.0f;
        w.sun.energy = 0.95f;
        w.sun.color = {1, 1, 1, 1};
        w.sun.shadows = false;
        w.camera.position = su.cam;
        w.camera.fov_deg = su.fov;
        w.camera.keep = qm::KeepAspect::Height;
        w.camera.look_at(su.look);
        e.pivot = w.create("icon");
        ++built;
        return cache.emplace(key, std::move(e)).first->second;
    }
};

Icons::Icons() : impl_(std::make_unique<Impl>()) {
    models::register_chest_models();
}
Icons::~Icons() = default;

qm::ImageRef Icons::chest(std::string_view kind) {
    std::string key = "chest_" + std::string(kind);
    if (auto* e = impl_->find(key)) return e->target->image();
    Impl::Entry& e = impl_->make(key, {{1.35f, 1.35f, 2.2f}, {0, 0.48f, 0}, 34});
    qm::Scene& w = e.target->world;
    const std::string path = "props/chest_" + std::string(kind) + ".glb";
    const glm::vec3 box{1.3f, 1.1f, 1.1f};
    if (qm::Node* m = StackView::fitted(w, path, box)) {
        e.pivot->add_child(m);
    } else {
        // A kind without its own chest gets the generic one.
        fit(models::instance(w, "pirate/chest.glb", e.pivot), box);
    }
    e.pivot->set_yaw(0.15f);
    e.target->render_once();
    return e.target->image();
}

qm::ImageRef Icons::pearl() {
    if (auto* e = impl_->find("pearl")) return e->target->image();
    Impl::Entry& e = impl_->make("pearl", {{0.9f, 1.25f, 2.0f}, {0, 0.42f, 0}, 32});
    // Without a pearl model the picture stays transparent.
    if (qm::Node* m = StackView::fitted(e.target->world, "props/pearl.glb", {1.1f, 1.0f, 1.0f}))
        e.pivot->add_child(m);
    e.target->render_once();
    return e.target->image();
}

qm::ImageRef Icons::costume(std::string_view id) {
    std::string key = "cos_" + std::string(id);
    if (auto* e = impl_->find(key)) return e->target->image();
    Impl::Entry& e = impl_->make(key, {{0.9f, 1.75f, 2.9f}, {0, 1.3f, 0}, 34});
    e.actor = std::make_unique<Actor>(e.target->world, e.pivot);
    e.actor->setup("a");
    // The facing too: the frames it runs before freezing would turn it back to face 0.
    e.actor->face = 0.35f;
    e.actor->set_yaw(0.35f);
    const auto& it = Costumes::item(id);
    qm::Json outfit = qm::Json::object();
    if (it.valid()) outfit[std::string(it.slot)] = std::string(id);
    e.actor->wear(outfit);
    // The pose and the costume piece settle over a few frames; then the picture freezes.
    e.target->render_for(COSTUME_LIVE);
    return e.target->image();
}

void Icons::update(double dt) {
    for (auto& [key, e] : impl_->cache)
        if (e.actor && e.target->active()) e.actor->tick(dt, false);
}

int Icons::scenes_built() const {
    return impl_->built;
}

int Icons::live_count() const {
    int n = 0;
    for (auto& [key, e] : impl_->cache) n += e.target->active() ? 1 : 0;
    return n;
}

const qm::RenderTarget* Icons::target(std::string_view key) const {
    auto it = impl_->cache.find(std::string(key));
    return it == impl_->cache.end() ? nullptr : it->second.target.get();
}
