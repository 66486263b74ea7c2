// The tips (hold, order, cooldown, limits, pauses) and the bottleneck sign (its hold, its
// flip-flop case, its hints), on the fake harbour.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "game/view/label3d.h"
#include "jobs_legacy_fixture.h"

using qm::Json;
namespace js = qm::js;

namespace {

const char* const TILL_TIP = "💰 Money is piling up at the till! Tap the till to collect it.";
const char* const FREE_TIP = "🎁 You have a free chest! Tap the 🎁 button on the right.";

struct HintsTest : JobsFixture {
    HintsTest() {
        g.s["lang"] = "en";
        g.s["free_n"] = 0;
        g.s["login"] = Json{{"day", 1}, {"last", g.today()}};
        features({});
    }
    int tip_count(const char* id) const { return js::num_int(js::at(g.s, "hints"), id, 0); }
    std::string hint() const { return hud->hint().visible ? hud->hint().text : ""; }
};

}  // namespace

TEST_F(HintsTest, ATipNeedsItsConditionForFiveSecondsAfterTheFirstEight) {
    g.s["register"] = 40;
    step(7.9);
    EXPECT_EQ(hint(), "") << "the first tip comes 8 s in at the earliest";
    step(0.1);
    EXPECT_EQ(hint(), TILL_TIP) << "held since the start, shown when the cooldown ran out";
    EXPECT_EQ(tip_count("register"), 1);
    // A condition that holds for 4.5 s and breaks shows nothing and starts over.
    hud->hide_hint();
    g.s["register"] = 0;
    step(31.0);
    g.s["register"] = 40;
    step(4.5);
    g.s["register"] = 0;
    step(0.5);
    g.s["register"] = 40;
    step(4.5);
    EXPECT_EQ(hint(), "");
    step(0.5);
    EXPECT_EQ(hint(), TILL_TIP);
    EXPECT_EQ(tip_count("register"), 2);
    // A cash collector makes it moot.
    g.s["up"]["collector"] = 1;
    EXPECT_FALSE(hints->holds("register"));
}

TEST_F(HintsTest, TheEarlierTipComesFirstAndTheOtherThirtySecondsLater) {
    features({"free"});
    g.s["free_n"] = 1;
    g.s["register"] = 40;
    step(8.5);
    EXPECT_EQ(hint(), TILL_TIP);
    g.s["register"] = 0;  // the player collects
    step(29.0);
    EXPECT_EQ(hint(), "") << "the card has faded and the cooldown still runs";
    step(0.5);
    EXPECT_EQ(hint(), FREE_TIP);
    EXPECT_EQ(tip_count("register"), 1);
}

TEST_F(HintsTest, AScreenOrTheRevealFreezesTheCooldown) {
    g.s["register"] = 40;
    hud->open_panel("shop", "Shop");
    step(20.0);
    EXPECT_EQ(hint(), "");
    hud->close_panel();
    step(4.5);
    EXPECT_EQ(hint(), "") << "the first 8 s of cooldown did not run behind the screen";
    step(4.0);
    EXPECT_EQ(hint(), TILL_TIP);
    g.s["register"] = 0;
    // The reward reveal counts as a screen.
    g.s["free_n"] = 1;
    features({"free"});
    hud->show_rewards("Gift", nullptr, Json::array({Json{{"type", "pearls"}, {"n", 1}}}));
    step(40.0);
    EXPECT_EQ(tip_count("free_chest"), 0);
    finish_reveal();
    step(30.0);
    EXPECT_EQ(tip_count("free_chest"), 1);
}

TEST_F(HintsTest, ATipShowsThreeTimesInTheLifeOfTheSaveAndNoneFromLighthouseFive) {
    g.s["register"] = 40;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) restart();
        step(8.5);
        EXPECT_EQ(tip_count("register"), i + 1);
    }
    restart();
    step(60.0);
    EXPECT_EQ(tip_count("register"), 3);
    EXPECT_EQ(hint(), "");
    // From lighthouse level 5 on, no tip at all.
    g.s["hints"] = Json::object();
    g.s["up"]["light"] = 4;
    restart();
    step(60.0);
    EXPECT_EQ(tip_count("register"), 0);
}

TEST_F(HintsTest, TheTipTextsNameWhatTheyPointAt) {
    g.s["coins"] = 1'000'000;
    g.s["stats"]["sold"] = 1000;
    ASSERT_TRUE(hints->holds("afford"));
    EXPECT_EQ(hints->text("afford"), "⬆ You can afford a new upgrade at LIGHTHOUSE.");
    EXPECT_TRUE(hints->holds("light"));
    // Raw fish in full hands, far from the machine.
    Json cargo = Json::array();
    for (int i = 0; i < g.carry_cap(); ++i) cargo.push_back("raw|hamsi|normal");
    g.s["cargo"] = cargo;
    owner->put(5.0f, -9.0f);
    EXPECT_TRUE(hints->holds("full_hands"));
    owner->put(-4.0f, 0.0f);
    EXPECT_FALSE(hints->holds("full_hands")) << "at the machine";
    g.s["cargo"][0] = "pack|hamsi|normal";
    owner->put(5.0f, -9.0f);
    EXPECT_FALSE(hints->holds("full_hands")) << "packs, not raw fish";
    // A chest whose unlock has run out.
    features({"chests"});
    chest(2, "wood", now() - 1);
    EXPECT_TRUE(hints->holds("chest_ready"));
    // Without hand fishing (none in this fake harbour) its tips simply never hold.
    EXPECT_FALSE(hints->holds("school"));
    EXPECT_FALSE(hints->holds("meter"));
}

// ---- the bottleneck sign -----------------------------------------------------------------------

namespace {

struct SignTest : HintsTest {
    SignTest() {
        g.s["up"]["autoProc"] = 1;
        g.s["up"]["fisher"] = 1;
        g.s["up"]["light"] = 6;  // no tips in the way
    }
    void crate_full(bool on) {
        Json c = Json::array();
        for (int i = 0; on && i < g.crate_cap(); ++i) c.push_back("raw|hamsi|normal");
        g.s["crate"] = c;
    }
};

}  // namespace

TEST_F(SignTest, EightChecksOfTheSameFindingBeforeTheSignShowsOrHides) {
    crate_full(true);
    step(8.9);
    EXPECT_FALSE(bottleneck->visible());
    EXPECT_EQ(bottleneck->candidate, "crate");
    step(0.2);
    ASSERT_TRUE(bottleneck->visible());
    EXPECT_EQ(bottleneck->marked, "crate");
    EXPECT_FLOAT_EQ(bottleneck->sign_pos().y, Bottleneck::SIGN_Y);
    EXPECT_EQ(bottleneck->sign().text(), "⚠ BOTTLENECK");
    EXPECT_EQ(hint(), "⚠ STOCK CRATE can't keep up! Upgrades there speed up the whole chain.");
    EXPECT_EQ(js::num_int(js::at(g.s, "hints"), "bn_crate", 0), 1);
    // Between checks the sign pulses.
    const float s0 = bottleneck->sign().node()->parent()->scale().x;
    step(0.3);
    EXPECT_NE(bottleneck->sign().node()->parent()->scale().x, s0);
    // Cleared: still there for eight more checks, then gone.
    crate_full(false);
    step(8.0);
    EXPECT_TRUE(bottleneck->visible());
    step(1.0);
    EXPECT_FALSE(bottleneck->visible());
    EXPECT_EQ(bottleneck->marked, "");
    // Marked twice more: the hint explains it only the first two times.
    for (int k = 0; k < 2; ++k) {
        crate_full(true);
        step(9.0);
        ASSERT_TRUE(bottleneck->visible());
        crate_full(false);
        step(9.0);
    }
    EXPECT_EQ(js::num_int(js::at(g.s, "hints"), "bn_crate", 0), 2);
}

TEST_F(SignTest, AFindingThatFlipsEveryFewSecondsLeavesTheSignWhereItWas) {
    crate_full(true);
    step(10.0);
    ASSERT_TRUE(bottleneck->visible());
    for (int k = 0; k < 10; ++k) {
        crate_full(k % 2 == 1);
        step(3.0);
        EXPECT_TRUE(bottleneck->visible()) << k;
        EXPECT_EQ(bottleneck->marked, "crate");
    }
}

TEST_F(SignTest, NoSignWithoutAutomaticProcessingOrWhileARunModeHoldsTheCamera) {
    crate_full(true);
    g.s["up"]["autoProc"] = 0;
    step(20.0);
    EXPECT_FALSE(bottleneck->visible());
    g.s["up"]["autoProc"] = 1;
    owner->steered = true;
    step(20.0);
    EXPECT_FALSE(bottleneck->visible());
}
