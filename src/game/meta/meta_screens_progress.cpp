// The screens of the lasting progressions: the daily missions, the captains and the research
// lab, with the lab's per-frame tick and its badge.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/meta/meta_text.h"
#include "game/state/data_chests.h"
#include "game/state/data_meta.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Fills the missions, captains and research panels with HUD rows built from the state held in g,
// and gives the pressable rows a callback. The rows show values from the moment of filling, so a
// callback captures an index or an id and reads g again before it changes anything. Mission
// rewards are granted before they are revealed, and the panel is redrawn from the reveal's
// callback. The lab has a second path: its tick asks g for a finished research, announces it,
// redraws the lab if that is the open panel, and then sets the badge.
std::string pct_text(double share) {
    return std::to_string(meta_text::whole_pct(share)) + "%";
}

}  // namespace

// ---- daily missions -----------------------------------------------------------------------------

void Meta::fill_missions() {
    // Runs before the list is read, so the rows show what the refresh leaves in g.s.
    g.refresh_missions();
    hud.open_panel("missions", "📜 " + g.t("missionsTitle"));
    hud.clear_list();
    const qm::LocalTime lt = g.clock().local_now();
    // Seconds left until local midnight. The running minute counts as 60 minus the second, so
    // 23:59:30 gives 0 + 0 + 30 = 30 and 00:00:00 gives 82800 + 3540 + 60 = 86400.
    const double to_midnight = (23 - lt.hour) * 3600.0 + (59 - lt.minute) * 60.0 + (60 - lt.second);
    hud.add_text_row(g.t("missionsSub", {g.fmt_dur(to_midnight)}), 22);

    const Json& ms = js::at(g.s, "missions");
    // A missing or malformed list becomes an empty array: no mission rows are added and the bonus
    // row reads 0 of 0.
    const Json list = js::at(ms, "list").is_array() ? js::at(ms, "list") : Json::array();
    int64_t done_n = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        const Json& m = list[k];
        const Data::MissionKind& mk = Data::mission_kind(js::str(m, "k", ""));
        const bool done = js::boolean(m, "done", false);
        if (done) ++done_n;
        const Json rewards = g.mission_rewards(m);
        const int64_t coins = js::i64(js::at(rewards, size_t(0)), "n", 0);
        const int64_t pearls = js::i64(m, "pearls", 0);
        hud.add_mission_row(
            std::string(mk.icon), g.mission_text(m), g.mission_progress(m), js::i64(m, "n", 0),
            done, g.money(double(coins)) + "  ·  🦪 " + std::to_string(pearls), [this, k] {
                // The press finds the mission again by index in the saved list. The m above points
                // into a local copy that is gone once fill_missions returns, and the saved list
                // may have become shorter since.
                Json& list_now = js::arr(js::obj(g.s, "missions"), "list");
                if (k >= list_now.size()) return;
                Json& mine = list_now[k];
                if (js::boolean(mine, "done", false) ||
                    g.mission_progress(mine) < js::i64(mine, "n", 0))
                    return;
                // Marked before anything is paid, so a second press stops at the check above.
                mine["done"] = true;
                // mine points into g.s; the copy stays usable whatever the calls below do to the
                // list.
                const Json m_copy = mine;
                h.events.festival.emit(Meta::MISSION_FEST_POINTS);
                Json rewards_now = g.mission_rewards(m_copy);
                g.grant(rewards_now);
                _reveal(g.mission_text(m_copy), nullptr, rewards_now, [this] {
                    _after_rewards();
                    fill_missions();
                });
            });
    }
    hud.add_mission_row("🏆", g.t("allDone"), done_n, static_cast<int64_t>(list.size()),
                        js::boolean(ms, "bonus", false), g.nm(Data::chest("gold")), [this] {
                            Json& ms_now = js::obj(g.s, "missions");
                            const Json& l = js::at(ms_now, "list");
                            // An empty list has to be refused here, because the loop below would
                            // find no unfinished mission in it and the chest would open.
                            if (!l.is_array() || l.empty() || js::boolean(ms_now, "bonus", false))
                                return;
                            for (const Json& m : l)
                                if (!js::boolean(m, "done", false)) return;
                            // Set before the chest opens, so the bonus cannot be claimed twice.
                            ms_now["bonus"] = true;
                            _open_chest("gold");
                        });
}

// ---- captains
// ---------------------------------------------------------------------------------------

void Meta::fill_captains() {
    hud.open_panel("captains", "⚓ " + g.t("capTitle"));
    hud.clear_list();
    hud.add_text_row(g.t("capSub"), 22);
    for (const Data::Captain& cap : Data::CAPTAINS()) {
        const std::string id(cap.id);
        const int lv = g.capt_lv(id);
        const std::string title =
            g.nm(cap) + "  ·  " +
            (lv > 0 ? g.t("lvLong", {lv}) : g.nm(Data::capt_rarity(cap.rarity)));
        // A captain at level 0 is shown with the effect of level 1. With per = 0.05, level 0 reads
        // +5%, and level 2 reads +10% → +15%.
        std::string sub = g.nd(cap) + " +" + pct_text(cap.per * std::max(lv, 1));
        if (lv > 0 && lv < Data::CAPT_MAX) sub += "  →  +" + pct_text(cap.per * (lv + 1));
        if (g.capt_max(id)) {
            // At the top level the row is a full bar, 1 of 1, without a press callback.
            hud.add_progress_row(std::string(cap.icon), title, sub, 1, 1, g.t("max"), "", false,
                                 nullptr, true);
            continue;
        }
        const int64_t held = g.capt_cards(id);
        const int need = g.capt_need(id);
        hud.add_progress_row(
            std::string(cap.icon), title, sub, double(held), double(need),
            "🃏 " + std::to_string(held) + " / " + std::to_string(need),
            g.t(lv == 0 ? "capJoin" : "capUp"), held >= need,
            [this, id] {
                // capt_up decides whether the level is gained. On a refusal the card counts are
                // asked for again, since held and need date from the filling of the panel.
                const Data::Captain& c = Data::captain(id);
                if (!g.capt_up(id)) {
                    _bad("🃏 " + std::to_string(g.capt_cards(id)) + " / " +
                         std::to_string(g.capt_need(id)));
                    return;
                }
                _sound("fanfare");
                g.buzz(40);
                // Level and bonus are read after capt_up, so the banner names the new values.
                hud.show_banner(std::string(c.icon) + " " + g.nm(c),
                                g.t("lvLong", {g.capt_lv(id)}) + "  ·  " + g.nd(c) + " +" +
                                    pct_text(g.capt_bonus(id)));
                fill_captains();
            },
            lv > 0);
    }
}

// ---- the research lab
// -------------------------------------------------------------------------------

bool Meta::_lab_affordable() const {
    // Compares level and price alone and does not look at a running research; _tick_lab asks it
    // when none is running.
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    for (const Data::Research& r : Data::RESEARCH())
        if (g.rlvl(r.id) < r.max && g.research_cost(r.id) <= pearls) return true;
    return false;
}

// An id from tick_research names the research that has just finished; with an empty one the method
// goes straight on to the badge.
void Meta::_tick_lab() {
    const std::string id = g.tick_research();
    if (!id.empty()) {
        const Data::Research& r = Data::research(id);
        hud.show_banner(g.t("researchDone"),
                        std::string(r.icon) + " " + g.nm(r) + " → " + std::to_string(g.rlvl(id)),
                        qm::ui::Color::hex(0x7FF0E0));
        _sound("fanfare");
        h.events.changed.emit();
        // fill_lab opens the panel, so without this test a finished research would bring the lab
        // up over whatever the player is doing.
        if (hud.panel_open == "lab") fill_lab();
    }
    hud.update_lab_badge(g.research_left() >= 0.0 ? "" : _lab_affordable() ? "!" : "");
}

void Meta::fill_lab() {
    hud.open_panel("lab", "🔬 " + g.t("labTitle"));
    hud.clear_list();
    hud.add_text_row(g.t("labSub"), 22);
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    const double left = g.research_left();
    // A negative time left means that nothing is running, and the saved job is then not read.
    const std::string running = left >= 0.0 ? js::str(js::at(g.s, "rjob"), "id", "") : "";
    for (const Data::Research& r : Data::RESEARCH()) {
        const std::string id(r.id);
        const int l = g.rlvl(id);
        const std::string title = g.nm(r) + "  " + std::to_string(l) + "/" + std::to_string(r.max);
        const std::string icon(r.icon);
        if (id == running) {
            const double total = g.research_time(id);
            const int64_t cost = g.research_skip_cost();
            hud.add_progress_row(
                icon, title, g.nd(r), std::max(0.0, total - left), total, "⏱ " + Hud::_clock(left),
                "⚡ 🦪 " + std::to_string(cost), pearls >= cost,
                [this, id] {
                    // The research may have ended, or another may have started, while the row was
                    // on screen; the press then redraws instead of paying for a different job.
                    if (js::str(js::at(g.s, "rjob"), "id", "") != id || g.research_left() < 0.0) {
                        fill_lab();
                        return;
                    }
                    // The price now: the research has run on since the screen was filled.
                    if (js::i64(g.s, "pearls", 0) < g.research_skip_cost()) {
                        hud.toast(g.t("notEnoughPearls"), "bad");
                        return;
                    }
                    g.skip_research();
                    // Ticking right after the skip lets the finish be announced now instead of on
                    // a later frame.
                    _tick_lab();
                    fill_lab();
                },
                true);
        } else if (l >= r.max) {
            hud.add_progress_row(icon, title, g.nd(r), 0, 0, "", "✓ " + g.t("max"), false, nullptr);
        } else {
            const int64_t cost = g.research_cost(id);
            hud.add_progress_row(
                icon, title, g.nd(r) + "\n⏱ " + g.fmt_dur(g.research_time(id)), 0, 0, "",
                "🦪 " + std::to_string(cost), left < 0.0 && pearls >= cost, [this, id] {
                    // Both conditions behind the enabled button are tested again at the press,
                    // each with its own message.
                    if (g.research_left() >= 0.0) {
                        _bad(g.L("Aynı anda bir araştırma yapılır", "One research at a time"));
                        return;
                    }
                    if (js::i64(g.s, "pearls", 0) < g.research_cost(id)) {
                        _bad(g.t("notEnoughPearls"));
                        return;
                    }
                    if (g.start_research(id)) _sound("buy");
                    fill_lab();
                });
        }
    }
}
