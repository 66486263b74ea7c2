/*
 * Runs the chest, reward, chest slot, free chest and daily streak rules of a real Game built by
 * the fixture. The tests write the record `g.s` directly, move the fixture's clock, call one rule
 * and read back both the returned value and the record. Rolled contents are random, so they are
 * checked by many rolls against exact bounds or wide frequency margins. Timed rules are checked by
 * moving the clock first and calling the rule after it, since waiting times are stored as absolute
 * end times.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>

#include "game/state/costumes.h"
#include "game/state/data_chests.h"
#include "game/state/data_meta.h"
#include "game_fixture.h"

using qm::Json;

namespace {

// Entries of `type` in a reward list.
std::vector<Json> of_type(const Json& rewards, const char* type) {
    // Matches are copied out in list order, which lets callers compare speed entries by position.
    // No match gives an empty vector, so "no such reward" is simply size zero.
    std::vector<Json> out;
    for (const Json& e : rewards)
        if (e["type"] == type) out.push_back(e);
    return out;
}

}  // namespace

TEST(Chests, WoodenChestInAFreshGame) {
    GameFixture f;
    Game& g = *f.game;
    // Indexed by the number of pearls in a chest. A chest without a pearls entry counts as 0, so
    // the array covers a wooden chest's whole range of 0 or 1.
    int with_costume = 0, pearls_seen[2] = {0, 0};
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        Json r = g.chest_rewards("wood");
        ASSERT_EQ(r[0], (Json{{"type", "coins"}, {"n", 60}}));  // the floor beats 25 × 0.6
        auto pearls = of_type(r, "pearls");
        ASSERT_LE(pearls.size(), 1u);
        ++pearls_seen[pearls.empty() ? 0 : pearls[0]["n"].get<int>()];
        auto costumes = of_type(r, "costume");
        ASSERT_LE(costumes.size(), 1u);
        if (!costumes.empty()) {
            ++with_costume;
            const Costumes::Item& it = Costumes::item(costumes[0]["id"].get<std::string>());
            ASSERT_TRUE(it.valid());
            ASSERT_LE(it.rarity, 1);  // weights 80/20/0/0
            ASSERT_FALSE(it.fest);
        }
        ASSERT_EQ(of_type(r, "speed"),
                  (std::vector<Json>{{{"type", "speed"}, {"m", 5}, {"n", 1}}}));
        ASSERT_TRUE(of_type(r, "card").empty());  // captains not open yet
    }
    // With 4000 rolls at 0.35 the standard deviation is about 0.0075, so the margin of 0.03 is
    // roughly four of them: a right rate very rarely fails here.
    EXPECT_NEAR(with_costume / double(n), 0.35, 0.03);
    EXPECT_GT(pearls_seen[0], n / 3);
    EXPECT_GT(pearls_seen[1], n / 3);
}

TEST(Chests, ContentsOfEveryKind) {
    struct Case {
        const char* kind;
        int coins;  // at the fresh game's 25 coins a minute
        // Both ends are inclusive: silver may give 1, 2 or 3 pearls.
        int pearls_lo, pearls_hi;
        size_t costumes;
        std::vector<std::pair<int, int>> speed;  // minutes, count
        int cards;
    };
    const Case cases[] = {
        {"silver", 200, 1, 3, 1, {{15, 1}}, 2},
        {"gold", 600, 3, 6, 2, {{60, 1}, {15, 1}}, 4},
        {"magic", 2000, 8, 14, 3, {{180, 1}, {60, 2}}, 8},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        // Cards appear in a chest once this feature is listed. Without it the card check below
        // would find an empty list, as the wooden chest does in a fresh game.
        g.s["feat"] = Json::array({"captains"});
        for (int i = 0; i < 300; ++i) {
            Json r = g.chest_rewards(c.kind);
            ASSERT_EQ(r[0]["n"], c.coins) << c.kind;
            auto pearls = of_type(r, "pearls");
            ASSERT_EQ(pearls.size(), 1u) << c.kind;
            ASSERT_GE(pearls[0]["n"].get<int>(), c.pearls_lo);
            ASSERT_LE(pearls[0]["n"].get<int>(), c.pearls_hi);
            ASSERT_EQ(of_type(r, "costume").size(), c.costumes) << c.kind;
            auto speed = of_type(r, "speed");
            ASSERT_EQ(speed.size(), c.speed.size());
            // The order of the entries counts, not just their contents: gold must list its 60
            // minute entry before the 15 minute one. The size assertion above keeps `k` inside
            // both lists.
            for (size_t k = 0; k < speed.size(); ++k) {
                EXPECT_EQ(speed[k]["m"], c.speed[k].first);
                EXPECT_EQ(speed[k]["n"], c.speed[k].second);
            }
            auto cards = of_type(r, "card");
            ASSERT_EQ(cards.size(), 1u);
            EXPECT_EQ(cards[0]["n"], c.cards);
            EXPECT_TRUE(Data::captain(cards[0]["id"].get<std::string>()).valid());
        }
    }
    GameFixture f;
    // An unknown kind gives an empty list rather than null or an exception, so a caller can grant
    // it or loop over it as usual.
    EXPECT_EQ(f.game->chest_rewards("crystal"), Json::array());
}

TEST(Chests, MagicCostumesAreNeverCommon) {
    GameFixture f;
    // Three costumes a chest make 1500 draws, enough to show a common item even at a small wrong
    // weight. The loop walks copies, because the reward list passed to of_type may be gone by the
    // time the body runs.
    for (int i = 0; i < 500; ++i)
        for (const Json& e : of_type(f.game->chest_rewards("magic"), "costume"))
            ASSERT_GE(Costumes::item(e["id"].get<std::string>()).rarity, 1);
}

TEST(Chests, RarityRollNeverPicksAZeroWeight) {
    GameFixture f;
    Game& g = *f.game;
    // Weights are relative and need not add up to 1 or 100: a lone 5 takes every roll.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(g.roll_rarity(std::array<double, 4>{0, 0, 5, 0}), 2);
    // With nothing to pick from, an empty or all-zero list falls back to index 0. A negative
    // weight counts as zero, so {-3, 2} leaves index 1 as the one choice.
    EXPECT_EQ(g.roll_rarity(std::vector<double>{}), 0);
    EXPECT_EQ(g.roll_rarity(std::vector<double>{0, 0}), 0);
    EXPECT_EQ(g.roll_rarity(std::vector<double>{-3, 2}), 1);
    std::map<std::string, int> kinds;
    for (int i = 0; i < 20000; ++i) ++kinds[g.roll_chest_kind()];
    // The expected shares are 55, 33, 10 and 2 percent of 20000 rolls. The standard deviation is
    // about 70 for wood and 20 for magic, so each margin is around five deviations or more.
    EXPECT_NEAR(kinds["wood"], 11000, 400);
    EXPECT_NEAR(kinds["silver"], 6600, 400);
    EXPECT_NEAR(kinds["gold"], 2000, 250);
    EXPECT_NEAR(kinds["magic"], 400, 100);
}

TEST(Grant, EveryRewardType) {
    GameFixture f;
    Game& g = *f.game;
    // Balances that start above zero show that a grant adds to them instead of overwriting them.
    g.s["coins"] = 10;
    g.s["pearls"] = 0;
    g.s["tokens"] = 2;
    g.s["boost_until"] = g.now() + 100;
    Json r = Json::parse(R"([
        {"type": "coins", "n": 500},
        {"type": "pearls", "n": 7},
        {"type": "tokens", "n": 3},
        {"type": "speed", "m": 15, "n": 2},
        {"type": "speed", "m": 180, "n": 1},
        {"type": "card", "id": "olta", "n": 3},
        {"type": "boost", "n": 300},
        {"type": "costume", "id": "beard"},
        {"type": "chest", "k": "gold"},
        {"type": "confetti", "n": 99},
        "junk"
    ])");
    // The list is also an output: cards and costumes get a "new" flag written into their own
    // entries, read below as r[5] and r[7]. The unknown type and the bare string are passed over
    // without stopping the rest.
    g.grant(r);
    EXPECT_EQ(g.s["coins"], 510);
    EXPECT_EQ(g.stat("earned"), 0);  // rewards are not earnings
    EXPECT_EQ(g.s["pearls"], 7);
    EXPECT_EQ(g.s["tokens"], 5);
    // Speed-ups are stored as a count under their length in minutes, with the number as a string
    // key.
    EXPECT_EQ(g.s["speed"], (Json{{"15", 2}, {"180", 1}}));
    EXPECT_EQ(g.s["capt"]["olta"]["cards"], 3);
    EXPECT_EQ(g.s["capt"]["olta"]["lv"], 0);
    EXPECT_TRUE(r[5]["new"].get<bool>());
    EXPECT_DOUBLE_EQ(g.s["boost_until"].get<double>(), g.now() + 400);  // 100 left + 300
    EXPECT_EQ(g.s["costumes"]["beard"], 1);
    EXPECT_TRUE(r[7]["new"].get<bool>());
    EXPECT_FALSE(r[7].contains("dup"));
    EXPECT_FALSE(g.s.contains("chests") &&
                 g.s["chests"][0].contains("k"));  // chests are not granted

    // Again: a known captain and an owned costume.
    Json again = Json::parse(R"([{"type": "card", "id": "olta", "n": 1},
                                 {"type": "costume", "id": "beard"},
                                 {"type": "costume", "id": "crown"},
                                 {"type": "costume", "id": "crown"}])");
    // Entries are applied one after another to the live record, so the first crown is new and the
    // second already a duplicate. A duplicate still raises the owned count and also pays pearls by
    // rarity.
    g.grant(again);
    EXPECT_FALSE(again[0]["new"].get<bool>());
    EXPECT_EQ(g.s["capt"]["olta"]["cards"], 4);
    EXPECT_FALSE(again[1]["new"].get<bool>());
    EXPECT_EQ(again[1]["dup"], 3);  // rare
    EXPECT_TRUE(again[2]["new"].get<bool>());
    EXPECT_EQ(again[3]["dup"], 20);  // legendary, won twice in one list
    EXPECT_EQ(g.s["costumes"]["beard"], 2);
    EXPECT_EQ(g.s["costumes"]["crown"], 2);
    EXPECT_EQ(g.s["pearls"], 7 + 3 + 20);
}

TEST(Grant, BoostAfterExpiryStartsNowAndBadEntriesChangeNothing) {
    GameFixture f;
    Game& g = *f.game;
    // An expired boost must be extended from now. Adding 600 to the old end would give now - 4400,
    // a boost that is over before it starts.
    g.s["boost_until"] = g.now() - 5000;
    Json r = Json::parse(R"([{"type": "boost", "n": 600}])");
    g.grant(r);
    EXPECT_DOUBLE_EQ(g.s["boost_until"].get<double>(), g.now() + 600);

    Json before = g.s;
    Json bad =
        Json::parse(R"([{"type": "coins", "n": -50}, {"type": "card", "id": "nobody", "n": 2},
                               {"type": "costume", "id": "tiara"}, {"type": "speed", "m": 0, "n": 4},
                               {"type": "boost", "n": -100}])");
    g.grant(bad);
    // Reading a missing key with a non-const [] adds it as null. Comparing two copies keeps such
    // reads out of the game's own record, and a key absent from both compares equal.
    Json after = g.s;
    EXPECT_EQ(after["coins"], before["coins"]);
    EXPECT_EQ(after["capt"], before["capt"]);
    EXPECT_EQ(after["costumes"], before["costumes"]);
    EXPECT_EQ(after["speed"], before["speed"]);
    EXPECT_DOUBLE_EQ(after["boost_until"].get<double>(), before["boost_until"].get<double>());
    Json not_a_list = "coins";
    g.grant(not_a_list);
}

TEST(ChestSlots, FourSlotsOneUnlockAtATime) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_EQ(g.free_slot(), 0);
    EXPECT_FALSE(g.add_chest("crystal"));
    for (const char* k : {"wood", "silver", "gold", "magic"}) EXPECT_TRUE(g.add_chest(k));
    EXPECT_EQ(g.free_slot(), -1);
    EXPECT_FALSE(g.add_chest("wood"));
    EXPECT_EQ(g.s["chests"][2], (Json{{"k", "gold"}, {"at", 0}}));
    // The range goes one past each end on purpose: -1 is the answer both for an index that is no
    // slot and for a chest whose unlock has not begun ("at" is 0).
    for (int i = -1; i <= 4; ++i) EXPECT_EQ(g.chest_left(i), -1.0) << i;
    EXPECT_FALSE(g.any_unlocking());

    // "at" holds the moment the unlock ends, not when it began, so the time left is "at" minus
    // now.
    g.s["chests"][1]["at"] = g.now() + g.chest_unlock("silver");
    EXPECT_DOUBLE_EQ(g.chest_left(1), 300.0);
    EXPECT_TRUE(g.any_unlocking());
    f.clock.advance(299);
    EXPECT_DOUBLE_EQ(g.chest_left(1), 1.0);
    // Now 349 seconds into a 300 second unlock: the result stops at 0 instead of -49, which keeps
    // "ready" apart from the -1 of a chest not started.
    f.clock.advance(50);
    EXPECT_DOUBLE_EQ(g.chest_left(1), 0.0);  // ready: waiting to be opened
    EXPECT_FALSE(g.any_unlocking());

    // An empty object marks a free slot. Slots keep their positions, so the other three chests
    // stay where they are.
    g.s["chests"][3] = Json::object();
    EXPECT_EQ(g.free_slot(), 3);
}

TEST(ChestSlots, DamagedSlotListsAreRepaired) {
    struct Case {
        const char* chests;
        int free;
    };
    // A list of the wrong type counts as four free slots, and a short one is free past its end. An
    // unknown or non-string kind counts as free too, so the third case fills slot 1. Entries
    // beyond the fourth are ignored: the two empty ones in the last case offer no room.
    const Case cases[] = {
        {R"("broken")", 0},
        {R"([{"k": "wood", "at": 0}])", 1},
        {R"([{"k": "wood"}, {"k": "dragon"}, 5, {"k": 3}])", 1},
        {R"([{"k": "wood"}, {"k": "wood"}, {"k": "wood"}, {"k": "wood"}, {}, {}])", -1},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        g.s["chests"] = Json::parse(c.chests);
        EXPECT_EQ(g.free_slot(), c.free) << c.chests;
        EXPECT_EQ(g.add_chest("gold"), c.free >= 0) << c.chests;
        if (c.free >= 0) {
            ASSERT_TRUE(g.s["chests"].is_array());
            EXPECT_EQ(g.s["chests"].size(), 4u);
            EXPECT_EQ(g.s["chests"][c.free]["k"], "gold");
        }
    }
}

TEST(ChestSlots, UnlockTimesAndResearch) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.chest_unlock("wood"), 60);
    EXPECT_DOUBLE_EQ(g.chest_unlock("magic"), 3600);
    g.s["research"]["chestkey"] = 2;
    // Each research level takes 8 percent off: two levels turn 1200 seconds into 1008.
    EXPECT_NEAR(g.chest_unlock("gold"), 1200 * 0.84, 1e-9);
    g.s["research"]["chestkey"] = 500;  // a damaged save cannot make unlocks negative
    EXPECT_GT(g.chest_unlock("gold"), 0.0);
    // The level counts as at most 8, which leaves 36 percent of the time, 432 seconds. Unlimited,
    // level 500 would give a factor of -39.
    EXPECT_NEAR(g.chest_unlock("gold"), 1200 * (1 - 0.08 * 8), 1e-9);
}

TEST(ChestSlots, SkipCost) {
    struct Case {
        double sec;
        int pearls;
    };
    // The price is 1 pearl plus one for each started 240 seconds: 240 gives 2, 240.5 gives 3 and
    // 3600 gives 1 + 15. Negative and NaN times cost the minimum of 1. Huge ones stop at INT_MAX,
    // as converting an out-of-range double to int is undefined.
    const Case cases[] = {
        {0, 1},     {1, 2},   {240, 2}, {240.5, 3},          {241, 3},
        {3600, 16}, {-30, 1}, {NAN, 1}, {INFINITY, INT_MAX}, {1e300, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(Game::skip_cost(c.sec), c.pearls) << c.sec;
}

TEST(FreeChest, AccruesEveryTenMinutesUpToTwo) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_EQ(g.s["free_n"], 1);
    EXPECT_DOUBLE_EQ(g.s["free_t"].get<double>(), 0.0);
    // A fresh record has no timer yet (0). The first tick only starts one; treating 0 as an end
    // time long past would hand out a chest at once.
    g.tick_free();
    EXPECT_EQ(g.s["free_n"], 1);
    EXPECT_DOUBLE_EQ(g.s["free_t"].get<double>(), g.now() + 600);

    f.clock.advance(599);
    g.tick_free();
    EXPECT_EQ(g.s["free_n"], 1);
    f.clock.advance(1);
    g.tick_free();
    EXPECT_EQ(g.s["free_n"], 2);
    EXPECT_DOUBLE_EQ(g.s["free_t"].get<double>(), g.now() + 600);  // full: the timer stands

    // Taken to zero, then twenty minutes with the game closed: two wait again.
    g.s["free_n"] = 0;
    g.s["free_t"] = g.now() + 600;
    // 1200 seconds cover two whole periods, so a single tick has to add both chests, not one per
    // call.
    f.clock.advance(20 * 60);
    g.tick_free();
    EXPECT_EQ(g.s["free_n"], 2);

    // A week away adds no more than two; a damaged count or time is brought back in range.
    g.s["free_n"] = 57;
    f.clock.advance(7 * 86400);
    g.tick_free();
    EXPECT_EQ(g.s["free_n"], 2);
    g.s["free_n"] = 0;
    // With no chest waiting, an end time this far ahead would block free chests for decades; the
    // tick pulls it back to one full period.
    g.s["free_t"] = g.now() + 1e9;
    g.tick_free();
    EXPECT_DOUBLE_EQ(g.s["free_t"].get<double>(), g.now() + 600);
}

namespace {

// A game whose clock sits at local date `date` and `hh:mm` (UTC+0 unless changed).
double at_local(const char* date, int hh, int mm, int offset = 0) {
    int y, m, d;
    qm::date::parse(date, y, m, d);
    // Local time minus the offset gives UTC seconds: 00:30 on 2026-03-30 at offset 3600 is 23:30
    // UTC on the 29th. `date` must be well formed, as the parse result is not checked.
    return static_cast<double>(qm::date::days_from_civil(y, m, d)) * 86400.0 + hh * 3600 + mm * 60 -
           offset;
}

}  // namespace

TEST(Streak, ConsecutiveDaysSkipsAndTheWeeklyCycle) {
    GameFixture f;
    Game& g = *f.game;
    f.clock.set(at_local("2026-03-01", 9, 0));
    Json r = g.claim_streak();
    EXPECT_EQ(r["day"], 1);
    EXPECT_EQ(r["rewards"], Json::parse(R"([{"type": "coins", "n": 100}])"));  // 25 × 3 < 100
    EXPECT_EQ(r["chest"], "");
    EXPECT_EQ(g.s["coins"], 100);
    EXPECT_EQ(g.claim_streak(), Json::object());  // once a day

    // Calendar dates decide, not elapsed hours. This claim comes almost 39 hours after the first
    // and still continues the streak; the next comes 24 hours and 2 minutes later but skips a
    // date, so it starts over.
    f.clock.set(at_local("2026-03-02", 23, 59));
    EXPECT_EQ(g.claim_streak()["day"], 2);
    f.clock.set(at_local("2026-03-04", 0, 1));  // the 3rd was missed
    EXPECT_EQ(g.claim_streak()["day"], 1);

    // Day 1 was claimed just above on the 4th, so each step of exactly one day lands on the next
    // date and the loop ends on day 7.
    for (int day = 2; day <= 7; ++day) {
        f.clock.advance(86400);
        Json c = g.claim_streak();
        ASSERT_EQ(c["day"], day);
        if (day == 3) {
            EXPECT_EQ(c["chest"], "wood");
        }
        if (day == 6) {
            EXPECT_EQ(c["chest"], "silver");
        }
        if (day == 7) {
            EXPECT_EQ(c["chest"], "magic");
            EXPECT_EQ(c["rewards"],
                      Json::parse(R"([{"type": "coins", "n": 250}, {"type": "pearls", "n": 15}])"));
        }
    }
    f.clock.advance(86400);
    // The cycle wraps from 7 to 1 even without a missed day, while "best" keeps the 7.
    EXPECT_EQ(g.claim_streak()["day"], 1);
    EXPECT_EQ(g.s["streak"]["best"], 7);
    EXPECT_EQ(g.s["streak"]["n"], 1);
}

TEST(Streak, FullSlotsPayPearlsInstead) {
    GameFixture f;
    Game& g = *f.game;
    for (int i = 0; i < 4; ++i) g.add_chest("wood");
    // A record of day 2 claimed yesterday makes this claim day 3, which would bring a wooden chest
    // if a slot were free.
    g.s["streak"] = {{"day", g.yesterday()}, {"n", 2}};
    g.s["pearls"] = 0;
    Json r = g.claim_streak();
    EXPECT_EQ(r["day"], 3);
    EXPECT_EQ(r["chest"], "");
    EXPECT_EQ(r["rewards"], Json::parse(R"([{"type": "pearls", "n": 5}])"));
    EXPECT_EQ(g.s["pearls"], 5);
}

TEST(Streak, DaylightSavingChangesKeepAStreakOfConsecutiveDays) {
    // Claims on consecutive calendar days 23 or 25 hours apart: "now minus a day" would land
    // two days back or on today, the calendar says yesterday.
    struct Case {
        const char* name;
        // UTC seconds of the two claims. In spring, 24 hours before the second is 23:30 on the
        // 28th, two dates back. In the fall it is 00:20 local time on the 25th, the same date as
        // the claim itself.
        double first, second;
        int off_before, off_after;
        double change_at;
    };
    const Case cases[] = {
        // Spring forward: 2026-03-29 has 23 hours (UTC+0 → UTC+1 at 01:00 UTC).
        {"spring", at_local("2026-03-29", 0, 30), at_local("2026-03-30", 0, 30, 3600), 0, 3600,
         at_local("2026-03-29", 1, 0)},
        // Fall back: 2026-10-25 has 25 hours (UTC+1 → UTC+0 at 01:00 UTC).
        {"fall", at_local("2026-10-24", 23, 50, 3600), at_local("2026-10-25", 23, 20), 3600, 0,
         at_local("2026-10-25", 1, 0)},
    };
    for (const Case& c : cases) {
        GameFixture f;
        f.clock.set_utc_offset(c.off_before);
        f.clock.set_offset_change(c.change_at, c.off_after);
        Game& g = *f.game;
        f.clock.set(c.first);
        ASSERT_EQ(g.claim_streak()["day"], 1) << c.name;
        f.clock.set(c.second);
        EXPECT_EQ(g.claim_streak()["day"], 2) << c.name;
    }
}

TEST(Streak, DamagedRecordsStillClaim) {
    struct Case {
        const char* streak;
        int day;
    };
    const Case cases[] = {
        {R"("lost")", 1},
        {R"({"day": "not a date", "n": 4})", 1},  // would compare after every date
        {R"({"day": 20260101, "n": 4})", 1},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        g.s["streak"] = Json::parse(c.streak);
        EXPECT_EQ(g.claim_streak()["day"], c.day) << c.streak;
    }
    GameFixture f;
    Game& g = *f.game;
    g.s["streak"] = {{"day", g.yesterday()}, {"n", 1234}};  // 1234 mod 7 = 2
    EXPECT_EQ(g.claim_streak()["day"], 3);
    // Writing yesterday's date again allows another claim on the same day. The count must wrap
    // into 0 to 6: -3 becomes 4 and so day 5, where a plain C++ remainder would stay at -3.
    g.s["streak"] = {{"day", g.yesterday()}, {"n", -3}};
    EXPECT_EQ(g.claim_streak()["day"], 5);
}

TEST(Grant, CountsAtTheTopOfTheirRangeSaturate) {
    GameFixture f;
    Game& g = *f.game;
    // Only 5 below the limit, so adding 100 would overflow, which is undefined for signed
    // integers; the sum has to stop at the maximum. The two counts below already stand there.
    g.s["coins"] = INT64_MAX - 5;
    g.s["costumes"]["cap"] = INT64_MAX;
    g.s["capt"]["olta"] = {{"lv", 3}, {"cards", INT64_MAX}};
    g.grant(Json::parse(R"([{"type": "coins", "n": 100}, {"type": "costume", "id": "cap"},
                            {"type": "card", "id": "olta", "n": 9}])"));
    EXPECT_EQ(g.s["coins"], INT64_MAX);
    EXPECT_EQ(g.s["costumes"]["cap"], INT64_MAX);
    EXPECT_EQ(g.s["capt"]["olta"]["cards"], INT64_MAX);
}
