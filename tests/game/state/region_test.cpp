/*
 * Checks what belongs to one harbour and what the whole game shares, along with three small
 * services of the game object: markers, notices and the calendar. The current harbour lives at the
 * top level of the state, and the others wait as snapshots under regions. Travel moves the data
 * between the two places, while _with_region swaps a few keys only for the length of a callback.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

using qm::Json;

TEST(Regions, TravelToANewHarbourAndBackRestoresExactly) {
    GameFixture f;
    Game& g = *f.game;
    g.s["player"] = Json::array({3.5, 1.25});
    g.s["crate"] = Json::array({"raw|hamsi|normal", "raw|levrek|golden"});
    g.s["up"]["fisher"] = 2;
    g.s["workers"] = Json::parse(R"([{"role": "fisher", "slot": 1, "cargo": [], "nm": "Ali", "lv": 2, "xp": 3}])");
    g.s["auto_shown"] = true;
    g.s["plots"] = {{"cannery", -1}};
    g.s["coins"] = 77;
    Json before = g.s;

    g.switch_region("r2");
    EXPECT_EQ(g.s["cur"], "r2");
    EXPECT_EQ(g.s["player"], Json::array({0.0, -9.5}));
    EXPECT_EQ(g.s["crate"], Json::array());
    EXPECT_EQ(g.s["up"]["fisher"], 0);
    EXPECT_TRUE(g.s["auto_shown"].is_null());
    EXPECT_EQ(g.s["plots"], Json::object());
    EXPECT_EQ(g.s["coins"], 77);  // shared by every harbour
    // A harbour is held either at the top level or as a snapshot, not both, so arriving in r2
    // leaves no r2 entry behind.
    ASSERT_TRUE(g.s["regions"].contains("r1"));
    EXPECT_EQ(g.s["regions"]["r1"]["crate"], before["crate"]);
    EXPECT_FALSE(g.s["regions"].contains("r2"));
    EXPECT_TRUE(qm::files::exists(f.main()));  // travel saves

    // This change made in r2 has to end up in its snapshot when the player leaves.
    g.s["crate"].push_back("raw|x|normal");
    g.switch_region("r1");
    EXPECT_FALSE(g.s["regions"].contains("r1"));
    EXPECT_EQ(g.s["regions"]["r2"]["crate"], Json::array({"raw|x|normal"}));
    for (std::string_view k : Game::REGION_KEYS) EXPECT_EQ(g.s[std::string(k)], before[std::string(k)]) << k;
}

TEST(Regions, SnapshotUpIsRebuiltWithEveryUpgrade) {
    GameFixture f;
    Game& g = *f.game;
    g.s["regions"]["r3"] = Json::parse(R"({"up": {"basket": 2.0, "oldThing": 4}})");
    g.switch_region("r3");
    EXPECT_EQ(g.s["up"]["basket"], 2);
    // Json compares 2 and 2.0 as equal, so the line above would pass without the conversion and
    // the type needs its own check.
    EXPECT_TRUE(g.s["up"]["basket"].is_number_integer());
    EXPECT_EQ(g.s["up"]["oldThing"], 4);
    EXPECT_EQ(g.s["up"]["fisher"], 0);
}

TEST(Regions, WithRegionSwapsOnlyUpPlotsAndCur) {
    GameFixture f;
    Game& g = *f.game;
    g.s["up"]["fisher"] = 3;
    g.s["plots"] = {{"cannery", -1}};
    Json before = g.s;

    // No snapshot: every upgrade at 0 and no plots.
    auto seen = g._with_region("r4", [&] {
        return std::make_tuple(g.lvl("fisher"), g.s["plots"].size(), qm::js::str(g.s, "cur", ""));
    });
    EXPECT_EQ(std::get<0>(seen), 0);
    EXPECT_EQ(std::get<1>(seen), 0u);
    EXPECT_EQ(std::get<2>(seen), "r4");
    EXPECT_EQ(g.s, before);

    g.s["regions"]["r2"] = Json::parse(R"({"up": {"fisher": 1.0}, "plots": {"trucks": 50}})");
    before = g.s;
    // Packs both readings into one number: fisher level 1 × 10 plus one plot gives 11. The stored
    // 1.0 has to read as level 1.
    int lv = g._with_region("r2", [&] { return g.lvl("fisher") * 10 + static_cast<int>(g.s["plots"].size()); });
    EXPECT_EQ(lv, 11);
    EXPECT_EQ(g.s, before);
}

TEST(Markers, SurviveOnTheObjectButNeverReachTheFile) {
    GameFixture f;
    f.game->set_mark("journey", 3);
    EXPECT_TRUE(f.game->has_mark("journey"));
    EXPECT_EQ(f.game->mark("journey"), 3);
    f.game->save_game();
    EXPECT_EQ(f.read(f.main()).find("journey"), std::string::npos);
    f.game->clear_mark("journey");
    EXPECT_FALSE(f.game->has_mark("journey"));
    EXPECT_TRUE(f.game->mark("journey").is_null());
}

TEST(Toast, ListenersHearEveryNotice) {
    GameFixture f;
    std::vector<std::string> got;
    int id = f.game->toast.connect([&](const std::string& text, const std::string& kind) {
        got.push_back(kind + ":" + text);
    });
    f.game->toast.emit("hi", "gold");
    f.game->toast.disconnect(id);
    f.game->toast.emit("gone", "bad");
    EXPECT_EQ(got, std::vector<std::string>{"gold:hi"});
}

TEST(Clock, YesterdayIsTheCalendarDayBefore) {
    GameFixture f;
    // The offset drops from two hours to one at 01:00 UTC, which makes this local day 25 hours
    // long. The clock is then set to 22:30 UTC, or 23:30 local time. Going back 86400 seconds
    // would land on 00:30 of the same date, so yesterday has to be worked out from the calendar.
    double change = qm::date::days_from_civil(2026, 10, 25) * 86400.0 + 3600.0;
    f.clock.set_utc_offset(7200);
    f.clock.set_offset_change(change, 3600);
    f.clock.set(change + 21.5 * 3600);
    EXPECT_EQ(f.game->today(), "2026-10-25");
    EXPECT_EQ(f.game->yesterday(), "2026-10-24");
}
