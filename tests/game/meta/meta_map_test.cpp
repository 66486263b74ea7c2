// The world map: readiness reasons, tags, routes and the sheet, buying a harbour, and travel
// there and back with both harbours' state kept.
#include "engine/ui/ui_root.h"
#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "meta_fixture.h"

namespace js = qm::js;

using MapTest = MetaFixture;

namespace {

// Expected texts take the harbour's name from the game itself, so a renamed harbour does not break
// them.
std::string rname(const Game& g, int i) {
    return g.nm(Data::region_at(i));
}

// Counts live maps among the siblings of the HUD's layers. A node already marked freed can still
// be in the child list, so it is left out.
int maps_in_hud(Hud& h) {
    int n = 0;
    for (const auto& c : h.layer(Hud::Layer::Top)->parent()->children())
        if (c->name == "worldmap" && !c->freed()) ++n;
    return n;
}

}  // namespace

TEST_F(MapTest, ReadinessReasonsInOrder) {
    // Index 2 is r3, so its predecessor is r2 at index 1. The reasons are tested one at a time in
    // a fixed order: ownership, then the pier, then the lighthouse; an empty string means ready to
    // buy.
    EXPECT_EQ(meta->_region_ready(2), "🔒 " + rname(g, 1)) << "its predecessor is not owned";
    EXPECT_EQ(meta->_region_ready(1), "Extend the pier first (" + rname(g, 0) + ")");
    g.s["up"]["dock"] = 1;
    EXPECT_EQ(meta->_region_ready(1), "Opens at lighthouse level 8 (" + rname(g, 0) + ")");
    // The stored level counts from zero: 7 here satisfies the "level 8" of the message.
    g.s["up"]["light"] = 7;
    EXPECT_EQ(meta->_region_ready(1), "");
    // A predecessor the player is not in is read from its stored snapshot.
    g.s["unlocked"] = qm::Json::array({"r1", "r2"});
    // The player is still in r1, whose levels sit at the top of the state in "up". Those of r2
    // come from its entry under "regions", so the extended pier set above does not help here.
    g.s["regions"]["r2"] = qm::Json{{"up", qm::Json{{"dock", 0}, {"light", 7}}}};
    EXPECT_EQ(meta->_region_ready(2), "Extend the pier first (" + rname(g, 1) + ")");
    g.s["regions"]["r2"]["up"]["dock"] = 1;
    EXPECT_EQ(meta->_region_ready(2), "");
}

TEST_F(MapTest, OpeningShowsWhereThePlayerIsAndWhatIsOwned) {
    meta->on_action("map");
    WorldMap* m = meta->map();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(hud->panel_open, "worldmap");
    // Over every other HUD element but the toast column and the banner, the two topmost.
    const auto& layers = hud->layer(Hud::Layer::Top)->parent()->children();
    // Later siblings lie on top. With N children the toast column and the banner hold N-2 and N-1,
    // which leaves N-3 for the map; the count is read after opening and so includes the map
    // itself.
    EXPECT_EQ(m->index_in_parent(), int(layers.size()) - 3);
    EXPECT_EQ(m->sel, 0);
    EXPECT_EQ(sounds.back(), "pick");
    EXPECT_EQ(m->title_text(), "🗺 Quaymora");
    EXPECT_EQ(m->income_text(), "") << "no other harbour earns";
    EXPECT_EQ(m->tag(0).fill, Hud::C_GOLD);
    EXPECT_EQ(m->tag(0).sub, "📍 YOU ARE HERE");
    EXPECT_EQ(m->tag(1).sub, "🔒 " + g.money(double(Data::region("r2").price)));
    EXPECT_FALSE(m->greyed(0));
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(m->greyed(i)) << i;
        EXPECT_EQ(m->route_color(i), (qm::ui::Color{1, 1, 1, 0.55f})) << i;
    }
    EXPECT_EQ(m->sheet().icon, "🏝");
    EXPECT_EQ(m->sheet().info, "8 species · prices ×1\n📍 YOU ARE HERE");
    EXPECT_FALSE(m->sheet().has_button);

    // Geometry of a 1080 × 2340 view.
    EXPECT_FLOAT_EQ(m->spot(0).x, 0.28f * 1080);
    // Worked out, 2340 - 230 - 150 is 1960, and 0.84 of that plus 150 gives y = 1796.4. The radius
    // below is 1080 × 0.198 = 213.84.
    EXPECT_FLOAT_EQ(m->spot(0).y, 150 + 0.84f * (2340 - 230 - 150));
    EXPECT_FLOAT_EQ(m->radius(4), 1080 * (0.15f + 0.048f));

    meta->on_action("map");
    EXPECT_EQ(maps_in_hud(*hud), 1) << "opening twice leaves one map";
    // Opening again builds a new map and does not reuse the old one, so a pointer kept from before
    // must be fetched again through map().
    EXPECT_NE(meta->map(), m);
}

TEST_F(MapTest, SpeciesTextOfEveryHarbour) {
    g.s["unlocked"] = qm::Json::array({"r1", "r2", "r3", "r4", "r5"});
    // Builds the map without going through the "map" action.
    meta->fill_map();
    const char* want[] = {"×1", "×11", "×160", "×2.8K", "×48K"};
    // Starts at 1 because r1 is where the player stands and its sheet has no button. The rfind
    // with position 0 is a prefix test: the line after the prices is left unchecked.
    for (int i = 1; i < 5; ++i) {
        meta->map()->select(i);
        EXPECT_EQ(meta->map()->sheet().info.rfind(std::string("8 species · prices ") + want[i], 0),
                  0u)
            << meta->map()->sheet().info;
        EXPECT_EQ(meta->map()->sheet().button, "GO");
        EXPECT_EQ(meta->map()->sheet().button_color, Hud::C_GREEN);
        EXPECT_EQ(meta->map()->route_color(i), qm::ui::Color::hex(0xFFE08A));
    }
}

TEST_F(MapTest, BuyingRefusesWithTheReasonOrTheMissingCoins) {
    const int64_t price = Data::region("r2").price;
    meta->on_action("map");
    WorldMap* m = meta->map();
    m->select(1);
    const std::string reason = "Extend the pier first (" + rname(g, 0) + ")";
    EXPECT_EQ(m->sheet().info, reason + "\n" + g.money(0) + " / " + g.money(double(price)));
    EXPECT_EQ(m->sheet().button, g.money(double(price)));
    EXPECT_EQ(m->sheet().button_color, Hud::C_SEA);
    // Coins are missing too at this point, yet the toast names the unmet condition: readiness is
    // checked before the price.
    m->press_sheet_button();
    EXPECT_EQ(last_toast(), reason);
    EXPECT_EQ(hud->toasts().back().kind, "bad");
    EXPECT_EQ(sounds.back(), "deny");

    g.s["up"]["dock"] = 1;
    g.s["up"]["light"] = 7;
    coins(100);
    // The sheet's text is made when an island is selected, so it has to be selected again to show
    // the new levels and coins.
    m->select(1);
    EXPECT_EQ(m->sheet().info,
              "8 species · prices ×11\n" + g.money(100) + " / " + g.money(double(price)));
    EXPECT_EQ(m->sheet().button_color, Hud::C_SEA);
    m->press_sheet_button();
    EXPECT_EQ(last_toast(), g.money(double(price - 100)) + " short");
    EXPECT_EQ(js::i64(g.s, "coins", 0), 100);
    EXPECT_EQ(owner->reloads, 0);

    // The press checks again: coins that arrived after the selection count.
    coins(price);
    m->press_sheet_button();
    EXPECT_EQ(owner->reloads, 1);
    // The default of -1 keeps a missing "coins" entry from passing as an empty purse.
    EXPECT_EQ(js::i64(g.s, "coins", -1), 0);
    EXPECT_EQ(g.stat("spent"), price);
}

TEST_F(MapTest, ClosingHandsTheScreenBack) {
    meta->on_action("map");
    WorldMap* m = meta->map();
    step(0.3);
    EXPECT_FLOAT_EQ(m->scale.x, 1.0f) << "popped in";
    EXPECT_FLOAT_EQ(m->modulate.a, 1.0f);
    EXPECT_TRUE(meta->close_map());
    // The panel name is cleared as soon as closing begins, while the map itself stays until its
    // exit has played. After the 0.2 s below map() is null and m must not be used.
    EXPECT_EQ(hud->panel_open, "");
    EXPECT_FALSE(meta->close_map()) << "already on its way out";
    step(0.2);
    EXPECT_EQ(meta->map(), nullptr);
    EXPECT_EQ(maps_in_hud(*hud), 0);

    // The album button leaves the map for the album.
    meta->on_action("map");
    meta->map()->press_album();
    EXPECT_EQ(hud->panel_open, "album");
}

TEST_F(MapTest, TravelRefusesWhatItCannotDo) {
    EXPECT_FALSE(meta->_travel("r2")) << "not opened";
    EXPECT_FALSE(meta->_travel("r1")) << "already here";
    EXPECT_FALSE(meta->_travel("atlantis"));
    EXPECT_EQ(owner->reloads, 0);
    EXPECT_EQ(js::str(g.s, "cur", ""), "r1");

    // A harbour already owned is not bought again, whatever the sheet said.
    g.s["unlocked"] = qm::Json::array({"r1", "r2"});
    // Far more than the price, so the refusal can come from ownership alone and not from a lack of
    // coins.
    coins(1000000000);
    EXPECT_FALSE(meta->_buy_region(1));
    EXPECT_EQ(js::i64(g.s, "coins", 0), 1000000000);

    // Once travel has begun, nothing more is taken.
    ASSERT_TRUE(meta->_travel("r2"));
    // By now r1 is owned and no longer the current harbour, so nothing but the voyage already
    // begun can refuse it. The fake never rebuilds the scene, and its reloading() stays true after
    // the first reload.
    EXPECT_FALSE(meta->_travel("r1"));
    meta->on_action("shop");
    EXPECT_EQ(hud->panel_open, "");
    EXPECT_EQ(owner->reloads, 1);
    EXPECT_EQ(js::str(g.s, "arrived", ""), "r2");
}

// From a save in the first harbour: buy the second, travel, find it fresh, travel back and
// find the first exactly as it was left.
TEST(MapTravel, ThereAndBackKeepsBothHarbours) {
    GameFixture gf{false, "en"};
    {
        Game& g = *gf.game;
        const int64_t price = Data::region("r2").price;
        // Enough for the price with 777 left over, so a purchase that emptied the purse would
        // show.
        g.s["coins"] = price + 777;
        g.s["up"]["dock"] = 1;
        g.s["up"]["light"] = 7;
        g.s["up"]["fisher"] = 2;
        g.s["crate"] = qm::Json::array({"raw|hamsi|normal", "raw|hamsi|shiny"});
        g.s["shelf"] = qm::Json::array({"pack|hamsi|normal"});
        g.s["register"] = 55;
        g.s["workers"] = qm::Json::array({qm::Json{{"role", "fisher"},
                                                   {"slot", 0},
                                                   {"cargo", qm::Json::array()},
                                                   {"nm", "Ali"},
                                                   {"lv", 2},
                                                   {"xp", 5}}});
        g.s["player"] = qm::Json::array({1.5, -7.0});
        g.s["builds"] = qm::Json{{"crate", qm::Json{{"id", "crateCap"}, {"at", 1.0e10}}}};
        g.save_game();
    }
    std::unique_ptr<Game> game = gf.make(true);
    Game& g = *game;
    ASSERT_EQ(js::str(g.s, "cur", ""), "r1");
    // The baseline is read from the loaded game and not from the literals above, so whatever
    // loading changes is already part of it. A key the save lacks stays out, and the comparison at
    // the end then notices if travel has given it a value.
    qm::Json as_left = qm::Json::object();
    for (std::string_view k : Game::REGION_KEYS)
        if (g.s.contains(k)) as_left[std::string(k)] = g.s[std::string(k)];
    const int64_t coins = js::i64(g.s, "coins", 0);
    const int64_t price = Data::region("r2").price;

    auto scene = [&g](std::unique_ptr<Hud>& hud, std::unique_ptr<FakeHarbour>& owner,
                      std::unique_ptr<Meta>& meta) {
        // The controller refers to the owner and the owner to the HUD, so they are taken down in
        // that order before a new HUD replaces the old. The Game stays the same throughout, as it
        // does across a real scene change.
        meta.reset();
        owner.reset();
        hud = std::make_unique<Hud>(g, HudEnv{1080, 2340});
        owner = std::make_unique<FakeHarbour>(g, *hud);
        meta = std::make_unique<Meta>(*owner);
        owner->list.push_back(meta.get());
        meta->start();
    };
    std::unique_ptr<Hud> hud;
    std::unique_ptr<FakeHarbour> owner;
    std::unique_ptr<Meta> meta;
    scene(hud, owner, meta);
    // The fake's save() writes the actor's position into "player", and a new owner stands at (0,
    // -9.5). Without this the save before the voyage would overwrite the 1.5, -7.0 stored above.
    // Both numbers are exact as floats, so they come back unchanged.
    owner->put(1.5f, -7.0f);
    meta->on_action("map");
    meta->map()->select(1);
    EXPECT_EQ(meta->map()->sheet().button_color, Hud::C_GREEN);
    ASSERT_TRUE(meta->map()->press_sheet_button());
    EXPECT_EQ(owner->reloads, 1);
    EXPECT_GE(owner->saves, 1) << "the harbour is saved before the swap";

    // The second harbour, fresh.
    EXPECT_EQ(js::str(g.s, "cur", ""), "r2");
    EXPECT_EQ(js::str(g.s, "arrived", ""), "r2");
    EXPECT_EQ(js::i64(g.s, "coins", 0), coins - price);
    const qm::Json fresh = g.default_state();
    for (std::string_view k : Game::REGION_KEYS) {
        if (k == "up") continue;  // compared by level below
        EXPECT_EQ(g.s[std::string(k)], js::at(fresh, k)) << k;
    }
    // A level missing from the default state counts as 0, so an entry written out as 0 and one
    // left out are treated alike.
    for (auto it = g.s["up"].begin(); it != g.s["up"].end(); ++it)
        EXPECT_EQ(js::i64(it.value(), 0), js::i64(js::at(fresh, "up"), it.key(), 0)) << it.key();
    {
        // A second Game loaded from the same save shows that the voyage reached storage and not
        // just the state in memory.
        std::unique_ptr<Game> on_disk = gf.make(true);
        EXPECT_EQ(js::str(on_disk->s, "cur", ""), "r2") << "the voyage was saved";
        EXPECT_EQ(js::str(on_disk->s, "arrived", ""), "r2");
    }

    // The scene reloads in the new harbour; the harbour takes "arrived" away on arrival.
    g.s.erase("arrived");
    // The new owner starts with no reloads counted, so its reloading() is false again and the trip
    // back is not taken for a voyage still under way.
    scene(hud, owner, meta);
    owner->put(0.0f, -9.5f);
    meta->on_action("map");
    EXPECT_EQ(meta->map()->sel, 1);
    EXPECT_EQ(meta->map()->tag(1).sub, "📍 YOU ARE HERE");
    meta->map()->select(0);
    EXPECT_EQ(meta->map()->sheet().button, "GO");
    const int64_t coins_there = js::i64(g.s, "coins", 0);
    ASSERT_TRUE(meta->map()->press_sheet_button());
    EXPECT_EQ(js::i64(g.s, "coins", 0), coins_there) << "travel to an owned harbour is free";
    EXPECT_EQ(js::str(g.s, "cur", ""), "r1");
    for (std::string_view k : Game::REGION_KEYS)
        EXPECT_EQ(g.s[std::string(k)], as_left[std::string(k)]) << k;
    // A harbour is kept in one place at a time: the current one at the top of the state, one left
    // behind under "regions". Coming home therefore stores r2 there and takes r1 out.
    EXPECT_TRUE(g.s["regions"].contains("r2"));
    EXPECT_FALSE(g.s["regions"].contains("r1"));
}
