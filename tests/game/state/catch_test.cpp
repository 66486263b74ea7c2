/*
 * Checks the fish table and the path of a catch: the fisher and dock levels decide which species
 * are open, one is drawn by weight, a variant is rolled from luck and the pity counters, and the
 * result goes into the album and the statistics. The game tests write straight into the JSON state
 * g.s and then call the rules. Tests of pity and luck first set ftue_shiny, because the gift on
 * the third catch would otherwise disturb the sequence. Random shares are judged on large samples
 * with a tolerance.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "game_fixture.h"

using qm::Json;

namespace {

std::vector<std::string> ids(std::initializer_list<const char*> l) {
    return {l.begin(), l.end()};
}

}  // namespace

// An unknown or empty id gives istavrit instead of an error, so code that must tell the difference
// needs is_fish. Unknown variants get neutral values, a multiplier of 1 and an album bonus of 0.
TEST(FishTable, LookupFallsBackToHorseMackerel) {
    EXPECT_EQ(Data::fish_list().size(), 40u);
    EXPECT_EQ(Data::fish("marlin").price, 2200000);
    EXPECT_EQ(Data::fish("marlin").colour, 0x1E3F8Fu);
    EXPECT_EQ(Data::fish("nope").id, "istavrit");
    EXPECT_EQ(Data::fish("").id, "istavrit");
    EXPECT_FALSE(Data::is_fish("nope"));
    EXPECT_DOUBLE_EQ(Data::variant_mult("rainbow"), 20.0);
    EXPECT_DOUBLE_EQ(Data::variant_mult("plaid"), 1.0);
    EXPECT_DOUBLE_EQ(Data::album_bonus_of("golden"), 0.2);
    EXPECT_DOUBLE_EQ(Data::album_bonus_of("plaid"), 0.0);
}

TEST(FishTable, EveryHarbourHasEightFishOfTiersOneThreeFourSummingToHundred) {
    for (const char* rid : {"r1", "r2", "r3", "r4", "r5"}) {
        std::map<int, int> per_tier;
        int sum = 0;
        for (const Data::Fish& f : Data::fish_list()) {
            if (f.harbour != rid) continue;
            ++per_tier[f.tier];
            sum += f.w;
        }
        EXPECT_EQ(per_tier[0], 1) << rid;
        EXPECT_EQ(per_tier[1], 3) << rid;
        EXPECT_EQ(per_tier[2], 4) << rid;
        EXPECT_EQ(sum, 100) << rid;
        // The harbour table's pool agrees with the fish table's harbour and tier columns.
        const Data::Region& r = Data::region(rid);
        // The lists are per tier and not cumulative: an id in the tier 2 list must carry tier 2 in
        // the fish table as well.
        for (int tier = 0; tier <= 2; ++tier)
            for (std::string_view id : Data::pool_tier(r, tier)) {
                EXPECT_EQ(Data::fish(id).harbour, rid) << id;
                EXPECT_EQ(Data::fish(id).tier, tier) << id;
            }
    }
}

// A fisher alone gives tier 1, and the pier gives tier 2 even without a fisher. The open pool
// holds its own tier and those below it, so tier 2 means 1 + 3 + 4 = 8 species.
TEST(Catch, OpenPoolFollowsFisherAndPier) {
    struct Case {
        const char* cur;
        int fisher, dock;
        int tier;
        std::vector<std::string> fish;
    };
    const Case cases[] = {
        {"r1", 0, 0, 0, ids({"istavrit"})},
        {"r1", 1, 0, 1, ids({"istavrit", "hamsi", "sardalya", "mezgit"})},
        {"r1", 3, 1, 2,
         ids({"istavrit", "hamsi", "sardalya", "mezgit", "kefal", "barbun", "cipura", "cinekop"})},
        {"r1", 0, 1, 2,
         ids({"istavrit", "hamsi", "sardalya", "mezgit", "kefal", "barbun", "cipura", "cinekop"})},
        {"r3", 0, 0, 0, ids({"uskumru"})},
        {"r5", 2, 0, 1, ids({"hintuskumru", "sarikanat", "barakuda", "papagan"})},
        {"atlantis", 0, 0, 0, ids({"istavrit"})},  // unknown harbour: the first harbour's row
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        g.s["cur"] = c.cur;
        g.s["up"]["fisher"] = c.fisher;
        g.s["up"]["dock"] = c.dock;
        EXPECT_EQ(g.pool_tier(), c.tier) << c.cur << c.fisher << c.dock;
        EXPECT_EQ(g.unlocked_fish(), c.fish) << c.cur << c.fisher << c.dock;
    }
}

TEST(Catch, SpeciesRollStaysInThePoolAndFollowsWeights) {
    GameFixture f;
    Game& g = *f.game;
    g.s["up"]["fisher"] = 1;  // istavrit 24, hamsi 22, sardalya 18, mezgit 14: sum 78
    std::map<std::string, int> seen;
    // 1000 draws for each unit of weight, so istavrit with weight 24 is expected 24000 times. The
    // standard deviation is about 130, which puts the tolerance of 600 beyond four of them.
    const int n = 78000;
    for (int i = 0; i < n; ++i) ++seen[g.roll_fish()];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen["istavrit"], 24000, 600);
    EXPECT_NEAR(seen["mezgit"], 14000, 600);

    g.s["up"]["fisher"] = 0;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(g.roll_fish(), "istavrit");
}

TEST(Catch, ThirdCatchOfTheGameIsShinyAndPityStillAdvances) {
    GameFixture f;
    Game& g = *f.game;
    g.luck_boost = 0.0;  // no luck at all: only the rules can make a variant
    std::vector<std::string> v;
    for (int i = 0; i < 4; ++i) v.push_back(g.catch_fish().variant);
    EXPECT_EQ(v, ids({"normal", "normal", "shiny", "normal"}));
    EXPECT_TRUE(g.s["ftue_shiny"].get<bool>());
    EXPECT_EQ(g.s["pity"]["s"], 1);  // reset by the shiny, then one more catch
    EXPECT_EQ(g.s["pity"]["g"], 4);  // a shiny does not reset the golden counter
    EXPECT_EQ(g.stat("rare"), 1);
}

TEST(Catch, PityGivesShinyEveryFortyAndGoldenAtFourHundred) {
    GameFixture f;
    Game& g = *f.game;
    g.s["ftue_shiny"] = true;
    g.luck_boost = 0.0;
    // Both counters are due at roll 400, as 400 is a multiple of 40. Golden wins and resets the
    // shiny counter too, so both end at 0.
    for (int i = 1; i <= 400; ++i) {
        std::string v = g.roll_variant();
        const char* want = i == 400 ? "golden" : i % 40 == 0 ? "shiny" : "normal";
        ASSERT_EQ(v, want) << "roll " << i;
    }
    EXPECT_EQ(g.s["pity"]["s"], 0);
    EXPECT_EQ(g.s["pity"]["g"], 0);
}

TEST(Catch, DamagedPityCountersReadAsZero) {
    GameFixture f;
    Game& g = *f.game;
    g.s["ftue_shiny"] = true;
    g.luck_boost = 0.0;
    // Taken literally, -1000000 would put off the next shiny by a million rolls. Read as zero, it
    // comes on the fortieth roll as usual.
    g.s["pity"] = {{"s", -1000000}, {"g", "lots"}};
    for (int i = 1; i < 40; ++i) ASSERT_EQ(g.roll_variant(), "normal");
    EXPECT_EQ(g.roll_variant(), "shiny");
}

TEST(Catch, LuckScalesEveryThreshold) {
    // With luck 12 the thresholds are 0.012, 0.132 and 1.092: never a normal fish.
    struct Case {
        double luck;
        // Shares are the gaps between thresholds. Luck 3 gives 0.003, 0.033 and 0.273, hence 0.030
        // golden and 0.240 shiny. At luck 12 the last threshold passes 1, so shiny gets the rest,
        // 1 - 0.132 = 0.868.
        double rainbow, golden, shiny;  // expected shares
    };
    const Case cases[] = {
        {12.0, 0.012, 0.120, 0.868},
        {3.0, 0.003, 0.030, 0.240},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& g = *f.game;
        g.s["ftue_shiny"] = true;
        g.luck_boost = c.luck;
        std::map<std::string, int> seen;
        const int n = 60000;
        for (int i = 0; i < n; ++i) {
            g.s["pity"] = {{"s", 0}, {"g", 0}};  // measure the roll alone
            ++seen[g.roll_variant()];
        }
        EXPECT_NEAR(seen["rainbow"] / double(n), c.rainbow, 0.002) << c.luck;
        EXPECT_NEAR(seen["golden"] / double(n), c.golden, 0.006) << c.luck;
        EXPECT_NEAR(seen["shiny"] / double(n), c.shiny, 0.008) << c.luck;
        if (c.luck >= 12.0) {
            EXPECT_EQ(seen["normal"], 0);
        }
    }
}

TEST(Catch, LuckProductCombinesResearchCaptainAndBoost) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(g.variant_luck(), 1.0);
    g.s["research"]["luck"] = 5;
    g.s["capt"]["olta"] = {{"lv", 2}, {"cards", 0}};
    g.luck_boost = 2.0;
    EXPECT_NEAR(g.variant_luck(), 1.5 * 1.16 * 2.0, 1e-12);
}

TEST(Catch, AlbumCountsAndNewSpeciesNotice) {
    GameFixture f;
    Game& g = *f.game;
    // The pier opens all eight species, which leaves seven to be announced after the first catch.
    g.s["up"]["dock"] = 1;
    Game::CatchResult first = g.catch_fish();
    EXPECT_FALSE(first.new_species);  // the very first catch of the game
    EXPECT_EQ(first.item, "raw|" + first.fish + "|" + first.variant);
    EXPECT_EQ(g.s["album"][first.fish + ":" + first.variant], 1);
    EXPECT_EQ(g.stat("catches"), 1);

    std::map<std::string, int> news;
    for (int i = 0; i < 400; ++i) {
        Game::CatchResult c = g.catch_fish();
        // The notice goes by fish and not by variant: a first shiny of a known fish adds an album
        // key but no announcement.
        if (c.new_species) ++news[c.fish];
    }
    // Every other species of the harbour was announced exactly once, the first one never.
    EXPECT_EQ(news.size(), 7u);
    EXPECT_EQ(news.count(first.fish), 0u);
    for (auto& [fish, n] : news) EXPECT_EQ(n, 1) << fish;

    int64_t total = 0, rare = 0;
    // Keys have the form fish:variant, so the entries without ":normal" must add up to the rare
    // statistic.
    for (auto& [key, n] : g.s["album"].items()) {
        total += n.get<int64_t>();
        if (key.find(":normal") == std::string::npos) rare += n.get<int64_t>();
    }
    EXPECT_EQ(total, 401);
    EXPECT_EQ(rare, g.stat("rare"));
}

TEST(Catch, FishNamesFollowTheLanguage) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_EQ(g.fname("cipura"), "Gilt-head Bream");
    g.s["lang"] = "tr";
    EXPECT_EQ(g.fname("cipura"), "Çipura");
    // An unknown id takes the name of istavrit, the same fallback as in Data::fish.
    EXPECT_EQ(g.fname("unknown"), "İstavrit");
}

TEST(Catch, PityCountersAtTheTopOfTheirRangeStillWork) {
    GameFixture f;
    Game& g = *f.game;
    g.s["ftue_shiny"] = true;
    g.luck_boost = 0.0;
    // Adding 1 to INT64_MAX would overflow, which is undefined for signed integers in C++. The
    // counters must still read as due, and golden goes before shiny when both are.
    g.s["pity"] = {{"s", INT64_MAX}, {"g", INT64_MAX}};
    EXPECT_EQ(g.roll_variant(), "golden");
    EXPECT_EQ(g.s["pity"]["g"], 0);
}
