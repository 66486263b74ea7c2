#pragma once
// A Game on a temp data directory with a pinned clock, seed and device language.
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "game/state/game_state.h"
#include "support/temp_dir.h"

// Play seconds of the current run, as the build ramp and the income tally read them.
inline void set_play(Game& g, double sec) { g.s["stats"]["play"] = sec; }

struct GameFixture {
    TempDir dir;
    qm::FakeClock clock{1767225600.0 + 10 * 3600.0};  // 2026-01-01 10:00 UTC
    std::unique_ptr<Game> game;

    explicit GameFixture(bool load = true, std::string lang = "en",
                         std::string res_dir = QM_TEST_RESOURCE_DIR) {
        game = make(load, lang, res_dir);
    }
    std::unique_ptr<Game> make(bool load = true, std::string lang = "en",
                               std::string res_dir = QM_TEST_RESOURCE_DIR) {
        GameEnv env;
        env.clock = &clock;
        env.data_dir = dir.path();
        env.resource_dir = res_dir;
        env.device_lang = lang;
        env.has_seed = true;
        env.seed = 1;
        env.load = load;
        return std::make_unique<Game>(env);
    }
    std::string main() const { return game->save_path; }
    std::string bak() const { return game->save_path + ".bak"; }
    std::string tmp() const { return game->save_path + ".tmp"; }
    std::string broken() const { return game->save_path + ".broken"; }
    void write(const std::string& path, const std::string& text) const {
        ASSERT_TRUE(qm::files::write(path, text));
    }
    std::string read(const std::string& path) const {
        std::string t;
        qm::files::read(path, t);
        return t;
    }
};
