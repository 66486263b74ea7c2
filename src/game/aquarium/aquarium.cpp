// The aquarium controller: catches, the simulation clock and the badge, the view's buttons and
// the four screens (a fish's card, the list, the shop, the help).
#include "game/aquarium/aquarium.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/text_subst.h"
#include "engine/ui/button.h"
#include "game/aquarium/aquarium_view.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"

using qm::Json;
namespace js = qm::js;
namespace k = Aq::key;
using Color = qm::ui::Color;

namespace {

constexpr Color AQ_OPEN_COL = Color::hex(0x7FE3FF);

// Exactly "m" gives the male sign; a missing field or another value falls through to the female
// one.
std::string aq_sex_sign(const Json& f) {
    return js::str(f, k::F_SEX, "") == "m" ? "♂" : "♀";
}

// Rounds to whole percent first and clamps afterwards, so a share of 0.347 reads "35%" and a share
// above 1 still reads "100%".
std::string aq_percent(double share) {
    return std::to_string(std::clamp(std::lround(share * 100.0), 0L, 100L)) + "%";
}

}  // namespace

bool Aquarium::enabled(const Game& g) {
    return g.aq_enabled();
}

void Aquarium::enabled_for_run(Game& g, bool on) {
    g.set_aq_enabled(on);
}

Aquarium::Aquarium(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {}

// The catch handler holds `this`, so it is disconnected before the members go. The world cover is
// lifted here as well, because no close_view() will follow for a view that is still showing.
Aquarium::~Aquarium() {
    h.events.caught.disconnect(caught_conn_);
    if (view_) {
        view_->queue_free();
        hud.covers_world = false;
    }
}

void Aquarium::start() {
    // The tank lived on while the game was closed, whether or not the feature plays now.
    g.aq_catch_up();
    // The connection number is kept for the destructor. A catch without an actor is reported at
    // the world's origin, which affects where the floating icon appears and nothing about the
    // catch itself.
    caught_conn_ = h.events.caught.connect(
        [this](const Caught& c) { on_catch(c.who ? c.who->position() : qm::vec3(0.0f)); });
    // The mark is used up as it is read, so it opens the view once. The opening itself is left to
    // the first step() through `open_due_`.
    if (g.has_mark("start_aq")) {
        g.clear_mark("start_aq");
        open_due_ = true;
    }
    badge();
}

// The negated comparison also catches NaN, so a zero, negative, NaN or infinite dt counts as 0.
// The call still goes on: a pending view opens and a showing view is animated, with no time
// passing.
void Aquarium::step(double dt) {
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    if (open_due_) {
        open_due_ = false;
        open_view();
    }
    if (g.aq_enabled()) {
        // Frame times pile up until at least one whole second is there, and the fraction is
        // carried over. With 0.4 waiting and a dt of 2.7 the sum is 3.1: three seconds are
        // simulated and 0.1 stays.
        sim_acc_ += dt;
        if (sim_acc_ >= 1.0) {
            double whole = std::floor(sim_acc_);
            sim_acc_ -= whole;
            while (whole > 0.0) {
                // A long frame is cut into pieces of at most CATCHUP_STEP seconds, so a single
                // aq_step() call is not handed more than that. The last piece is the remainder,
                // which brings `whole` to exactly zero and ends the loop.
                const double chunk = std::min(whole, Aq::CATCHUP_STEP);
                g.aq_step(chunk);
                whole -= chunk;
            }
            // Stamped after the loop, so the time in the record goes with a tank that has already
            // lived through those seconds.
            g.aq()[k::T] = g.now();
            after_sim();
        }
    }
    // A view someone opened keeps moving even with the feature off: a still tank would look
    // broken, and the animation changes nothing but fullness through the pellets given.
    if (shown()) view_->animate(dt);
}

bool Aquarium::back() {
    if (!shown() || !hud.panel_open.empty()) return false;
    close_view();
    return true;
}

void Aquarium::after_sim() {
    badge();
    if (shown()) view_->refresh_texts();
}

// Works the badge out anew from the record and the view, so it can be called after any change. It
// reads shown(), so open_view() and close_view() must set the view's visibility before calling it.
// An empty text takes the mark away.
void Aquarium::badge() {
    const bool call =
        g.aq_enabled() && !shown() && js::boolean(g.aq(), k::OPEN, false) && g.aq_needs_care();
    hud.update_aq_badge(call ? "!" : "");
}

// ---- catching ----------------------------------------------------------------------------------

std::string Aquarium::on_catch(const qm::vec3& at) {
    // The rules decide and change the record inside aq_catch(); what follows tells the player
    // about it. An empty species means this catch brought no aquarium fish, and nothing is shown.
    const Game::AqCatch c = g.aq_catch();
    if (c.species.empty()) return "";
    const Aq::Species& sp = Aq::species(c.species);
    // The species' tier goes through Aq::tier before it serves as an index into the per-tier
    // colour table.
    const int tier = Aq::tier(sp.tier);
    const Color col = Color::hex(Aq::TIER_COL[size_t(tier)]);
    const std::string name = species_name(sp.id);
    if (c.sold) {
        // A full tank turns the find into coins with a quiet note: no fanfare for a fish the
        // player never sees.
        hud.toast(qm::subst(g.L("🐠 Akvaryum dolu: %s satıldı +%s", "🐠 Tank full: sold %s +%s"),
                            {name, g.money(double(c.price))}),
                  "gold");
        // Coins came in, so listeners of `changed` are told, as in sell(), buy() and
        // collect_till(). The return below skips the banner, the fanfare and the buzz.
        h.events.changed.emit();
        refresh();
        return c.species;
    }
    // The first fish opens the aquarium. The side buttons are laid out with the aquarium's before
    // the banner asks the player to tap it.
    if (c.first) {
        hud.layout_side({"aquarium"});
        hud.show_banner(g.L("🐠 AKVARYUM AÇILDI!", "🐠 AQUARIUM OPEN!"),
                        qm::subst(g.L("Nadir bir akvaryum balığı yakaladın: %s. Sağdaki 🐠 "
                                      "düğmesine dokun!",
                                      "You caught a rare aquarium fish: %s. Tap the 🐠 button!"),
                                  {name}),
                        AQ_OPEN_COL);
    } else {
        hud.show_banner(std::string(sp.icon) + " " + name + "!",
                        tier_name(tier) + " · " + g.L("akvaryuma gitti", "went to the aquarium"),
                        col);
    }
    sound("fanfare");
    g.buzz(tier > 0 ? 90 : 50);
    // The icon floats up from 1.8 units above the catch point, in the tier's colour.
    hud.float_text(at + qm::vec3(0.0f, 1.8f, 0.0f), std::string(sp.icon), col, 60);
    if (shown()) view_->refresh_texts();
    badge();
    return c.species;
}

// A number of 0 means that no fish was added, so there is nothing to refresh.
int64_t Aquarium::add_fish(std::string_view species, double age) {
    const int64_t uid = g.aq_add_fish(species, age);
    if (uid > 0) refresh();
    return uid;
}

// The open flag is tested before each catch, so an aquarium that is already open costs none, and a
// `most` of 0 or less just reports the flag. The catches go through on_catch(), with its toasts,
// banners and sounds, and the feature stays on afterwards.
bool Aquarium::catch_until_open(int most) {
    enabled_for_run(g, true);
    for (int i = 0; i < most && !js::boolean(g.aq(), k::OPEN, false); ++i) on_catch(qm::vec3(0.0f));
    return js::boolean(g.aq(), k::OPEN, false);
}

// ---- the view ----------------------------------------------------------------------------------

bool Aquarium::shown() const {
    // A closed view is hidden and kept for the next opening, so the pointer alone does not tell
    // whether the player sees it.
    return view_ && view_->visible;
}

// The view is created at the first opening and reused later. Calling this while it shows does
// nothing, so a second request does not reset the tank in front of the player.
void Aquarium::open_view() {
    if (shown()) return;
    if (!view_) {
        qm::ui::Control* layer = hud.layer(Hud::Layer::UnderShade);
        // Without the layer nothing has been changed yet, so a later call can try again.
        if (!layer) return;
        view_ = std::make_shared<AquariumView>(*this);
        layer->add_child(view_);
        view_->build();
    }
    hud.hide_card();
    // Visibility comes before badge(), which clears the mark because the view now shows.
    view_->visible = true;
    view_->reset();
    view_->refresh_texts();
    hud.covers_world = true;
    badge();
}

// Hides the view without destroying it. Scrub mode ends with it, so the next opening starts with
// presses selecting fish again, and badge() comes last because it stays empty while the view is
// visible.
void Aquarium::close_view() {
    if (!shown()) return;
    view_->visible = false;
    scrub_ = false;
    hud.covers_world = false;
    badge();
}

void Aquarium::refresh() {
    if (shown()) view_->refresh_texts();
    badge();
}

// Food is taken from the record first; when there is none, the shop opens in place of the feeding
// and no pellet drops.
void Aquarium::feed() {
    if (!g.aq_use_food()) {
        bad(g.L("Yem bitti: mağazadan al", "Out of food: buy some in the shop"));
        fill_shop();
        return;
    }
    // Four pellets plus one for each fish in the record: a tank of three gets seven. The view may
    // not exist yet, as it is created on the first opening.
    if (view_) view_->drop_pellets(4 + int(js::len(js::at(g.aq(), k::FISH))));
    sound("click");
    refresh();
}

void Aquarium::toggle_scrub() {
    scrub_ = !scrub_;
    if (scrub_) hud.toast(g.L("Parmağınla camı ov!", "Rub the glass with your finger!"));
    refresh();
}

// Drags count in scrub mode only, and the negated comparison turns away zero, negative and NaN
// lengths. While aq_scrub() returns false the mode stays on for the next drag; when it returns
// true the glass is done and the mode switches itself off.
void Aquarium::scrub(double px) {
    if (!scrub_ || !(px > 0.0)) return;
    if (!g.aq_scrub(px)) return;
    scrub_ = false;
    hud.toast(g.L("✨ Pırıl pırıl!", "✨ Sparkling clean!"), "gold");
    sound("ting");
    refresh();
}

// Nothing in the till is no error: the player gets a hint, and neither the coin sound nor the
// `changed` signal goes out.
void Aquarium::collect_till() {
    const int64_t paid = g.aq_collect_till();
    if (paid <= 0) {
        hud.toast(
            g.L("Ziyaretçiler yetişkin balık görmek istiyor", "Visitors want to see adult fish"));
        return;
    }
    sound("coin");
    g.buzz(30);
    if (view_)
        view_->spark(view_->above(AquariumView::TILL), "+" + g.money(double(paid)), Hud::C_GOLD,
                     44);
    h.events.changed.emit();
    refresh();
}

// In scrub mode the press is declined, so rubbing the glass does not open cards.
bool Aquarium::press_tank(float x, float y) {
    if (!view_ || scrub_) return false;
    int64_t best = 0;
    float best_d = 0;
    for (const AquariumView::Swimmer& s : view_->swimmers()) {
        const float dx = s.pos.x - x, dy = s.pos.y - y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The reach grows with the fish: one of length 50 can be hit up to 30 + 30 = 60 pixels
        // from its position, which leaves small fish a target a finger can find.
        if (d > 30.0f + 0.6f * s.length) continue;
        // Zero stands for "none found yet", so fish numbers must not be 0. The strict comparison
        // leaves the earlier swimmer chosen when two are equally near.
        if (best == 0 || d < best_d) best = s.uid, best_d = d;
    }
    if (best == 0) return false;
    fill_card(best);
    return true;
}

// ---- the screens -------------------------------------------------------------------------------

std::string Aquarium::species_name(std::string_view id) const {
    return g.nm(Aq::species(id));
}

// Aq::tier comes between the argument and the table, so callers may pass a species' raw tier, as
// fill_fish() does.
std::string Aquarium::tier_name(int tier) const {
    return g.nm(Aq::TIER_NAME[size_t(Aq::tier(tier))]);
}

// Looks the fish up by number in the current record, since it may have been sold after the caller
// learned the number. In that case the card is closed if it is the panel on show, and another
// panel is left alone.
void Aquarium::fill_card(int64_t uid) {
    const Json& list = js::at(g.aq(), k::FISH);
    const Json* fish = nullptr;
    if (list.is_array())
        for (const Json& f : list)
            if (js::i64(f, k::F_UID, 0) == uid) fish = &f;
    if (!fish) {
        if (hud.panel_open == "aqfish") hud.close_panel();
        return;
    }
    const Json f = *fish;  // the rows below may outlive a change of the list
    const Aq::Species& sp = Aq::species(js::str(f, k::F_SP, ""));
    const int tier = Aq::tier(sp.tier);
    const double growth = g.aq_growth(f), full = std::clamp(js::num(f, k::F_FULL, 0.0), 0.0, 1.0);
    const bool adult = g.aq_adult(f);
    hud.open_panel("aqfish",
                   std::string(sp.icon) + " " + species_name(sp.id) + " " + aq_sex_sign(f));
    // The list is emptied after the panel opens and before the first row is added, in each of the
    // four screens; otherwise the new rows would follow the old ones.
    hud.clear_list();
    std::string sub;
    if (adult) {
        sub = g.L("Ziyaretçiler bu balığı görmeye gelir 🎟",
                  "Visitors come to see this fish 🎟");
    } else {
        // Each heater level adds a quarter to the growing speed, so the remaining time is divided
        // by that. With 600 seconds of growth left and heater level 2, 600 / 1.5 gives 400. A
        // negative stored age counts as 0.
        const int heater = Aq::heater_level(js::i64(g.aq(), k::HEATER, 0));
        const double left = (Aq::GROW[size_t(tier)] - std::max(0.0, js::num(f, k::F_AGE, 0.0))) /
                            (1.0 + 0.25 * heater);
        sub = qm::subst(g.L("Büyümesine ~%s", "Grown in ~%s"), {g.fmt_dur(std::max(0.0, left))});
    }
    hud.add_progress_row(
        std::string(sp.icon),
        tier_name(tier) + " · " + (adult ? g.L("Yetişkin", "Adult") : g.L("Yavru", "Young")), sub,
        growth * 100.0, 100.0, aq_percent(growth));
    hud.add_progress_row(
        "🍤", g.L("Tokluk", "Fullness"),
        g.L("Aç balık büyümez ve yumurtlamaz", "Hungry fish neither grow nor breed"), full * 100.0,
        100.0, aq_percent(full));
    const int64_t price = g.aq_price(sp.id, js::num(f, k::F_AGE, 0.0));
    // The handler keeps the fish's number, not the copy, so sell() works on the record as it is
    // when the button is pressed.
    hud.add_button_row("💰 " + g.L("SAT", "SELL") + "  " + g.money(double(price)), Hud::C_CORAL,
                       Hud::C_CORAL_DK, [this, uid] { sell(uid); });
}

void Aquarium::fill_fish() {
    hud.open_panel("aqlist", "📋 " + g.L("Balıklarım", "My Fish"));
    hud.clear_list();
    const Json& a = g.aq();
    const Json& list = js::at(a, k::FISH);
    // Sorting works on copies, so the order of the fish in the record stays as it is;
    // AquariumView::draw pairs swimmers with that order by index. Entries that are not objects are
    // left out.
    std::vector<Json> fish;
    if (list.is_array())
        for (const Json& f : list)
            if (f.is_object()) fish.push_back(f);
    if (fish.empty())
        hud.add_text_row(
            g.L("Henüz balık yok. Balık tutmaya devam et!", "No fish yet. Keep fishing!"));
    // The rarest first; within a tier, the order they came in.
    std::stable_sort(fish.begin(), fish.end(), [](const Json& x, const Json& y) {
        return Aq::species(js::str(x, k::F_SP, "")).tier >
               Aq::species(js::str(y, k::F_SP, "")).tier;
    });
    for (const Json& f : fish) {
        const Aq::Species& sp = Aq::species(js::str(f, k::F_SP, ""));
        const int64_t uid = js::i64(f, k::F_UID, 0);
        const double full = std::clamp(js::num(f, k::F_FULL, 0.0), 0.0, 1.0);
        std::string line = tier_name(sp.tier) + " · ";
        line += g.aq_adult(f) ? g.L("Yetişkin", "Adult")
                              : qm::subst(g.L("Yavru %%%d", "Young %d%%"),
                                          {std::to_string(std::lround(g.aq_growth(f) * 100.0))});
        line += " · ";
        // Fullness exactly at HUNGRY_AT already reads as hungry.
        line += full > Aq::HUNGRY_AT ? g.L("tok", "fed") : g.L("AÇ", "HUNGRY");
        const int64_t price = g.aq_price(sp.id, js::num(f, k::F_AGE, 0.0));
        hud.add_offer_row(nullptr, std::string(sp.icon), species_name(sp.id) + " " + aq_sex_sign(f),
                          line, g.money(double(price)), true, [this, uid] { sell(uid); });
    }
    const Json& eggs = js::at(a, k::EGGS);
    if (js::len(eggs) > 0) {
        // Finds the shortest wait among the eggs. The search starts at the full hatching time, so
        // a larger stored value cannot show, and a negative one counts as 0: waits of 300 and 120
        // seconds show 120.
        double first = Aq::HATCH;
        for (const Json& e : eggs)
            first = std::min(first, std::max(0.0, js::num(e, k::E_LEFT, 0.0)));
        std::string text =
            "🥚 " + std::to_string(js::len(eggs)) + " · " +
            qm::subst(g.L("ilki %s içinde açılır", "first hatches in %s"), {g.fmt_dur(first)});
        // Warns under the egg line when the fish already fill the tank's capacity.
        if (int(js::len(list)) >= g.aq_capacity())
            text += "  " + g.L("(tank dolu!)", "(tank full!)");
        hud.add_text_row(text);
    }
}

// Builds the screen from the current record and coins. buy() calls it again after each purchase,
// because costs, levels and what the player can afford have changed by then.
void Aquarium::fill_shop() {
    hud.open_panel("aqshop", "🛒 " + g.L("Akvaryum Mağazası", "Aquarium Shop"));
    hud.clear_list();
    const Json& a = g.aq();
    const int64_t coins = js::i64(g.s, "coins", 0);
    auto offer = [&](const std::string& item, std::string_view icon, const std::string& title,
                     const std::string& sub) {
        // A negative cost means the item is not on sale now, and its row is left out. buy()
        // applies the same test.
        const int64_t cost = g.aq_item_cost(item);
        if (cost < 0) return;
        // The row can be pressed only when the coins suffice. The handler copies `item`, because
        // the string passed to `offer` is gone by the time the button is pressed.
        hud.add_offer_row(nullptr, std::string(icon), title, sub, g.money(double(cost)),
                          coins >= cost, [this, item] { buy(item); });
    };
    offer("food", "🍤", g.L("Balık Yemi ×20", "Fish Food ×20"),
          qm::subst(g.L("Elinde: %d", "You have: %d"),
                    {std::to_string(std::max<int64_t>(0, js::i64(a, k::FOOD, 0)))}));
    const int tank = Aq::tank_level(js::i64(a, k::TANK, 0));
    // The text reads the size one level up, so the top level must not get this far: the index
    // would go past it.
    if (tank < Aq::TANK_MAX)
        offer("tank", "🫙", g.L("Daha Büyük Akvaryum", "Bigger Tank"),
              "🐟 " + std::to_string(Aq::TANKS[size_t(tank)]) + " → " +
                  std::to_string(Aq::TANKS[size_t(tank) + 1]));
    const int filter = Aq::filter_level(js::i64(a, k::FILTER, 0));
    // No level check is made for the filter and the heater: whether their rows appear rests on the
    // cost alone.
    offer("filter", "🌀",
          g.L("Filtre", "Filter") + " " + std::to_string(filter) + "/" +
              std::to_string(Aq::FILTER_MAX),
          g.L("Su daha geç kirlenir, daha çok kabarcık", "Water gets dirty slower, more bubbles"));
    const int heater = Aq::heater_level(js::i64(a, k::HEATER, 0));
    offer("heater", "🌡",
          g.L("Isıtıcı", "Heater") + " " + std::to_string(heater) + "/" +
              std::to_string(Aq::HEATER_MAX),
          g.L("Balıklar %25 daha hızlı büyür ve ürer", "Fish grow and breed 25% faster"));
    offer("feeder", "⏲", g.L("Otomatik Yemlik", "Auto Feeder"),
          g.L("Sen yokken aç balıkları besler (yem kullanır)",
              "Feeds hungry fish while you are away (uses food)"));
    for (const Aq::Deco& d : Aq::DECOS)
        offer(std::string(d.id), d.icon, g.nm(d),
              qm::subst(g.L("Bilet geliri +%%%d", "Ticket income +%d%%"),
                        {std::to_string(std::lround(d.bonus * 100.0))}));
}

void Aquarium::fill_help() {
    hud.open_panel("aqhelp", "❔ " + g.L("Akvaryum Nasıl Çalışır?", "How the Aquarium Works"));
    hud.clear_list();
    auto one_in = [](int tier) {
        // Turns a chance into "1 in n": a chance of 0.02 would read 1 in 50. The figures follow
        // the table, so the help keeps up when the chances are tuned, but no chance may be 0.
        return Game::fmt(std::round(1.0 / Aq::TIER_CHANCE[size_t(tier)]));
    };
    constexpr int HELP_PX = 27;
    hud.add_text_row(
        qm::subst(
            g.L("🎣 Tuttuğun balıkların arasından nadiren akvaryum balığı çıkar: yaygın %s'de 1, "
                "nadir %s'de 1, efsane %s'de 1.",
                "🎣 Now and then a catch is an aquarium fish: common 1 in %s, rare 1 in %s, "
                "legendary 1 in %s."),
            {one_in(0), one_in(1), one_in(2)}),
        HELP_PX);
    hud.add_text_row(g.L("🍤 YEM AT ile yem dök. Aç balık büyümez ve yumurtlamaz.",
                         "🍤 Tap FEED to drop food. Hungry fish neither grow nor breed."),
                     HELP_PX);
    hud.add_text_row(
        g.L("🥚 Aynı türden tok, yetişkin bir erkek ve dişi yumurtlar. Yumurtalar 20 "
            "dakikada açılır.",
            "🥚 A grown male and female of one kind that stay fed lay eggs. Eggs "
            "hatch in 20 minutes."),
        HELP_PX);
    hud.add_text_row(g.L("🧽 Su zamanla kirlenir: TEMİZLE ile camı ov. Filtre suyu daha uzun "
                         "temiz tutar.",
                         "🧽 The water gets dirty over time: tap CLEAN and rub the glass. A "
                         "filter keeps it clean longer."),
                     HELP_PX);
    hud.add_text_row(
        g.L("🎟 Ziyaretçiler yetişkin balıkları görmek için bilet öder. Süsler daha "
            "çok ziyaretçi getirir.",
            "🎟 Visitors pay to see grown fish. Decorations bring more visitors."),
        HELP_PX);
    hud.add_text_row(g.L("💰 Balıkları satabilirsin: yetişkinler en iyi fiyatı getirir.",
                         "💰 You can sell fish: grown ones fetch the best price."),
                     HELP_PX);
}

void Aquarium::sell(int64_t uid) {
    const int64_t price = g.aq_sell(uid);
    // No price means no sale, for instance when the fish is already gone, so a second press on an
    // old row ends silently.
    if (price <= 0) return;
    sound("coin");
    hud.toast("💰 +" + g.money(double(price)), "gold");
    h.events.changed.emit();
    // What happens next depends on the panel the sale came from: the card has lost its fish and
    // closes, while the list is rebuilt without it.
    if (hud.panel_open == "aqfish")
        hud.close_panel();
    else if (hud.panel_open == "aqlist")
        fill_fish();
    refresh();
}

void Aquarium::buy(const std::string& item) {
    // Cost and coins are read anew, because the row pressed may have been built before either
    // changed.
    const int64_t cost = g.aq_item_cost(item);
    if (cost < 0) return;
    const int64_t coins = js::i64(g.s, "coins", 0);
    if (coins < cost) {
        // Names the missing amount, not the price: with 100 coins and a cost of 120 the message
        // asks for 20.
        bad(g.t("need", {g.money(double(cost - coins))}));
        return;
    }
    // aq_buy() has the last word. Any result but Ok leaves the shop as it is and plays the refusal
    // sound without a text.
    if (g.aq_buy(item) != Game::AqBuy::Ok) {
        sound("deny");
        return;
    }
    sound("buy");
    g.buzz(30);
    h.events.changed.emit();
    fill_shop();
    refresh();
}

// ---- small helpers -----------------------------------------------------------------------------

void Aquarium::sound(const std::string& name) const {
    // The HUD's sound hook may be unset; then the aquarium stays silent.
    if (hud.play_sound) hud.play_sound(name);
}

void Aquarium::bad(const std::string& text) const {
    hud.toast(text, "bad");
    sound("deny");
}
