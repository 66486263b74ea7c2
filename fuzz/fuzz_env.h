#pragma once
// What every fuzz program shares: a data directory of its own (in memory where the system has
// one, so the saves' syncs cost nothing), a pinned clock, the game's resources, and the rules a
// start-up applies to a loaded record.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "game/state/data.h"
#include "game/state/game_state.h"

namespace fuzz {

// Stops the run with a message: libFuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "FUZZ FAILURE: %s\n", what);
    std::abort();
}
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::fail(#cond))

struct Env {
    std::string dir;
    qm::FakeClock clock{1767225600.0 + 10 * 3600.0};  // 2026-01-01 10:00 UTC

    Env() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "qm_fuzz_XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
        if (dir.empty()) fail("no temporary directory");
    }
    ~Env() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string save() const { return qm::files::join(dir, "save.json"); }
    // The save and its companions gone: the next input starts on a clean directory.
    void clear() const {
        for (const char* ext : {"", ".tmp", ".bak", ".broken"}) qm::files::remove(save() + ext);
    }
    std::unique_ptr<Game> game(bool load = true) {
        GameEnv env;
        env.clock = &clock;
        env.data_dir = dir;
        env.resource_dir = QM_RESOURCE_DIR;
        env.device_lang = "en";
        env.has_seed = true;
        env.seed = 7;
        env.load = load;
        return std::make_unique<Game>(env);
    }
};

// The rules the start of the game and of the harbour apply to a loaded record, each at least
// once, the way the harbour's start-up, its first frames and the meta controller call them.
inline void startup_rules(Game& g) {
    g.open_features();
    (void)g.light_level();
    g.tick_free();
    g.refresh_missions();
    (void)g.missions_claimable();
    const qm::Json& list = qm::js::at(qm::js::at(g.s, "missions"), "list");
    if (list.is_array())
        for (const qm::Json& m : list) {
            (void)g.mission_text(m);
            (void)g.mission_progress(m);
        }
    (void)g.voyage();
    (void)g.voyage_frac();
    (void)g.next_region();
    for (int i = 1; i < 5; ++i) (void)g.region_ready(i);
    (void)g.income_per_min();
    (void)g.compute_offline(3600.0 * 30);
    (void)g.tick_research();
    (void)g.research_left();
    for (int i = 0; i < Game::CHEST_SLOTS; ++i) (void)g.chest_left(i);
    (void)g.any_unlocking();
    (void)g.free_slot();
    for (const Data::Upgrade& u : Data::upgrades()) {
        (void)g.upgrade_state(u.id);
        (void)g.upgrade_cost(u.id);
        (void)g.upgrade_lock(u.id);
        (void)g.upgrade_detail(u.id);
        (void)g.upgrade_title(u.id);
        (void)g.build_left(u.station);
        (void)g.build_skip_cost(u.station);
    }
    (void)g.finish_builds();
    (void)g.builders_busy();
    for (const std::string& f : g.unlocked_fish()) {
        (void)g.price_of("pack|" + f + "|rainbow");
        (void)g.fname(f);
    }
    (void)g.album_bonus();
    (void)g.variant_luck();
    (void)g.catch_fish();
    (void)g.money(double(qm::js::i64(g.s, "coins", 0)));
    (void)g.fmt(double(qm::js::i64(g.s, "register", 0)));
    (void)g.claim_streak();
}

}  // namespace fuzz
