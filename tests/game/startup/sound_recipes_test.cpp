// The game's synthesised effects, music and sea, checked by their numbers since a test cannot
// listen. QM_AUDIO_WAV_DIR=DIR writes them out as WAV files for a listen.
#include "game/startup/sound_recipes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/sound.h"

using namespace qm::audio;

TEST(SoundRecipes, EveryNamedEffectIsSoftEdgedAndShort) {
    const char* dir = std::getenv("QM_AUDIO_WAV_DIR");
    for (const std::string& name : sound_recipes::effect_names()) {
        for (int variant : {0, 1}) {
            const SoundRef s = sound_recipes::effect(name, variant);
            ASSERT_TRUE(s) << name;
            const SoundStats st = analyse(*s);
            EXPECT_GT(st.peak, 0.5f) << name;
            EXPECT_LE(st.peak, 0.81f) << name;
            EXPECT_GT(st.rms, 0.02f) << name;
            // Starts and ends in silence: no click at either end.
            EXPECT_LT(std::fabs(st.first), 1e-3f) << name;
            EXPECT_LT(std::fabs(st.last), 1e-3f) << name;
            EXPECT_LT(s->seconds(), 1.6) << name;
            EXPECT_GT(s->seconds(), 0.03) << name;
            for (float v : s->samples) ASSERT_TRUE(std::isfinite(v)) << name;
            if (dir && variant == 0) write_wav(std::string(dir) + "/" + name + ".wav", *s);
        }
    }
    EXPECT_FALSE(sound_recipes::effect("nonexistent"));
}

TEST(SoundRecipes, MusicAndSeaLoopWithoutASeam) {
    const char* dir = std::getenv("QM_AUDIO_WAV_DIR");
    std::vector<SoundRef> loops;
    for (int t = 0; t < 4; ++t) loops.push_back(sound_recipes::music(t));
    loops.push_back(sound_recipes::sea());
    for (size_t i = 0; i < loops.size(); ++i) {
        const Sound& s = *loops[i];
        ASSERT_EQ(s.channels, 2);
        EXPECT_GT(s.seconds(), 8.0);
        const SoundStats st = analyse(s);
        EXPECT_GT(st.rms, 0.03f) << i;
        EXPECT_LE(st.peak, 0.81f) << i;
        // The jump from the last frame back to the first is no bigger than the sound's own
        // steps: the loop point cannot be heard.
        for (int c = 0; c < 2; ++c) {
            const float seam =
                std::fabs(s.samples[size_t(c)] - s.samples[s.samples.size() - 2 + size_t(c)]);
            EXPECT_LE(seam, st.max_step + 1e-4f) << i;
        }
        if (dir) {
            const std::string n = i < 4 ? "music" + std::to_string(i) : "sea";
            write_wav(std::string(dir) + "/" + n + ".wav", s);
        }
    }
    // Track indices wrap, so the fifth harbour plays the first track.
    EXPECT_EQ(sound_recipes::music(4)->samples.size(), loops[0]->samples.size());
}
