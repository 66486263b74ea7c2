// Hand fishing through the harbour scene: the first cast, cast lengths and bites, the meter's
// zones and limits, landings, luck, the basket at a school, and when schools come and go.
#include <gtest/gtest.h>

#include <cmath>

#include "game/harbour/chain_fixture.h"

namespace {
constexpr double SPOT_X = 0, SPOT_Z = -13.2;

// Runs frames until the meter shows (at most `limit` seconds); false if it never did.
bool until_meter(ChainFixture& h, double limit = 3) {
    for (double t = 0; t < limit; t += ChainFixture::DT) {
        h.frame(ChainFixture::DT);
        if (h.m().find<HandFishing>()->meter->showing()) return true;
    }
    return false;
}
}  // namespace

TEST(HandFishing, FirstCastOfANewGameHasNoMeterAndLandsOneFishAtThreeSeconds) {
    ChainFixture h;
    h.put(SPOT_X, SPOT_Z);
    HandFishing& f = *h.m().find<HandFishing>();
    h.steps(47);  // 2.9375 s
    EXPECT_TRUE(f.fishing);
    EXPECT_DOUBLE_EQ(f.fish_dur, 3.0);
    EXPECT_EQ(h.count("cargo"), 0u);
    EXPECT_FALSE(f.meter->showing());
    EXPECT_TRUE(f.fish_ring->visible);
    // The ring fills once over the cast.
    EXPECT_EQ(f.ring_index, int(std::floor(2.9375 / 3.0 * 20)));
    EXPECT_EQ(h.m().player()->action_anim, "interact-right");
    h.steps(1);  // 3.0 s
    ASSERT_EQ(h.count("cargo"), 1u);
    EXPECT_EQ(h.stat("p_catches"), 1);
    EXPECT_TRUE(h.m().find<Transfer>()->own_catch);
    EXPECT_EQ(h.s()["cargo"][0].get<std::string>().rfind("raw|", 0), 0u);
    // The next cast is a normal one: 8 s at the spot, with a meter after the bite.
    EXPECT_DOUBLE_EQ(f.fish_dur, 8.0);
    EXPECT_GE(f.bite_at, 0.7);
    EXPECT_LE(f.bite_at, 1.6);
    ASSERT_TRUE(until_meter(h));
    EXPECT_FALSE(f.fish_ring->visible);
    EXPECT_GE(f.fish_t, f.bite_at);
    EXPECT_GE(f.meter->center, 0.25);
    EXPECT_LE(f.meter->center, 0.75);
    EXPECT_DOUBLE_EQ(f.meter->green, 0.3);
    EXPECT_DOUBLE_EQ(f.meter->gold, 0.07);
    EXPECT_EQ(f.meter->hint, "TAP WHEN THE ARROW IS GREEN!");
    // The first meter ever shows the tip card once.
    EXPECT_TRUE(h.m().hud().hint().visible);
    EXPECT_EQ(qm::js::i64(h.s()["hints"], "meter", 0), 1);
}

TEST(HandFishing, AnUntappedCastLandsAPlainFishWhenItRunsOut) {
    ChainFixture h;
    h.stat("p_catches", 5);
    h.put(SPOT_X, SPOT_Z);
    HandFishing& f = *h.m().find<HandFishing>();
    f.combo = 4;
    h.steps(127);  // 7.9375 s
    EXPECT_EQ(h.count("cargo"), 0u);
    h.steps(1);
    EXPECT_EQ(h.count("cargo"), 1u);
    EXPECT_EQ(f.combo, 0);  // a plain landing ends the combo
    EXPECT_EQ(f.landed[0], 1);
}

TEST(HandFishing, SchoolCastsAreShortAndBiteSooner) {
    ChainFixture h;
    h.stat("p_catches", 6);
    HandFishing& f = *h.m().find<HandFishing>();
    f.spawn_school();
    ASSERT_TRUE(f.school);
    h.put(f.school->stand.x, f.school->stand.z);
    h.frame(ChainFixture::DT);
    EXPECT_TRUE(f._in_school());
    EXPECT_TRUE(f.fishing);
    EXPECT_DOUBLE_EQ(f.fish_dur, 3.0);
    EXPECT_GE(f.bite_at, 0.7 * 0.6 - 1e-12);
    EXPECT_LE(f.bite_at, 1.6 * 0.6 + 1e-12);
    // The character looks at the swirl.
    const qm::vec3 p = h.pos();
    EXPECT_NEAR(h.m().player()->face, std::atan2(f.school->water.x - p.x, f.school->water.z - p.z),
                1e-5);
    // The stand point lies outside the spot: the rod shows only while fishing.
    EXPECT_NE(h.m().player()->rod, nullptr);
    EXPECT_TRUE(h.m().player()->rod->visible);
    h.put(f.school->stand.x, f.school->stand.z + 2.0);
    h.frame(ChainFixture::DT);
    EXPECT_FALSE(f.fishing);
    EXPECT_FALSE(h.m().player()->rod->visible);
}

TEST(HandFishing, TapQualityAtTheExactZoneEdges) {
    struct Case {
        double offset;
        int quality;
    } cases[] = {{0.0, 2},   {0.035, 2},     {0.0350001, 1},  {-0.035, 2}, {0.15, 1},
                 {-0.15, 1}, {0.1500001, 0}, {-0.1500001, 0}, {0.4, 0}};
    for (double c : {0.25, 0.5, 0.73}) {
        for (const Case& k : cases) {
            EXPECT_EQ(HandFishing::quality_of(c + k.offset, c, 0.3, 0.07), k.quality)
                << "centre " << c << " offset " << k.offset;
        }
    }
}

TEST(HandFishing, MeterTapsLandGoodAndPerfectAndMissRestartsTheCast) {
    ChainFixture h;
    h.stat("p_catches", 5);
    h.put(SPOT_X, SPOT_Z);
    HandFishing& f = *h.m().find<HandFishing>();
    ASSERT_TRUE(until_meter(h));
    FishMeter& mt = *f.meter;
    // Exactly on the gold edge: perfect, 1 + 1 fish with net 1.
    mt.needle = mt.center + mt.gold / 2;
    h.space();
    EXPECT_EQ(f.landed[2], 1);
    EXPECT_EQ(f.combo, 1);
    EXPECT_EQ(h.count("cargo"), 2u);
    EXPECT_TRUE(h.has_float("PERFECT!"));
    EXPECT_DOUBLE_EQ(f.fish_t, 0.0);  // a new cast starts at once
    EXPECT_FALSE(mt.showing());
    // Exactly on the green edge: good, and the combo shows from 2 on.
    ASSERT_TRUE(until_meter(h));
    mt.needle = mt.center - mt.green / 2;
    h.space();
    EXPECT_EQ(f.landed[1], 1);
    EXPECT_EQ(f.combo, 2);
    EXPECT_TRUE(h.has_float("NICE!  ×2"));
    // Just past the green: a miss, the combo is gone and the wait starts again.
    h.s()["cargo"] = qm::Json::array();
    ASSERT_TRUE(until_meter(h));
    EXPECT_DOUBLE_EQ(mt.green, 0.3 - 0.02);  // narrowed by the combo of 2
    mt.needle = mt.center + mt.green / 2 + 0.01;
    h.space();
    EXPECT_EQ(f.combo, 0);
    EXPECT_EQ(f.misses, 1);
    EXPECT_TRUE(h.has_float("MISSED!"));
    EXPECT_EQ(h.count("cargo"), 0u);
    EXPECT_DOUBLE_EQ(f.fish_t, 0.0);
    EXPECT_TRUE(f.fishing);
    // A held Space key is one tap, not one per repeat.
    ASSERT_TRUE(until_meter(h));
    mt.needle = mt.center;
    h.key(qm::Key::Space, true);
    ASSERT_TRUE(until_meter(h));
    mt.needle = mt.center;
    h.key(qm::Key::Space, true);
    EXPECT_EQ(f.landed[2], 2);
    h.key(qm::Key::Space, false);
}

TEST(HandFishing, ComboLimitsOfTheZoneAndTheNeedle) {
    EXPECT_DOUBLE_EQ(HandFishing::green_width(0), 0.3);
    EXPECT_NEAR(HandFishing::green_width(13), 0.17, 1e-12);
    EXPECT_DOUBLE_EQ(HandFishing::green_width(14), 0.16);
    EXPECT_DOUBLE_EQ(HandFishing::green_width(40), 0.16);
    EXPECT_NEAR(HandFishing::needle_speed(0), 1.15, 1e-12);
    EXPECT_NEAR(HandFishing::needle_speed(12), 1.87, 1e-12);
    EXPECT_DOUBLE_EQ(HandFishing::needle_speed(13), 1.9);
    EXPECT_DOUBLE_EQ(HandFishing::needle_speed(50), 1.9);
    // The needle bounces inside the bar at the combo's speed.
    ChainFixture h;
    h.stat("p_catches", 5);
    h.put(SPOT_X, SPOT_Z);
    HandFishing& f = *h.m().find<HandFishing>();
    f.combo = 13;
    ASSERT_TRUE(until_meter(h));
    EXPECT_DOUBLE_EQ(f.meter->needle, 0.0);
    h.frame(ChainFixture::DT);
    EXPECT_NEAR(f.meter->needle, 1.9 * ChainFixture::DT, 1e-12);
    double lo = 1, hi = 0;
    for (int i = 0; i < 40; ++i) {
        h.frame(ChainFixture::DT);
        lo = std::min(lo, f.meter->needle);
        hi = std::max(hi, f.meter->needle);
    }
    EXPECT_DOUBLE_EQ(hi, 1.0);
    EXPECT_GE(lo, 0.0);
    EXPECT_EQ(f.meter->combo, 13);
}

TEST(HandFishing, LuckOfALandingByQualityComboAndSchool) {
    EXPECT_DOUBLE_EQ(HandFishing::luck_for(0, 5), 1.0);
    EXPECT_NEAR(HandFishing::luck_for(1, 1), 2.2, 1e-12);
    EXPECT_NEAR(HandFishing::luck_for(2, 1), 4.4, 1e-12);
    EXPECT_NEAR(HandFishing::luck_for(2, 10), 8.0, 1e-12);
    EXPECT_NEAR(HandFishing::luck_for(2, 25), 8.0, 1e-12);  // the combo counts up to 10
    // Through the scene: a perfect tap at a school with combo 0 → 1 is 4.4 × 3, and the
    // boost is put back to 1 after the catches.
    ChainFixture h;
    h.stat("p_catches", 6);
    HandFishing& f = *h.m().find<HandFishing>();
    f.spawn_school();
    h.put(f.school->stand.x, f.school->stand.z);
    ASSERT_TRUE(until_meter(h));
    f.meter->needle = f.meter->center;
    h.space();
    EXPECT_NEAR(f.last_luck, 4.4 * 3, 1e-12);
    EXPECT_DOUBLE_EQ(h.game->luck_boost, 1.0);
}

TEST(HandFishing, HowManyFishALandingBrings) {
    // p_catches 2: one fish whatever the net, one more for perfect, one more at a school.
    {
        ChainFixture h;
        h.stat("p_catches", 2);
        h.up("net", 4);  // 6 fish a cast once past the first three
        h.up("basket", 8);
        h.put(SPOT_X, SPOT_Z);
        ASSERT_TRUE(until_meter(h));
        h.m().find<HandFishing>()->meter->needle = h.m().find<HandFishing>()->meter->center;
        h.space();
        EXPECT_EQ(h.count("cargo"), 2u);
        EXPECT_EQ(h.stat("p_catches"), 4);
    }
    {
        ChainFixture h;
        h.stat("p_catches", 2);
        h.up("net", 4);
        h.up("basket", 8);
        HandFishing& f = *h.m().find<HandFishing>();
        f.spawn_school();
        h.put(f.school->stand.x, f.school->stand.z);
        ASSERT_TRUE(until_meter(h));
        f.meter->needle = f.meter->center;
        h.space();
        EXPECT_EQ(h.count("cargo"), 3u);
    }
    // Basket 3 with 2 carried: a perfect at a school with net 4 catches only 1.
    {
        ChainFixture h;
        h.stat("p_catches", 10);
        h.up("net", 3);  // net 4
        h.fill("cargo", "raw|istavrit|normal", 2);
        HandFishing& f = *h.m().find<HandFishing>();
        f.spawn_school();
        h.put(f.school->stand.x, f.school->stand.z);
        ASSERT_TRUE(until_meter(h));
        f.meter->needle = f.meter->center;
        h.space();
        EXPECT_EQ(h.count("cargo"), 3u);
        EXPECT_EQ(h.stat("p_catches"), 11);
        // Now full: fishing stops and the warning shows once per 3 s.
        h.frame(ChainFixture::DT);
        EXPECT_FALSE(f.fishing);
        EXPECT_FALSE(f.meter->showing());
        EXPECT_TRUE(h.has_float("Basket full"));
        EXPECT_NEAR(f.full_warn, 3.0, 1e-12);
        h.steps(8);
        EXPECT_NEAR(f.full_warn, 3.0 - 8 * ChainFixture::DT, 1e-12);
    }
}

TEST(HandFishing, PacksNeverFishButTheRodShowsNearTheSpot) {
    ChainFixture h;
    h.stat("p_catches", 5);
    h.fill("cargo", "pack|istavrit|normal", 1);
    h.put(SPOT_X, SPOT_Z);
    h.steps(100);
    HandFishing& f = *h.m().find<HandFishing>();
    EXPECT_FALSE(f.fishing);
    EXPECT_FALSE(f.meter->showing());
    EXPECT_EQ(h.count("cargo"), 1u);
    ASSERT_NE(h.m().player()->rod, nullptr);
    EXPECT_TRUE(h.m().player()->rod->visible);
    EXPECT_EQ(h.m().player()->action_anim, "");
    // Walking ends fishing too.
    h.s()["cargo"] = qm::Json::array();
    h.steps(2);
    EXPECT_TRUE(f.fishing);
    h.key(qm::Key::A, true);
    h.frame(ChainFixture::DT);
    EXPECT_FALSE(f.fishing);
    h.key(qm::Key::A, false);
}

TEST(HandFishing, SchoolsComeOnlyAfterSixOwnCatchesAndLastThirtySeconds) {
    ChainFixture h;
    HandFishing& f = *h.m().find<HandFishing>();
    h.stat("p_catches", 5);
    h.run(200, 0.1);
    EXPECT_FALSE(f.school);
    EXPECT_DOUBLE_EQ(f.school_next, 90.0);  // no countdown before six own catches
    h.stat("p_catches", 6);
    h.steps(1439);  // 89.9375 s
    EXPECT_FALSE(f.school);
    h.steps(1);
    ASSERT_TRUE(f.school);
    EXPECT_TRUE(h.has_toast("🐟 A school of fish! Run over there!"));
    EXPECT_NEAR(f.school->until, h.m().gt + 30, 1e-9);
    EXPECT_EQ(f.school->label.text(), "🐟 SCHOOL  30");
    h.steps(8);  // 0.5 s
    EXPECT_EQ(f.school->label.text(), "🐟 SCHOOL  30");
    h.steps(8);
    EXPECT_EQ(f.school->label.text(), "🐟 SCHOOL  29");
    h.run(29.0, ChainFixture::DT);
    ASSERT_TRUE(f.school);  // gt has reached `until`; it ends once gt passes it
    h.steps(1);
    EXPECT_FALSE(f.school);
    EXPECT_GE(f.school_next, 110.0 - ChainFixture::DT);
    EXPECT_LE(f.school_next, 170.0);
}

TEST(HandFishing, SchoolSpotsFollowThePierExtension) {
    ChainFixture h;
    HandFishing& f = *h.m().find<HandFishing>();
    auto has = [&](double x, double z) {
        for (const auto& s : f._school_spots())
            if (s.stand.x == x && s.stand.z == z) return true;
        return false;
    };
    EXPECT_EQ(f._school_spots().size(), 5u);
    EXPECT_TRUE(has(3.0, -9.5));
    EXPECT_FALSE(has(10.6, -11.5));
    h.up("dock", 1);
    EXPECT_EQ(f._school_spots().size(), 6u);
    EXPECT_FALSE(has(3.0, -9.5));
    EXPECT_TRUE(has(7.5, -14.4));
    for (int i = 0; i < 60; ++i) {
        f.spawn_school();
        ASSERT_TRUE(f.school);
        EXPECT_FALSE(f.school->stand.x == 3.0 && f.school->stand.z == -9.5);
        f.end_school();
    }
}

TEST(HandFishing, WaitRingPictures) {
    const auto& rings = HandFishing::ring_textures();
    ASSERT_EQ(rings.size(), 21u);
    auto px = [&](int k, int x, int y) { return &rings[size_t(k)]->rgba[size_t(y * 64 + x) * 4]; };
    // Straight above the centre at radius 25: gold once anything is filled.
    EXPECT_EQ(px(0, 31, 6)[3], uint8_t(0.55 * 255));
    EXPECT_EQ(px(1, 32, 6)[0], 0xFF);
    // The right-hand side (a quarter turn) fills from k = 5; the centre stays clear.
    EXPECT_NE(px(4, 57, 31)[0], 0xFF);
    EXPECT_EQ(px(5, 57, 31)[0], 0xFF);
    EXPECT_NE(px(5, 57, 32)[0], 0xFF);  // just past the quarter turn
    EXPECT_EQ(px(20, 31, 31)[3], 0);
    EXPECT_EQ(px(20, 6, 32)[0], 0xFF);
}
