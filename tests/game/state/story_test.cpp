// Story letters: the chains, where each harbour stands in its own, how a goal is counted and
// what a damaged place in the record gives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/state/data_chests.h"
#include "game/state/data_fish.h"
#include "game/state/data_story.h"
#include "game_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Common ground for the story tests: one game, set to English. A test puts a harbour at a chosen
// place with at(), changes counters straight in g.s, and then asks the game for the letter, its
// progress or whether it is done. The member g refers into gf, so gf has to be declared before it.
struct StoryTest : ::testing::Test {
    GameFixture gf{false, "en"};
    Game& g = *gf.game;
    StoryTest() { g.s["lang"] = "en"; }
    // Makes rid the current harbour and overwrites its place, leaving the places of other harbours
    // alone. The default base of -1 means that no starting count has been taken yet, the same
    // value a fresh place holds.
    void at(const std::string& rid, int64_t i, int64_t base = -1) {
        g.s["cur"] = rid;
        g.s["story"][rid] = Json{{"i", i}, {"base", base}};
    }
    // The save holds upgrades bought, one less than the level shown: light(6) stores 5 and the
    // game reads level 6.
    void light(int level) { g.s["up"]["light"] = level - 1; }
};

}  // namespace

TEST(StoryData, FiveLettersPerHarbourFromItsPeople) {
    // The kinds a letter may have. All but "light" and "fish" count from a base; a new kind has to
    // be added here as well as to the game's own counting.
    const std::set<std::string_view> kinds = {"sold",   "catch", "orders", "trips", "whales",
                                              "giants", "seaev", "gifts",  "light", "fish"};
    for (const char* rid : {"r1", "r2", "r3", "r4", "r5"}) {
        const auto chain = Data::LETTERS(rid);
        ASSERT_EQ(chain.size(), 5u) << rid;
        for (const Data::Letter& l : chain) {
            EXPECT_TRUE(Data::person(l.who).valid()) << rid << " " << l.who;
            EXPECT_TRUE(kinds.count(l.k)) << rid << " " << l.k;
            EXPECT_GT(l.n, 0);
            // An empty chest name is allowed and means the ordinary reward; a name that is given
            // has to exist in the chest table.
            EXPECT_TRUE(l.chest.empty() || Data::chest(l.chest).valid()) << l.chest;
            // Each letter asks for its goal in plain words, with its number, in both languages.
            const std::string n = std::to_string(l.n);
            EXPECT_NE(std::string(l.en).find(n), std::string::npos) << l.en;
            EXPECT_NE(std::string(l.tr).find(n), std::string::npos) << l.tr;
        }
        // The fifth letter raises the lighthouse and pays a chest instead of the ordinary reward.
        EXPECT_EQ(chain[4].k, "light");
        EXPECT_EQ(chain[4].n, 8);
    }
    EXPECT_EQ(Data::LETTERS("r1")[4].chest, "gold");
    EXPECT_EQ(Data::LETTERS("r3")[4].chest, "gold");
    EXPECT_EQ(Data::LETTERS("r4")[4].chest, "magic");
    EXPECT_EQ(Data::LETTERS("r5")[4].chest, "magic");
    EXPECT_EQ(Data::LETTERS("r5")[3].k, "fish");
    // A "fish" letter also needs an id that names a real fish, because its goal is one species and
    // not a count.
    EXPECT_TRUE(Data::is_fish(Data::LETTERS("r5")[3].id));
    EXPECT_TRUE(Data::LETTERS("r9").empty());
    EXPECT_FALSE(Data::person("nobody").valid());
    EXPECT_EQ(Data::person("fatma").icon, "👩\u200D🍳");
}

// Asking for progress is not a pure read: the first call stores the current counter as the base,
// and later calls subtract that base from the counter.
TEST_F(StoryTest, CountedLetterTakesItsBaseTheFirstTimeItIsAsked) {
    g.s["stats"]["sold"] = 50;
    const Data::Letter& l = g.story_letter();
    ASSERT_TRUE(l.valid());
    EXPECT_EQ(l.k, "sold");
    EXPECT_EQ(l.n, 20);
    // Fetching the letter and its state has left the base untaken. This check has to stay ahead of
    // the first story_progress() call, which writes it.
    EXPECT_EQ(js::i64(g.story_state(), "base", 0), -1);
    // The 50 packs sold before the letter was looked at do not count.
    EXPECT_EQ(g.story_progress(), 0);
    EXPECT_EQ(js::i64(g.story_state(), "base", 0), 50);
    // With the base at 50, 69 sold gives 19, one short of the 20 asked for, and 70 gives exactly
    // 20, which is enough.
    g.s["stats"]["sold"] = 69;
    EXPECT_EQ(g.story_progress(), 19);
    EXPECT_FALSE(g.story_done());
    g.s["stats"]["sold"] = 70;
    EXPECT_TRUE(g.story_done());
    // A counter below its base reads as no progress, not a negative one.
    g.s["stats"]["sold"] = 10;
    EXPECT_EQ(g.story_progress(), 0);
}

TEST_F(StoryTest, EachCountedKindReadsItsOwnCounter) {
    struct Case {
        const char* kind;
        const char* where;  // "stats.<key>" or a top-level path
        int64_t v;
    };
    // Each row has a different value, so a kind that read another kind's counter would fail. Note
    // that "catch" reads p_catches, and that trips and gifts are kept outside stats.
    const Case cases[] = {{"sold", "stats.sold", 7},      {"catch", "stats.p_catches", 8},
                          {"orders", "stats.orders", 9},  {"trips", "boat.trips", 10},
                          {"whales", "stats.whales", 11}, {"giants", "stats.giants", 12},
                          {"seaev", "stats.seaev", 13},   {"gifts", "gifts", 14}};
    for (const Case& c : cases) {
        // For the stats rows substr(6) cuts off the six characters of "stats.", so
        // "stats.p_catches" becomes the key "p_catches".
        const std::string w = c.where;
        if (w == "gifts")
            g.s["gifts"] = c.v;
        else if (w == "boat.trips")
            g.s["boat"]["trips"] = c.v;
        else
            g.s["stats"][w.substr(6)] = c.v;
        // story_value() gives the raw counter; the base is taken off only when progress is worked
        // out.
        EXPECT_EQ(g.story_value(c.kind), c.v) << c.kind;
        EXPECT_TRUE(Data::is_delta(c.kind)) << c.kind;
    }
    light(6);
    EXPECT_EQ(g.story_value("light"), 6);
    EXPECT_FALSE(Data::is_delta("light"));
    // By kind alone "fish" reads 0, just as an unknown kind does; a fish letter's progress comes
    // from the catch records instead.
    EXPECT_EQ(g.story_value("fish"), 0);
    EXPECT_EQ(g.story_value("nothing"), 0);
}

// Absolute letters compare the present state with the goal, so what was reached before the letter
// came counts in full.
TEST_F(StoryTest, AbsoluteLettersAreDoneAtOnce) {
    at("r1", 2);
    ASSERT_EQ(g.story_letter().k, "light");
    // This letter asks for level 4: level 3 shows as progress 3 but is not done, while level 5
    // passes the goal without having to match it.
    light(3);
    EXPECT_EQ(g.story_progress(), 3);
    EXPECT_FALSE(g.story_done());
    light(5);
    EXPECT_TRUE(g.story_done());
    // An absolute letter takes no base.
    EXPECT_EQ(js::i64(g.story_state(), "base", 0), -1);

    // The marlin letter counts a record made before it arrived.
    at("r5", 3);
    ASSERT_EQ(g.story_letter().k, "fish");
    EXPECT_EQ(g.story_progress(), 0);
    g.s["records"]["marlin"] = 312.5;
    EXPECT_TRUE(g.story_done());
    // A record that is not a number counts as no catch, so the letter goes back to not done.
    g.s["records"]["marlin"] = "heavy";
    EXPECT_FALSE(g.story_done());
}

TEST_F(StoryTest, EveryHarbourKeepsItsOwnPlace) {
    at("r2", 3, 4);
    // The second at() makes r1 current, so the first letter read below is r1's. Changing only
    // "cur" afterwards must bring back r2's index 3 and base 4 untouched.
    at("r1", 1, 9);
    EXPECT_EQ(g.story_letter().who, "fatma");
    g.s["cur"] = "r2";
    EXPECT_EQ(g.story_letter().k, "orders");
    EXPECT_EQ(js::i64(g.story_state(), "base", 0), 4);
    g.s["cur"] = "r3";
    EXPECT_EQ(g.story_letter().k, "whales");
    // Nothing here has written a place for r3, so this value was stored by the game itself when
    // the letter was asked for.
    EXPECT_EQ(g.s["story"]["r3"], (Json{{"i", 0}, {"base", -1}}));
}

// A damaged place gives no letter (never a read past the chain) or starts the chain again.
TEST_F(StoryTest, DamagedPlacesGiveNoLetterOrAFreshStart) {
    // A chain has five letters at indexes 0 to 4, so 5 is the first index past the end.
    for (int64_t i : {5, 6, 99, -1, -40}) {
        at("r1", i);
        EXPECT_FALSE(g.story_letter().valid()) << i;
        EXPECT_EQ(g.story_progress(), 0) << i;
        EXPECT_FALSE(g.story_done()) << i;
    }
    // This place is well formed, but its harbour has no chain.
    at("r9", 0);
    EXPECT_FALSE(g.story_letter().valid());
    EXPECT_FALSE(g.story_done());

    g.s["cur"] = "r1";
    // The damage goes one level deeper each time: the whole record is a text or a number, then
    // r1's place is a number, then its fields have the wrong type. Each one must start r1 again at
    // its first letter, "sold", with no base.
    for (const Json& bad :
         {Json("text"), Json(3), Json{{"r1", 5}}, Json{{"r1", {{"i", "two"}, {"base", "x"}}}}}) {
        g.s["story"] = bad;
        EXPECT_EQ(g.story_letter().k, "sold") << bad.dump();
        EXPECT_EQ(js::i64(g.story_state(), "base", 0), -1) << bad.dump();
    }
}

TEST_F(StoryTest, OrdinaryRewardsAndChestLetters) {
    // The coin amounts below rest on this income: ten minutes at 25 a minute is 250, under the
    // floor of 300, so the letter pays 300.
    ASSERT_DOUBLE_EQ(g.income_per_min(), 25.0);
    const Json rw = g.story_rewards(Data::LETTERS("r1")[0]);
    EXPECT_EQ(rw,
              (Json::array({Json{{"type", "coins"}, {"n", 300}}, Json{{"type", "pearls"}, {"n", 3}},
                            Json{{"type", "speed"}, {"m", 15}, {"n", 1}}})));
    // Ten minutes of income once that is more than 300.
    set_play(g, 600);
    g.earn(12000, "sales");  // 1200 a minute over the last ten
    EXPECT_EQ(js::i64(g.story_rewards(Data::LETTERS("r1")[0])[0], "n", 0), 12000);
    // A letter that names a chest has no ordinary reward list, so nothing is paid twice.
    EXPECT_TRUE(g.story_rewards(Data::LETTERS("r1")[4]).empty());
}

TEST_F(StoryTest, GoalTexts) {
    struct Case {
        const char* rid;
        int i;
        const char* en;
    };
    // The index counts from 0. The fish letter is the one row that names its target instead of
    // giving a number.
    const Case cases[] = {
        {"r1", 0, "Sell 20 packs"},      {"r1", 1, "Catch 15 fish by hand"},
        {"r1", 2, "Lighthouse level 4"}, {"r1", 3, "Deliver 3 orders"},
        {"r2", 2, "Go on 2 boat trips"}, {"r3", 0, "3 whale photos"},
        {"r3", 2, "Catch 1 giant fish"}, {"r4", 1, "Get through 1 sea events prepared"},
        {"r5", 1, "Collect 10 gifts"},   {"r5", 3, "Catch by hand: Blue Marlin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.story_goal_text(Data::LETTERS(c.rid)[size_t(c.i)]), c.en) << c.rid << c.i;
    // The text is built in the language set at the time of the call, so the same letters now read
    // in Turkish.
    g.s["lang"] = "tr";
    EXPECT_EQ(g.story_goal_text(Data::LETTERS("r1")[0]), "20 paket sat");
    EXPECT_EQ(g.story_goal_text(Data::LETTERS("r5")[3]), "Elle tut: Mavi Marlin");
}
