// Gifts floating in the sea beside the pier: a message in a bottle or a small wooden chest,
// spawned on a timer (and by the sea events), collected by walking up to them or tapping them.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/data_chests.h"
#include "game/state/game_state.h"
#include "game/view/icons.h"
#include "game/view/island.h"
#include "game/view/models.h"
#include "game/view/stack_view.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Both paths serve as keys twice, once when the built-in mesh is registered and once when a gift
// asks for its model, so the two uses must stay identical.
constexpr const char* BOTTLE_PATH = "pirate/bottle-large.glb";
constexpr const char* CHEST_PATH = "props/chest_wood.glb";  // fitted, from under meshy/
constexpr float BOTTLE_SCALE = 1.7f;
constexpr float BOTTLE_TILT = 1.2f;
// Seconds at the end of a gift's life during which its label blinks; with GIFT_LIFE at 30 the
// blinking starts at age 26.
constexpr double BLINK_FOR = 4.0;
constexpr int BURST_COUNT = 26;
// Seconds a collected gift spends growing to POP_SCALE and then shrinking to nothing, 0.28 in
// total before its node is freed.
constexpr double POP_UP = 0.1, POP_DOWN = 0.18;
constexpr float POP_SCALE = 1.4f;

// The built-in versions of the two gift models, for when no model file is installed: a green
// bottle with a cork and a rolled letter, and the wooden chest.
void register_gift_models() {
    // Each spawn calls this function, so the flag keeps the registration to a single run per
    // process, across scene reloads too.
    static bool done = false;
    if (done) return;
    done = true;
    if (!models::has_builtin(BOTTLE_PATH)) {
        models::register_mesh(BOTTLE_PATH, [](models::Kit& k) {
            const qm::Color glass = models::col(0x3FBF8F), dark = models::col(0x2A8A66);
            k.cyl(0.11f, 0.11f, 0.24f, {0, 0.12f, 0}, glass, 12);
            k.cyl(0.05f, 0.11f, 0.07f, {0, 0.275f, 0}, glass, 12);
            k.cyl(0.045f, 0.045f, 0.08f, {0, 0.345f, 0}, dark, 10);
            k.cyl(0.04f, 0.04f, 0.05f, {0, 0.405f, 0}, models::col(0xB07A45), 8);
            k.cyl(0.06f, 0.06f, 0.16f, {0, 0.12f, 0}, models::col(0xFFF3D6), 8);
            k.box({0.03f, 0.05f, 0.125f}, {0, 0.16f, 0}, models::col(0xE5483D));
        });
    }
    // The chest is the wooden chest of the chest pictures, from the same built-in set.
    models::register_chest_models();
}

// The generated island's coast reaches out to about z = -9 at some places beside the pier; a
// gift placed there would float on the sand. The coast grown by the beach slope, once per
// harbour.
const std::vector<island::Point>& coast(int harbour_index) {
    // An empty entry means not yet computed. The cache outlives the scene, so returning to a
    // harbour reuses its outline; the index is clamped to 0-4 to stay inside the array.
    static std::array<std::vector<island::Point>, 5> cache;
    auto& c = cache[size_t(std::clamp(harbour_index, 0, 4))];
    if (c.empty())
        c = island::offset(island::outline(island::outline_seed(std::clamp(harbour_index, 0, 4))),
                           2.2);
    return c;
}

// Even-odd test: counts the polygon edges crossed by a ray going from the point toward larger x,
// and an odd count means inside. An empty polygon contains nothing, since the loop never runs.
bool on_land(const std::vector<island::Point>& poly, double x, double z) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const island::Point& a = poly[i];
        const island::Point& b = poly[j];
        // Comparing both ends with the same strict test counts a corner lying exactly at z once,
        // and skips edges of constant z, which keeps the division away from zero.
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) in = !in;
    }
    return in;
}

// Material and mesh are made on first use and shared by all gift rings, so a change to either
// shows on each of them; what differs per gift belongs on its node, as the scale does.
qm::MaterialRef ring_material() {
    static qm::MaterialRef m = qm::make_unlit(models::col(0xFFE27A));
    return m;
}

qm::MeshRef ring_mesh() {
    static qm::MeshRef m = qm::mesh::torus(0.75f, 0.95f, 36, 6);
    return m;
}

}  // namespace

// Picks a place, builds the node tree (root, bobbing body, ring, label) and appends the gift. The
// limit on floating gifts is tested by the timer in _update_gifts, not here, so a direct call can
// exceed it. A non-empty kind other than "chest" gives a bottle.
void Meta::_spawn_gift(std::string_view kind) {
    qm::Scene& sc = h.scene();
    register_gift_models();
    const bool chest = kind.empty() ? g.rng.randf() < 0.15 : kind == "chest";

    // Eight candidate places in the sea on either side of the pier; the one nearest the player
    // across the harbour wins, so the gift is seen.
    const bool dock = g.lvl("dock") > 0;
    const glm::vec2 me = _player_ground();
    qm::vec3 best{0.0f};
    double best_d = 1e30;
    // The sign flip covers both sides of the pier. With a dock, x from 2.8 to 11.6 is taken, so
    // such a candidate is rolled again just beyond it, while the negative side is unaffected.
    // Candidates on the grown coast then move out to sea in steps of 0.25 until they are clear or
    // reach z = -14.
    for (int k = 0; k < 8; ++k) {
        double x = g.rng.range(4.8, 13.5) * (g.rng.randf() < 0.5 ? -1.0 : 1.0);
        if (dock && x >= 2.8 && x <= 11.6) x = g.rng.range(11.9, 13.6);
        double z = g.rng.range(-10.5, -7.6);
        const auto& shore = coast(g.region_index());
        while (z > -14.0 && on_land(shore, x, z)) z -= 0.25;
        // Only the sideways distance counts. For a player at x = 2, a candidate at x = 6 (distance
        // 4) beats one at x = -5 (distance 7), whatever their z.
        const double d = std::fabs(x - me.x);
        if (d < best_d) {
            best_d = d;
            best = {float(x), 0.0f, float(z)};
        }
    }

    Gift gift;
    gift.kind = chest ? "chest" : "bottle";
    gift.pos = best;
    qm::Node* root = sc.create("gift", h.scene().root());
    root->set_position(best);
    gift.node = root->handle();
    // Bobbing and turning happen on this child, so the ring and the label, which hang on the root,
    // are not carried along.
    qm::Node* body = sc.create("gift_body", root);
    gift.body = body->handle();
    qm::Node* model = nullptr;
    if (chest) {
        model = StackView::fitted(sc, CHEST_PATH, {1.2f, 1.0f, 1.0f});
        if (model) {
            body->add_child(model);
            model->translate({0, -0.35f, 0});  // floats half sunk
        }
    } else {
        qm::Node* holder = sc.create("bottle", body);
        // The random heading needs its own node, because _update_gifts overwrites the body's yaw
        // every frame.
        holder->set_yaw(float(g.rng.range(0.0, double(qm::TAU))));
        // Without a model the gift still floats with its ring and label, and it can be collected,
        // since reach is measured from its stored position.
        model = models::instance(sc, BOTTLE_PATH, holder);
        if (model) {
            model->set_scale(BOTTLE_SCALE);
            // On its side: the bottle's long axis leans over toward the water.
            model->set_euler({0, 0, BOTTLE_TILT});
            model->set_position({0.3f, -0.05f, 0});
        }
    }
    qm::Node* ring = sc.create("gift_ring", root);
    ring->set_mesh(ring_mesh(), ring_material()).cast_shadow = false;
    ring->set_position({0, 0.04f, 0});
    ring->set_scale({1.0f, 0.1f, 1.0f});
    ring->mark("no_toon");
    ring->mark("no_outline");
    gift.ring = ring->handle();
    gift.label = Label3D(sc, root, {0, 1.7f, 0}, 56, "gift_label");
    gift.label.set_text(chest ? "🎁" : "❗");
    gifts_.push_back(std::move(gift));

    // The count rises on collecting, not on spawning, so the hint keeps coming until three gifts
    // have really been picked up.
    if (js::i64(g.s, "gifts", 0) < 3) hud.toast(g.t("gift"), "gold");
}

// Runs the spawn timer, then the floating gifts, then the collected ones. In that order a new gift
// is animated in its first frame, and one collected now starts its pop in the same frame.
void Meta::_update_gifts(double dt) {
    qm::Scene& sc = h.scene();
    // The timer stands still while a reward reveal is open.
    if (!hud.rewards_open()) {
        gift_t -= dt;
        if (gift_t <= 0.0) {
            // The next wait is rolled even when no gift may spawn, so a full sea or too few sales
            // costs a whole interval of 40 to 70 seconds instead of a retry every frame.
            gift_t = g.rng.range(40.0, 70.0);
            if (gifts_.size() < size_t(GIFTS_FLOATING) && g.stat("sold") >= GIFT_AFTER_SOLD)
                _spawn_gift();
        }
    }

    const glm::vec2 me = _player_ground();
    // Walks backwards because both expiry and _collect_gift erase entry k; the entries that shift
    // down have already been handled.
    for (size_t k = gifts_.size(); k-- > 0;) {
        Gift& gift = gifts_[k];
        gift.age += dt;
        const float a = float(gift.age);
        if (qm::Node* body = sc.get(gift.body)) {
            body->set_position({0, 0.12f * std::sin(2.2f * a), 0});
            body->set_yaw(0.6f * a);
        }
        if (qm::Node* ring = sc.get(gift.ring)) {
            const float w = 1.0f + 0.12f * std::sin(6.0f * a);
            ring->set_scale({w, 0.1f, w});
        }
        if (qm::Node* l = gift.label.node())
            l->set_position({0, 1.7f + 0.15f * std::sin(5.0f * a), 0});
        // The label changes state six times a second: at age 26.0 the product is 156, even and
        // visible, and at 26.2 it floors to 157, odd and hidden.
        if (gift.age > GIFT_LIFE - BLINK_FOR)
            gift.label.set_visible(static_cast<long long>(std::floor(gift.age * 6.0)) % 2 == 0);
        if (gift.age > GIFT_LIFE) {
            if (qm::Node* n = sc.get(gift.node)) sc.queue_free(n);
            gifts_.erase(gifts_.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        // Must stay the last use of the gift in this pass, as collecting erases the entry and
        // leaves the reference dangling.
        if (glm::length(glm::vec2(gift.pos.x, gift.pos.z) - me) < GIFT_REACH) _collect_gift(k);
    }

    // Collected gifts: a quick grow, then shrink away.
    for (size_t k = dying_.size(); k-- > 0;) {
        Dying& d = dying_[k];
        d.t += dt;
        qm::Node* n = sc.get(d.node);
        // Also drops an entry whose node has already gone from the scene.
        if (!n || d.t >= POP_UP + POP_DOWN) {
            if (n) sc.queue_free(n);
            dying_.erase(dying_.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        // Grows linearly from 1 to 1.4, then falls to 0: at 0.05 s the scale is 1.2, at 0.1 s it
        // is 1.4, and at 0.19 s, halfway down, 0.7.
        const float s = d.t < POP_UP ? 1.0f + (POP_SCALE - 1.0f) * float(d.t / POP_UP)
                                     : POP_SCALE * (1.0f - float((d.t - POP_UP) / POP_DOWN));
        n->set_scale(std::max(0.0f, s));
    }
}

void Meta::_collect_gift(size_t i) {
    if (i >= gifts_.size()) return;
    // The gift leaves the list before any reward runs, so it cannot be collected a second time
    // while its node is still popping in dying_.
    Gift gift = std::move(gifts_[i]);
    gifts_.erase(gifts_.begin() + static_cast<std::ptrdiff_t>(i));
    const qm::vec3 at = gift.pos;
    _burst(at + qm::vec3(0, 1.2f, 0),
                {models::col(0xFFC83D), models::col(0xFFFFFF), models::col(0x37C3FF)}, BURST_COUNT);
    if (h.scene().get(gift.node)) dying_.push_back({gift.node, 0.0});
    js::add_int(g.s, "gifts", 1);

    if (gift.kind == "chest") {
        // A floating chest opens at once and needs no free slot in the chest bar: 20 % gold,
        // otherwise silver.
        _open_chest(g.rng.randf() < 0.2 ? "gold" : "silver");
        return;
    }
    _bottle(i, at);
}

void Meta::_coin_reward(int64_t coins, const qm::vec3& at) {
    g.grant(Json::array({Json{{"type", "coins"}, {"n", coins}}}));
    hud.float_text(at + qm::vec3(0, 1.6f, 0), "+" + g.money(double(coins)),
                   qm::ui::Color::hex(0xFFC83D), 44);
    hud.fly_coins(at, 8);
    _sound("coin");
}

void Meta::_bottle(size_t, const qm::vec3& at) {
    const double r = g.rng.randf();
    const double ipm = g.income_per_min();
    // Coins worth the given minutes of income, but at least the floor. At 500 a minute, 0.3
    // minutes pays 150; at 50 a minute it would be 15, so the floor of 30 applies. An income that
    // is not finite also pays the floor.
    auto worth = [&](double mins, int64_t floor) {
        const double v = std::floor(ipm * mins);
        return std::max<int64_t>(floor, std::isfinite(v) ? qm::to_i64(v) : floor);
    };
    // One roll decides by cumulative limits: 35 % coins, 20 % boost, 15 % pearls, 20 % costume and
    // 10 % a chest for the bar. Moving one limit changes the share of both neighbours.
    if (r < 0.35) {
        _coin_reward(worth(0.3, 30), at);
    } else if (r < 0.55) {
        g.grant(Json::array({Json{{"type", "boost"}, {"n", 60}}}));
        hud.show_banner(g.t("boost"), g.t("boostSub", {g.fmt_dur(60)}),
                        qm::ui::Color::hex(0xD59BFF));
        _sound("fanfare");
    } else if (r < 0.70) {
        const int n = g.rng.randf() < 0.5 ? 1 : 2;
        g.grant(Json::array({Json{{"type", "pearls"}, {"n", n}}}));
        hud.float_text(at + qm::vec3(0, 1.6f, 0), "+" + std::to_string(n) + " 🦪",
                       qm::ui::Color::hex(0xE9F6FF), 44);
        _sound("ting");
    } else if (r < 0.90) {
        const std::string id = g.roll_costume({70, 25, 5, 0});
        // No costume came out of the roll, so the bottle pays the same coins as the first case.
        if (id.empty()) {
            _coin_reward(worth(0.3, 30), at);
            return;
        }
        Json rewards = Json::array({Json{{"type", "costume"}, {"id", id}}});
        // Granted before the reveal, which may have to wait in the queue; the reveal only shows
        // what the record already holds.
        g.grant(rewards);
        _reveal(g.t("seaItem"), nullptr, rewards, [this] { _after_rewards(); });
    } else {
        const std::string kind = g.rng.randf() < 0.4 ? "silver" : "wood";
        if (g.add_chest(kind)) {
            hud.toast("🎁 " + g.t("chestWon", {g.nm(Data::chest(kind))}), "gold");
            _sound("ting");
        } else {
            // The chest could not be added, so the bottle pays twice the minutes and twice the
            // floor of the ordinary coin case.
            _coin_reward(worth(0.6, 60), at);
        }
    }
}
