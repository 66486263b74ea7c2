// The festival's controller: the points the harbour's deeds bring, the event pill, the festival
// screen with its steps and shop, and the decorations shop.
#include "game/meta/festival.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text_subst.h"
#include "game/hud/hud.h"
#include "game/meta/decorations.h"
#include "game/meta/meta.h"
#include "game/state/costumes.h"
#include "game/state/data_chests.h"
#include "game/state/data_events.h"
#include "game/state/decor.h"
#include "game/state/game_state.h"
#include "game/view/world.h"

using qm::Json;
namespace js = qm::js;

namespace {

// A share as a percent with at most one decimal, a trailing zero dropped: 0.02 → "2",
// 0.015 → "1.5" ("1,5" in Turkish, as its money is written).
std::string festival_pct(const Game& g, double share) {
    // An infinite or NaN share is shown as 0 rather than printed as "inf" or "nan".
    if (!std::isfinite(share)) share = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", share * 100.0);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    // The comma goes in last, because the trim above looks for a dot.
    if (g.lang() == "tr")
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

std::string festival_num(int64_t n) {
    return std::to_string(n);
}

}  // namespace

Festival::Festival(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {}

Festival::~Festival() {
    // The subscribed callback holds this object's pointer, so it must be gone before the object
    // is.
    h.events.festival.disconnect(sub_);
}

void Festival::start() {
    // Points go straight into the record here; the pill picks up a newly claimable gift at its
    // next refresh in step.
    sub_ = h.events.festival.connect([this](int points) { g.fest_add(points); });
    _refresh_pill();
}

void Festival::step(double dt) {
    // A bad step counts as no time passed, so a negative dt cannot push the timer further away.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    ui_t_ -= dt;
    if (ui_t_ > 0.0) return;
    // The timer is set afresh rather than topped up, so one long frame brings a single refresh,
    // not a burst of them. It begins at zero, which makes the first step refresh at once.
    ui_t_ = UI_PERIOD;
    _refresh_pill();
}

bool Festival::opens(std::string_view screen) const {
    return screen == "event" || screen == "decor";
}

void Festival::open(std::string_view screen) {
    if (screen == "event")
        fill();
    else if (screen == "decor")
        fill_decor();
}

std::string Festival::pill_text() {
    const Game::Event ev = g.event();
    std::string text = g.fest_claimable() > 0 ? "🎁 " : "";
    // The time left is held at zero once the event's end has passed, so the pill never counts
    // below it.
    text += ev.icon + " " + g.nm(ev) + "  ·  " + g.fmt_dur(std::max(0.0, ev.end - g.now()));
    return text;
}

void Festival::_refresh_pill() {
    // The pill appears with the missions feature, or for a save with at least one rebirth even
    // when that feature is not open.
    const bool on = g.has_feat("missions") || js::i64(g.s, "rebirths", 0) > 0;
    hud.set_event_visible(on);
    if (!on) return;
    const Game::EventPeriod period = g.event_period();
    const bool gift = g.fest_claimable() > 0;
    const std::string left = g.fmt_dur(std::max(0.0, period.end - g.now()));
    const std::string lang = g.lang();
    PillSeen& seen = pill_seen_;
    // The time left is compared as formatted text, so the pill is rebuilt when the player would
    // read something different, not on every refresh. built covers the first call, when the other
    // fields still hold their defaults.
    if (seen.built && seen.source == period.source && seen.start == period.start &&
        seen.end == period.end && seen.gift == gift && seen.left == left &&
        seen.lang == lang)
        return;
    seen.source = period.source;
    seen.start = period.start;
    seen.end = period.end;
    seen.gift = gift;
    seen.left.assign(left);
    seen.lang.assign(lang);
    seen.built = true;
    hud.set_event(pill_text());
}

// ---- the festival screen -----------------------------------------------------------------------

void Festival::fill() {
    const Game::Event ev = g.event();
    const double now = g.now();
    hud.open_panel("event", ev.icon + " " + g.nm(ev));
    hud.clear_list();
    hud.add_text_row(g.nd(ev) + "\n⏱ " + g.t("eventEnds", {g.fmt_dur(std::max(0.0, ev.end - now))}),
                     24);
    const int64_t pts = g.fest_points();
    const int64_t tokens = js::i64(g.s, Game::K_TOKENS, 0);
    hud.add_text_row("🎪 " + qm::subst(g.L("Festival puanı: %d   ·   🎟 %d jeton",
                                          "Festival points: %d   ·   🎟 %d tokens"),
                                      {festival_num(pts), festival_num(tokens)}),
                     28);
    hud.add_text_row(
        qm::subst(
            g.L("Puan: sipariş 10 · sefer 10-45 · sandık 1-12 · deniz olayı 20 · görev 5 · "
                "elle tutulan balık 1 (haftanın balığı %s: 4) · rekor 3",
                "Points: order 10 · boat trip 10-45 · chest 1-12 · sea event 20 · mission 5 · "
                "fish caught by hand 1 (fish of the week %s: 4) · record 3"),
            {g.fname(g.fest_featured())}),
        20);

    // got is the number of steps claimed, which is also the index of the next one to claim: with
    // got at 3, steps 0, 1 and 2 are ticked and step 3 is next.
    const int64_t got = js::i64(g.fest_state(), "got", 0);
    for (size_t i = 0; i < Data::FEST_STEPS.size(); ++i) {
        const Data::FestStep& st = Data::FEST_STEPS[i];
        std::string reward = "🎟 " + festival_num(st.tokens);
        if (!st.chest.empty()) reward += "  ·  " + g.nm(Data::chest(st.chest));
        // Progress is capped at the step's own goal: with 500 points, a step of 200 shows 200 of
        // 200. The press carries only the index, and claim checks the record again.
        hud.add_mission_row("🎪", qm::subst(g.L("%d puan", "%d points"), {festival_num(st.pts)}),
                            std::min<int64_t>(pts, st.pts), st.pts, int64_t(i) < got, reward,
                            [this, i] { claim(i); });
    }

    // The festival shop.
    hud.add_text_row(
        "🛍 " + g.L("Festival Dükkanı", "Festival Shop") + "   🎟 " + festival_num(tokens), 32);
    const Json& owned = js::at(g.s, "costumes");
    for (const Costumes::Item& it : Costumes::ITEMS) {
        if (!it.fest) continue;
        const Costumes::Rarity& rar = Costumes::rarity(it.rarity);
        const bool have = js::i64(owned, it.id, 0) > 0;
        // The rarity is clamped because it indexes the price table; buy_costume works the price
        // out the same way, so the row and the charge agree.
        const int price = Data::TOKEN_PRICE[size_t(std::clamp(it.rarity, 0, 3))];
        const std::string id(it.id);
        hud.add_offer_row(nullptr, std::string(it.icon), g.nm(it),
                          g.name_text(rar.tr, rar.en) + "  ·  " +
                              g.t("bonus", {std::to_string(std::lround(rar.bonus * 100.0))}),
                          have ? "✓" : "🎟 " + festival_num(price), !have && tokens >= price,
                          [this, id] { buy_costume(id); });
    }
    // Only decorations priced in tokens are listed here. Their refill is fill, so a purchase
    // returns to this screen and not to the decorations shop.
    for (const Decor::Item& it : Decor::ITEMS)
        if (it.currency == Game::K_TOKENS) _decor_row(it, [this] { fill(); });
}

void Festival::claim(size_t i) {
    if (i >= Data::FEST_STEPS.size()) return;
    Json& f = g.fest_state();
    const int64_t got = js::i64(f, "got", 0);
    const Data::FestStep& st = Data::FEST_STEPS[i];
    // The row may be older than the record, so order and points are both tested at the press. Only
    // a step beyond the next one gets a message; one already claimed, or the next one still short
    // of points, is ignored without a word.
    if (int64_t(i) != got || js::i64(f, "pts", 0) < st.pts) {
        if (int64_t(i) > got) _bad(g.L("Önce önceki basamağı al", "Take the step before first"));
        return;
    }
    // The step is marked as claimed before anything is granted, so a second press on the same row
    // finds got already past it.
    f["got"] = got + 1;
    g.add_stat("fest_steps", 1);
    Json rewards = Json::array({Json{{"type", "tokens"}, {"n", st.tokens}}});
    g.grant(rewards);
    // The tokens are in the record by now on both paths. A step with a chest goes on to the
    // chest's opening, and a plain one reveals the tokens and then fills the screen again.
    if (!st.chest.empty())
        _open_chest(st.chest);
    else
        _reveal(g.L("Festival", "Festival"), nullptr, rewards, [this] { fill(); });
    h.save();
}

void Festival::buy_costume(std::string_view id_in) {
    const Costumes::Item& it = Costumes::item(id_in);
    if (!it.valid() || !it.fest) return;
    const std::string id(it.id);
    // An outfit already owned ends here, before the price is looked at, so it cannot be paid for
    // twice.
    if (js::i64(js::at(g.s, "costumes"), id, 0) > 0) return;
    const int price = Data::TOKEN_PRICE[size_t(std::clamp(it.rarity, 0, 3))];
    const int64_t tokens = js::i64(g.s, Game::K_TOKENS, 0);
    if (tokens < price) {
        _bad(g.L("Jeton yetmiyor", "Not enough tokens"));
        return;
    }
    // The charge comes after every refusal above, so the balance cannot go below zero: 50 tokens
    // at a price of 40 leave 10.
    g.s[std::string(Game::K_TOKENS)] = tokens - price;
    Json rewards = Json::array({Json{{"type", "costume"}, {"id", id}}});
    g.grant(rewards);
    // This part is handed on to run when the reveal is done. The refilled shop then shows the
    // outfit with its tick and the new balance.
    _reveal(g.L("Festival", "Festival"), nullptr, rewards, [this] {
        _after_rewards();
        fill();
    });
    h.save();
}

// ---- decorations -------------------------------------------------------------------------------

void Festival::fill_decor() {
    hud.open_panel("decor", "🏮 " + g.L("Liman Süsleri", "Harbour Decorations"));
    hud.clear_list();
    hud.add_text_row(
        qm::subst(g.L("Süsler bütün limanlarda durur ve satışları kalıcı olarak artırır. Şu an: "
                      "+%%%s",
                      "Decorations stand in every harbour and raise sales for good. Now: +%s%%"),
                  {festival_pct(g, Decor::bonus(g))}),
        22);
    for (const Decor::Item& it : Decor::ITEMS) _decor_row(it, [this] { fill_decor(); });
    // The way back is the meta layer's shop screen; without that controller the button does
    // nothing.
    hud.add_button_row(g.L("GERİ", "BACK"), Hud::C_BLUE, Hud::C_BLUE_DK, [this] {
        if (Meta* m = h.find<Meta>()) m->fill_shop();
    });
}

void Festival::_decor_row(const Decor::Item& it, std::function<void()> refill) {
    const bool have = Decor::owned(g, it.id);
    const std::string id(it.id);
    // The press comes after this function has returned, so the button keeps its own copies of the
    // id and of refill.
    hud.add_offer_row(
        nullptr, std::string(it.icon), g.nm(it),
        qm::subst(g.L("Liman süsü · bütün satışlar +%%%s", "Harbour decoration · all sales +%s%%"),
                  {festival_pct(g, it.bonus)}),
        have ? "✓" : Decor::price_text(it), !have && Decor::can_buy(g, it),
        [this, id, refill] { buy_decor(id, refill); });
}

void Festival::buy_decor(std::string_view id, const std::function<void()>& refill) {
    const Decor::Item& it = Decor::item(id);
    if (!it.valid() || Decor::owned(g, it.id)) return;
    // Decor::buy does the paying. On a refusal nothing is built, and the message follows the
    // item's currency.
    if (!Decor::buy(g, it)) {
        _bad(it.currency == Game::K_TOKENS ? g.L("Jeton yetmiyor", "Not enough tokens")
                                           : g.t("notEnoughPearls"));
        return;
    }
    // Building it here puts the decoration and its obstacle in place at once, without waiting for
    // the next harbour start.
    if (Decorations* d = h.find<Decorations>()) d->build(it.id);
    if (World* w = h.world())
        w->burst({float(it.x), 1.5f, float(it.z)}, {qm::hex("FFC83D"), qm::hex("FFFFFF")}, 30);
    _sound("fanfare");
    hud.show_banner(
        std::string(it.icon) + " " + g.nm(it),
        qm::subst(g.L("Liman süsü yerine kondu: satışlar +%%%s", "Decoration placed: sales +%s%%"),
                  {festival_pct(g, it.bonus)}),
        Hud::C_GOLD);
    // Listeners hear of the change and the record is saved before the refill, which comes last so
    // that the rows are drawn from the finished purchase.
    h.events.changed.emit();
    h.save();
    if (refill) refill();
}

// ---- through the meta layer --------------------------------------------------------------------

void Festival::_reveal(const std::string& title, qm::ImageRef chest, const Json& rewards,
                       std::function<void()> done) {
    // The meta layer queues reveals, so one that arrives while another shows waits its turn.
    if (Meta* m = h.find<Meta>())
        m->_reveal(title, std::move(chest), rewards, std::move(done));
    else
        hud.show_rewards(title, std::move(chest), rewards, std::move(done));
}

void Festival::_open_chest(std::string_view kind) {
    // With the meta layer present the whole opening is left to it, so nothing may be granted here
    // as well. The rest of the function is the fallback, which draws the rewards, grants them and
    // shows them itself.
    if (Meta* m = h.find<Meta>()) {
        m->_open_chest(kind);
        return;
    }
    const Data::ChestKind& c = Data::chest(kind);
    if (!c.valid()) return;
    Json rewards = g.chest_rewards(kind);
    g.grant(rewards);
    hud.show_rewards(g.nm(c), hud.icons.chest(kind), rewards, [this] { _after_rewards(); });
}

void Festival::_after_rewards() {
    if (Meta* m = h.find<Meta>()) {
        m->_after_rewards();
        return;
    }
    // The rewards may include an outfit, as after buy_costume, so the player is dressed again
    // before the change is announced.
    h.dress_player();
    h.events.changed.emit();
}

void Festival::_sound(const std::string& name) const {
    // The sound hook may be unset, and the deed then goes on in silence.
    if (hud.play_sound) hud.play_sound(name);
}

void Festival::_bad(const std::string& text) const {
    hud.toast(text, "bad");
    _sound("deny");
}
