// The meta controller's frame, its answers to the side bar and to taps on open ground, the
// market rush, the income of the other harbours, the voyage milestones and travel.
#include "game/meta/meta.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "game/hud/hud.h"
#include "game/meta/meta_text.h"
#include "game/meta/world_map.h"
#include "game/state/costumes.h"
#include "game/state/data.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/costume_models.h"
#include "game/view/world.h"

using qm::Json;
namespace js = qm::js;

const std::array<std::string_view, 5> Meta::REGION_ICONS = {"🏝", "🌊", "🐋", "🧊", "🐠"};

Meta::Meta(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {}

void Meta::start() {
    // Costume pieces are built on the head by the catalogue's 3D builders. A character dressed
    // before they were installed holds its outfit without pieces, and dressing it again in the
    // same outfit changes nothing: it is dressed from an empty outfit first.
    if (Costumes::install_builder()) {
        const Json wear = js::at(g.s, "wear");
        g.s["wear"] = Json{{"hat", ""}, {"face", ""}};
        h.dress_player();
        g.s["wear"] = wear.is_object() ? wear : Json{{"hat", ""}, {"face", ""}};
        h.dress_player();
    }
    subs_[0] = hud.meta_action.connect(
        [this](const std::string& what, const Json& arg) { on_action(what, arg); });
    subs_[1] = h.events.caught.connect([this](const Caught& c) {
        if (c.player) on_player_catch();
    });
}

Meta::~Meta() {
    hud.meta_action.disconnect(subs_[0]);
    h.events.caught.disconnect(subs_[1]);
    // The map calls back into this controller; it must not outlive it.
    if (WorldMap* m = map()) m->queue_free();
    qm::Scene& sc = h.scene();
    for (const Gift& gift : gifts_)
        if (qm::Node* n = sc.get(gift.node)) sc.queue_free(n);
    for (const Dying& d : dying_)
        if (qm::Node* n = sc.get(d.node)) sc.queue_free(n);
}

WorldMap* Meta::map() const {
    auto m = map_.lock();
    return m && !m->freed() ? m.get() : nullptr;
}

// ---- frame --------------------------------------------------------------------------------------

void Meta::step(double dt) {
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    g.tick_free();
    g.refresh_missions();
    _tick_lab();
    _update_idle(dt);
    _check_sales_chest();
    _update_rush(dt);
    _update_gifts(dt);
    ui_t -= dt;
    if (ui_t <= 0.0) {
        ui_t = UI_PERIOD;
        _refresh_ui();
    }
    hud.update_side(js::num_int(g.s, "free_n", 0), js::num(g.s, "free_t", 0.0) - g.now(),
                    g.boost_left());
}

void Meta::_refresh_ui() {
    _fill_slot_info(slots_seen_);
    hud.update_chests(slots_seen_);
    hud.update_missions_badge(g.missions_claimable());
    _check_voyage();
    // The event pill is the festival's: it shows and fills it once the week has an event.
}

void Meta::_update_idle(double dt) {
    idle_t -= dt;
    if (idle_t <= 0.0) {
        idle_t = IDLE_PERIOD;
        double r = g.other_regions_rate();
        idle_rate = std::isfinite(r) && r > 0.0 ? r : 0.0;
        hud.set_idle_income(idle_rate);
    }
    if (!(idle_rate > 0.0)) return;
    idle_acc += idle_rate * dt;
    if (idle_acc < 1.0) return;
    const double whole = std::floor(idle_acc);
    idle_acc -= whole;
    g.earn(qm::to_i64(whole), "idle");
}

void Meta::_update_rush(double dt) {
    if (g.stat("sold") < RUSH_AFTER_SOLD || hud.rewards_open()) return;
    rush_t -= dt;
    if (rush_t > 0.0 || g.rush_left() > 0.0) return;
    rush_t = g.rng.range(240.0, 360.0);
    g.rush_until = g.now() + RUSH_LEN;
    hud.show_banner(g.t("rush"), g.t("rushSub"), qm::ui::Color::hex(0xFF8A3D));
    _sound("fanfare");
}

void Meta::_check_voyage() {
    const Json& v = g.voyage();
    if (v.empty() || h.camera_steered()) return;
    const int got = std::max(0, js::num_int(v, "got", 0));
    if (got >= static_cast<int>(Data::VOYAGE_STEPS.size())) return;
    const double step = Data::VOYAGE_STEPS[static_cast<size_t>(got)];
    if (g.voyage_frac() < step) return;
    Json rewards = g.voyage_reward(got);
    // Counted before the grant, so no later check (nor a save taken in between) pays it again.
    js::obj(g.s, "voyage")["got"] = got + 1;
    g.grant(rewards);
    int64_t pearls = 0, boost = 0;
    for (const Json& e : rewards) {
        if (js::str(e, "type", "") == "pearls") pearls += js::i64(e, "n", 0);
        if (js::str(e, "type", "") == "boost") boost += js::i64(e, "n", 0);
    }
    const std::string title =
        meta_text::percent_fill(g.L("Yolun %%%d'i geride!", "%d%% of the way there!"),
                                {std::to_string(meta_text::whole_pct(step))});
    const std::string sub = meta_text::percent_fill(
        g.L("+%d 🦪 · %d dk 2× kazanç", "+%d 🦪 · %d min 2× earnings"),
        {std::to_string(pearls), std::to_string(boost / 60)});
    hud.show_banner("🧭 " + title, sub);
    _sound("fanfare");
    h.save();
}

// ---- the side bar
// ---------------------------------------------------------------------------------

void Meta::on_action(const std::string& what, const Json& arg) {
    if (hud.rewards_open() || travelling) return;
    if (what == "free") {
        _free_chest();
    } else if (what == "chest") {
        _chest_action(js::is_num(arg) ? js::num_int(arg, -1) : -1);
    } else if (what == "shop") {
        fill_shop();
    } else if (what == "missions") {
        fill_missions();
    } else if (what == "map") {
        fill_map();
    } else if (what == "captains") {
        fill_captains();
    } else if (what == "lab") {
        fill_lab();
    } else if (what == "album") {
        fill_album();
    } else if (what == "wardrobe") {
        fill_wardrobe();
    } else if (what == "wear") {
        _wear(arg.is_string() ? arg.get<std::string>() : std::string());
    } else if (h.has_screen(what)) {
        // The festival, the aquarium, the jobs board, the letters and the hall of fame.
        h.open_screen(what);
    }
}

bool Meta::opens(std::string_view screen) const {
    for (std::string_view own :
         {"free", "missions", "shop", "map", "captains", "lab", "album", "wardrobe"})
        if (screen == own) return true;
    return false;
}

void Meta::_wear(const std::string& id) {
    const Costumes::Item& it = Costumes::item(id);
    const int64_t have = js::i64(js::at(g.s, "costumes"), id, 0);
    if (!it.valid() || have <= 0) {
        _bad(g.t("notOwned"));
        return;
    }
    Json& wear = js::obj(g.s, "wear");
    const std::string slot(it.slot);
    if (js::str(wear, slot, "") == id) {
        wear[slot] = "";
    } else {
        wear[slot] = id;
        _sound("buy");
    }
    h.dress_player();
    fill_wardrobe();
}

bool Meta::_spend(int64_t cost) {
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    if (pearls < cost) {
        _bad(g.t("notEnoughPearls"));
        return false;
    }
    g.s["pearls"] = pearls - std::max<int64_t>(0, cost);
    return true;
}

void Meta::_after_rewards() {
    h.dress_player();
    h.events.changed.emit();
}

void Meta::on_player_catch() {
    if (g.stat("p_catches") < 4) return;
    if (g.rng.randf() >= 0.012) return;
    const std::string id = g.roll_costume({70, 25, 5, 0});
    if (id.empty()) return;
    Json rewards = Json::array({Json{{"type", "costume"}, {"id", id}}});
    g.grant(rewards);
    _reveal(g.t("seaItem"), nullptr, rewards, [this] { _after_rewards(); });
}

// ---- taps on open ground ----------------------------------------------------------------------

bool Meta::tap(glm::vec2 p) {
    // A voyage under way takes every tap until the harbour is rebuilt.
    if (travelling) return true;
    for (size_t k = gifts_.size(); k-- > 0;) {
        glm::vec2 s;
        if (!h.to_screen(gifts_[k].pos + qm::vec3(0, 0.6f, 0), s)) continue;
        if (glm::length(s - p) <= GIFT_TAP_PX) {
            _collect_gift(k);
            return true;
        }
    }
    return false;
}

bool Meta::back() {
    return close_map();
}

glm::vec2 Meta::_player_ground() const {
    const Actor* p = h.player();
    const qm::vec3 at = p ? p->position() : qm::vec3(0.0f);
    return {at.x, at.z};
}

void Meta::_burst(const qm::vec3& at, const std::vector<qm::Color>& colors, int count) {
    if (World* w = h.world()) w->burst(at, colors, count);
}

// ---- harbours and travel
// --------------------------------------------------------------------------

std::string Meta::_region_ready(int i) const {
    return g.region_ready(i);
}

double Meta::region_idle_rate(const std::string& rid) const {
    auto rate = [this] { return g.is_automated() ? g.chain_rate() * g.avg_pack_value() : 0.0; };
    // The harbour the player stands in has no snapshot: presenting it would read defaults.
    double r = rid == js::str(g.s, "cur", "r1") ? rate() : g._with_region(rid, rate);
    r *= g.idle_eff();
    return std::isfinite(r) && r > 0.0 ? r : 0.0;
}

bool Meta::_buy_region(int i) {
    if (travelling) return false;
    if (i < 1 || i >= static_cast<int>(Data::REGIONS().size())) return false;
    const Data::Region& r = Data::region_at(i);
    // A second press on a stale sheet, or a press after the harbour was opened elsewhere.
    if (g.region_owned(r.id)) return false;
    const std::string why = _region_ready(i);
    if (!why.empty()) {
        _bad(why);
        return false;
    }
    const int64_t coins = js::i64(g.s, "coins", 0);
    if (coins < r.price) {
        _bad(g.t("need", {g.money(static_cast<double>(r.price - coins))}));
        return false;
    }
    if (!g.buy_region(r.id)) {
        _sound("deny");
        return false;
    }
    return _travel(std::string(r.id));
}

bool Meta::_travel(const std::string& rid) {
    if (travelling) return false;
    const Data::Region& r = Data::region(rid);
    if (r.id != rid || !g.region_owned(rid) || rid == js::str(g.s, "cur", "r1")) return false;
    travelling = true;
    hud.close_panel();
    if (WorldMap* m = map()) m->close();
    h.save();
    g.switch_region(rid);
    g.s["arrived"] = rid;
    g.save_game();
    h.reload();
    return true;
}

// ---- small helpers ----------------------------------------------------------------------------

void Meta::_sound(const std::string& name) const {
    if (hud.play_sound) hud.play_sound(name);
}

void Meta::_bad(const std::string& text) const {
    hud.toast(text, "bad");
    _sound("deny");
}
