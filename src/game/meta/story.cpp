// The story letters' controller: the once-a-second check, the letters screen and the claim.
#include "game/meta/story.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text_subst.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/data_chests.h"
#include "game/state/data_regions.h"
#include "game/state/data_story.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

// Polls the current letter's goal, shows the letters screen and pays out a met letter. step runs
// _check at intervals, and was_done_ remembers the last result so that the toast appears when a
// goal becomes met and not at every check. claim moves the saved index on before it grants
// anything, so a repeated press is judged against the next letter. Rewards go through Meta when
// the harbour has one and straight to the HUD otherwise.
Story::Story(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {}

void Story::step(double dt) {
    // A negative, NaN or infinite frame time counts as no time, which keeps the countdown usable.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    check_t_ -= dt;
    if (check_t_ > 0.0) return;
    // Restarts at the full period and drops any overshoot. As check_t_ begins at 0, the first step
    // checks at once.
    check_t_ = CHECK_EVERY;
    _check();
}

void Story::_check() {
    // Before missions open the letters wait unseen, and no goal starts counting.
    if (!g.has_feat("missions")) {
        hud.update_story_badge(false);
        return;
    }
    const bool done = g.story_done();
    hud.update_story_badge(done);
    // Fires on the change from not done to done.
    if (done && !was_done_)
        hud.toast("📬 " + g.L("Mektubun görevi tamam, ödülünü al!",
                             "Your letter's task is done, collect your reward!"),
                  "gold");
    was_done_ = done;
}

void Story::open(std::string_view screen) {
    if (screen == "story") fill();
}

void Story::fill() {
    const std::string rid = js::str(g.s, "cur", "r1");
    const auto chain = Data::LETTERS(rid);
    const int64_t count = static_cast<int64_t>(chain.size());
    hud.open_panel("story", "📬 " + g.L("Mektuplar", "Letters"));
    hud.clear_list();
    // The number is held to the chain: a finished chain reads "5/5", a damaged index no less
    // than "1/5".
    const int64_t i = js::i64(g.story_state(), "i", 0);
    // The stored index counts from 0. In a chain of 5, index 4 shows 5, index 5 is held at 5 and
    // index -3 is raised to 1. An empty chain skips the clamp, whose lower bound would exceed its
    // upper one.
    const int64_t shown = count > 0 ? std::clamp<int64_t>(i + 1, 1, count) : 0;
    hud.add_text_row(g.nm(Data::region(rid)) + "  ·  " +
                         qm::subst(g.L("Mektup %d/%d", "Letter %d/%d"),
                                   {std::to_string(shown), std::to_string(count)}),
                     26);
    const Data::Letter& l = g.story_letter();
    if (!l.valid()) {
        hud.add_text_row(g.L("Bu okyanusun bütün mektuplarını tamamladın. Yeni okyanuslarda yeni "
                             "dostlar seni bekliyor!",
                             "You finished every letter of this ocean. New friends wait in the "
                             "other oceans!"),
                         24);
        return;
    }
    const Data::Person& who = Data::person(l.who);
    hud.add_text_row(std::string(who.icon) + "  " + g.nm(who), 30);
    hud.add_text_row("“" + g.nm(l) + "”", 24);
    const int64_t prog = g.story_progress();
    std::string reward =
        l.chest.empty() ? g.reward_text(g.story_rewards(l)) : g.nm(Data::chest(l.chest));
    reward += "  ·  🎪 " + std::to_string(FEST_POINTS);
    // Progress beyond the goal is cut off: 12 of 10 reads 10 of 10.
    hud.add_mission_row("📬", g.story_goal_text(l), std::min<int64_t>(prog, l.n), l.n, false, reward,
                        [this] { claim(); });
}

void Story::claim() {
    if (!g.story_done()) return;
    // The letter rows are constant tables: the reference outlives the move to the next letter.
    const Data::Letter& l = g.story_letter();
    Json& st = g.story_state();
    st["i"] = js::i64(st, "i", 0) + 1;
    // The next letter starts counting when its progress is first asked for.
    st["base"] = -1;
    h.events.festival.emit(FEST_POINTS);
    g.add_stat("letters", 1);
    // Cleared at once, so that a next letter whose goal is already met gets its own toast at the
    // following check.
    was_done_ = false;
    hud.update_story_badge(false);
    Meta* meta = h.find<Meta>();
    if (!l.chest.empty()) {
        if (meta) {
            meta->_open_chest(l.chest);
        } else {
            Json rewards = g.chest_rewards(l.chest);
            g.grant(rewards);
            hud.show_rewards(g.nm(Data::chest(l.chest)), hud.icons.chest(std::string(l.chest)),
                             rewards);
        }
    } else {
        Json rewards = g.story_rewards(l);
        g.grant(rewards);
        const Data::Person& who = Data::person(l.who);
        // Looks Meta up again when the reveal ends instead of keeping the pointer from now.
        auto done = [this] {
            if (Meta* m = h.find<Meta>()) m->_after_rewards();
            fill();
        };
        if (meta)
            meta->_reveal("📬 " + g.nm(who), nullptr, rewards, done);
        else
            hud.show_rewards("📬 " + g.nm(who), nullptr, rewards, done);
    }
    // Comes last, so the save holds the moved index together with what was granted above.
    h.save();
}
