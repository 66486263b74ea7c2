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

bool valid_entry(const Json& e) {
    return e.is_array() && e.size() >= 2 && e[0].is_string() && qm::js::is_num(e[1]);
}

}  // namespace

Conveyor::Conveyor(qm::Scene& scene, qm::Rng& rng, ItemKinds& kinds, std::string name)
    : scene_(scene), rng_(rng), kinds_(kinds), name_(std::move(name)) {}

Conveyor::~Conveyor() {
    // The nodes belong to the scene; a belt that goes before its scene takes its look along.
    if (qm::Node* r = root()) scene_.queue_free(r);
}

qm::Node* Conveyor::root() const {
    return scene_.get(root_);
}

void Conveyor::setup(std::vector<vec3> path, ListFn rec) {
    points = std::move(path);
    record = std::move(rec);
    cum_.assign(points.size(), 0.0);
    length_ = 0;
    seg_yaw_.assign(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        length_ += double(glm::length(points[i] - points[i - 1]));
        cum_[i] = length_;
        const vec3 dir = points[i] - points[i - 1];
        seg_yaw_[i] = std::atan2(dir.x, dir.z);
    }
    read_record();
    write_record();
    build_look();
    sync_look();
}

void Conveyor::read_record() {
    riding_.clear();
    if (!record) return;
    const Json& t = record();
    if (!t.is_array()) return;
    riding_.reserve(t.size());
    for (const Json& e : t) {
        if (!valid_entry(e)) continue;
        const double p = e[1].get<double>();
        riding_.push_back(Riding{kinds_.intern(e[0].get_ref<const std::string&>()),
                                 std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0, e[0]});
    }
}

void Conveyor::write_record() {
    if (!record) return;
    Json& list = record();
    if (!list.is_array()) list = Json::array();
    auto& v = list.get_ref<Json::array_t&>();
    // The pairs of the last save are written over in place: a save every few seconds of a belt
    // with thousands riding then copies texts into strings that already have the room, rather
    // than making every pair and string again.
    if (v.size() > riding_.size()) v.resize(riding_.size());
    v.reserve(riding_.size());
    for (size_t i = 0; i < riding_.size(); ++i) {
        const Riding& r = riding_[i];
        if (i == v.size()) v.emplace_back(Json::array({Json(), 0.0}));
        Json& e = v[i];
        if (!e.is_array() || e.size() != 2) e = Json::array({Json(), 0.0});
        // Each item as the value it was loaded as: one from a damaged store that is no text is
        // written as it came and dropped by the next load, as it always was.
        auto& pair = e.get_ref<Json::array_t&>();
        const auto* from = r.text.get_ptr<const std::string*>();
        if (auto* to = pair[0].get_ptr<std::string*>(); from && to)
            *to = *from;
        else
            pair[0] = r.text;
        if (auto* p = pair[1].get_ptr<Json::number_float_t*>())
            *p = r.p;
        else
            pair[1] = r.p;
    }
}

int64_t Conveyor::in_transit() const {
    return int64_t(riding_.size());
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
    if (!(dt >= 0)) return;
    double r = rate ? rate() : 0.0;
    if (!std::isfinite(r)) r = 0;

    // 1. The stripes scroll with the belt.
    if (surface_mat_) surface_mat_->stripes.speed = float(stripe_speed(r)) * STRIPE_BANDS;

    // 2. and 3. Advance everything; arrivals go out from the last to the first, and the list is
    // compacted once, so thousands of arrivals in one frame cost one pass, not one erase each.
    const double adv = dt / ride_time(r);
    bool any = false;
    for (Riding& e : riding_) {
        e.p += adv;
        any = any || e.p >= 1.0;
    }
    if (any) {
        Json* out = dst ? &dst() : nullptr;
        if (out && !out->is_array()) *out = Json::array();
        for (size_t i = riding_.size(); i-- > 0;) {
            Riding& e = riding_[i];
            if (e.p < 1.0) continue;
            if (out) out->get_ref<Json::array_t&>().push_back(std::move(e.text));
            ++moved;
        }
        std::erase_if(riding_, [](const Riding& e) { return e.p >= 1.0; });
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
                int64_t count = int64_t(riding_.size());
                const double head_max = std::min(0.15, 3.0 * adv);
                while (acc >= 1 && !from.empty() && room - count > 0) {
                    acc -= 1;
                    const double head = head_max > 0 ? rng_.range(0.0, head_max) : 0.0;
                    Json& top = from.back();
                    const auto* text = top.get_ptr<const std::string*>();
                    const Item item = kinds_.intern(text ? std::string_view(*text) : "");
                    riding_.push_back(Riding{item, head, std::move(top)});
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

qm::Node* Conveyor::make_item(Item item) {
    qm::Node* obj = nullptr;
    switch (kinds_.form(item)) {
        case ItemKinds::Form::Pack:
            obj = StackView::make_pack(scene_);
            obj->set_scale(1.6f);
            break;
        case ItemKinds::Form::Can:
            obj = StackView::make_can(scene_);
            break;
        case ItemKinds::Form::Fish:
            obj = StackView::make_fish(scene_, kinds_.species(item));
            break;
    }
    if (qm::Node* r = root()) r->add_child(obj);
    StackView::style(obj, kinds_.text(item));
    return obj;
}

void Conveyor::sync_look() {
    qm::Node* r = root();
    if (!r) return;
    const int64_t count = int64_t(riding_.size());
    const int n = int(std::min<int64_t>(count, MAX_VIS));
    if (int(slots_.size()) < n) slots_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const Riding& e = riding_[size_t(shown_index(i, count, n))];
        const Item item = e.item;
        const double p = e.p;
        Slot& s = slots_[size_t(i)];
        qm::Node* obj = scene_.get(s.node);
        if (!obj || !kinds_.same_look(s.look, item)) {
            if (obj) scene_.queue_free(obj);
            obj = make_item(item);
            s.node = obj->handle();
            s.look = item;
            s.item = item;
        } else if (s.item != item) {
            StackView::style(obj, kinds_.text(item));
            s.item = item;
        }
        obj->visible = true;
        obj->set_position(point_at(p) + vec3(0, ITEM_LIFT, 0));
        const bool pack = kinds_.form(s.look) == ItemKinds::Form::Pack;
        const float yaw = yaw_at(p) + (pack ? 0.0f : float(qm::PI) * 0.5f);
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
    if (i < 0 || i >= shown_) return kinds_.text(Item{});
    return kinds_.text(slots_[size_t(i)].item);
}
