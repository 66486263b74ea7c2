// The legacy controller: achievement notices, the Hall of Fame, the star tree and the rebirth.
#include "game/meta/legacy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text_subst.h"
#include "game/hud/hud.h"
#include "game/state/data_legacy.h"
#include "game/state/game_state.h"

namespace js = qm::js;

// Fills seen with one flag per entry of the active achievement list, in list order. check() pairs
// flag and achievement by index alone, so both must walk Data::ACH in the same order.
Legacy::Legacy(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {
    for (const Data::Achievement& a : Data::ACH(g.aq_enabled())) seen.push_back(g.ach_done(a.id));
}

// The names here must match the branches of open(); a name accepted here without a branch there
// would open nothing.
bool Legacy::opens(std::string_view screen) const {
    return screen == "trophy" || screen == "tree" || screen == "rebirth";
}

void Legacy::open(std::string_view screen) {
    if (screen == "trophy")
        fill();
    else if (screen == "tree")
        fill_tree();
    else if (screen == "rebirth")
        confirm();
}

// ---- notices -----------------------------------------------------------------------------------

void Legacy::step(double dt) {
    if (check_.step(dt, CHECK_EVERY)) check();
}

void Legacy::check() {
    const auto active = Data::ACH(g.aq_enabled());
    // Bounded by both sizes, since seen keeps the length it got in the constructor while the
    // active list is fetched afresh on each check.
    for (size_t i = 0; i < active.size() && i < seen.size(); ++i) {
        if (seen[i] || !g.ach_done(active[i].id)) continue;
        // Set along with the toast, so an achievement is announced once per scene however many
        // checks follow.
        seen[i] = true;
        hud.toast("🏆 " + g.L("Başarım", "Achievement") + ": " + g.nm(active[i]), "gold");
        _sound("ting");
    }
    // Runs on every check, even when nothing new was reached, because the badge shows what can be
    // claimed rather than what was just announced.
    hud.update_trophy_badge(g.ach_claimable());
}

// ---- the Hall of Fame --------------------------------------------------------------------------

void Legacy::fill() {
    hud.open_panel("trophy", "🏆 " + g.L("Şeref Defteri", "Hall of Fame"));
    hud.clear_list();
    // 1. The New Voyage.
    const int64_t gain = g.stars_now();
    // Being allowed and being worth something are separate: a locked run gets a progress bar, an
    // allowed run worth 0 stars a disabled button, and an allowed run with a gain a live one.
    const bool allowed = g.can_rebirth();
    char mult[32];
    std::snprintf(mult, sizeof mult, "%.2f", g.star_mult());
    std::string sub =
        g.L("Bütün limanları baştan kur, kalıcı ⭐ yıldız kazan. Her yıldız "
            "satışlara +%5 ekler ve Yıldız Ağacı'nda harcanır.",
            "Rebuild every harbour from scratch for permanent ⭐ stars. Each star "
            "adds +5% to sales and is spent in the Star Tree.");
    sub += "\n⭐ " + std::to_string(g.stars()) + "  ·  ×" + mult;
    const std::string title = g.L("Yeni Sefer", "New Voyage");
    if (!allowed) {
        sub += "\n🔒 " + g.L("Kuzey Buz Denizi'ni açınca", "Opens with the Arctic Ocean");
        // Capped so the bar cannot pass its end: 2 unlocked harbours show 2 of 4, and 6 would show
        // 4 of 4. The count only feeds the bar; can_rebirth() decides the lock.
        const int64_t opened =
            std::min<int64_t>(js::len(js::at(g.s, "unlocked")), REBIRTH_HARBOURS);
        hud.add_progress_row("⭐", title, sub, double(opened), double(REBIRTH_HARBOURS), "");
    } else {
        sub += "\n" + qm::subst(g.L("Şimdi başlarsan: +%d ⭐ (paralar, limanlar ve yükseltmeler "
                                    "sıfırlanır; inciler, kıyafetler, kaptanlar, araştırma, albüm "
                                    "ve akvaryum kalır)",
                                    "Start now: +%d ⭐ (coins, harbours and upgrades reset; "
                                    "pearls, outfits, captains, research, album and aquarium "
                                    "stay)"),
                                {std::to_string(gain)});
        const std::string btn =
            gain > 0 ? qm::subst(g.L("+%d ⭐ AL", "+%d ⭐ GO"), {std::to_string(gain)}) : "—";
        // A run worth nothing yet shows a grey "—" that does nothing.
        hud.add_progress_row("⭐", title, sub, 0, 0, "", btn, gain > 0, [this] {
            // The row keeps the state it was built with, so the press asks Game again instead of
            // relying on the captured gain.
            if (g.can_rebirth() && g.stars_now() > 0) confirm();
        });
    }
    // 2. The tree, once there are stars for it.
    if (g.stars() > 0)
        hud.add_button_row("🌟 " + g.L("YILDIZ AĞACI", "STAR TREE") + "  ·  ⭐ " +
                               std::to_string(std::max<int64_t>(0, g.stars_free())),
                           Hud::C_GOLD, Hud::C_GOLD_DK, [this] { fill_tree(); });
    // 3. The achievements in play.
    for (const Data::Achievement& a : Data::ACH(g.aq_enabled())) {
        // An owned copy, because the button's callback runs long after this loop and its reference
        // are gone.
        const std::string id(a.id);
        // Progress stops at the target: a counter of 130 against a target of 100 is shown as 100
        // of 100.
        hud.add_mission_row(
            std::string(a.icon), g.nm(a), std::min(g.ach_value(a.counter), a.target), a.target,
            g.ach_claimed(a.id), "🦪 " + std::to_string(a.pearls), [this, id] { claim(id); });
    }
}

// Game does the claiming and returns the pearls paid; zero or less means nothing was claimed, and
// the screen is left as it is. The id is a view of the string held by the pressed row's callback,
// so read it before fill() clears the list, not after.
void Legacy::claim(std::string_view id) {
    const int64_t pearls = g.claim_ach(id);
    if (pearls <= 0) return;
    _sound("coin");
    hud.toast("🦪 +" + std::to_string(pearls), "gold");
    hud.update_trophy_badge(g.ach_claimable());
    h.events.changed.emit();
    fill();
}

// ---- the star tree -----------------------------------------------------------------------------

void Legacy::fill_tree() {
    hud.open_panel("tree", "🌟 " + g.L("Yıldız Ağacı", "Star Tree"));
    hud.clear_list();
    // Clamped at zero for display, and the same clamped number decides below which buttons are
    // enabled.
    const int64_t free = std::max<int64_t>(0, g.stars_free());
    hud.add_text_row(qm::subst(g.L("Harcanacak yıldız: ⭐ %d   ·   Kazanılan: %d",
                                   "Stars to spend: ⭐ %d   ·   Earned: %d"),
                               {std::to_string(free), std::to_string(g.stars())}),
                     26);
    for (const Data::TreeNode& n : Data::TREE()) {
        const int lv = g.tree_lv(n.id);
        const std::string title = g.nm(n) + "  " + std::to_string(lv) + "/" + std::to_string(n.max);
        // A finished node gets a full bar and no button, and skips the lock and cost lookups,
        // which matter only for a next level.
        if (lv >= n.max) {
            hud.add_progress_row(std::string(n.icon), title, "", n.max, n.max, g.t("max"));
            continue;
        }
        // An empty string means the node is open; otherwise it is the text shown under the
        // description. The button needs both an open node and enough stars: a cost of 3 with 2
        // free leaves it disabled.
        const std::string lock = g.tree_locked(n.id);
        const int64_t cost = g.tree_cost(n.id);
        const std::string id(n.id);
        hud.add_progress_row(
            std::string(n.icon), title, lock.empty() ? g.nd(n) : g.nd(n) + "\n" + lock, lv, n.max,
            "", "⭐ " + std::to_string(cost), lock.empty() && free >= cost, [this, id] { buy(id); });
    }
    hud.add_button_row(g.L("GERİ", "BACK"), Hud::C_SEA, Hud::C_SEA_DK, [this] { fill(); });
}

// buy_tree() both checks and performs the purchase, so a press on an outdated row changes nothing
// here. After a success the tree is filled again, since levels, locks and affordable costs may all
// differ.
void Legacy::buy(std::string_view id) {
    if (!g.buy_tree(id)) {
        hud.toast(g.L("Yeterli yıldız yok", "Not enough stars"), "bad");
        _sound("deny");
        return;
    }
    _sound("fanfare");
    // Costs, build times and the builders change: the stations look again.
    h.events.changed.emit();
    h.save();
    fill_tree();
}

// ---- the rebirth -------------------------------------------------------------------------------

void Legacy::confirm() {
    // This figure is only for the question's text. The screen can also be opened directly through
    // open("rebirth"), without the Hall of Fame's checks, so rebirth() must keep its own.
    const int64_t gain = g.stars_now();
    hud.open_panel("rebirth", "⭐ " + g.L("Yeni Sefer", "New Voyage"));
    hud.clear_list();
    // The percent sign is doubled because this text is a pattern for qm::subst; the similar
    // sentence in fill() is used as it stands and has a single one.
    hud.add_text_row(qm::subst(g.L("Emin misin? Bütün limanlar ve paran sıfırlanacak. Karşılığında "
                                   "+%d ⭐ kazanacaksın (her biri satışlara +%%5, Yıldız "
                                   "Ağacı'nda harcanır).",
                                   "Are you sure? All harbours and your coins will reset. You get "
                                   "+%d ⭐ (each +5%% on sales, spent in the Star Tree)."),
                               {std::to_string(gain)}),
                     26);
    hud.add_button_row("⭐ " + g.L("YENİ SEFERE ÇIK", "SET SAIL"), Hud::C_GOLD, Hud::C_GOLD_DK,
                       [this] { rebirth(); });
    hud.add_button_row(g.L("VAZGEÇ", "CANCEL"), Hud::C_CORAL, Hud::C_CORAL_DK, [this] { fill(); });
}

void Legacy::rebirth() {
    // Once a reload is under way, another press must not start a second rebirth on the state that
    // was just reset.
    if (h.reloading()) return;
    // Falls back to the Hall of Fame, which shows the current reason: the lock with its progress,
    // or the disabled button.
    if (!g.can_rebirth() || g.stars_now() < 1) {
        fill();
        return;
    }
    hud.close_panel();
    // Every controller writes what it holds first, so the run ends in the record as it was
    // played; then the run and harbour keys go back to their defaults.
    h.save();
    // Less than one star means no rebirth took place, so neither the write nor the reload below
    // follows.
    if (g.rebirth() < 1) return;
    // Written through Game, not h.save(): the controllers still hold values from the old run and
    // would put them into the reset state. It comes before the reload so that the record already
    // holds the new run.
    g.save_game();
    h.reload();
}

void Legacy::_sound(const std::string& name) const {
    // play_sound may be unset, in which case the controller stays silent.
    if (hud.play_sound) hud.play_sound(name);
}
