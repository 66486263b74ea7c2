#pragma once
// Seeding the game's random source for the aquarium's catch rolls.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/random.h"
#include "game/state/data_aquarium.h"
#include "game/state/game_state.h"

// Seeds the game's source so that its next `n` draws all miss every tier.
inline void seed_misses(Game& g, int n) {
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        qm::Rng r;
        r.seed(seed);
        bool miss = true;
        for (int i = 0; i < n && miss; ++i) miss = Aq::catch_tier(r.randf(), 1.0) < 0;
        if (miss) {
            g.rng.seed(seed);
            return;
        }
    }
    FAIL() << "no seed misses " << n << " times";
}
