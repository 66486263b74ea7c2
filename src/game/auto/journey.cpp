// The long play-through: its record, the timer compression, the model jump and the decisions.
#include "game/auto/journey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "game/auto/journey_report.h"
#include "game/auto/play_bot.h"
#include "game/auto/run_modes.h"
#include "game/harbour/stations.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/meta/festival.h"
#include "game/meta/jobs.h"
#include "game/meta/legacy.h"
#include "game/meta/meta.h"
#include "game/meta/story.h"
#include "game/sea/storm.h"
#include "game/state/data_aquarium.h"
#include "game/state/data_events.h"
#include "game/state/data_story.h"
#include "game/state/decor.h"
#include "game/state/data_jobs.h"
#include "game/state/data_legacy.h"
#include "game/state/data.h"
#include "game/state/data_meta.h"
#include "game/state/data_regions.h"
#include "game/state/data_sea.h"
#include "game/state/data_town.h"
#include "game/state/game_state.h"
#include "game/town/town.h"
#include "game/view/actor.h"

namespace js = qm::js;
using qm::Json;

namespace {

// A stored deadline moved `sec` earlier, when it is one.
void earlier(Json& obj, const char* key, double sec) {
    if (!obj.is_object()) return;
    const Json& v = js::at(obj, key);
    if (!js::is_num(v)) return;
    const double t = v.get<double>();
    if (std::isfinite(t) && t > 0) obj[key] = t - sec;
}

}  // namespace

std::unique_ptr<Controller> Journey::make(Harbour& h) {
    if (runs::active(h.args(), h.game()) != "--journey") return nullptr;
    return std::make_unique<Journey>(h);
}

Journey::Journey(Harbour& h) : h_(h) {}

Journey::~Journey() = default;

Json& Journey::rec() {
    // The record lives on the game's marks (outliving the scene) and is used in place there.
    Json& r = h_.game().marks["journey"];
    if (!r.is_object())
        r = Json{{"events", Json::array()}, {"rebirth_at", -1.0}, {"r4_at", -1.0}, {"shots", 0},
                 {"maxed", Json::object()},   {"stat", Json::object()},  {"jumping", false},
                 {"day", 0}};
    return r;
}

bool Journey::jumping() const {
    return js::boolean(h_.game().mark("journey"), "jumping", false);
}

double Journey::hours() const {
    return js::num(js::at(h_.game().s, "stats"), "play", 0.0) / 3600.0;
}


void Journey::print(const std::string& line) const {
    if (out)
        out(line);
    else
        qm::log_line(line);
}

void Journey::log(const std::string& text) {
    const std::string line = runs::format("%5.2fh ", hours()) + text;
    js::arr(rec(), "events").push_back(line);
    print("JOURNEY " + line);
}

void Journey::shot(const std::string& tag) {
    if (!h_.hud().panel_open.empty()) return;
    Json& r = rec();
    const int n = js::num_int(r, "shots", 0) + 1;
    const std::string dir = qm::files::join(h_.game().data_dir(), "journey");
    const std::string file =
        runs::format("%03d_%s_%s.png", n, js::str(h_.game().s, "cur", "r1").c_str(), tag.c_str());
    if (h_.shot(qm::files::join(dir, file))) {
        r["shots"] = n;
    } else {
        say_no_pictures();
    }
}

// Once for the whole run, not once per scene or per picture.
void Journey::say_no_pictures() {
    Json& r = rec();
    if (js::boolean(r, "shots_off", false)) return;
    r["shots_off"] = true;
    print("RUN --journey: no window, the pictures are skipped");
}

// ---- entering the scene -----------------------------------------------------------------------

void Journey::start() {
    Game& g = h_.game();
    bot_ = h_.find<PlayBot>();
    meta_ = h_.find<Meta>();
    stations_ = h_.find<Stations>();
    jobs_ = h_.find<Jobs>();
    legacy_ = h_.find<Legacy>();
    festival_ = h_.find<Festival>();
    story_ = h_.find<Story>();
    town_ = h_.find<Town>();
    storm_ = h_.find<Storm>();
    qm::files::make_dirs(qm::files::join(g.data_dir(), "journey"));
    // Without a window no picture is ever taken: said at the start, not at the first one due.
    if (!h_.renderer()) say_no_pictures();
    // The record of the run so far, or a new one on the first scene.
    journey_report::unlocked(rec(), js::str(g.s, "cur", "r1"), hours());
    // Six times the game's speed in frames of at most a tenth of a second.
    h_.set_speed(STEP_START * 60.0);
    light_seen_ = g.light_level();
    feats_seen_ = js::at(g.s, "feat").size();
    buys_seen_ = g.stat("buys");
    last_buy_play_ = js::num(js::at(g.s, "stats"), "play", 0.0);
    aq_care_at_ = last_buy_play_;
    log(runs::format("scene %s (light %d, coins %s)", js::str(g.s, "cur", "r1").c_str(), light_seen_,
            g.money(js::num(g.s, "coins", 0.0)).c_str()));
}

// ---- every frame ------------------------------------------------------------------------------

void Journey::step(double dt) {
    Game& g = h_.game();
    double frame = dt;
    // 1. The model jump: a modelled minute per frame, and the timers count it too.
    if (jumping()) {
        jump(JUMP);
        frame += JUMP;
    }
    // 2. Real-time deadlines move by the game time this frame took beyond the real time. The
    // real time is the game's clock: a run's own clock moves by each frame's step, so the same
    // seed compresses the same way however fast the machine plays.
    const double now = g.now();
    const double real = real_last_ < 0 ? 0.0 : now - real_last_;
    real_last_ = now;
    compress(std::max(0.0, frame - real));
    // The reveal's opening is a timer too: while the model jumps, chests arrive faster than its
    // shake would let the bot open them, so the shake is compressed with the rest.
    if (jumping() && h_.hud().rewards_open() && h_.hud().reveal().busy) h_.hud().update(1.0);
    // Frames per real second, for the status line.
    ++frames_;
    fps_t_ += real;
    if (fps_t_ >= 1.0) {
        fps_ = frames_;
        frames_ = 0;
        fps_t_ = 0;
    }
    // 3. Heading for a purchase: the character stands on the station at once.
    if (bot_ && bot_->target && bot_->why.rfind("buy ", 0) == 0)
        if (Actor* p = h_.player()) p->set_position({float(bot_->target->x), 0.0f, float(bot_->target->z)});
    // 4. A picture every 20 minutes of accelerated time.
    shot_t_ -= frame;
    if (shot_t_ <= 0) {
        shot_t_ = SHOT_EVERY;
        shot("t");
    }
    // The purchases seen, for the stall report.
    if (g.stat("buys") != buys_seen_) {
        buys_seen_ = g.stat("buys");
        last_buy_play_ = js::num(js::at(g.s, "stats"), "play", 0.0);
        next_stall_ = STALL_EVERY;
    }
    // 5. The decisions every 2 s of game time; the status line every 300 s.
    decide_t_ -= frame;
    status_t_ -= frame;
    if (decide_t_ <= 0) {
        decide_t_ = DECIDE_EVERY;
        decide();
    }
}

void Journey::jump(double sec) {
    if (!(sec > 0) || !std::isfinite(sec)) return;
    Game& g = h_.game();
    Json& stats = js::obj(g.s, "stats");
    stats["play"] = js::num(stats, "play", 0.0) + sec;
    // A sea event that holds the fishers holds the whole chain: nothing reaches the stall.
    const bool halted = storm_ && storm_->halts_fishers();
    const double rate = halted ? 0.0 : g.chain_rate();
    const double packs_f = std::isfinite(rate) && rate > 0 ? rate * sec : 0.0;
    int64_t packs = qm::to_i64(std::floor(packs_f));
    if (g.rng.randf() < packs_f - double(packs)) ++packs;
    // The whole sum is floored once, as one wallet would see it; the town's and the far
    // harbours' shares are then told apart from the stall's so the income tally stays true.
    auto pos = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    double stall, town, far;
    {
        // Every harbour's price of a pack reads the album's bonus: once for the whole sum.
        const Game::AlbumHold album(g);
        stall = pos(rate * g.avg_pack_value());
        town = pos(g.town_rate());
        far = pos(g.other_regions_rate());
    }
    const int64_t total = qm::to_i64(std::floor((stall + town + far) * sec));
    const int64_t town_c = std::min(total, qm::to_i64(std::floor(town * sec)));
    const int64_t far_c = std::min(total - town_c, qm::to_i64(std::floor(far * sec)));
    g.earn(total - town_c - far_c, "sales");
    g.earn(town_c, "town");
    g.earn(far_c, "idle");
    for (const char* k : {"sold", "catches", "processed"}) g.add_stat(k, packs);
    // The delivery orders fill from those sales: a one-fish order gets that fish's share.
    if (packs > 0) {
        const std::string cur = js::str(g.s, "cur", "r1");
        const double species = double(std::max<size_t>(1, g.unlocked_fish().size()));
        for (Json& o : js::arr(js::obj(g.s, "orders"), "list")) {
            if (!o.is_object() || js::str(o, "r", "") != cur) continue;
            const int64_t need = js::i64(o, "n", 0), got = js::i64(o, "got", 0);
            if (need < 1 || got >= need) continue;
            const double add = js::str(o, "sp", "").empty() ? double(packs) : double(packs) / species;
            o["got"] = std::min(need, got + qm::to_i64(std::round(add)));
        }
    }
    // Every game-time clock skips the same stretch, or its events would follow each other
    // frame after frame while the play time races past them.
    if (storm_) storm_->skip(sec);
    if (town_) {
        Trucks& t = town_->trucks;
        if (Json& order = js::obj(g.s, "order"); js::is_num(js::at(order, "left")))
            order["left"] = std::max(0.0, js::num(order, "left", 0.0) - sec);
        else
            t.order_cool = std::max(0.0, t.order_cool - sec);
    }
}

void Journey::compress(double sec) {
    if (!(sec > 0)) return;
    Game& g = h_.game();
    Json& s = g.s;
    if (Json& b = js::obj(s, "builds"); b.is_object())
        for (auto it = b.begin(); it != b.end(); ++it) earlier(*it, "end", sec);
    for (Json& c : js::arr(s, "chests")) earlier(c, "at", sec);
    earlier(js::obj(s, "rjob"), "at", sec);
    earlier(s, "free_t", sec);
    earlier(s, "chest_t", sec);
    earlier(s, "boost_until", sec);
    if (Json& boat = js::obj(s, "boat"); boat.is_object()) earlier(js::obj(boat, "trip"), "end", sec);
    if (Json& orders = js::obj(s, "orders"); orders.is_object()) {
        earlier(orders, "next", sec);
        for (Json& o : js::arr(orders, "list")) earlier(o, "end", sec);
    }
}

// The report and the chart go beside the screenshots, also without a display: they are made from
// the record, not from the screen.
void Journey::write_report(const std::string& end) {
    const std::string dir = qm::files::join(h_.game().data_dir(), "journey");
    qm::files::make_dirs(dir);
    const std::string json = qm::files::join(dir, "report.json");
    const std::string png = qm::files::join(dir, "pacing.png");
    const bool wrote_json = qm::files::write(json, journey_report::report(rec(), end, hours()).dump(1));
    qm::Image img;
    journey_report::chart(rec(), hours(), img);
    const bool wrote_png = qm::write_png(png, img);
    print(runs::format("JOURNEY REPORT %s %s, %s %s", json.c_str(), wrote_json ? "written" : "FAILED",
                       png.c_str(), wrote_png ? "written" : "FAILED"));
}

// ---- the decisions ----------------------------------------------------------------------------

void Journey::decide() {
    d_start_jumping();
    d_new_day();
    d_watch();
    d_plots();
    d_research();
    d_captains();
    d_aquarium();
    d_achievements();
    d_jobs();
    if (d_travel()) return;
    if (d_rebirth()) return;
    d_status();
    d_finish();
}

void Journey::d_start_jumping() {
    Game& g = h_.game();
    if (jumping() || hours() < 1.0 || !g.is_automated()) return;
    rec()["jumping"] = true;
    const double model = (g.chain_rate() * g.avg_pack_value() + g.town_rate()) * 60.0;
    log(runs::format("jumping from here: live income %s/min, model %s/min",
            g.money(g.recent_income_per_min()).c_str(), g.money(model).c_str()));
}

void Journey::d_new_day() {
    Game& g = h_.game();
    Json& r = rec();
    const int day = int(hours() / 24.0);
    if (day <= js::num_int(r, "day", 0)) return;
    r["day"] = day;
    Json& ms = js::obj(g.s, "missions");
    ms["day"] = "";
    ms["bonus"] = false;
    g.s["daily_t"] = 0.0;
    js::obj(g.s, "streak")["day"] = "";
    g.refresh_missions();
    // The day's login reward, claimed as the calendar would (a chest day opens its chest).
    if (jobs_ && g.login_ready()) jobs_->claim_login();
    h_.hud().close_panel();
    log(runs::format("day %d", day));
}

double Journey::maxed_share(std::string* left) const {
    const Game& g = h_.game();
    int n = 0, maxed = 0;
    for (const Data::Upgrade& u : Data::upgrades()) {
        const std::string st = g.upgrade_state(u.id);
        // Upgrades of a town plot not built belong to the town, not to the harbour's growth.
        if (st == "locked" && !g.upgrade_lock(u.id).empty() && Data::station(u.station).plot)
            continue;
        ++n;
        if (st == "max") {
            ++maxed;
        } else if (left) {
            if (!left->empty()) *left += ", ";
            *left += runs::format("%s %d (%s)", std::string(u.id).c_str(), g.lvl(u.id), st.c_str());
        }
    }
    return n > 0 ? double(maxed) / n : 1.0;
}

bool Journey::all_maxed() const {
    const Game& g = h_.game();
    for (const Data::Upgrade& u : Data::upgrades()) {
        const std::string st = g.upgrade_state(u.id);
        if (st == "max") continue;
        // As in the share: a town plot not built is the town's, not the harbour's growth.
        if (st == "locked" && !g.upgrade_lock(u.id).empty() && Data::station(u.station).plot)
            continue;
        return false;
    }
    return true;
}

void Journey::d_watch() {
    Game& g = h_.game();
    Json& r = rec();
    const std::string rid = js::str(g.s, "cur", "r1");
    Json& maxed = js::obj(r, "maxed");
    if (!maxed.contains(rid) && g.builders_busy() == 0 && all_maxed()) {
        maxed[rid] = hours();
        log(runs::format("HARBOUR COMPLETE %s (every upgrade maxed)", rid.c_str()));
    }
    if (g.light_level() != light_seen_) {
        light_seen_ = g.light_level();
        log(runs::format("lighthouse %d in %s", light_seen_, rid.c_str()));
    }
    const Json& feat = js::at(g.s, "feat");
    if (feat.size() != feats_seen_) {
        feats_seen_ = feat.size();
        std::string list;
        for (const Json& f : feat)
            if (f.is_string()) list += (list.empty() ? "" : ",") + f.get<std::string>();
        log("features now " + list);
    }
}

void Journey::d_plots() {
    Game& g = h_.game();
    if (!town_) return;
    for (const Data::Plot& p : Data::PLOTS()) {
        const std::string id(p.id);
        if (g.plot_built(id) || !g.plot_lock(id).empty()) continue;
        if (js::i64(g.s, "coins", 0) < g.plot_price_left(id)) continue;
        if (town_->try_buy(id))
            log(runs::format("built %s in %s", id.c_str(), js::str(g.s, "cur", "r1").c_str()));
    }
    // One level of each town upgrade, while it costs little against the wallet.
    for (const char* id : {"canWorker", "canSpeed", "canSlots", "canBatch", "canCap", "tables",
                           "chef", "menu", "truckSize", "truckLoad", "truckTime"}) {
        if (g.upgrade_state(id) != "afford") continue;
        if (double(g.upgrade_cost(id)) >= 0.3 * double(js::i64(g.s, "coins", 0))) continue;
        if (stations_) stations_->_buy(id);
    }
}

void Journey::d_research() {
    Game& g = h_.game();
    if (!g.has_feat("lab") || g.research_left() > 0) return;
    if (!js::str(js::at(g.s, "rjob"), "id", "").empty()) g.tick_research();
    if (!js::str(js::at(g.s, "rjob"), "id", "").empty()) return;
    const Data::Research* pick = nullptr;
    for (const Data::Research& r : Data::RESEARCH())
        if (g.rlvl(r.id) < r.max && (!pick || g.rlvl(r.id) < g.rlvl(pick->id))) pick = &r;
    if (pick && js::i64(g.s, "pearls", 0) >= g.research_cost(pick->id) + 5) g.start_research(pick->id);
}

void Journey::d_captains() {
    Game& g = h_.game();
    for (const Data::Captain& c : Data::CAPTAINS())
        while (!g.capt_max(c.id) && g.capt_cards(c.id) >= g.capt_need(c.id) && g.capt_up(c.id))
            log(runs::format("captain %s → %d", std::string(c.id).c_str(), g.capt_lv(c.id)));
}

void Journey::d_aquarium() {
    Game& g = h_.game();
    if (!g.aq_enabled() || !js::boolean(g.aq(), Aq::key::OPEN, false)) return;
    const double play = js::num(js::at(g.s, "stats"), "play", 0.0);
    if (play - aq_care_at_ < AQ_CARE_EVERY) return;
    aq_care_at_ = play;
    // Every fish fed till it is full (a pellet at a time, as a player feeds), the glass
    // scrubbed clean and the till emptied.
    Json& fish = js::arr(g.aq(), Aq::key::FISH);
    for (size_t i = 0; i < fish.size(); ++i) {
        if (!fish[i].is_object()) continue;
        const int64_t uid = js::i64(fish[i], Aq::key::F_UID, 0);
        for (int k = 0; k <= int(1.0 / Aq::PELLET_FULL) && js::num(fish[i], Aq::key::F_FULL, 1.0) < 1.0; ++k)
            if (!g.aq_eat(uid)) break;
    }
    g.aq_scrub(2.0 * Aq::SCRUB_PX);
    g.aq_collect_till();
}

void Journey::d_achievements() {
    Game& g = h_.game();
    // Asked every frame once the model jumps: the claimed ones are passed over before anything
    // is counted, and each counter (several achievements share one) is counted once a round.
    std::array<std::pair<std::string_view, int64_t>, 16> counted;
    size_t n_counted = 0;
    auto value = [&](std::string_view counter) {
        for (size_t i = 0; i < n_counted; ++i)
            if (counted[i].first == counter) return counted[i].second;
        const int64_t v = g.ach_value(counter);
        if (n_counted < counted.size()) counted[n_counted++] = {counter, v};
        return v;
    };
    for (const Data::Achievement& a : Data::ACH(g.aq_enabled())) {
        if (g.ach_claimed(a.id) || value(a.counter) < a.target) continue;
        if (g.claim_ach(a.id) > 0 || g.ach_claimed(a.id)) log(runs::format("achievement %s", std::string(a.id).c_str()));
        return;  // one per round
    }
}

void Journey::d_jobs() {
    Game& g = h_.game();
    Json& stat = js::obj(rec(), "stat");
    // The boat: collected when home, else sent on the first trip once the shop is open.
    if (g.boat_trip() >= 0 && g.boat_home()) {
        g.collect_boat();
    } else if (g.boat_trip() < 0 && g.has_feat("shop")) {
        g.send_boat(0);
    }
    // Every complete order delivered.
    const Json orders = g.orders();
    for (const Json& o : orders)
        if (!g.claim_order(o).empty()) js::add_int(stat, "orders", 1);
    // The story's letter once it is done; the next festival step once its points are reached.
    if (story_ && g.story_done()) {
        const Data::Letter& l = g.story_letter();
        const std::string who(l.who);
        const int n = js::num_int(g.story_state(), "i", 0) + 1;
        story_->claim();
        log(runs::format("letter %s %d done", who.c_str(), n));
    }
    if (festival_) {
        Json& f = g.fest_state();
        const int64_t got = js::i64(f, "got", 0);
        if (got < int64_t(Data::FEST_STEPS.size()) &&
            js::i64(f, "pts", 0) >= Data::FEST_STEPS[size_t(got)].pts)
            festival_->claim(size_t(got));
        // The first decoration not owned that tokens pay for, or that leaves 20 pearls.
        for (const Decor::Item& it : Decor::ITEMS) {
            if (Decor::owned(g, it.id)) continue;
            const bool tokens = it.currency == "tokens";
            const int64_t have = js::i64(g.s, tokens ? "tokens" : "pearls", 0);
            if (have < it.price || (!tokens && have - it.price < 20)) continue;
            festival_->buy_decor(it.id, nullptr);
            if (Decor::owned(g, it.id)) log(runs::format("decor %s", std::string(it.id).c_str()));
            break;
        }
    }
    // The night watchman, once the pearls leave a hundred over and the coins cover thrice his price.
    if (g.guard_level() < Data::GUARD_MAX) {
        const Game::GuardCost c = g.guard_cost(g.guard_level());
        if (js::i64(g.s, "pearls", 0) >= c.pearls + 100 && js::i64(g.s, "coins", 0) >= 3 * c.coins &&
            g.raise_guard())
            log(runs::format("night watchman %d", g.guard_level()));
    }
    // The largest card that fits each running build.
    const Json builds = js::at(g.s, "builds");
    if (builds.is_object())
        for (auto it = builds.begin(); it != builds.end(); ++it) {
            const double left = g.build_left(it.key());
            for (size_t k = Data::CARDS.size(); k-- > 0;) {
                const int mins = Data::CARDS[k];
                if (g.card_n(mins) <= 0 || mins * 60.0 > left) continue;
                if (g.use_card(it.key(), mins)) {
                    js::add_int(stat, runs::format("card%d", mins), 1);
                    if (stations_) stations_->_update_builds(1);
                }
                break;
            }
        }
}

bool Journey::d_rebirth() {
    Game& g = h_.game();
    Json& r = rec();
    if (js::num(r, "rebirth_at", -1.0) >= 0 || !g.region_owned(LAST) || !g.can_rebirth()) return false;
    const double play = js::num(js::at(g.s, "stats"), "play", 0.0);
    const bool done_there = js::at(r, "maxed").contains(LAST);
    const double since = play - js::num(r, "r4_at", play);
    if (!done_there && since < 200.0 * 3600.0) return false;
    const int64_t stars = g.stars_now();
    if (stars < 1 || !legacy_) return false;
    shot("rebirth");
    r["rebirth_at"] = play;
    log(runs::format("NEW VOYAGE +%d stars (run earned %s)", int(stars), g.money(double(g.run_earned())).c_str()));
    legacy_->rebirth();
    return true;
}

bool Journey::d_travel() {
    Game& g = h_.game();
    const Data::Region& next = g.next_region();
    if (!next.valid() || !g.has_feat("map") || !meta_) return false;
    const int index = Data::region_index(next.id);
    if (!g.region_ready(index).empty() || js::i64(g.s, "coins", 0) < next.price) return false;
    shot("leave");
    std::string left;
    const double share = maxed_share(&left);
    log(runs::format("leaving %s at %.0f%% maxed; left: %s", js::str(g.s, "cur", "r1").c_str(),
            share * 100.0, left.empty() ? "-" : left.c_str()));
    if (!g.buy_region(next.id)) return false;
    log(runs::format("UNLOCK %s for %s", std::string(next.id).c_str(), g.money(double(next.price)).c_str()));
    if (next.id == LAST) rec()["r4_at"] = js::num(js::at(g.s, "stats"), "play", 0.0);
    return meta_->_travel(std::string(next.id));
}

void Journey::d_status() {
    Game& g = h_.game();
    const double play = js::num(js::at(g.s, "stats"), "play", 0.0);
    if (play - last_buy_play_ >= next_stall_) {
        next_stall_ += STALL_EVERY;
        std::string left;
        maxed_share(&left);
        print("JOURNEY LEFT " + left);
        const Data::Region& next = g.next_region();
        log(runs::format("STALL %.0f min without a purchase in %s: coins %s, income %s/min, next harbour %s",
                (play - last_buy_play_) / 60.0, js::str(g.s, "cur", "r1").c_str(),
                g.money(js::num(g.s, "coins", 0.0)).c_str(), g.money(g.income_per_min()).c_str(),
                next.valid() ? std::string(next.id).c_str() : "-"));
    }
    if (status_t_ > 0) return;
    status_t_ = STATUS_EVERY;
    const std::string rid = js::str(g.s, "cur", "r1");
    journey_report::sample(rec(), hours(), g.income_per_min(), Data::region_index(rid) + 1,
                           js::i64(g.s, "coins", 0));
    print(runs::format("JOURNEY %5.2fh %s fps=%d light=%d coins=%s ipm=%s buys=%d pearls=%d stars=%d aq=%d "
              "builds=%d done=%.0f%% bn=%s goal=%s",
              hours(), js::str(g.s, "cur", "r1").c_str(), fps_, g.light_level(),
              g.money(js::num(g.s, "coins", 0.0)).c_str(), g.money(g.income_per_min()).c_str(),
              int(g.stat("buys")), int(js::i64(g.s, "pearls", 0)), int(js::i64(g.s, "stars", 0)),
              int(js::at(js::at(g.s, "aq"), "fish").size()), g.builders_busy(), maxed_share() * 100.0,
              "-", "-"));
}

bool Journey::d_finish() {
    Game& g = h_.game();
    Json& r = rec();
    const double play = js::num(js::at(g.s, "stats"), "play", 0.0);
    const double reborn = js::num(r, "rebirth_at", -1.0);
    const bool after = reborn >= 0 && play - reborn >= AFTER_REBIRTH;
    if (!after && hours() < MAX_HOURS) return false;
    log(std::string("END ") + (after ? "after New Voyage" : "time limit"));
    print("JOURNEY SUMMARY");
    for (const Json& e : js::at(r, "events"))
        if (e.is_string()) print("  " + e.get<std::string>());
    std::string jobs;
    const Json& stat = js::at(r, "stat");
    if (stat.is_object())
        for (auto it = stat.begin(); it != stat.end(); ++it)
            jobs += runs::format(" %s=%d", it.key().c_str(), js::num_int(*it, 0));
    print(runs::format("JOURNEY JOBS%s trips=%d pearls=%d", jobs.c_str(),
              js::num_int(js::at(g.s, "boat"), "trips", 0), int(js::i64(g.s, "pearls", 0))));
    print(runs::format("JOURNEY STATS catches=%d processed=%d sold=%d earned=%s stars=%d rebirths=%d",
              int(g.stat("catches")), int(g.stat("processed")), int(g.stat("sold")),
              g.money(double(g.stat("earned"))).c_str(), int(js::i64(g.s, "stars", 0)),
              int(js::i64(g.s, "rebirths", 0))));
    write_report(after ? "after New Voyage" : "time limit");
    h_.set_speed(1.0);
    g.clear_mark("journey");
    h_.save();
    h_.quit(0);
    return true;
}
