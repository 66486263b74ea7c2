// The harbour loop a frame at a time, as the browser's frame callback drives it: the same run as
// run_harbour, a save on demand, and an end that comes once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/files.h"
#include "game/harbour/harbour_loop.h"
#include "game/state/game_state.h"
#include "support/temp_dir.h"

TEST(HarbourLoop, StepsToTheFrameCountSavesOnDemandAndEndsOnce) {
    TempDir dir;
    GameEnv env;
    env.data_dir = dir.path();
    env.has_seed = true;
    env.seed = 3;
    Game game(env);
    HarbourLoopOptions o;
    o.headless = true;
    o.frames = 30;
    HarbourLoop loop(game, o);
    float x = 0, z = 0;
    EXPECT_FALSE(loop.live());
    EXPECT_FALSE(loop.player_position(x, z));
    ASSERT_TRUE(loop.start());
    int frames = 0;
    while (loop.frame()) ++frames;
    EXPECT_EQ(frames, 30);
    EXPECT_FALSE(loop.frame());  // over is over
    // A headless counted run goes straight to the harbour, with the player placed.
    ASSERT_TRUE(loop.live());
    EXPECT_TRUE(loop.harbour_shown());
    ASSERT_TRUE(loop.player_position(x, z));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(z));

    const int before = loop.saves();
    loop.save_now();
    EXPECT_EQ(loop.saves(), before + 1);
    EXPECT_TRUE(qm::files::exists(game.save_path));

    EXPECT_EQ(loop.finish(), 0);
    EXPECT_EQ(loop.finish(), 0);  // the end's save and pictures happen once
}
