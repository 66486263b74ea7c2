// The harbour scene's table of controllers and its start-up, in their fixed order.
#include "game/harbour/harbour_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/scene/scene.h"
#include "game/aquarium/aquarium.h"
#include "game/auto/journey.h"
#include "game/auto/play_bot.h"
#include "game/auto/run_modes.h"
#include "game/auto/runs.h"
#include "game/guide/guide.h"
#include "game/guide/settings.h"
#include "game/guide/welcome.h"
#include "game/harbour/belts.h"
#include "game/harbour/customers.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/machine.h"
#include "game/harbour/scenery.h"
#include "game/harbour/stations.h"
#include "game/harbour/stores.h"
#include "game/harbour/transfer.h"
#include "game/harbour/workers.h"
#include "game/hud/hud.h"
#include "game/meta/bottleneck.h"
#include "game/meta/decorations.h"
#include "game/meta/festival.h"
#include "game/meta/hints.h"
#include "game/meta/jobs.h"
#include "game/meta/legacy.h"
#include "game/meta/meta.h"
#include "game/meta/story.h"
#include "game/sea/night.h"
#include "game/sea/storm.h"
#include "game/startup/sfx.h"
#include "game/state/data.h"
#include "game/state/game_state.h"
#include "game/town/town.h"
#include "game/view/actor.h"
#include "game/view/ambience.h"
#include "game/view/costume_models.h"
#include "game/view/style.h"
#include "game/view/world.h"

using qm::vec3;

namespace {

template <class T>
std::unique_ptr<Controller> make(Harbour& h) {
    return std::make_unique<T>(h);
}

}  // namespace

// The harbour, top to bottom. In automated runs the run's script takes its turn first, then the
// automatic player steers the stick; then the character walks (everything after it sees where it stands now),
// then the chain runs downstream as the goods flow: fishing fills the
// crate, the transfers move the player's load, the machine packs, the customers buy, then the
// workers and belts that automate those same steps, then the stations that sell the upgrades
// (their card reads where the player ended up), the scenery's reactions, the stores' piles and
// labels that show the result, and last the meta layer, whose timers and badges read the
// harbour as this frame left it: the meta controller first (the others reveal their rewards
// through its queue), the sea event and the night, which weather and light the harbour (the
// night reads the sea event's phase before it touches the sun), the festival, the letters and
// the decorations, the tips and the bottleneck sign that watch the chain, then the jobs, the
// legacy layer and the aquarium, whose full-screen view is the top screen: it is offered the
// back request before the others (it leaves open panels to the harbour). The guide follows the
// stations: a goal bought this frame is complete in the same frame. The welcome popups come after
// everything else, so the offline panel and the arrival banner open at the end of the first
// frame, once every part of the harbour has run; the settings screen takes no part in the frame
// at all. Controllers start in this order too, so each finds the ones above it started; teardown
// runs from the bottom up.
//
// Taps on open ground go to the 3D targets nearest the eye first: sea events (10), the floating
// gifts (20), the watchman's hut (30), the town's build pads (40), the till (50). Touches go to
// hand fishing while a cast runs (its meter), then to the machine (heating it).
const std::vector<HarbourScene::Row>& HarbourScene::table() {
    // clang-format off
    static const std::vector<Row> rows = {
        //  name        controller           tap  touch
        {"runs", Runs::make, 0, 0},
        {"journey", Journey::make, 0, 0},
        {"bot", PlayBot::make, 0, 0},
        {"walk", nullptr, 0, 0},
        {"fishing", make<HandFishing>, 0, 1},
        {"transfer", make<Transfer>, 0, 0},
        {"machine", make<Machine>, 0, 2},
        {"stall", make<Customers>, 0, 0},
        {"crew", make<Workers>, 0, 0},
        {"belts", make<Belts>, 0, 0},
        // The town after the chain it draws on (the crate, the shelf) and before the stations,
        // whose card shows the plot the player stands on.
        {"town", make<Town>, 40, 0},
        {"stations", make<Stations>, 0, 0},
        {"guide", make<Guide>, 0, 0},
        {"scenery", make<Scenery>, 0, 0},
        {"stores", make<Stores>, 50, 0},
        {"meta", make<Meta>, 20, 0},
        {"sea", make<Storm>, 10, 0},
        {"night", make<Night>, 30, 0},
        {"festival", make<Festival>, 0, 0},
        {"story", make<Story>, 0, 0},
        {"decor", make<Decorations>, 0, 0},
        {"hints", make<Hints>, 0, 0},
        {"bottleneck", make<Bottleneck>, 0, 0},
        {"jobs", make<Jobs>, 0, 0},
        {"legacy", make<Legacy>, 0, 0},
        {"aquarium", make<Aquarium>, 0, 0},
        {"welcome", make<Welcome>, 0, 0},
        {"settings", make<Settings>, 0, 0},
    };
    // clang-format on
    return rows;
}

bool HarbourScene::is_run_mode(const std::string& name) {
    return name != "--introshot" && runs::is_run_switch(name);
}

HarbourScene::HarbourScene(Game& game, qm::Scene& scene, HarbourConfig c)
    : g(game), sc(scene), cfg(std::move(c)) {
    _startup();
}

HarbourScene::~HarbourScene() {
    if (hud_) {
        hud_->tapped.disconnect(tap_conn_);
        hud_->touched.disconnect(touch_conn_);
    }
    // The controllers are subscribed to the HUD and the events and reach into the scene: they go
    // first, the last row first.
    order_.clear();
    taps_.clear();
    touches_.clear();
    while (!owned_.empty()) owned_.pop_back();
    g.toast.disconnect(toast_conn_);
}

void HarbourScene::_apply_switches() {
    for (const auto& [k, v] : cfg.args) automated = automated || is_run_mode(k);
    if (g.has_mark("journey")) automated = true;
    // The switches are read once per run: a scene reload after a voyage or a language change
    // must not send the player back to the harbour or the language named on the command line.
    if (g.has_mark("switches_done")) return;
    g.set_mark("switches_done", true);
    if (automated) {
        g.save_path = qm::files::join(g.data_dir(), "autotest_save.json");
        g.sync_saves = false;
        if (!g.has_mark("rt_step") && !g.has_mark("econ_step") && !g.has_mark("journey")) {
            g.s = g.default_state();
            // The fresh record has the device's language; the command line's choice (applied
            // to the old record before it was replaced) holds for the run too: --lang wins
            // over --en in either order, and only known languages get this far.
            std::string lang;
            for (const auto& [k, v] : cfg.args) {
                if (k == "--en" && lang.empty()) lang = "en";
                if (k == "--lang" &&
                    std::find(Game::LANGS.begin(), Game::LANGS.end(), v) != Game::LANGS.end())
                    lang = v;
            }
            if (!lang.empty()) g.s["lang"] = lang;
        }
    }
    for (const auto& [k, v] : cfg.args) {
        if (k == "--region") {
            // Only harbours of the catalogue: anything else would put an unknown id into the
            // record (and, before it was checked, into every key the harbour reads).
            bool known = false;
            size_t upto = 0;
            const auto regions = Data::REGIONS();
            for (size_t i = 0; i < regions.size(); ++i)
                if (regions[i].id == v) known = true, upto = i;
            if (!known) continue;
            qm::Json& unlocked = qm::js::arr(g.s, "unlocked");
            for (size_t i = 0; i <= upto; ++i) {
                const std::string id(regions[i].id);
                if (std::find(unlocked.begin(), unlocked.end(), qm::Json(id)) == unlocked.end())
                    unlocked.push_back(id);
            }
            if (qm::js::str(g.s, "cur", "r1") != v) {
                // In play the harbour's own keys travel with it, as a voyage does; a run starts
                // from a fresh record, where only the id needs to change.
                if (automated)
                    g.s["cur"] = v;
                else
                    g.switch_region(v);
            }
        } else if (k == "--night") {
            char* end = nullptr;
            const double n = std::strtod(v.c_str(), &end);
            if (end && *end == 0 && std::isfinite(n))
                g.set_mark("force_night", std::clamp(n, 0.0, 1.0));
        }
    }
}

void HarbourScene::_startup() {
    Style& style = Style::get();
    style.attach(sc);
    style.set_gfx_low(qm::js::boolean(g.s, "gfx_low", false));

    // 1. Switches.
    _apply_switches();

    // 2. Scenery.
    world_ = std::make_unique<World>(sc, g);
    world_->build();
    obstacles_.push_back(&world_->decor_obst);

    // 3. The HUD.
    HudEnv env;
    env.window_w = cfg.view_w;
    env.window_h = cfg.view_h;
    env.phone = cfg.phone;
    env.safe_x = cfg.safe_x;
    env.safe_y = cfg.safe_y;
    env.safe_w = cfg.safe_w;
    env.safe_h = cfg.safe_h;
    hud_ = std::make_unique<Hud>(g, env);
    // Every sound of the harbour goes through the run's one sound object (none in tests that
    // build a harbour without it: they stay silent, or listen through their own play_sound).
    hud_->play_sound = [](const std::string& name) {
        if (Sfx* sfx = Sfx::get()) sfx->play(name);
    };
    hud_->camera = &sc.camera;
    edges_.cam = &sc.camera;
    hud_->set_edge_markers(&edges_);
    toast_conn_ =
        g.toast.connect([h = hud_.get()](const std::string& text, const std::string& kind) {
            h->toast(text, kind);
        });

    // 4. The player's character where the save left it.
    const qm::Json& pos = qm::js::at(g.s, "player");
    double px = qm::js::num(qm::js::at(pos, size_t(0)), harbour::PLAYER_START_X);
    double pz = qm::js::num(qm::js::at(pos, size_t(1)), harbour::PLAYER_START_Z);
    if (!std::isfinite(px) || !std::isfinite(pz))
        px = harbour::PLAYER_START_X, pz = harbour::PLAYER_START_Z;
    player_ = std::make_unique<Actor>(sc);
    player_->setup("a");
    player_->set_position({float(px), 0, float(pz)});
    player_->face = qm::PI;
    player_->set_yaw(qm::PI);
    // A character dressed before the costume pieces can be built keeps its outfit bare.
    Costumes::install_builder();
    player_->wear(qm::js::at(g.s, "wear"));

    // 5. The ambience.
    ambience_ = std::make_unique<Ambience>(sc, g, g.rng.next_u32());

    // 6. The controllers of the table, then the lighthouse features due now (without
    // announcement) and the side bar, then every controller's start in table order.
    std::vector<std::pair<int, Controller*>> taps, touches;
    for (const Row& row : table()) {
        if (!row.make) {
            walk_at_ = order_.size();
            continue;
        }
        std::unique_ptr<Controller> made = row.make(*this);
        if (!made) continue;
        owned_.push_back(std::move(made));
        Controller* c = owned_.back().get();
        order_.push_back(c);
        if (row.tap > 0) taps.emplace_back(row.tap, c);
        if (row.touch > 0) touches.emplace_back(row.touch, c);
    }
    auto ranked = [](std::vector<std::pair<int, Controller*>>& in, std::vector<Controller*>& out) {
        std::stable_sort(in.begin(), in.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [rank, c] : in) out.push_back(c);
    };
    ranked(taps, taps_);
    ranked(touches, touches_);
    tap_conn_ = hud_->tapped.connect([this](glm::vec2 p) { tap(p); });
    touch_conn_ = hud_->touched.connect([this](glm::vec2 p) { touch(p); });
    g.open_features();
    // A side button shows only once some controller opens its screen: one that only clicks
    // would be a dead end.
    hud_->screen_offered = [this](std::string_view name) { return has_screen(name); };
    hud_->layout_side();
    for (Controller* c : order_) c->start();

    // 7. The camera straight at its place behind the player.
    _camera(0, true);

    // The first frame must already show the toon look.
    style.flush();
}
