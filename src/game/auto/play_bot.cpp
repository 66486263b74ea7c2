// The automatic player: target choice, steering, the stall nudge, the meta chores and its log.
#include "game/auto/play_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "game/auto/run_modes.h"
#include "game/harbour/customers.h"
#include "game/harbour/stations.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/data.h"
#include "game/state/data_chests.h"
#include "game/state/data_guide.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"

namespace js = qm::js;
using qm::Json;

namespace {

// Both values belong to the camera's yaw and are used by _steer(). If that angle changes they must
// change together, or the player walks off at an angle to the target.
constexpr double COS_YAW = 0.76604444311897803520;  // cos 40°
constexpr double SIN_YAW = 0.64278760968653932632;  // sin 40°

// A missing key or a value that is not an array counts as an empty list, so the chore tests need
// no checks of their own.
int64_t list_len(const Json& s, const char* key) {
    const Json& l = js::at(s, key);
    return l.is_array() ? int64_t(l.size()) : 0;
}

harbour::Point centre(const harbour::Zone& z) {
    return {z.x, z.z};
}

// The upgrade the guide's step `step` asks for ("" for steps at the zones and after the guide).
std::string guide_upgrade(int step) {
    const auto steps = Data::GUIDE();
    if (step < 0 || step >= int(steps.size())) return "";
    const Data::GuideStep& st = steps[size_t(step)];
    // For a step that asks for an upgrade, the step's `counter` holds that upgrade's id.
    return st.upgrade ? std::string(st.counter) : "";
}

}  // namespace

std::unique_ptr<Controller> PlayBot::make(Harbour& h) {
    // Returns null when the active run mode does not use the bot, so no controller is made.
    if (!runs::uses_bot(runs::active(h.args(), h.game()))) return nullptr;
    return std::make_unique<PlayBot>(h);
}

PlayBot::PlayBot(Harbour& h) : h_(h) {
    // The flag is raised on construction, ahead of start(). Nothing in this class lowers it again.
    h_.set_bot(true);
}

PlayBot::~PlayBot() = default;

// Looks up the controllers the bot works through. Each may be absent, and the code that uses them
// tests the pointer. The guide step is taken from the save, so a game resumed halfway does not
// report its earlier steps as just done.
void PlayBot::start() {
    meta_ = h_.find<Meta>();
    stations_ = h_.find<Stations>();
    stall_ = h_.find<Customers>();
    guide_seen_ = js::num_int(h_.game().s, "guide", 0);
}


void PlayBot::_print(const std::string& line) const {
    // A listener replaces the log; the line does not go to both.
    if (out)
        out(line);
    else
        qm::log_line(line);
}

// ---- the frame --------------------------------------------------------------------------------

void PlayBot::tick(double dt) {
    Game& g = h_.game();
    // 1. The clocks and the meta chores; an open reveal takes the whole turn.
    t += dt;
    guide_t_ += dt;
    // Read before the chores, because _meta_chores() taps an open reveal and may close it. The
    // rest of this frame is then skipped all the same, with the stick released so the player does
    // not drift.
    const bool reveal = h_.hud().rewards_open();
    _meta_chores(dt);
    if (reveal) {
        h_.hud().joy_vec = {0.0f, 0.0f};
        return;
    }
    // 2. A guide step left behind.
    const int step = js::num_int(g.s, "guide", 0);
    // Any change counts, so a jump over several steps gives one line, naming the step that was
    // left and the time since the last change.
    if (step != guide_seen_) {
        _print(runs::format("BOT %5.0fs guide %d done in %.0fs", t, guide_seen_, guide_t_));
        if (guide_t_ > SLOW_GUIDE_STEP)
            _print(runs::format("BOT WARN slow guide step %d (%.0fs)", guide_seen_, guide_t_));
        guide_seen_ = step;
        guide_t_ = 0;
    }
    // 3, 4, 5. Target, stick, stall.
    _choose();
    // Runs after _choose(), which sets the `target` and `why` used here for walking and for the
    // stall message.
    _steer(dt);
    // 6. The log.
    log_t_ -= dt;
    if (log_t_ <= 0) {
        log_t_ = LOG_EVERY;
        _log();
    }
}

// The next upgrade to buy and where its station stands, or nothing when the money does not reach.
// With nothing to buy the bot goes on with its chores.
std::optional<PlayBot::Wish> PlayBot::_wish() const {
    const Game& g = h_.game();
    const int64_t coins = js::i64(g.s, "coins", 0);
    // Turns an upgrade id into a wish at its station; an id or station missing from the data gives
    // no wish instead of a walk to a meaningless place.
    auto at_station = [](std::string_view id) -> std::optional<Wish> {
        const Data::Upgrade& u = Data::upgrade(id);
        const Data::Station& st = Data::station(u.station);
        if (!u.valid() || !st.valid()) return std::nullopt;
        return Wish{std::string(id), {st.x, st.z}};
    };
    // The guide's upgrade first while the guide runs.
    const int step = js::num_int(g.s, "guide", 0);
    const std::string asked = guide_upgrade(step);
    // A guide upgrade that is not affordable yet does not hold the bot back: the search below
    // still runs and may spend the coins on something cheaper.
    if (!asked.empty() && g.upgrade_state(asked) == "afford") return at_station(asked);
    // Else the cheapest open upgrade the coins reach.
    std::string best;
    int64_t best_cost = 0;
    for (const Data::Upgrade& u : Data::upgrades()) {
        const std::string st = g.upgrade_state(u.id);
        // "poor" upgrades compete too, so the cheapest open one is found first and the coins are
        // tested afterwards. With 500 coins and open costs of 300 and 450, the bot goes for 300.
        if (st != "afford" && st != "poor") continue;
        const int64_t c = g.upgrade_cost(u.id);
        // A strict comparison, so of two equal costs the earlier in the data table wins, and
        // repeated calls do not swing between stations.
        if (best.empty() || c < best_cost) best = std::string(u.id), best_cost = c;
    }
    // If even the cheapest is out of reach, so are the others.
    if (best.empty() || coins < best_cost) return std::nullopt;
    return at_station(best);
}

// Runs anew each frame that no reveal takes up, so the target follows the state of the harbour. A
// wish comes before all the chores, even with cargo in hand. Without a player the old target
// stays.
void PlayBot::_choose() {
    Game& g = h_.game();
    Actor* me = h_.player();
    if (!me) return;
    const qm::vec3 p = me->position();
    // 1. A purchase wish: walk there, and within reach buy one level.
    if (const std::optional<Wish> w = _wish()) {
        target = w->at;
        why = "buy " + w->id;
        if (std::hypot(p.x - w->at.x, p.z - w->at.z) <= BUY_REACH && stations_) {
            // The station's panel is opened before the purchase and closed afterwards whether or
            // not _buy() succeeded, so a refused purchase leaves no panel over the game.
            stations_->_open_station(std::string(Data::upgrade(w->id).station));
            if (stations_->_buy(w->id)) {
                // The level may still be building: the level it becomes.
                int lv = g.lvl(w->id);
                const Json& b = js::at(js::at(g.s, "builds"), std::string(Data::upgrade(w->id).station));
                // With level 3 standing and the same upgrade under construction at its station,
                // the log shows 4.
                if (js::str(b, "id", "") == w->id) ++lv;
                buys.push_back(runs::format("%5.0fs %s→%d", t, w->id.c_str(), lv));
            }
            h_.hud().close_panel();
        }
        return;
    }
    // 2. The first chore that applies.
    const Json& s = g.s;
    const double reg = js::num(s, "register", 0.0);
    const bool collector = g.lvl("collector") > 0;
    const Json& cargo = js::at(s, "cargo");
    // The kind of the first cargo item decides for the whole load: the part before '|', or the
    // whole string when there is none. Empty hands give "".
    const std::string carrying =
        cargo.is_array() && !cargo.empty() && cargo[0].is_string()
            ? cargo[0].get_ref<const std::string&>().substr(0, cargo[0].get_ref<const std::string&>().find('|'))
            : "";
    // A carrier or a belt is enough; with either one, the bot leaves that stretch of the chain
    // alone.
    const bool raw_moved = g.lvl("rawCarrier") > 0 || g.lvl("rawBelt") > 0;
    const bool packs_moved = g.lvl("packCarrier") > 0 || g.lvl("packBelt") > 0;
    const bool machine_work = list_len(s, "proc_in") > 0 || list_len(s, "jobs") > 0;
    const bool out_full = list_len(s, "proc_out") >= g.proc_cap();
    using namespace harbour;
    // The order of the branches is the priority. A register holding 20 or more is emptied first; a
    // smaller sum waits until the goods in reach are moved, so with 12 in the register and a pack
    // in hand the pack goes to the shelf first.
    if (reg >= 20 && !collector) {
        target = centre(Z_REGISTER), why = "collect";
    } else if (carrying == "raw") {
        target = centre(Z_PROC_IN), why = "drop raw";
    } else if (g.lvl("autoProc") < 1 && machine_work && !out_full) {
        // A full output stops this branch even with work waiting, which lets the later ones clear
        // packs away and make room.
        target = PROC_MACHINE, why = "work machine";
    } else if (carrying == "pack") {
        target = centre(Z_SHELF), why = "drop pack";
    } else if (!packs_moved && list_len(s, "proc_out") > 0) {
        target = centre(Z_PROC_OUT), why = "pick packs";
    } else if (!raw_moved && list_len(s, "crate") > 0) {
        target = centre(Z_CRATE), why = "pick crate";
    } else if (reg > 0 && !collector) {
        target = centre(Z_REGISTER), why = "collect small";
    } else if (g.lvl("fisher") < 1 || !raw_moved) {
        // The bot keeps fishing until there is a fisher and something to move the raw goods;
        // either one alone does not free it.
        target = centre(Z_SPOT), why = "fish";
    } else {
        target = centre(Z_REGISTER), why = "idle";
    }
}

void PlayBot::_steer(double dt) {
    Actor* me = h_.player();
    Hud& hud = h_.hud();
    if (!me || !target) {
        hud.joy_vec = {0.0f, 0.0f};
        return;
    }
    const qm::vec3 p = me->position();
    const double dx = target->x - p.x, dz = target->z - p.z;
    const double d = std::hypot(dx, dz);
    // Inside this distance the stick is let go, so the player stands in the zone instead of
    // jittering across its centre.
    if (d > NEAR) {
        // The ground direction turned back by the camera's yaw: what the stick must read for
        // the walk to turn it into this direction.
        const double gx = dx / d, gz = dz / d;
        // A plain rotation, so the stick's length stays 1. A target straight along +x needs about
        // (0.77, -0.64).
        hud.joy_vec = {float(COS_YAW * gx + SIN_YAW * gz), float(-SIN_YAW * gx + COS_YAW * gz)};
    } else {
        hud.joy_vec = {0.0f, 0.0f};
    }
    // The stall: not getting closer for 3 s while still away.
    if (d > 0.6 && !(last_dist_ >= 0 && d < last_dist_ - 0.002)) {
        stall_t_ += dt;
        if (stall_t_ >= STALL_AFTER) {
            // The reason plus the whole-unit square the player stands in, such as "fish@3,-2". The
            // set lets each such pair print once, while the nudge below happens at every stall.
            const std::string key = why + runs::format("@%d,%d", int(std::floor(p.x)), int(std::floor(p.z)));
            if (stuck_seen_.insert(key).second)
                _print(runs::format("BOT STUCK %5.0fs '%s' at (%.1f,%.1f) → (%.1f,%.1f)", t, why.c_str(),
                            p.x, p.z, target->x, target->z));
            Game& g = h_.game();
            // Drawn from the game's own generator, so every nudge also moves on the random numbers
            // the game gets afterwards.
            const double jx = g.rng.range(-0.6, 0.6), jz = g.rng.range(-0.6, 0.6);
            me->set_position({float(p.x + jx), 0.0f, float(p.z + jz)});
            stall_t_ = 0;
        }
    } else {
        // One frame of progress, or being close enough, starts the count again, so just an
        // unbroken stall leads to a nudge.
        stall_t_ = 0;
    }
    last_dist_ = d;
}

// ---- the meta chores --------------------------------------------------------------------------

void PlayBot::_meta_chores(double dt) {
    Hud& hud = h_.hud();
    if (hud.rewards_open()) {
        // An open reveal is tapped every frame, outside the chore timer, which stands still
        // meanwhile.
        hud.reveal_tap();
        return;
    }
    meta_t_ -= dt;
    if (meta_t_ > 0 || !meta_) return;
    // Reset before looking for work, so a turn that finds nothing waits just as long. Each turn
    // does at most one chore, in the order below.
    meta_t_ = META_EVERY;
    Game& g = h_.game();
    // 1. A floating gift.
    if (!meta_->gifts().empty()) {
        // The gift's kind is read for the log before the gift is collected.
        _print(runs::format("BOT %5.0fs tap gift (%s)", t, meta_->gifts().front().kind.c_str()));
        meta_->_collect_gift(0);
        return;
    }
    // 2. The free chest.
    if (js::num_int(g.s, "free_n", 0) > 0) {
        _print(runs::format("BOT %5.0fs open free chest", t));
        meta_->on_action("free");
        return;
    }
    // 3. The chest slots, then 4. the missions.
    if (_chest_chore()) return;
    _mission_chore();
}

// Goes through the slots in order and acts on the first that allows something: open a finished
// chest, pay to skip the wait, or start the clock. Returns true when it did one of these.
bool PlayBot::_chest_chore() {
    Game& g = h_.game();
    Json& slots = js::arr(g.s, "chests");
    for (int i = 0; i < Game::CHEST_SLOTS && i < int(slots.size()); ++i) {
        const Json& slot = slots[size_t(i)];
        const std::string kind = js::str(slot, "k", "");
        // A slot without a known chest kind counts as empty.
        if (!Data::chest(kind).valid()) continue;
        const double at = js::num(slot, "at", 0.0);
        // `at` is the moment the chest will be ready. Zero, a missing value or a non-finite one
        // means its clock has not been started.
        const bool started = std::isfinite(at) && at > 0.0;
        if (started && g.chest_left(i) <= 0.0) {
            _print(runs::format("BOT %5.0fs open %s chest from slot %d", t, kind.c_str(), i));
            meta_->_open_slot(i);
            return true;
        }
        // A chest not yet started is priced at its full unlock time, so it can be bought open
        // without being started first.
        const int cost = Game::skip_cost(started ? g.chest_left(i) : g.chest_unlock(kind));
        // Leaves at least 4 pearls after paying: a skip for 6 needs 10 in hand.
        if (js::i64(g.s, "pearls", 0) >= cost + 4) {
            g.s["pearls"] = js::i64(g.s, "pearls", 0) - cost;
            _print(runs::format("BOT %5.0fs skip %s chest for %d pearls", t, kind.c_str(), cost));
            meta_->_open_slot(i);
            return true;
        }
        // Starts a chest just when no other is unlocking, so the clocks run one after another.
        if (!started && !g.any_unlocking()) {
            slots[size_t(i)]["at"] = g.now() + g.chest_unlock(kind);
            return true;
        }
    }
    return false;
}

bool PlayBot::_mission_chore() {
    Game& g = h_.game();
    // Brings the mission list up to date before references into it are taken below.
    g.refresh_missions();
    Json& ms = js::obj(g.s, "missions");
    Json& list = js::arr(ms, "list");
    // An empty list must not count as finished, or it would earn the bonus chest.
    bool all = !list.empty();
    for (Json& m : list) {
        if (js::boolean(m, "done", false)) continue;
        if (g.mission_progress(m) < js::i64(m, "n", 0)) {
            all = false;
            continue;
        }
        // Marked before the rewards go out, so the same mission cannot be claimed again on a later
        // turn.
        m["done"] = true;
        // The log text below is made after the grant, from this copy, and so does not depend on
        // what granting does to the game's state.
        const Json copy = m;
        Json rewards = g.mission_rewards(copy);
        // The amount in the claim line comes from the first reward in the list.
        const int64_t coins = js::i64(js::at(rewards, size_t(0)), "n", 0);
        g.grant(rewards);
        h_.events.festival.emit(Meta::MISSION_FEST_POINTS);
        const std::string text = g.mission_text(copy);
        claims.push_back(runs::format("%5.0fs %s → +%s coin +%d inci", t, text.c_str(),
                              g.money(double(coins)).c_str(), int(js::i64(copy, "pearls", 0))));
        _print(runs::format("BOT %5.0fs MISSION DONE: %s", t, text.c_str()));
        return true;
    }
    // Claiming a mission returns above, so this is reached with `all` still true just when every
    // mission was done before this turn. The bonus thus comes a turn after the last claim, and its
    // flag is set first so it is given once.
    if (all && !js::boolean(ms, "bonus", false)) {
        ms["bonus"] = true;
        claims.push_back(runs::format("%5.0fs Tüm görevler → Altın Sandık", t));
        _print(runs::format("BOT %5.0fs ALL MISSIONS DONE → gold chest", t));
        meta_->_open_chest("gold");
        return true;
    }
    return false;
}

std::string PlayBot::mission_line() const {
    const Game& g = h_.game();
    const Json& list = js::at(js::at(g.s, "missions"), "list");
    std::string out;
    if (!list.is_array()) return out;
    for (const Json& m : list) {
        const int64_t n = js::i64(m, "n", 0);
        // Capped at the goal, so 27 of 20 prints as 20/20.
        const int64_t p = std::min(n, g.mission_progress(m));
        if (!out.empty()) out += " | ";
        out += runs::format("%s %d/%d%s", js::str(m, "k", "").c_str(), int(p), int(n),
                    js::boolean(m, "done", false) ? "✓" : "");
    }
    return out;
}

void PlayBot::_log() {
    Game& g = h_.game();
    const Json& s = g.s;
    _print(runs::format("BOT %5.0fs missions: %s", t, mission_line().c_str()));
    // Without the customers controller the line reports 0 and the log carries on.
    const int cust = stall_ ? int(stall_->customers.size()) : 0;
    _print(runs::format("BOT %5.0fs coins=%s reg=%s sold=%d guide=%d doing='%s' crate=%d in=%d out=%d "
                "shelf=%d cust=%d rate=%.2f/s",
                t, g.money(js::num(s, "coins", 0.0)).c_str(), g.money(js::num(s, "register", 0.0)).c_str(),
                int(g.stat("sold")), js::num_int(s, "guide", 0), why.c_str(),
                int(list_len(s, "crate")), int(list_len(s, "proc_in")), int(list_len(s, "proc_out")),
                int(list_len(s, "shelf")), cust, g.chain_rate()));
    const Actor* me = h_.player();
    // With no player on the scene the position prints as the origin.
    const qm::vec3 p = me ? me->position() : qm::vec3(0.0f);
    _print(runs::format("BOT pos (%.1f,%.1f) cargo=%d", p.x, p.z, int(list_len(s, "cargo"))));
    // The income by source in a fixed order, so two runs with one seed print the same line.
    std::vector<std::pair<std::string, double>> by(g.income_by_source.begin(), g.income_by_source.end());
    std::sort(by.begin(), by.end());
    std::string income;
    for (const auto& [src, n] : by) {
        if (!income.empty()) income += " ";
        income += src + "=" + g.money(n);
    }
    _print(runs::format("BOT income %s  perm=%.1f temp=%.2f pack=%s", income.c_str(), g.perm_mult(),
                g.temp_mult(), g.money(g.avg_pack_value()).c_str()));
}
