// The belt's tick (advance, unload, load in one pass each) and its look.
#include "game/harbour/conveyor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/view/stack_view.h"

using qm::Json;
using qm::vec3;

namespace {

constexpr float SURFACE_W = 0.7f;
constexpr float SURFACE_EXTRA = 0.35f;  // the surface runs past both ends of its piece
constexpr float SURFACE_H = 0.08f;
constexpr float RAIL_W = 0.1f, RAIL_H = 0.16f, RAIL_X = 0.4f;
constexpr float LEG_SPACING = 1.6f;
constexpr float STRIPE_BANDS = 2.5f;  // bands per metre of belt

const qm::MaterialRef& rail_mat() {
    static qm::MaterialRef m = qm::make_material(qm::hex("F2B33D"), 0.7f);
    return m;
}
const qm::MaterialRef& leg_mat() {
    static qm::MaterialRef m = qm::make_material(qm::hex("5B6573"), 0.8f);
    return m;
}

// A slab whose U runs along its length in metres, so the stripes keep one width on pieces of
// any length and one material serves the whole belt.
qm::MeshRef surface_mesh(float len) {
    qm::MeshRef m = qm::mesh::box({SURFACE_W, SURFACE_H, len});
    for (qm::MeshVertex& v : m->verts) v.uv = {v.pos.z + 0.5f * len, v.pos.x};
    m->touch();
    return m;
}

std::string kind_of(const std::string& item) {
    if (item.rfind("pack|", 0) == 0) return "pack";
    if (item.rfind("can|", 0) == 0) return "can";
    const size_t a = item.find('|');
    if (a == std::string::npos) return "fish:";
    const size_t b = item.find('|', a + 1);
    return "fish:" + item.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

// The progress of a riding entry when it is a real, else nullptr.
double* riding_progress(Json& e) {
    auto* pair = e.get_ptr<Json::array_t*>();
    if (!pair || pair->size() < 2) return nullptr;
    return (*pair)[1].get_ptr<Json::number_float_t*>();
}

void prefetch_pair(const Json& e) {
    if (const auto* pair = e.get_ptr<const Json::array_t*>()) __builtin_prefetch(pair);
}
void prefetch_items(const Json& e) {
    if (const auto* pair = e.get_ptr<const Json::array_t*>()) __builtin_prefetch(pair->data());
}

// Does an item show as `kind` (see kind_of)? Answers without building the kind's text.
bool shows_as(const std::string& kind, const std::string& item) {
    if (item.rfind("pack|", 0) == 0) return kind == "pack";
    if (item.rfind("can|", 0) == 0) return kind == "can";
    if (kind.rfind("fish:", 0) != 0) return false;
    const std::string_view species = std::string_view(kind).substr(5);
    const size_t a = item.find('|');
    if (a == std::string::npos) return species.empty();
    const size_t b = item.find('|', a + 1);
    return std::string_view(item).substr(
               a + 1, b == std::string::npos ? std::string::npos : b - a - 1) == species;
}

bool valid_entry(const Json& e) {
    return e.is_array() && e.size() >= 2 && e[0].is_string() && qm::js::is_num(e[1]);
}

}  // namespace

Conveyor::Conveyor(qm::Scene& scene, qm::Rng& rng, std::string name)
    : scene_(scene), rng_(rng), name_(std::move(name)) {}

Conveyor::~Conveyor() {
    // The nodes belong to the scene; a belt that goes before its scene takes its look along.
    if (qm::Node* r = root()) scene_.queue_free(r);
}

qm::Node* Conveyor::root() const {
    return scene_.get(root_);
}

void Conveyor::setup(std::vector<vec3> path, ListFn riding) {
    points = std::move(path);
    transit = std::move(riding);
    cum_.assign(points.size(), 0.0);
    length_ = 0;
    seg_yaw_.assign(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        length_ += double(glm::length(points[i] - points[i - 1]));
        cum_[i] = length_;
        const vec3 dir = points[i] - points[i - 1];
        seg_yaw_[i] = std::atan2(dir.x, dir.z);
    }
    if (transit) {
        Json& t = transit();
        if (!t.is_array()) t = Json::array();
        auto& v = t.get_ref<Json::array_t&>();
        v.erase(std::remove_if(v.begin(), v.end(), [](const Json& e) { return !valid_entry(e); }),
                v.end());
        for (Json& e : v) {
            const double p = e[1].get<double>();
            e[1] = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
            if (e.size() > 2) e.erase(e.begin() + 2, e.end());
        }
    }
    build_look();
    sync_look();
}

int64_t Conveyor::in_transit() const {
    if (!transit) return 0;
    const Json& t = const_cast<Conveyor*>(this)->transit();
    return t.is_array() ? int64_t(t.size()) : 0;
}

double Conveyor::ride_time(double r) const {
    if (!std::isfinite(r)) r = 0;
    return std::clamp(travel / std::max(1.0, r / 40.0), std::min(0.5, travel), travel);
}

double Conveyor::stripe_speed(double r) {
    if (!std::isfinite(r)) r = 0;
    return std::clamp(0.4 + 0.05 * r, 0.4, 3.0);
}

int64_t Conveyor::shown_index(int i, int64_t count, int n) {
    if (n <= 0) return 0;
    return int64_t(i) * count / n;
}

vec3 Conveyor::point_at(double p) const {
    if (points.empty()) return vec3(0);
    if (points.size() == 1 || length_ <= 0) return points.front();
    const double d = std::clamp(std::isfinite(p) ? p : 0.0, 0.0, 1.0) * length_;
    size_t k = 1;
    while (k + 1 < points.size() && cum_[k] < d) ++k;
    const double seg = cum_[k] - cum_[k - 1];
    const float f = seg > 0 ? float((d - cum_[k - 1]) / seg) : 0.0f;
    return glm::mix(points[k - 1], points[k], std::clamp(f, 0.0f, 1.0f));
}

float Conveyor::yaw_at(double p) const {
    if (points.size() < 2) return 0;
    const double d = std::clamp(std::isfinite(p) ? p : 0.0, 0.0, 1.0) * length_;
    size_t k = 1;
    while (k + 1 < points.size() && cum_[k] < d) ++k;
    // The facing of each piece, worked out once at setup.
    if (k < seg_yaw_.size()) return seg_yaw_[k];
    const vec3 dir = points[k] - points[k - 1];
    return std::atan2(dir.x, dir.z);
}

void Conveyor::tick(double dt) {
    if (!transit || !(dt >= 0)) return;
    Json& tj = transit();
    if (!tj.is_array()) tj = Json::array();
    auto& riding = tj.get_ref<Json::array_t&>();
    double r = rate ? rate() : 0.0;
    if (!std::isfinite(r)) r = 0;

    // 1. The stripes scroll with the belt.
    if (surface_mat_) surface_mat_->stripes.speed = float(stripe_speed(r)) * STRIPE_BANDS;

    // 2. and 3. Advance everything; arrivals go out from the last to the first, and the list is
    // compacted once, so thousands of arrivals in one frame cost one pass, not one erase each.
    const double adv = dt / ride_time(r);
    bool any = false;
    // Thousands ride at the top rates: a progress that is already a real (every entry this belt
    // made or repaired) is advanced in place, without the element lookups.
    auto advance = [adv, &any](Json& e) {
        if (double* fast = riding_progress(e)) {
            const double v = *fast + adv;
            *fast = v;
            any = any || v >= 1.0;
            return;
        }
        Json& p = e[1];
        const double v = p.get<double>() + adv;
        p = v;
        any = any || v >= 1.0;
    };
    // Each entry is a small list of its own somewhere on the heap: ask for the lists a few
    // entries ahead, and for their elements a few after that, so the walk over thousands does
    // not wait on memory at every step.
    const size_t n_riding = riding.size(), ahead = 16;
    size_t at = 0;
    for (; at + ahead < n_riding; ++at) {
        prefetch_pair(riding[at + ahead]);
        prefetch_items(riding[at + ahead / 2]);
        advance(riding[at]);
    }
    for (; at < n_riding; ++at) {
        if (at + ahead / 2 < n_riding) prefetch_items(riding[at + ahead / 2]);
        advance(riding[at]);
    }
    if (any) {
        Json* out = dst ? &dst() : nullptr;
        if (out && !out->is_array()) *out = Json::array();
        for (size_t i = riding.size(); i-- > 0;) {
            Json& e = riding[i];
            const double* fast = riding_progress(e);
            if ((fast ? *fast : e[1].get<double>()) < 1.0) continue;
            if (out) out->get_ref<Json::array_t&>().push_back(std::move(e[0]));
            e = nullptr;
            ++moved;
        }
        // The arrivals are mostly the oldest, at the front, so nearly the whole list moves up:
        // swapping values is a fraction of what moving them costs.
        size_t keep = 0;
        for (size_t i = 0; i < riding.size(); ++i) {
            if (riding[i].is_null()) continue;
            if (i != keep) riding[keep].swap(riding[i]);
            ++keep;
        }
        riding.erase(riding.begin() + long(keep), riding.end());
    }

    // 4. Loading, with a capped debt so a pause is not followed by a burst.
    if (r <= 0) {
        acc = 0;
    } else {
        acc = std::min(acc + r * dt, std::max(2.0, 0.25 * r));
        if (acc >= 1 && src) {
            Json& sj = src();
            if (sj.is_array() && !sj.empty()) {
                auto& from = sj.get_ref<Json::array_t&>();
                const int64_t room = space ? space() : 0;
                int64_t count = int64_t(riding.size());
                const double head_max = std::min(0.15, 3.0 * adv);
                while (acc >= 1 && !from.empty() && room - count > 0) {
                    acc -= 1;
                    const double head = head_max > 0 ? rng_.range(0.0, head_max) : 0.0;
                    riding.push_back(Json::array({std::move(from.back()), head}));
                    from.pop_back();
                    ++count;
                }
            }
        }
    }

    // 5. The look.
    sync_look();
}

// ---- look ----------------------------------------------------------------------------------

void Conveyor::build_look() {
    if (qm::Node* old = root()) scene_.queue_free(old);
    qm::Node* r = scene_.create(name_);
    root_ = r->handle();
    qm::StripeParams sp;
    sp.a = qm::hex("3A3F47");
    sp.b = qm::hex("525862");
    sp.bands = STRIPE_BANDS;
    sp.speed = float(stripe_speed(0)) * STRIPE_BANDS;
    surface_mat_ = qm::make_stripes(sp);
    for (size_t i = 1; i < points.size(); ++i) {
        const vec3 a = points[i - 1], b = points[i];
        const vec3 d = b - a;
        const float len = glm::length(vec3(d.x, 0, d.z));
        if (len <= 0.001f) continue;
        qm::Node* piece = scene_.create("BeltPiece", r);
        piece->set_position((a + b) * 0.5f);
        piece->set_yaw(std::atan2(d.x, d.z));
        // A piece that climbs (none of the harbour's do) still lies along its chord.
        qm::Node* top = scene_.create("Surface", piece);
        top->set_mesh(surface_mesh(len + SURFACE_EXTRA), surface_mat_);
        top->set_position({0, -SURFACE_H * 0.5f, 0});
        top->mark("no_toon");
        static qm::MeshRef rail_unit = qm::mesh::box({1, 1, 1});
        for (float sx : {-RAIL_X, RAIL_X}) {
            qm::Node* rail = scene_.create("Rail", piece);
            rail->set_mesh(rail_unit, rail_mat());
            rail->set_scale({RAIL_W, RAIL_H, len + SURFACE_EXTRA});
            rail->set_position({sx, -SURFACE_H + RAIL_H * 0.5f, 0});
        }
        static qm::MeshRef leg = qm::mesh::box({0.8f, 0.3f, 0.12f});
        const int legs = std::max(2, int(std::floor(len / LEG_SPACING)) + 1);
        const float y = (a.y + b.y) * 0.5f;
        for (int k = 0; k < legs; ++k) {
            const float f = legs > 1 ? float(k) / float(legs - 1) : 0.5f;
            qm::Node* l = scene_.create("Leg", piece);
            l->set_mesh(leg, leg_mat());
            l->set_position({0, 0.15f - y, (f - 0.5f) * len});
        }
    }
}

qm::Node* Conveyor::make_item(const std::string& kind, const std::string& item) {
    qm::Node* obj = nullptr;
    if (kind == "pack") {
        obj = StackView::make_pack(scene_);
        obj->set_scale(1.6f);
    } else if (kind == "can") {
        obj = StackView::make_can(scene_);
    } else {
        obj = StackView::make_fish(scene_, std::string_view(kind).substr(5));
    }
    if (qm::Node* r = root()) r->add_child(obj);
    StackView::style(obj, item);
    return obj;
}

void Conveyor::sync_look() {
    qm::Node* r = root();
    if (!r || !transit) return;
    const Json& tj = transit();
    const int64_t count = tj.is_array() ? int64_t(tj.size()) : 0;
    const int n = int(std::min<int64_t>(count, MAX_VIS));
    if (int(slots_.size()) < n) slots_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const Json& e = tj[size_t(shown_index(i, count, n))];
        const std::string& item = e[0].get_ref<const std::string&>();
        const double p = e[1].get<double>();
        Slot& s = slots_[size_t(i)];
        qm::Node* obj = scene_.get(s.node);
        if (!obj || !shows_as(s.kind, item)) {
            std::string kind = kind_of(item);
            if (obj) scene_.queue_free(obj);
            obj = make_item(kind, item);
            s.node = obj->handle();
            s.kind = std::move(kind);
            s.item = item;
        } else if (s.item != item) {
            StackView::style(obj, item);
            s.item = item;
        }
        obj->visible = true;
        obj->set_position(point_at(p) + vec3(0, ITEM_LIFT, 0));
        const float yaw = yaw_at(p) + (s.kind == "pack" ? 0.0f : float(qm::PI) * 0.5f);
        // Items keep their facing along a piece of the belt: the turn is set again only when
        // it changes (or the slot has a new object).
        if (!(s.turned == s.node) || yaw != s.yaw) {
            obj->set_yaw(yaw);
            s.yaw = yaw;
            s.turned = s.node;
        }
    }
    for (int i = n; i < int(slots_.size()); ++i)
        if (qm::Node* obj = scene_.get(slots_[size_t(i)].node)) obj->visible = false;
    shown_ = n;
}

qm::Node* Conveyor::slot_node(int i) const {
    if (i < 0 || i >= shown_) return nullptr;
    return scene_.get(slots_[size_t(i)].node);
}

const std::string& Conveyor::slot_item(int i) const {
    static const std::string none;
    if (i < 0 || i >= shown_) return none;
    return slots_[size_t(i)].item;
}
