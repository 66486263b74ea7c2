// The festival, the letters and the decorations in the real harbour: their rows in the table,
// the points a catch by hand brings, and decorations the player walks around.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/harbour/chain_fixture.h"
#include "game/meta/decorations.h"
#include "game/meta/festival.h"
#include "game/meta/story.h"
#include "game/state/decor.h"
#include "game/state/records.h"

using qm::Json;
namespace js = qm::js;

TEST(FestivalHarbour, ControllersRunAfterTheMetaLayer) {
    std::vector<std::string> names;
    for (const HarbourScene::Row& r : HarbourScene::table()) names.emplace_back(r.name);
    const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n); };
    ASSERT_NE(at("festival"), names.end());
    EXPECT_LT(at("meta"), at("festival"));
    EXPECT_LT(at("festival"), at("story"));
    EXPECT_LT(at("story"), at("decor"));
    HarbourFixture h;
    EXPECT_NE(h.main->find<Festival>(), nullptr);
    EXPECT_NE(h.main->find<Story>(), nullptr);
    EXPECT_NE(h.main->find<Decorations>(), nullptr);
    EXPECT_TRUE(h.main->has_screen("event"));
    EXPECT_TRUE(h.main->has_screen("decor"));
    EXPECT_TRUE(h.main->has_screen("story"));
}

// Every catch by hand is a point, the fish of the week four; a giant adds eight and a record
// that is no giant three.
TEST(FestivalHarbour, CatchesByHandBringFestivalPoints) {
    ChainFixture h;
    Game& g = *h.game;
    h.s()["feat"] = Json::array({"missions"});
    std::vector<int> points;
    h.main->events.festival.connect([&](int p) { points.push_back(p); });
    HandFishing& fishing = *h.main->find<HandFishing>();
    Actor& me = *h.main->player();
    const double now = g.now();
    // A downloaded event whose end makes the only fish of a new harbour, the first of its pool,
    // the fish of the week.
    const double end = (std::floor(now / 86400.0 / 8.0) + 1.0) * 8.0 * 86400.0 + 3600.0;
    h.s()["events"] = Json::array({Json{{"id", "t"}, {"start", now - 60}, {"end", end}}});
    ASSERT_EQ(g.fest_featured(), "istavrit");
    int giants = 0, records = 0;
    for (int i = 0; i < 400; ++i) {
        points.clear();
        h.s()["cargo"] = Json::array();
        const double before = Records::record(g, "istavrit");
        const int64_t giants_before = g.stat("giants");
        const std::string item = fishing._catch(me, false);
        ASSERT_EQ(item.rfind("raw|istavrit|", 0), 0u) << item;
        const bool giant = g.stat("giants") > giants_before;
        const bool record = before > 0 && Records::record(g, "istavrit") > before;
        std::vector<int> want;
        if (giant)
            want.push_back(8);
        else if (record)
            want.push_back(3);
        want.push_back(4);
        EXPECT_EQ(points, want) << i;
        giants += giant;
        records += record && !giant;
    }
    EXPECT_GT(giants, 0);
    EXPECT_GT(records, 0);
    // Another fish of the week: the same catch is one point.
    h.s()["events"][0]["end"] = end + 86400.0;
    ASSERT_NE(g.fest_featured(), "istavrit");
    h.s()["records"]["istavrit"] = 1e9;  // no record, no giant bonus to tell apart
    points.clear();
    fishing._catch(me, false);
    EXPECT_EQ(points.back(), 1);
    // A fisher's catch is no deed of the player's.
    points.clear();
    Json into = Json::array();
    Actor other(*h.scene);
    other.setup("b");
    fishing._catch(other, false, &into);
    EXPECT_TRUE(points.empty());
}

TEST(FestivalHarbour, DecorationsStandWhereThePlayerCannotWalk) {
    ChainFixture h;
    h.s()["decor"] = Json::array({"fountain"});
    h.start();
    Decorations& d = *h.main->find<Decorations>();
    ASSERT_NE(d.node("fountain"), nullptr);
    // Walking straight at the fountain from the east stops at its rim.
    const Decor::Item& f = Decor::item("fountain");
    const double c40 = std::cos(40.0 * M_PI / 180.0), s40 = std::sin(40.0 * M_PI / 180.0);
    h.put(f.x + 3.0, f.z);
    h.main->hud().joy_vec = {float(-c40), float(s40)};  // due west on the ground
    h.run(1.5);
    qm::vec3 p = h.pos();
    EXPECT_NEAR(p.z, f.z, 0.3);
    EXPECT_GE(std::hypot(p.x - f.x, p.z - f.z), 1.4 + harbour::CLEARANCE - 0.05);
    EXPECT_LT(p.x - f.x, 2.0);  // it did walk up to it

    // One bought in play joins the obstacles at once.
    Festival& fest = *h.main->find<Festival>();
    h.s()["pearls"] = 500;
    fest.buy_decor("statue", [] {});
    ASSERT_NE(d.node("statue"), nullptr);
    EXPECT_EQ(d.obstacles().size(), 2u);
    const Decor::Item& st = Decor::item("statue");
    h.put(st.x, st.z + 2.5);
    h.main->hud().joy_vec = {float(-s40), float(-c40)};  // due south, toward the sea
    h.run(1.5);
    p = h.pos();
    EXPECT_GE(std::hypot(p.x - st.x, p.z - st.z), 0.78 + harbour::CLEARANCE - 0.05);
    EXPECT_LT(p.z - st.z, 1.5);
    h.main->hud().joy_vec = {0.0f, 0.0f};
    // Saved with the game: the next start builds it again.
    h.main->save();
    h.start();
    EXPECT_NE(h.main->find<Decorations>()->node("statue"), nullptr);
}
