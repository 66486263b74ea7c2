// The scripted runs: the script engine and the runs' scripts.
#include "game/auto/runs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/auto/play_bot.h"
#include "game/auto/run_modes.h"
#include "game/harbour/customers.h"
#include "game/harbour/stations.h"
#include "game/host/harbour.h"
#include "game/harbour/transfer.h"
#include "game/hud/hud.h"
#include "game/meta/bottleneck.h"
#include "game/meta/jobs.h"
#include "game/meta/meta.h"
#include "game/state/costumes.h"
#include "game/state/data.h"
#include "game/state/data_jobs.h"
#include "game/state/data_regions.h"
#include "game/state/data_town.h"
#include "game/state/game_state.h"
#include "game/town/town.h"
#include "game/view/actor.h"

namespace js = qm::js;
using qm::Json;

namespace {

}  // namespace

// Null means that no script drives this start-up. Otherwise the name found is moved into the new
// controller, which picks its script by it in start.
std::unique_ptr<Controller> Runs::make(Harbour& h) {
    std::string run = runs::active(h.args(), h.game());
    // The long play-through and the pace table run elsewhere; every other run is scripted
    // here, and one without a script says so and quits rather than play on unwatched.
    if (run.empty() || run == "--journey" || run == "--pacetable") return nullptr;
    return std::make_unique<Runs>(h, std::move(run));
}

Runs::Runs(Harbour& h, std::string run) : h_(h), run_(std::move(run)) {}

Runs::~Runs() = default;


// Each line is kept in printed and then goes to one place: to out when that is set, to the log
// otherwise.
void Runs::print(const std::string& line) {
    printed.push_back(line);
    if (out)
        out(line);
    else
        qm::log_line(line);
}

// A folder of "." stands for the data directory itself; another name is a folder below it, made
// here if needed. A picture that can't be taken is no failure of the run, so the script goes on.
void Runs::shot(const std::string& folder, const std::string& file) {
    const std::string dir =
        folder == "." ? h_.game().data_dir() : qm::files::join(h_.game().data_dir(), folder);
    qm::files::make_dirs(dir);
    // The picture is of this frame: nothing more of the script may run before it is drawn.
    // Without a window there is nothing to wait for.
    if (h_.shot(qm::files::join(dir, file))) {
        // The loop in step reads this once the current act has returned. The act's remaining lines
        // still run, but the following step waits for the next frame even when its time has
        // already come.
        shot_taken_ = true;
        return;
    }
    // Once for the whole run, also across the scene reloads of a multi-step run.
    if (!h_.game().has_mark("shots_off_said")) {
        // The mark sits on the game and not on this object, because each scene reload makes a new
        // Runs.
        h_.game().set_mark("shots_off_said", true);
        print("RUN " + run_ + ": no window, the pictures are skipped");
    }
}

// Appends a step. Its wait counts from the end of the step before it. An act that returns true
// hands over to the next step; one that returns false is called again after the same wait, which
// is how the script polls.
void Runs::then(double wait, std::function<bool()> act) {
    script_.push_back({wait, std::move(act)});
}

// The strings are moved into the closure because the step runs long after the caller's arguments
// are gone.
void Runs::then_shot(double wait, std::string folder, std::string file) {
    then(wait, [this, folder = std::move(folder), file = std::move(file)] {
        shot(folder, file);
        return true;
    });
}

// Taps once per interval until no reward is open. The first look also comes after one interval:
// with 0.8 and two taps needed, the taps fall at 0.8 s and 1.6 s and the step ends at 2.4 s.
void Runs::then_reveal(double every) {
    then(every, [this] {
        if (!h_.hud().rewards_open()) return true;
        h_.hud().reveal_tap();
        return false;
    });
}

void Runs::then_close() {
    then(0.0, [this] {
        h_.hud().close_panel();
        return true;
    });
}

// The first call decides; later ones return at once. A code of 0 leaves code_ as it stands, so
// reaching the script's end does not wipe out a result recorded earlier. The game is saved before
// the quit is asked for.
void Runs::finish(int code) {
    if (done_) return;
    done_ = true;
    if (code != 0) code_ = code;
    h_.save();
    h_.quit(code_);
}

// Looks up the other controllers once, then lets the chosen script queue its steps. The script
// methods mostly just fill script_; their acts run later from step. A lookup may give null, which
// is why the acts test these pointers before use.
void Runs::start() {
    bot_ = h_.find<PlayBot>();
    meta_ = h_.find<Meta>();
    stations_ = h_.find<Stations>();
    town_ = h_.find<Town>();
    if (run_ == "--playtest")
        playtest();
    else if (run_ == "--missiontest")
        missiontest();
    else if (run_ == "--ftue")
        ftue();
    else if (run_ == "--voytest")
        voytest();
    else if (run_ == "--islandshot")
        islandshot();
    else if (run_ == "--rodshot")
        rodshot();
    else if (run_ == "--autotest")
        autotest();
    else if (run_ == "--buildtest")
        buildtest();
    else if (run_ == "--econ")
        econ();
    else if (run_ == "--regiontest")
        regiontest();
    else if (run_ == "--bntest")
        bntest();
    else if (run_ == "--jobshot")
        jobshot();
    else if (run_ == "--towntest")
        towntest();
    else if (run_ == "--aqtest")
        aqtest();
    else if (run_ == "--storeshots")
        storeshots();
    else if (run_ == "--pack2shot")
        pack2shot();
    else if (run_ == "--featuretest")
        featuretest();
    else if (run_ == "--perf")
        perf();
    else {
        // Quitting with code 2 sets a run without a script apart from one that ran. Once finish
        // has set done_, the closing step queued below is no longer reached.
        then(0.0, [this] {
            print("RUN " + run_ + ": this run is not part of this build");
            finish(2);
            return true;
        });
    }
    // The closing step of every script. Steps inserted while the script runs go in right behind
    // the current one, so they still come before this.
    then(0, [this] {
        finish();
        return true;
    });
    // step counts down wait_ and loads a new wait only when it moves on, so the first step's wait
    // has to be set here.
    if (!script_.empty()) wait_ = script_[0].wait;
}

// Runs the steps that are due. Time left over is carried along: with waits of 0.5 and 0.2 and one
// frame of 0.8 s, wait_ falls to -0.3, the first act runs, wait_ becomes -0.1 and the second act
// runs in the same frame. A picture taken by the first act would hold the second back until the
// next frame.
void Runs::step(double dt) {
    if (done_ || at_ >= script_.size()) return;
    wait_ -= dt;
    // Several steps may fall due in one long frame; each one's own wait still counts from the
    // one before.
    shot_taken_ = false;
    while (!done_ && !shot_taken_ && at_ < script_.size() && wait_ <= 0) {
        // This refers into script_, and an insertion can move the elements. An act that inserts
        // steps must therefore return true, since s.wait is read again only after false.
        Step& s = script_[at_];
        if (s.act()) {
            ++at_;
            if (at_ < script_.size()) wait_ += script_[at_].wait;
        } else {
            // A step with a wait of 0 that returned false would otherwise leave wait_ at or below
            // 0 and keep this loop turning within one frame. The millisecond makes such a step run
            // out of time and try again later.
            wait_ += std::max(s.wait, 1e-3);
        }
        // An act has asked for another scene. The steps behind it belong to the old one and must
        // not run on it now; the new scene's Runs builds its script afresh.
        if (h_.reloading()) return;
    }
}

// ---- the automatic player's runs -----------------------------------------------------------------

void Runs::playtest() {
    // The speed is set while the script is being built, before its first wait begins. The 16
    // rounds of 150 s add up to 2400 s of script time.
    h_.set_speed(8.0);
    for (int round = 1; round <= 16; ++round) {
        then(150.0, [this, round] {
            shot("playtest", runs::format("p%02d.png", round));
            // The missions screen is not opened over a reward reveal, so a round that meets one
            // has no m picture.
            if (meta_ && !h_.hud().rewards_open()) {
                meta_->fill_missions();
                shot("playtest", runs::format("m%02d.png", round));
            }
            return true;
        });
        // The missions screen stands for one frame, for its picture.
        then(0.0, [this] {
            // The name is compared so that a different panel, opened in the meantime, stays open.
            if (h_.hud().panel_open == "missions") h_.hud().close_panel();
            return true;
        });
    }
    then(0.0, [this] {
        Game& g = h_.game();
        print("BOT mission claims:");
        if (bot_)
            for (const std::string& c : bot_->claims) print("  " + c);
        print("BOT buys:");
        if (bot_)
            for (const std::string& b : bot_->buys) print("  " + b);
        // Lists just the upgrades above level 0, each as " id=level", so the text can be appended
        // straight to the summary line.
        std::string levels;
        for (const Data::Upgrade& u : Data::upgrades())
            if (g.lvl(u.id) > 0) levels += runs::format(" %s=%d", std::string(u.id).c_str(), g.lvl(u.id));
        print(runs::format("BOT final: catches=%d processed=%d sold=%d earned=%s coins=%s%s",
                  int(g.stat("catches")), int(g.stat("processed")), int(g.stat("sold")),
                  g.money(double(g.stat("earned"))).c_str(),
                  g.money(js::num(g.s, "coins", 0.0)).c_str(), levels.c_str()));
        return true;
    });
}

void Runs::missiontest() {
    h_.set_speed(8.0);
    then(0.0, [this] {
        h_.game().refresh_missions();
        print("MISSIONS today: " + (bot_ ? bot_->mission_line() : std::string()));
        return true;
    });
    // Shared because missiontest has returned long before the first try, and the total has to last
    // from one try to the next.
    auto waited = std::make_shared<double>(0.0);
    // Polls every 10 s until the missions' bonus flag is set or 3600 s are counted, which is 360
    // tries at most. The time reported is a multiple of 10: a bonus gained after 25 s is seen at
    // 30.
    then(10.0, [this, waited] {
        *waited += 10.0;
        const bool bonus = js::boolean(js::at(h_.game().s, "missions"), "bonus", false);
        if (!bonus && *waited < 3600.0) return false;
        print(runs::format("MISSIONS result after %.0f game-s: %s  bonus=%s", *waited,
                  bot_ ? bot_->mission_line().c_str() : "", bonus ? "true" : "false"));
        print("MISSIONS claims:");
        if (bot_)
            for (const std::string& c : bot_->claims) print("  " + c);
        // After a timeout bonus is still false, and so is what check receives; the claims and the
        // picture are produced either way.
        check(bonus);
        if (meta_) meta_->fill_missions();
        shot("missiontest", "missions_done.png");
        return true;
    });
    then(0.0, [] { return true; });
}

// Prints the state of a new player's first three minutes at set moments and takes a picture at
// each. Unlike playtest and missiontest, it leaves the speed as it is.
void Runs::ftue() {
    static constexpr int AT[] = {5, 15, 30, 45, 60, 90, 120, 180};
    int last = 0;
    for (int at : AT) {
        // The table holds moments since the start, while a step's wait counts from the step
        // before. The differences queued are 5, 10, 15, 15, 15, 30, 30 and 60 s, together 180.
        then(double(at - last), [this, at] {
            Game& g = h_.game();
            std::string feat;
            for (const Json& f : js::at(g.s, "feat"))
                if (f.is_string()) feat += (feat.empty() ? "" : ",") + f.get<std::string>();
            // The hints are an object keyed by name, unlike the feat list, so their keys are what
            // is printed. An empty list shows as "-" to keep the line's fields in place.
            const Json& tips = js::at(g.s, "hints");
            std::string hints;
            if (tips.is_object())
                for (auto it = tips.begin(); it != tips.end(); ++it)
                    hints += (hints.empty() ? "" : ",") + it.key();
            print(runs::format("FTUE %3ds guide=%d catches=%d sold=%d coins=%s buys=%d feat=%s hints=%s",
                      at, js::num_int(g.s, "guide", 0), int(g.stat("catches")),
                      int(g.stat("sold")), g.money(js::num(g.s, "coins", 0.0)).c_str(),
                      bot_ ? int(bot_->buys.size()) : 0, feat.empty() ? "-" : feat.c_str(),
                      hints.empty() ? "-" : hints.c_str()));
            shot("ftue", runs::format("t%03d.png", at));
            return true;
        });
        last = at;
    }
}

// ---- checks ---------------------------------------------------------------------------------------

void Runs::voytest() {
    // The voyage toward the second harbour, with the map open: earnings set to 30 % and then
    // 90 % of its price past the voyage's start, each given the meta layer's check to pay.
    then(0.0, [this] {
        Game& g = h_.game();
        js::arr(g.s, "feat").push_back("map");
        // The stored voyage is dropped so that the shares below count from a fresh one and not
        // from what an earlier session had reached.
        g.s.erase("voyage");
        (void)g.voyage();
        return true;
    });
    // got and pearls are totals since the start of the run, not gains of the single case. At 30 %
    // just the quarter is passed, giving 1 step and 5 pearls; at 90 % all three are, giving 3
    // steps and 5 + 10 + 15 = 30 pearls.
    struct Case {
        const char* tag;
        double share;
        int got;
        int pearls;
    };
    // Steps at a quarter, a half and three quarters: 5, 10 and 15 pearls toward the second
    // harbour.
    static constexpr Case CASES[] = {{"30%", 0.30, 1, 5}, {"90%", 0.90, 3, 30}};
    auto pearls0 = std::make_shared<int64_t>(0);
    // The starting balance is read inside a step, after the voyage has been reset, because the
    // save may already hold pearls.
    then(0.0, [this, pearls0] {
        *pearls0 = js::i64(h_.game().s, "pearls", 0);
        return true;
    });
    for (const Case& c : CASES) {
        then(0.0, [this, c] {
            Game& g = h_.game();
            const Json v = g.voyage();
            const double e = js::num(v, "e", 0.0);
            const double price = double(Data::region(js::str(v, "r", "r2")).price);
            // Writes the earnings outright instead of adding to them, so both shares are measured
            // from the voyage's start e. Rounding up keeps the value from falling short of the
            // share: with e = 100 and a price of 1001, 30 % gives 400.3 and 401 is stored.
            js::obj(g.s, "stats")["earned"] = int64_t(std::ceil(e + c.share * price));
            return true;
        });
        // Runs a second later, so that the frames in between can pay the reward. Testing the step
        // count and the pearls together also catches a step that was counted but paid the wrong
        // amount.
        then(1.0, [this, c, pearls0] {
            Game& g = h_.game();
            const int got = js::num_int(g.voyage(), "got", 0);
            const int pearls = int(js::i64(g.s, "pearls", 0) - *pearls0);
            const bool ok = got == c.got && pearls == c.pearls;
            check(ok);
            print(runs::format("VOYTEST %s got=%d pearls=%d %s", c.tag, got, pearls, ok ? "PASS" : "FAIL"));
            return true;
        });
    }
    then_shot(0.5, ".", "voytest.png");
    then(0.0, [] { return true; });
}

// ---- picture tours --------------------------------------------------------------------------------

void Runs::islandshot() {
    // eye is a position and look a direction, not a point to look at.
    struct View {
        const char* tag;
        qm::vec3 eye, look;
    };
    static const View VIEWS[] = {{"top", {0.0f, 46.0f, 8.0f}, {0.0f, -1.0f, -0.12f}},
                                 {"shore", {-20.0f, 9.0f, 26.0f}, {0.6f, -0.3f, -0.75f}},
                                 {"dock", {9.0f, 8.0f, -2.0f}, {-0.45f, -0.45f, -0.77f}}};
    // The views below place the camera by hand until the last step calls steer_camera(false); the
    // two calls belong together.
    then(1.0, [this] {
        h_.steer_camera(true);
        return true;
    });
    // Placing the camera and taking the picture are separate steps 0.2 s apart, so frames from the
    // new position pass before the shot. Each closure keeps its own copy of the view.
    for (const View& v : VIEWS) {
        then(0.0, [this, v] {
            qm::Camera& cam = h_.scene().camera;
            cam.position = v.eye;
            cam.look_along(v.look);
            return true;
        });
        then(0.2, [this, v] {
            shot("island", std::string(v.tag) + ".png");
            return true;
        });
    }
    then(0.0, [this] {
        h_.steer_camera(false);
        return true;
    });
}

void Runs::rodshot() {
    then(0.0, [this] {
        Game& g = h_.game();
        g.s["coins"] = js::i64(g.s, "coins", 0) + 2000;
        // Two fishers hired as a purchase would hire them, whatever the pier's locks say.
        for (int lv = g.lvl("fisher") + 1; lv <= 2; ++lv) {
            js::obj(g.s, "up")["fisher"] = lv;
            h_.events.upgraded.emit("fisher", lv);
        }
        if (Actor* p = h_.player())
            p->set_position({float(harbour::Z_SPOT.x), 0.0f, float(harbour::Z_SPOT.z)});
        return true;
    });
    // The 9 s give the player, placed at the fishing spot, time to get to work before the
    // close-up.
    then(9.0, [this] {
        h_.steer_camera(true);
        if (Actor* p = h_.player()) {
            qm::Camera& cam = h_.scene().camera;
            // The position is read now rather than taken from the spot, so the picture stays
            // centred on the player if he has moved. The camera looks at a point 1.2 above his
            // feet, which from its offset is the direction (-2.2, -1.4, -3.4) before normalizing.
            const qm::vec3 at = p->position();
            cam.position = at + qm::vec3(2.2f, 2.6f, 3.4f);
            cam.look_along(glm::normalize(at + qm::vec3(0.0f, 1.2f, 0.0f) - cam.position));
        }
        return true;
    });
    then_shot(0.1, "shots", "rod_closeup.png");
    then(0.0, [this] {
        h_.steer_camera(false);
        if (stations_) stations_->_open_station("dock");
        return true;
    });
    then_shot(0.3, "shots", "lock_meters.png");
    then_close();
}

// ---- across the harbours ------------------------------------------------------------------------

int64_t Runs::buy_all(std::string_view except) {
    Game& g = h_.game();
    // The gates that wait for sales and a first collection stand open, as in a harbour played
    // long enough; the levels gate each other as always.
    js::obj(g.s, "stats")["sold"] = std::max<int64_t>(g.stat("sold"), 1'000'000'000);
    js::obj(g.s, "stats")["collects"] = std::max<int64_t>(g.stat("collects"), 1);
    int64_t spent = 0;
    for (bool more = true; more;) {
        more = false;
        for (const Data::Upgrade& u : Data::upgrades()) {
            if (u.id == except) continue;
            // Takes level after level of one upgrade as long as its state stays "afford"; too few
            // coins, a lock or the top level ends the loop.
            while (g.upgrade_state(u.id) == "afford") {
                // Read before the purchase, because afterwards upgrade_cost answers for the
                // following level.
                const int64_t cost = g.upgrade_cost(u.id);
                // A refused purchase may leave the state at "afford", so without this break the
                // loop would not end.
                if (!stations_ || !stations_->_buy(std::string(u.id))) break;
                spent += cost;
                more = true;
                // A timed build is finished at once; the harbour answers its level as always.
                for (const std::string& id : g.finish_builds(u.station)) stations_->_on_upgraded(id);
            }
        }
        // Every plot the lighthouse allows; its business's upgrades are on sale in the next pass.
        for (const Data::Plot& p : Data::PLOTS()) {
            const std::string id(p.id);
            // A plot is passed over when there is no town, when it is already built or when
            // plot_lock returns a reason against it.
            if (!town_ || g.plot_built(id) || !g.plot_lock(id).empty()) continue;
            // The amount still owed, taken before try_buy changes it, so a plot paid in part adds
            // just its remainder to the sum.
            const int64_t price = g.plot_price_left(id);
            if (js::i64(g.s, "coins", 0) < price || !town_->try_buy(id)) continue;
            spent += price;
            more = true;
        }
    }
    return spent;
}

// Returns false when there is no further harbour or no meta layer; otherwise the result is that of
// _travel. Callers set their step mark before calling, since the next scene's script starts from
// it.
bool Runs::travel_on() {
    Game& g = h_.game();
    const Data::Region& next = g.next_region();
    if (!next.valid() || !meta_) return false;
    // Whatever the previous harbour lacks, the run opens the next one as if it were grown.
    js::arr(g.s, "unlocked").push_back(std::string(next.id));
    return meta_->_travel(std::string(next.id));
}

void Runs::econ() {
    // One harbour per scene: the step survives the reload on the game.
    then(0.0, [this] {
        Game& g = h_.game();
        // A missing mark counts as step 0. After a reload start queues this same step again, and
        // the mark tells it which harbour it is in.
        const int step = int(js::num(g.mark("econ_step"), 0.0));
        g.set_mark("econ_step", step);
        g.s["coins"] = int64_t(1'000'000'000'000'000LL);
        // brand is left out so that its next ten levels can be priced from an untouched level.
        auto spent = std::make_shared<int64_t>(buy_all("brand"));
        int64_t brand10 = 0;
        const int lv = g.lvl("brand");
        for (int k = 0; k < 10; ++k) {
            // upgrade_cost prices the level after the current one, so the level is moved by hand:
            // from level 0 the sum covers the prices asked at levels 0 to 9. Nothing is announced,
            // and the level is put back below, so the harbour never acts on these values.
            js::obj(g.s, "up")["brand"] = lv + k;
            brand10 += g.upgrade_cost("brand");
        }
        js::obj(g.s, "up")["brand"] = lv;
        auto earned0 = std::make_shared<int64_t>(0);
        // at_ still points at the running step, so at_ + 1 lies directly behind it and before the
        // closing step. Appending instead would put the measurement after the quit.
        script_.insert(script_.begin() + std::ptrdiff_t(at_ + 1),
                       {{20.0,
                         [this, earned0] {
                             *earned0 = h_.game().stat("earned");
                             return true;
                         }},
                        {60.0, [this, earned0, spent, brand10, step] {
                             Game& g2 = h_.game();
                             // The window is 60 s long, so the difference already is the income
                             // per minute. The purchases get 20 s to take effect before it opens.
                             const double ipm = double(g2.stat("earned") - *earned0);
                             const Data::Region& next = g2.next_region();
                             const double price = next.valid() ? double(next.price) : 0.0;
                             // The last number is price divided by income: 250000 at 5000 a minute
                             // prints 50. It prints 0 when nothing was earned or no harbour is
                             // left, so 0 does not mean that the next one is within reach.
                             print(runs::format("ECON %s spent_all=%s brand10=%s ipm_max=%s next_unlock=%s "
                                       "min_to_next=%.0f",
                                       js::str(g2.s, "cur", "r1").c_str(),
                                       g2.money(double(*spent)).c_str(),
                                       g2.money(double(brand10)).c_str(), g2.money(ipm).c_str(),
                                       g2.money(price).c_str(), ipm > 0 ? price / ipm : 0.0));
                             // Steps 0, 1 and 2 travel on and step 3 ends the run, so at most four
                             // harbours are measured.
                             if (step + 1 < 4) {
                                 g2.set_mark("econ_step", step + 1);
                                 // The next scene takes the run on from its step.
                                 if (travel_on()) return true;
                             }
                             // Reached in the last harbour or when travelling failed. A mark left
                             // behind would make a later script begin in the middle.
                             g2.clear_mark("econ_step");
                             return true;
                         }}});
        return true;
    });
}

// Visits the harbours one scene at a time, with the step kept on the game as in econ. The first
// scene adds pictures of the map and the lab, later ones a picture of the harbour; the closing
// pictures come where no further travel happens.
void Runs::regiontest() {
    then(0.0, [this] {
        Game& g = h_.game();
        const int step = int(js::num(g.mark("rt_step"), 0.0));
        g.set_mark("rt_step", step);
        g.s["coins"] = js::i64(g.s, "coins", 0) + 50'000'000;
        buy_all("brand");
        const std::string rid = js::str(g.s, "cur", "r1");
        // The steps are gathered here first and inserted in one go, which keeps their order;
        // inserting them singly behind the current step would reverse it.
        std::vector<Step> more;
        if (step == 0) {
            more.push_back({0.5, [this] {
                                if (meta_) meta_->fill_map();
                                shot("regions", "map_r1.png");
                                return true;
                            }});
            more.push_back({0.5, [this] {
                                if (meta_) {
                                    meta_->close_map();
                                    meta_->fill_lab();
                                }
                                shot("regions", "lab.png");
                                return true;
                            }});
            more.push_back({0.0, [this] {
                                h_.hud().close_panel();
                                return true;
                            }});
        } else {
            more.push_back({1.0, [this, rid] {
                                shot("regions", "region_" + rid + ".png");
                                return true;
                            }});
        }
        more.push_back({2.0, [this, rid, step] {
            Game& g2 = h_.game();
            std::string pool;
            for (const std::string& f : g2.unlocked_fish()) pool += (pool.empty() ? "" : ",") + f;
            print(runs::format("REGIONTEST %s cost fisher=%s idle_other=%.1f/s pool=%s", rid.c_str(),
                      g2.money(double(g2.upgrade_cost("fisher"))).c_str(), g2.other_regions_rate(),
                      pool.c_str()));
            // A successful journey reloads the scene and the steps behind this one are dropped
            // with the old script. If there is no next harbour, or the journey is refused, the
            // script runs on into the final pictures.
            if (g2.next_region().valid()) {
                g2.set_mark("rt_step", step + 1);
                if (travel_on()) return true;
            }
            return true;
        }});
        more.push_back({0.5, [this] {
            if (meta_) meta_->fill_map();
            shot("regions", "map_all.png");
            return true;
        }});
        more.push_back({0.5, [this] {
            if (meta_) {
                meta_->close_map();
                meta_->fill_album();
            }
            shot("regions", "album.png");
            return true;
        }});
        more.push_back({0.0, [this] {
            h_.hud().close_panel();
            // Also clears the number written ahead of a journey that was then refused.
            h_.game().clear_mark("rt_step");
            print("REGIONTEST done");
            return true;
        }});
        script_.insert(script_.begin() + std::ptrdiff_t(at_ + 1), more.begin(), more.end());
        return true;
    });
}

// ---- the harbour tour --------------------------------------------------------------------------

void Runs::raise(const std::string& id, int to) {
    Game& g = h_.game();
    for (int lv = g.lvl(id) + 1; lv <= to; ++lv) {
        js::obj(g.s, "up")[id] = lv;
        if (stations_) stations_->_on_upgraded(id);
    }
}

// Moves the player at once, without walking, to ground height at the given x and z.
void Runs::put(double x, double z) {
    if (Actor* p = h_.player()) p->set_position({float(x), 0.0f, float(z)});
}

// Tours the harbour for pictures and twice measures the chain, first with workers and then with
// belts. The steps build on each other: levels, coins and the player's place carry over, so moving
// a step changes what later pictures and counts show.
void Runs::autotest() {
    // The baseline of processed, sold and earned, in the order counts returns them. It is filled
    // before each measured stretch and shared with the step that reads it.
    auto chain = std::make_shared<std::array<int64_t, 3>>();
    auto counts = [this] {
        Game& g = h_.game();
        return std::array<int64_t, 3>{g.stat("processed"), g.stat("sold"), g.stat("earned")};
    };
    // Closing the panel is paired with closing the map, so a picture starts without either. The
    // steps copy this closure, as they outlive this method.
    auto close = [this] {
        h_.hud().close_panel();
        if (meta_) meta_->close_map();
    };
    then_shot(1.0, "shots", "01_start.png");
    then(0.0, [this] {
        put(harbour::Z_SPOT.x, harbour::Z_SPOT.z);
        return true;
    });
    then_shot(14.0, "shots", "02_fishing.png");
    // The automation set, then 80 s of the chain on its own.
    then(0.0, [this, chain, counts] {
        Game& g = h_.game();
        g.s["coins"] = js::i64(g.s, "coins", 0) + 5000;
        raise("autoProc", 1);
        raise("fisher", 2);
        raise("rawCarrier", 1);
        raise("packCarrier", 1);
        raise("collector", 1);
        raise("procSpeed", std::max(1, g.lvl("procSpeed")));
        raise("basket", std::max(1, g.lvl("basket")));
        // The player is moved away from the work so that the 80 s show what the hired workers do
        // by themselves.
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 8.0);
        *chain = counts();
        return true;
    });
    then(80.0, [this, chain, counts] {
        const auto now = counts();
        print(runs::format("AUTOTEST chain 80s: processed=%d sold=%d earned=%s",
                  int(now[0] - (*chain)[0]), int(now[1] - (*chain)[1]),
                  h_.game().money(double(now[2] - (*chain)[2])).c_str()));
        // A sale needs the whole chain to have worked, so a rise in sold is the test; processed
        // and earned are just reported.
        check(now[1] > (*chain)[1]);
        shot("shots", "03_overview.png");
        return true;
    });
    then(0.0, [this] {
        put(harbour::Z_SHELF.x, harbour::Z_SHELF.z + 1.5);
        return true;
    });
    then_shot(1.0, "shots", "04_counter.png");
    then(0.0, [this] {
        if (stations_) stations_->_open_station("dock");
        return true;
    });
    then_shot(0.5, "shots", "05_dock_panel.png");
    // The chest bar with a gift afloat, a free chest and its reward cards.
    then(0.0, [this, close] {
        close();
        if (meta_) meta_->_spawn_gift("chest");
        return true;
    });
    then_shot(0.5, "shots", "06_chest_bar.png");
    then(0.0, [this] {
        Game& g = h_.game();
        // Makes sure that at least one free chest is there for the action that follows; a higher
        // number is kept.
        g.s["free_n"] = std::max(1, js::num_int(g.s, "free_n", 0));
        if (meta_) meta_->on_action("free");
        return true;
    });
    then_shot(1.0, "shots", "07_reward.png");
    // The reveal has to be tapped to its end before the next screens are opened.
    then_reveal(0.8);
    // Costumes and the meta screens.
    then(0.0, [this] {
        Game& g = h_.game();
        Json rewards = Json::array();
        for (const char* id : {"beanie", "sunglasses"})
            rewards.push_back(Json{{"type", "costume"}, {"id", id}});
        g.grant(rewards);
        // The costumes have just been granted through the save data, so the figure is dressed
        // again to match.
        h_.dress_player();
        print(runs::format("AUTOTEST meta: pearls=%d chests=%d gifts=%d costumes=%d",
                  int(js::i64(g.s, "pearls", 0)), int(g.stat("chests")),
                  int(js::i64(g.s, "gifts", 0)), int(js::at(g.s, "costumes").size())));
        if (meta_) meta_->fill_wardrobe();
        return true;
    });
    // An empty open means that the screen is already up. The wardrobe is such a case: the step
    // before filled it, and closing first would take it away before its picture.
    struct Screen {
        const char* file;
        std::function<void(Runs&)> open;
    };
    const std::vector<Screen> screens = {
        {"08_wardrobe.png", nullptr},
        {"09_shop.png", [](Runs& r) { r.meta_->fill_shop(); }},
        {"10_missions.png", [](Runs& r) { r.meta_->fill_missions(); }},
        {"11_settings.png", [](Runs& r) { r.h_.open_screen("settings"); }},
        {"12_privacy.png", [](Runs& r) { r.h_.open_screen("privacy"); }},
    };
    for (const Screen& sc : screens) {
        then(0.0, [this, sc, close] {
            if (sc.open) {
                close();
                // The shop and missions openers use meta_ without a test of their own, so this one
                // guards them.
                if (meta_) sc.open(*this);
            }
            return true;
        });
        then(0.5, [this, sc] {
            shot("shots", sc.file);
            return true;
        });
    }
    // Close-ups of the machine and the stall.
    then(0.0, [this, close] {
        close();
        put(harbour::PROC_MACHINE.x + 1.0, harbour::PROC_MACHINE.z + 1.0);
        return true;
    });
    then_shot(1.5, "shots", "13_machine.png");
    then(0.0, [this] {
        put(harbour::Z_REGISTER.x - 1.0, harbour::Z_REGISTER.z + 1.0);
        return true;
    });
    then_shot(1.5, "shots", "14_stall.png");
    // The pier and the belts, 40 s of them.
    then(0.0, [this, chain, counts] {
        // The second measurement takes a new baseline once the belts are raised, so its counts
        // leave out everything from the first 80 s.
        Game& g = h_.game();
        g.s["coins"] = js::i64(g.s, "coins", 0) + 2'000'000;
        raise("dock", 1);
        raise("belt", std::max(1, g.lvl("belt")));
        raise("rawBelt", std::max(1, g.lvl("rawBelt")));
        raise("packBelt", std::max(1, g.lvl("packBelt")));
        put(0.0, -3.0);
        *chain = counts();
        return true;
    });
    then(40.0, [this, chain, counts] {
        const auto now = counts();
        print(runs::format("AUTOTEST belts 40s: processed=%d sold=%d earned=%s",
                  int(now[0] - (*chain)[0]), int(now[1] - (*chain)[1]),
                  h_.game().money(double(now[2] - (*chain)[2])).c_str()));
        // The belts are judged by what was processed, where the first stretch was judged by sales.
        check(now[0] > (*chain)[0]);
        shot("shots", "15_belts.png");
        return true;
    });
    then(0.0, [this] {
        put(3.2, -9.0);
        return true;
    });
    then_shot(1.5, "shots", "16_dock_seam.png");
    then(0.0, [this] {
        Game& g = h_.game();
        print(runs::format("AUTOTEST stats: catches=%d processed=%d sold=%d earned=%s coins=%s buys=%d",
                  int(g.stat("catches")), int(g.stat("processed")), int(g.stat("sold")),
                  g.money(double(g.stat("earned"))).c_str(),
                  g.money(js::num(g.s, "coins", 0.0)).c_str(), int(g.stat("buys"))));
        return true;
    });
}

// ---- builds -------------------------------------------------------------------------------------

void Runs::buildtest() {
    then(0.0, [this] {
        Game& g = h_.game();
        Json& stats = js::obj(g.s, "stats");
        g.s["run_play"] = 0.0;
        // The build time of one level as it would be at this point of the run.
        auto time_of = [&g](const char* id, int level) {
            Json& up = js::obj(g.s, "up");
            const Json was = js::at(up, id);
            up[id] = level - 1;
            const double t = g.build_time(id);
            up[id] = was.is_null() ? Json(0) : was;
            return t <= 0.0 ? std::string("instant") : g.fmt_dur(t);
        };
        for (double hours : {0.0, 0.5, 1.0, 2.0, 4.0}) {
            // The play time is overwritten for each row, in seconds: half an hour is 1800.
            stats["play"] = hours * 3600.0;
            print(runs::format("BUILDTEST pace %.1fh cost x%.2f fisher2=%s procSpeed6=%s light5=%s belt3=%s",
                      hours, g.pace_cost_mult(), time_of("fisher", 2).c_str(),
                      time_of("procSpeed", 6).c_str(), time_of("light", 5).c_str(),
                      time_of("belt", 3).c_str()));
        }
        return true;
    });
    // Timed builds from here on, the gates open, money and pearls at hand.
    then(0.0, [this] {
        Game& g = h_.game();
        js::obj(g.s, "stats")["play"] = 4.0 * 3600.0;
        js::obj(g.s, "stats")["sold"] = 1000;
        js::obj(g.s, "stats")["collects"] = 5;
        g.s["coins"] = int64_t(1'000'000'000);
        g.s["pearls"] = 10'000;
        // Starting from fisher 1, a bought build leads to fisher 2, the level the first report
        // expects.
        raise("fisher", 1);
        raise("light", 2);
        // Two builders: two stations build, a third purchase waits for a builder.
        const bool a = stations_ && stations_->_buy("fisher");
        const bool b = stations_ && stations_->_buy("procSpeed");
        const std::string third = g.upgrade_state("shelfCap");
        const bool ok = a && b && g.builders_busy() == 2 && third == "nobuilder" &&
                        g.upgrade_state("basket") == "busy";
        check(ok);
        print(runs::format("BUILDTEST builders ok=%s shelfCap=%s", ok ? "true" : "false", third.c_str()));
        shot(".", "buildtest_panel.png");
        return true;
    });
    // Finished by time (the end brought into the past), by pearls, by a speed-up card.
    auto report = [this](const char* how, int fisher, int proc) {
        Game& g = h_.game();
        const bool ok = g.lvl("fisher") == fisher && g.lvl("procSpeed") == proc;
        check(ok);
        print(runs::format("BUILDTEST %s fisher=%d procSpeed=%d pearls=%d %s", how, g.lvl("fisher"),
                  g.lvl("procSpeed"), int(js::i64(g.s, "pearls", 0)), ok ? "PASS" : "FAIL"));
    };
    // Just the fisher's station has its end moved, one second into the past, and the builds are
    // updated directly instead of waiting for a frame. The pair expected is 2 and 0, because
    // procSpeed must still be building.
    then(0.5, [this, report] {
        Game& g = h_.game();
        Json& builds = js::obj(g.s, "builds");
        const std::string st(Data::upgrade("fisher").station);
        if (js::at(builds, st).is_object()) builds[st]["end"] = g.now() - 1.0;
        if (stations_) stations_->_update_builds(1);
        report("time", 2, 0);
        return true;
    });
    // Completes the other build, so fisher stays at 2 and procSpeed goes from 0 to 1.
    then(0.5, [this, report] {
        if (stations_) stations_->_finish_now("procSpeed");
        report("pearls", 2, 1);
        return true;
    });
    // With both earlier builds done, fisher is bought once more, and the card must bring it from 2
    // to 3 while procSpeed stays at 1.
    then(0.5, [this, report] {
        Game& g = h_.game();
        if (stations_) stations_->_buy("fisher");
        // The smallest card that covers what is left of the build.
        const double left = g.build_left(Data::upgrade("fisher").station);
        // The last card is the fallback when none is long enough. The search takes the first that
        // fits, which is the smallest only if Data::CARDS rises. With 400 s left, a card needs at
        // least 7 minutes, since 6 give just 360 s.
        int minutes = Data::CARDS.back();
        for (int c : Data::CARDS)
            if (c * 60.0 >= left) {
                minutes = c;
                break;
            }
        // Exactly one card of this length is put in the save, under its minutes as text, so that
        // _use_card has one to spend.
        js::obj(g.s, "speed")[std::to_string(minutes)] = 1;
        if (stations_) stations_->_use_card("fisher", minutes);
        report("card", 3, 1);
        return true;
    });
}

// ---- the jobs' and the bottleneck's pictures ------------------------------------------------------

void Runs::big_harbour(int upto) {
    Game& g = h_.game();
    js::obj(g.s, "stats")["sold"] = std::max<int64_t>(g.stat("sold"), 5000);
    js::obj(g.s, "stats")["collects"] = std::max<int64_t>(g.stat("collects"), 1);
    for (bool more = true; more;) {
        more = false;
        for (const Data::Upgrade& u : Data::upgrades()) {
            if (u.id == "brand" || g.lvl(u.id) >= upto) continue;
            if (g.upgrade_lock(u.id).empty() && g.lvl(u.id) < g.upgrade_max(u.id)) {
                raise(std::string(u.id), g.lvl(u.id) + 1);
                more = true;
            }
        }
    }
}

// Grows the harbour to level 6 where the locks allow, moves the player away and lets 40 s pass, so
// that a bottleneck can form before the line and the picture are made.
void Runs::bntest() {
    then(0.0, [this] {
        big_harbour(6);
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 10.0);
        return true;
    });
    then(40.0, [this] {
        Game& g = h_.game();
        // Looked up when the step runs. The line is printed even without a Bottleneck or a
        // Customers controller, with "-", false and 0 in their places.
        const Bottleneck* bn = h_.find<Bottleneck>();
        const int64_t shelf = int64_t(js::at(g.s, "shelf").size());
        const Customers* stall = h_.find<Customers>();
        print(runs::format("BNTEST marked=%s visible=%s shelf=%d queue=%d",
                  bn && !bn->marked.empty() ? bn->marked.c_str() : "-",
                  bn && bn->visible() ? "true" : "false", int(shelf),
                  stall ? stall->queueing() : 0));
        shot(".", "bntest.png");
        return true;
    });
}

void Runs::jobshot() {
    // Found while the script is being built and copied into the page steps. It may be null; the
    // openers that use it test it, and the picture is taken regardless.
    Jobs* jobs = h_.find<Jobs>();
    then(0.0, [this] {
        Game& g = h_.game();
        big_harbour(3);
        // big_harbour stops at locks and may leave light below 3; raise does not ask them. The
        // orders are refreshed last, once the levels are in place.
        raise("light", std::max(3, g.lvl("light")));
        g.s["pearls"] = std::max<int64_t>(js::i64(g.s, "pearls", 0), 200);
        g.refresh_orders();
        return true;
    });
    then_shot(1.0, "jobshot", "0_side.png");
    // The pages run in order and share one game, so what an opener changes stays for those after
    // it. The boat is therefore pictured before boat_away sends it off.
    struct Page {
        const char* tag;
        std::function<void(Runs&, Jobs*)> open;
    };
    const std::vector<Page> pages = {
        {"orders", [](Runs&, Jobs* j) { if (j) j->fill_orders(); }},
        {"boat", [](Runs&, Jobs* j) { if (j) j->fill_boat(); }},
        {"boat_away", [](Runs& r, Jobs* j) {
             r.h_.game().send_boat(0);
             if (j) j->fill_boat();
         }},
        {"calendar", [](Runs&, Jobs* j) { if (j) j->fill_calendar(); }},
        {"build", [](Runs& r, Jobs*) {
             Game& g = r.h_.game();
             // Four hours of play make the build a timed one, as in buildtest, and the coins cover
             // it. The build panel is opened only if the purchase went through, so that there is a
             // build to show.
             js::obj(g.s, "stats")["play"] = 4.0 * 3600.0;
             g.s["coins"] = int64_t(1'000'000'000);
             if (r.stations_ && r.stations_->_buy("crateCap")) r.stations_->_build_panel("crateCap");
         }},
        {"station", [](Runs& r, Jobs*) {
             if (r.stations_) r.stations_->_open_station("dock");
         }},
        {"shop", [](Runs& r, Jobs*) {
             if (r.meta_) r.meta_->fill_shop();
         }},
    };
    for (const Page& p : pages) {
        then(0.0, [this, p, jobs] {
            // Closes the page before, so an opener that finds its controller missing leaves no old
            // panel in the picture.
            h_.hud().close_panel();
            p.open(*this, jobs);
            return true;
        });
        then(0.5, [this, p] {
            shot("jobshot", std::string(p.tag) + ".png");
            return true;
        });
    }
    then(0.0, [this] {
        h_.hud().close_panel();
        print("JOBSHOT done");
        return true;
    });
}
