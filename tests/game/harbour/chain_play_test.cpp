// The first minutes of a new game played by hand: walk to the spot, fish with the meter, carry
// the catch through the crate to the machine, work it, shelve the packs, let customers buy and
// collect the till. Every counter of `stats` must agree with what moved.
#include <gtest/gtest.h>

#include <cmath>

#include "game/harbour/chain_fixture.h"
#include "game/state/data_guide.h"

namespace {

struct Player {
    ChainFixture& h;
    // Steers the stick toward a ground point (the inverse of the camera's 40° turn) until the
    // player is within `near`; false if it never got there in `limit` seconds.
    bool walk_to(double x, double z, double near = 0.3, double limit = 12) {
        const double c = std::cos(40 * M_PI / 180), s = std::sin(40 * M_PI / 180);
        for (double t = 0; t < limit; t += ChainFixture::DT) {
            const qm::vec3 p = h.pos();
            const double gx = x - p.x, gz = z - p.z, d = std::hypot(gx, gz);
            if (d < near) {
                h.m().hud().joy_vec = {0, 0};
                h.frame();
                return true;
            }
            const double ux = gx / d, uz = gz / d;
            h.m().hud().joy_vec = {float(ux * c + uz * s), float(-ux * s + uz * c)};
            h.frame();
        }
        h.m().hud().joy_vec = {0, 0};
        return false;
    }
    void wait(double seconds) { h.run(seconds, ChainFixture::DT); }
    // Fishes at the spot, tapping the meter in its gold zone, until the basket is full.
    void fish_full(double limit = 60) {
        HandFishing& f = *h.m().find<HandFishing>();
        for (double t = 0; t < limit; t += ChainFixture::DT) {
            if (int64_t(h.count("cargo")) >= h.game->carry_cap()) return;
            if (f.meter->showing() &&
                std::fabs(f.meter->needle - f.meter->center) <= f.meter->gold / 2)
                h.space();
            h.frame();
        }
    }
};

}  // namespace

TEST(ChainPlay, FirstMinutesByHandFromSeaToWallet) {
    ChainFixture h;
    h.m().find<Customers>()->spawn_t = Customers::FIRST_ARRIVAL;
    Player pl{h};
    const int64_t coins0 = qm::js::i64(h.s(), "coins", 0);
    int caught = 0;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(pl.walk_to(0, -13.2));
        pl.fish_full();
        ASSERT_EQ(int64_t(h.count("cargo")), h.game->carry_cap());
        caught += int(h.count("cargo"));
        // Through the crate: the own catch goes in.
        ASSERT_TRUE(pl.walk_to(0, -5.0, 0.15));
        pl.wait(0.5);
        EXPECT_EQ(h.count("cargo"), 0u) << "round " << round;
        // Out and back in to pick it up again.
        ASSERT_TRUE(pl.walk_to(0, -7.2, 0.2));
        ASSERT_TRUE(pl.walk_to(0, -5.0, 0.15));
        pl.wait(0.5);
        EXPECT_EQ(int64_t(h.count("cargo")), h.game->carry_cap());
        // Into the machine, staying at it while it works.
        ASSERT_TRUE(pl.walk_to(-2.6, -0.5, 0.3));
        pl.wait(0.5);
        EXPECT_EQ(h.count("cargo"), 0u);
        for (int i = 0; i < 40 && (h.count("proc_in") || h.s()["jobs"].size()); ++i) {
            h.m().touch({0.0f, 0.0f});  // heat it up
            pl.wait(0.25);
        }
        EXPECT_EQ(h.count("proc_in"), 0u);
        // Packs to the shelf.
        ASSERT_TRUE(pl.walk_to(-5.5, 3.8, 0.3));
        pl.wait(0.5);
        ASSERT_TRUE(pl.walk_to(0.5, 3.8, 0.4));
        ASSERT_TRUE(pl.walk_to(3.5, -1.7, 0.3));
        pl.wait(0.5);
        EXPECT_EQ(h.count("cargo"), 0u);
    }
    // Customers buy; then the till is collected by standing in it.
    for (int i = 0; i < 60 && h.count("shelf"); ++i) pl.wait(1.0);
    EXPECT_EQ(h.count("shelf"), 0u);
    const int64_t till = qm::js::i64(h.s(), "register", 0);
    EXPECT_GT(till, 0);
    // Every sale went into the till (record fish may have paid the wallet directly).
    EXPECT_EQ(till, h.stat("earned"));
    const int64_t before = qm::js::i64(h.s(), "coins", 0);
    EXPECT_GE(before, coins0);
    ASSERT_TRUE(pl.walk_to(6.6, -1.9, 0.3));
    EXPECT_EQ(qm::js::i64(h.s(), "register", -1), 0);
    // The till's coins, and the first-play guide's reward for the first collection there.
    EXPECT_EQ(qm::js::i64(h.s(), "coins", 0), before + till + Data::GUIDE()[5].reward);
    EXPECT_GE(h.stat("collects"), 1);
    EXPECT_FALSE(h.m().hud().coins().empty());

    // The counters agree with what moved.
    EXPECT_EQ(h.stat("p_catches"), caught);
    EXPECT_EQ(h.stat("catches"), caught);
    EXPECT_EQ(h.stat("drops"), caught);
    EXPECT_EQ(h.stat("processed"), caught);
    EXPECT_EQ(h.stat("picks"), caught);
    EXPECT_EQ(h.stat("shelf_drops"), caught);
    EXPECT_EQ(h.stat("sold"), caught);
    EXPECT_EQ(h.count("crate") + h.count("proc_in") + h.count("proc_out") + h.count("shelf") +
                  h.count("cargo"),
              0u);
    EXPECT_GT(h.m().find<HandFishing>()->landed[2], 0);  // the meter was used
    // The wallet shows the money once it has rolled up.
    pl.wait(3.0);
    EXPECT_NEAR(h.m().hud().wallet().shown, double(qm::js::i64(h.s(), "coins", 0)), 0.5);
}
