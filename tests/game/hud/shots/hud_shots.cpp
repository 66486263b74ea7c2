// hud_shots: renders the HUD over the harbour's scenery to PNG files, for looking at it.
//
//   hud_shots OUT_DIR [WxH]
//
// writes OUT_DIR/hud_frame_WxH.png (wallet, side bar at lighthouse level 2, goal card, chest
// bar), hud_panel_WxH.png (an open upgrade panel) and hud_reveal_WxH.png (the reward reveal).
// Needs a GL context: run it with SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <string>

#include "game/harbour/stations.h"
#include "game/hud/hud.h"
#include "support/shot_rig.h"

int main(int argc, char** argv) {
    const shot_rig::Args args = shot_rig::parse(argc, argv);
    auto pf = shot_rig::open(args, "hud_shots");
    if (!pf) return 1;
    const std::string& out = args.out;
    shot_rig::Rig rig(*pf, out + "/hud_shots_data", 7, "en");
    Game& g = rig.game();
    g.s["coins"] = 1284;
    g.s["pearls"] = 25;
    g.s["up"]["light"] = 1;

    // Today's login reward is taken, so its reveal does not cover the frame.
    g.s["login"] = qm::Json{{"day", 1}, {"last", g.today()}};
    g.s["streak"] = qm::Json{{"day", g.today()}, {"n", 1}};
    HarbourScene& main = rig.start();
    Hud& hud = main.hud();
    struct {
        shot_rig::Rig& rig;
        void frames(int n) { rig.frames(n, 1.0 / 60); }
        bool write(const std::string& path) { return rig.write(path); }
    } s{rig};
    const std::string size = std::to_string(args.w) + "x" + std::to_string(args.h);

    // 1. The harbour's frame at lighthouse level 2.
    hud.layout_side(g.open_features());
    hud.set_goal("Goal", "Raise the lighthouse to level 3", 820, 1500, true);
    hud.update_missions_badge(2);
    // The chest bar follows the record (the meta controller redraws it five times a second):
    // one unlocking, one waiting, one ready, one empty.
    g.s["chests"] = qm::Json::array({qm::Json{{"k", "wood"}, {"at", g.now() + 161}},
                                     qm::Json{{"k", "silver"}, {"at", 0}},
                                     qm::Json{{"k", "gold"}, {"at", g.now() - 1}},
                                     qm::Json::object()});
    hud.update_side(0, 0, 0);
    hud.set_idle_income(0);
    hud.show_card("🏪", "Stall", "3 upgrades · 1 affordable", "OPEN", true);
    s.frames(150);
    hud.toast("Chest won! 🎁", "gold");
    hud.float_text({0, 1, -9.5f}, "+$1.20", Hud::C_GOLD, 40);
    s.frames(12);
    s.write(out + "/hud_frame_" + size + ".png");

    // 2. A station's own panel, as a player opens it at the counter.
    g.s["coins"] = 60;
    main.find<Stations>()->_open_station("counter");
    s.frames(30);
    s.write(out + "/hud_station_" + size + ".png");
    g.s["coins"] = 1284;

    // Every state an upgrade row can be in, side by side (a panel the stations leave alone).
    hud.open_panel("upgrades", "🏪 Stall");
    hud.clear_list();
    hud.add_text_row("Upgrades finish over time; two builders work at once.", 24);
    hud.add_upgrade_row("shelfCap", "🧺", "Shelf space", "Lv 3", "8 → 10", "More packs on show",
                        "afford", 120, "");
    hud.add_upgrade_row("serve", "💨", "Serving speed", "Lv 1", "2.0s → 1.8s", "Faster customers",
                        "poor", 900, "");
    hud.add_upgrade_row("tipJar", "🫙", "Tip jar", "Lv 2", "", "Customers tip more", "building",
                        7, "", {95, 300});
    hud.add_upgrade_row("vip", "👑", "VIP corner", "", "", "Rich customers visit", "locked", 0,
                        "Lighthouse level 4", {2, 4});
    hud.add_upgrade_row("sign", "🪧", "Shop sign", "Lv 5", "", "Draws customers", "max", 0, "");
    hud.add_offer_row(nullptr, "⏩", "15 min speed-up", "Use on any build", "🦪 5", false,
                      nullptr);
    s.frames(30);
    s.write(out + "/hud_panel_" + size + ".png");

    // Other row kinds, for looking at them: missions and the wardrobe.
    hud.open_panel("missions", "📜 Missions");
    hud.clear_list();
    hud.add_text_row("Refreshes daily", 24);
    hud.add_mission_row("🐟", "Catch 20 fish", 20, 20, false, "🦪 5  ·  $40", [] {});
    hud.add_mission_row("📦", "Sell 50 packs", 31, 50, false, "🦪 3", [] {});
    hud.add_mission_row("🪙", "Earn $500", 500, 500, true, "🦪 8", [] {});
    hud.add_progress_row("⚓", "Rod Captain Riza", "Rare catch chance +8 %", 3, 4, "", "LEVEL UP",
                         true, [] {});
    hud.add_costume_grid({{"cap", 0, 1, true, "Flat Cap", "WORN"},
                          {"captain", 1, 2, false, "Captain's Hat", "×2"},
                          {"crown", 3, 0, false, "Crown", "Legendary"}});
    s.frames(30);
    s.write(out + "/hud_rows_" + size + ".png");
    hud.close_panel();
    s.frames(200);  // the toasts run out

    // 3. The reward reveal, first entry after opening a gold chest.
    qm::Json rw = qm::Json::array();
    rw.push_back({{"type", "coins"}, {"n", 350}});
    rw.push_back({{"type", "pearls"}, {"n", 12}});
    hud.show_rewards("Gold Chest", hud.icons.chest("gold"), rw);
    s.frames(40);
    s.write(out + "/hud_chest_" + size + ".png");
    hud.reveal_tap();
    s.frames(90);
    hud.reveal_tap();
    s.frames(40);
    s.write(out + "/hud_reveal_" + size + ".png");
    return 0;
}
