/*
 * Checks the fixed costume and decoration tables and the rules that read them. Costume calls take
 * plain values and need no game, while decoration calls read and change the record of a fixture's
 * Game. Both sides get damaged input as well, which must count as nothing worn or nothing owned.
 */
#include <gtest/gtest.h>

#include "game/state/costumes.h"
#include "game/state/decor.h"
#include "game_fixture.h"

using qm::Json;

TEST(Costumes, BonusOfWornItems) {
    struct Case {
        const char* wear;
        double bonus;
    };
    // Only the "hat" and "face" keys count, and their bonuses add up. A crown under "extra" adds
    // nothing, which leaves the beanie's 0.02.
    const Case cases[] = {
        {R"({"hat": "crown", "face": "sunglasses"})", 0.22},
        {R"({"hat": "", "face": ""})", 0.0},
        {R"({"hat": "crown", "face": "goldglasses"})", 0.4},
        {R"({"hat": "octopus", "face": "monocle"})", 0.3},  // festival items pay like any other
        {R"({"hat": "no-such-hat", "face": 7})", 0.0},
        {R"({"hat": "sunglasses"})", 0.0},  // a face item on the head is not worn
        {R"({"hat": "beanie", "extra": "crown"})", 0.02},
        {R"("not a map")", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Costumes::bonus_of(Json::parse(c.wear)), c.bonus, 1e-12) << c.wear;
}

TEST(Costumes, RollPoolsLeaveFestivalItemsOut) {
    using V = std::vector<std::string_view>;
    // The order within a pool is compared too. The four pools hold 16 of the 24 items.
    EXPECT_EQ(Costumes::by_rarity(3), (V{"crown", "shark", "goldglasses"}));
    EXPECT_EQ(Costumes::by_rarity(0), (V{"beanie", "cap", "straw", "sunglasses", "mustache"}));
    EXPECT_EQ(Costumes::by_rarity(1), (V{"bucket", "captain", "chef", "eyepatch", "beard"}));
    EXPECT_EQ(Costumes::by_rarity(2), (V{"pirate", "viking", "diving"}));
    EXPECT_TRUE(Costumes::by_rarity(4).empty());
    EXPECT_EQ(Costumes::ITEMS.size(), 24u);
}

TEST(Costumes, LookupAndRarityRows) {
    EXPECT_EQ(Costumes::item("pipe").en, "Captain's Pipe");
    EXPECT_TRUE(Costumes::item("pipe").fest);
    // An unknown id gives an item that reports itself invalid, so callers test valid() instead of
    // catching an error.
    EXPECT_FALSE(Costumes::item("top-hat").valid());
    EXPECT_FALSE(Costumes::item("").valid());
    EXPECT_EQ(Costumes::rarity(2).dup, 8);
    EXPECT_EQ(Costumes::rarity(99).dup, 20);  // clamped
    EXPECT_EQ(Costumes::rarity(-1).dup, 1);
}

TEST(Decor, BuyingWithTokensAndPearls) {
    GameFixture f;
    Game& g = *f.game;
    const Decor::Item& arch = Decor::item("arch");
    ASSERT_TRUE(arch.valid());
    // One token short of the price. Comparing the whole record shows that a refused purchase
    // changes nothing at all.
    g.s["tokens"] = 149;
    Json before = g.s;
    EXPECT_FALSE(Decor::can_buy(g, arch));
    EXPECT_FALSE(Decor::buy(g, arch));
    EXPECT_EQ(g.s, before);

    g.s["tokens"] = 150;
    EXPECT_TRUE(Decor::buy(g, arch));
    EXPECT_EQ(g.s["tokens"], 0);
    EXPECT_TRUE(Decor::owned(g, "arch"));
    g.s["tokens"] = 1000;
    EXPECT_FALSE(Decor::buy(g, arch));  // once only
    EXPECT_EQ(g.s["tokens"], 1000);

    g.s["pearls"] = 45;
    EXPECT_TRUE(Decor::buy(g, Decor::item("flags")));
    EXPECT_EQ(g.s["pearls"], 5);
    EXPECT_EQ(g.s["tokens"], 1000);  // paid from its own currency
    EXPECT_EQ(g.s["decor"], Json::array({"arch", "flags"}));

    // The 1000 tokens still there show that the refusal comes from the unknown id, not from the
    // price.
    EXPECT_FALSE(Decor::buy(g, Decor::item("castle")));
    EXPECT_EQ(Decor::price_text(arch), "🎟 150");
    EXPECT_EQ(Decor::price_text(Decor::item("statue")), "🦪 350");
}

TEST(Decor, BonusOfOwnedItems) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_DOUBLE_EQ(Decor::bonus(g), 0.0);
    g.s["decor"] = Json::array({"flags", "statue"});
    EXPECT_NEAR(Decor::bonus(g), 0.04, 1e-12);
    // The repeated flags pay their 0.01 once; the unknown id and the number pay nothing.
    g.s["decor"] = Json::array({"flags", "flags", "castle", 3});  // each counted once
    EXPECT_NEAR(Decor::bonus(g), 0.01, 1e-12);
    Json all = Json::array();
    for (const Decor::Item& it : Decor::ITEMS) all.push_back(it.id);
    g.s["decor"] = all;
    EXPECT_NEAR(Decor::bonus(g), 0.16, 1e-12);
    g.s["decor"] = "broken";
    EXPECT_DOUBLE_EQ(Decor::bonus(g), 0.0);
    EXPECT_FALSE(Decor::owned(g, "flags"));
}
