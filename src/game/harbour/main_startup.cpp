// The harbour's start-up, in its fixed order. Steps that belong to parts of the harbour not
// built yet (the guide, the controllers after Meta, the offline popup, the daily reward, run
// modes) are left out here and come with those parts.
#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/startup/sfx.h"
#include "game/harbour/automation.h"
#include "game/harbour/belts.h"
#include "game/harbour/customers.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/machine.h"
#include "game/harbour/main.h"
#include "game/harbour/main_meta.h"
#include "game/harbour/stations.h"
#include "game/harbour/transfer.h"
#include "game/harbour/workers.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/data.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/ambience.h"
#include "game/view/costume_models.h"
#include "game/view/style.h"
#include "game/view/world.h"

using qm::vec3;

namespace {

constexpr const char* RUN_MODES[] = {"--autotest",    "--playtest", "--missiontest", "--rodshot",
                                     "--regiontest",  "--towntest", "--islandshot",  "--perf",
                                     "--featuretest", "--aqtest",   "--storeshots",  "--ftue",
                                     "--bntest",      "--econ",     "--voytest",     "--buildtest",
                                     "--pacetable",   "--jobshot",  "--pack2shot",   "--journey"};

// Capitals for a harbour's name in the banner; Turkish keeps its dotted capital İ.
std::string upper(const std::string& s, bool turkish) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == 'i' && turkish)
                out += "\xC4\xB0";
            else
                out += char(std::toupper(c));
            continue;
        }
        if (i + 1 < s.size()) {
            std::string two = s.substr(i, 2);
            const std::pair<const char*, const char*> MAP[] = {
                {"\xC4\xB1", "I"},        {"\xC5\x9F", "\xC5\x9E"}, {"\xC4\x9F", "\xC4\x9E"},
                {"\xC3\xBC", "\xC3\x9C"}, {"\xC3\xB6", "\xC3\x96"}, {"\xC3\xA7", "\xC3\x87"}};
            bool done = false;
            for (auto [lo, up] : MAP)
                if (two == lo) {
                    out += up;
                    done = true;
                    break;
                }
            if (done) {
                ++i;
                continue;
            }
        }
        out += char(c);
    }
    return out;
}

}  // namespace

bool Main::is_run_mode(const std::string& name) {
    return std::any_of(std::begin(RUN_MODES), std::end(RUN_MODES),
                       [&](const char* m) { return name == m; });
}

Main::Main(Game& game, qm::Scene& sc, MainConfig c) : g(game), scene(sc), cfg(std::move(c)) {
    _startup();
}

Main::~Main() {
    // The controllers are subscribed to the HUD and reach into the scene: they go first.
    meta.reset();
    meta_owner.reset();
    g.toast.disconnect(toast_conn_);
}

void Main::_apply_switches() {
    for (const auto& [k, v] : cfg.args) automated = automated || is_run_mode(k);
    if (g.has_mark("journey")) automated = true;
    // The switches are read once per run: a scene reload after a voyage or a language change
    // must not send the player back to the harbour or the language named on the command line.
    if (g.has_mark("switches_done")) return;
    g.set_mark("switches_done", true);
    if (automated) {
        g.save_path = qm::files::join(g.data_dir(), "autotest_save.json");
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

void Main::_startup() {
    Style& style = Style::get();
    style.attach(scene);
    style.set_gfx_low(qm::js::boolean(g.s, "gfx_low", false));

    // 1. Switches.
    _apply_switches();

    // 2. Scenery and the gameplay objects.
    world = std::make_unique<World>(scene, g);
    world->build();
    decor_obst = &world->decor_obst;
    dock_ext = world->dock_ext;
    _build_objects();

    // 3. The HUD.
    HudEnv env;
    env.window_w = cfg.view_w;
    env.window_h = cfg.view_h;
    env.phone = cfg.phone;
    env.safe_x = cfg.safe_x;
    env.safe_y = cfg.safe_y;
    env.safe_w = cfg.safe_w;
    env.safe_h = cfg.safe_h;
    hud = std::make_unique<Hud>(g, env);
    // Every sound of the harbour goes through the run's one sound object (none in tests that
    // build a harbour without it: they stay silent, or listen through their own play_sound).
    hud->play_sound = [](const std::string& name) {
        if (Sfx* sfx = Sfx::get()) sfx->play(name);
    };
    hud->camera = &scene.camera;
    edges.cam = &scene.camera;
    hud->set_edge_markers(&edges);
    // The card action and the upgrade press are the stations' (they connect below); the
    // settings button has no listener until the settings screen exists.
    toast_conn_ =
        g.toast.connect([h = hud.get()](const std::string& text, const std::string& kind) {
            h->toast(text, kind);
        });

    // 5. The player's character where the save left it.
    const qm::Json& pos = qm::js::at(g.s, "player");
    double px = qm::js::num(qm::js::at(pos, size_t(0)), harbour::PLAYER_START_X);
    double pz = qm::js::num(qm::js::at(pos, size_t(1)), harbour::PLAYER_START_Z);
    if (!std::isfinite(px) || !std::isfinite(pz))
        px = harbour::PLAYER_START_X, pz = harbour::PLAYER_START_Z;
    player = std::make_unique<Actor>(scene);
    player->setup("a");
    player->set_position({float(px), 0, float(pz)});
    player->face = qm::PI;
    player->set_yaw(qm::PI);
    // A character dressed before the costume pieces can be built keeps its outfit bare.
    Costumes::install_builder();
    player->wear(qm::js::at(g.s, "wear"));

    // 4, 7. The chain by hand: fishing (its meter, wait ring and touch handler), the zone
    // transfers, the machine and the customers.
    hand_fishing = std::make_unique<HandFishing>(*this);
    transfer = std::make_unique<Transfer>(*this);
    machine = std::make_unique<Machine>(*this);
    stall = std::make_unique<Customers>(*this);

    // 6. The ambience, then the controllers in their order (the later ones come with their
    // parts).
    ambience = std::make_unique<Ambience>(scene, g, g.rng.next_u32());
    meta_owner = std::make_unique<HarbourOwner>(*this);
    meta = std::make_unique<Meta>(*meta_owner);

    // 8. Lighthouse features due now, without announcement, and the side bar.
    g.open_features();
    hud->layout_side();

    // 9. Decorations of the light level.
    world->build_growth(g.light_level());

    // 10, 11. Saved workers and owned belts, with the stations (automation.h).
    start_automation(*this);

    // 11. The pier extension.
    if (g.lvl("dock") > 0) dock_ext->show();

    // 12. The camera straight at its place behind the player.
    _camera(0, true);

    // 13. Station markers.
    _refresh_stations();

    // 14. Offline earnings (Game::compute_offline) are paid through the welcome-back panel, which
    // comes with the guide and the settings; until then nothing is computed or paid here.

    // 15. Arrival banner.
    const std::string arrived = qm::js::str(g.s, "arrived", "");
    if (!arrived.empty()) {
        g.s.erase("arrived");
        end_of_frame_.push_back([this, arrived] { _arrival_banner(arrived); });
    }

    // The first frame must already show the toon look.
    style.flush();
}

void Main::_arrival_banner(const std::string& rid) {
    const Data::Region& r = Data::region(rid);
    const std::string name = g.nm(r);
    hud->show_banner(upper(name, g.lang() == "tr"), g.t("welcomeRegion", {name}),
                     Hud::Color::hex(0xFFE27A));
    if (hud->play_sound) hud->play_sound("fanfare");
}

void Main::_build_objects() {
    using harbour::STALL_TOP;
    using harbour::TRAY_TOP;
    auto anchor = [&](const char* name, vec3 p) {
        qm::Node* n = scene.create(name);
        n->set_position(p);
        return n;
    };
    crate_view = StackView(anchor("CrateView", {0, 1.25f, -3.8f}),
                           StackView::layout_grid(3, 3, 0.45f, 0.6f, 0.2f), 27);
    in_view = StackView(anchor("InView", {-3.95f, float(TRAY_TOP), -0.5f}),
                        StackView::layout_grid(2, 3, 0.4f, 0.42f, 0.2f), 18);
    out_view = StackView(anchor("OutView", {-5.5f, float(TRAY_TOP), 2.0f}),
                         StackView::layout_grid(3, 2, 0.48f, 0.48f, 0.46f), 18);
    shelf_view = StackView(anchor("ShelfView", {3.5f, float(STALL_TOP), 0.6f}),
                           StackView::layout_grid(5, 2, 0.5f, 0.5f, 0.46f), 30);

    lbl_crate = world->label3d("", {0, 2.3f, -3.8f}, 48);
    lbl_in = world->label3d("", {-3.95f, 1.9f, -0.5f}, 40);
    lbl_out = world->label3d("", {-5.5f, 1.9f, 2.0f}, 40);
    lbl_proc = world->label3d("", {-5.85f, 2.9f, -0.6f}, 40);
    lbl_shelf = world->label3d("", {3.5f, 2.2f, 0.6f}, 44);
    lbl_reg = world->label3d("", {6.6f, 3.1f, 0.6f}, 64);
    lbl_reg.set_colors(qm::hex("FFE27A"), qm::hex("23804A"));
    lbl_reg.set_visible(false);

    // The hand-fishing spot at the end of the pier: a flat, glowing green ring on the deck, so a
    // new player sees where to stand.
    spot_ring = scene.create("SpotRing");
    spot_ring->set_position({float(harbour::Z_SPOT.x), 0.17f, float(harbour::Z_SPOT.z)});
    spot_ring->set_mesh(qm::mesh::flat_ring(1.05f, 1.3f, 48), qm::make_additive(qm::hex("7CF07C")));
    spot_ring->mesh->cast_shadow = false;
    spot_ring->mark("no_toon");

    // The till ring: a flat, glowing green band on the till's circle.
    reg_zone = scene.create("RegZone");
    reg_zone->set_position({float(harbour::Z_REGISTER.x), 0.04f, float(harbour::Z_REGISTER.z)});
    reg_zone->set_mesh(qm::mesh::flat_ring(1.15f, 1.45f, 48), qm::make_additive(qm::hex("7CF07C")));
    reg_zone->mesh->cast_shadow = false;
    reg_zone->mark("no_toon");
    reg_zone->hide();
    reg_zone_label = world->label3d("💰 " + g.t("collect"), {0, 0.5f, 1.6f}, 36, reg_zone);

    // Ten bills, two per layer, on the till.
    cash_pile = scene.create("CashPile");
    cash_pile->set_position({6.6f, 1.62f, 0.6f});
    static qm::MeshRef bill = [] {
        auto m = std::make_shared<qm::Mesh>();
        m->append(*qm::mesh::box({0.42f, 0.05f, 0.22f}), qm::mat4(1.0f),
                  qm::pack_color(qm::hex("4CC94F")));
        m->append(*qm::mesh::box({0.12f, 0.052f, 0.12f}), qm::mat4(1.0f),
                  qm::pack_color(qm::hex("A8F0A0")));
        return m;
    }();
    static qm::MaterialRef bill_mat = [] {
        auto m = qm::make_material({1, 1, 1, 1});
        m->vertex_colors = true;
        return m;
    }();
    for (int i = 0; i < 10; ++i) {
        qm::Node* b = scene.create("Bill", cash_pile);
        b->set_mesh(bill, bill_mat);
        b->set_position({(i % 2 ? 0.24f : -0.24f), 0.055f * float(i / 2), 0});
        b->set_yaw(0.12f * float((i * 7) % 5) - 0.24f);
        b->hide();
        bills.push_back(b);
    }

    struct Tag {
        const char* key;
        double x, y, z;
    };
    const Tag TAGS[] = {{"tagCrate", 0, 2.9, -3.8},  {"tagProc", -5.85, 3.4, -0.6},
                        {"tagIn", -3.95, 2.4, -0.5}, {"tagOut", -5.5, 2.4, 2.0},
                        {"tagShelf", 3.5, 2.7, 0.6}, {"tagReg", 6.6, 3.7, 0.6}};
    for (const Tag& t : TAGS) {
        NameTag nt{world->label3d(g.t(t.key), {float(t.x), float(t.y), float(t.z)}, 40), t.x, t.z};
        nt.label.set_outline_alpha(0.8f);
        nt.label.set_alpha(0.0f);
        name_tags.push_back(std::move(nt));
    }
}
