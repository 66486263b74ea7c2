#pragma once
// Game: the state record `s` and every rule that reads or writes it. One Game exists for the
// whole run, created before any scene; scenes only mirror what `s` says, so the record alone
// rebuilds a harbour after a restart, a reload or a voyage.
//
// The class spans several .cpp files by topic: game_state.cpp (creation, defaults, markers),
// game_save.cpp (save, load, reset, harbour snapshots), game_text.cpp (texts and number formats),
// and one file per rules topic.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"

// One argument of a text placeholder: texts, whole numbers and reals all print naturally.
struct TextArg {
    std::string text;
    TextArg(const char* v) : text(v ? v : "") {}
    TextArg(std::string v) : text(std::move(v)) {}
    TextArg(std::string_view v) : text(v) {}
    TextArg(int v) : text(std::to_string(v)) {}
    TextArg(long v) : text(std::to_string(v)) {}
    TextArg(long long v) : text(std::to_string(v)) {}
    TextArg(unsigned v) : text(std::to_string(v)) {}
    TextArg(unsigned long v) : text(std::to_string(v)) {}
    TextArg(double v);
};

// Where a Game gets its time, its files and its first random seed. Tests pin all of them.
struct GameEnv {
    const qm::Clock* clock = nullptr;  // nullptr: the system clock
    std::string data_dir;              // "" : qm::paths::user_dir()
    std::string resource_dir;          // "" : qm::paths::resource_dir()
    std::string device_lang;           // "" : the operating system's language
    bool has_seed = false;             // false: seeded from the clock
    uint64_t seed = 0;
    bool load = true;                  // load the save on creation
};

class Game {
public:
    static constexpr int SAVE_VERSION = 1;
    // The 20 keys that belong to one harbour, stored apart for every harbour but the current.
    static const std::array<std::string_view, 20> REGION_KEYS;
    static const std::array<std::string_view, 8> LANGS;
    static const std::array<std::string_view, 8> LANG_NAMES;
    static constexpr double KURUS = 62.5;  // minor units per coin

    explicit Game(GameEnv env = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- the state record and its file ----------------------------------------------------
    qm::Json s;
    std::string save_path;

    qm::Json default_state() const;
    void save_game();
    bool load_game();
    void reset_game();
    void switch_region(const std::string& to);
    // Evaluates `fn` as if harbour `rid` were current: only "up", "plots" and "cur" are swapped.
    template <class Fn>
    auto _with_region(const std::string& rid, Fn&& fn) -> decltype(fn()) {
        RegionSwap swap(*this, rid);
        return fn();
    }

    // Run-time markers that survive scene reloads but are never saved ("start_aq",
    // "force_night", "journey", ...).
    qm::Json marks = qm::Json::object();
    bool has_mark(std::string_view name) const;
    const qm::Json& mark(std::string_view name) const;
    void set_mark(std::string_view name, qm::Json value);
    void clear_mark(std::string_view name);

    // Raised by any rule that wants a short notice shown; the harbour forwards it to the HUD.
    qm::Signal<const std::string&, const std::string&> toast;

    // ---- time and chance --------------------------------------------------------------------
    const qm::Clock& clock() const { return *clock_; }
    double now() const { return clock_->unix_time(); }
    std::string today() const { return clock_->local_date(); }
    // The calendar day before today (not now minus 24 hours).
    std::string yesterday() const;
    qm::Rng rng;

    // ---- texts and numbers ------------------------------------------------------------------
    std::string t(std::string_view key, std::initializer_list<TextArg> args = {}) const;
    std::string t(std::string_view key, const std::vector<std::string>& args) const;
    bool is_en() const;
    std::string L(std::string_view tr, std::string_view en) const;
    // Name and description of any catalogue row with fields tr/en (and d/d_en).
    template <class Row>
    std::string nm(const Row& row) const {
        return name_text(row.tr, row.en);
    }
    template <class Row>
    std::string nd(const Row& row) const {
        return name_text(row.d, row.d_en);
    }
    std::string name_text(std::string_view tr, std::string_view en) const;
    std::string tx(std::string_view en) const;
    std::string lang() const;
    std::string device_lang() const;
    std::string money(double coins) const;
    static std::string fmt(double n);
    std::string fmt_dur(double sec) const;
    void buzz(int ms) const;

    // ---- shared readers -----------------------------------------------------------------------
    // Level of upgrade `id` in the current harbour (0 when absent or unreadable).
    int lvl(std::string_view id) const;
    // Lifetime counter `stats.<key>` (0 when absent).
    int64_t stat(std::string_view key) const;
    void add_stat(std::string_view key, int64_t delta);
    bool has_feat(std::string_view feature) const;

    const std::string& data_dir() const { return data_dir_; }
    const std::string& resource_dir() const { return res_dir_; }

private:
    struct RegionSwap {
        RegionSwap(Game& g, const std::string& rid);
        ~RegionSwap();
        Game& g;
        qm::Json up, plots, cur;
        bool had_plots;
    };

    bool read_record(const std::string& path, qm::Json& out) const;
    qm::Json default_up() const;
    void load_translations(const std::string& lang) const;

    // The main save file as last seen: -1 unknown, 0 unreadable, 1 a good record.
    int main_state_ = -1;
    std::string main_seen_path_;
    std::unique_ptr<qm::Clock> own_clock_;
    const qm::Clock* clock_ = nullptr;
    std::string data_dir_;
    std::string res_dir_;
    std::string device_lang_;
    // The cached translation table: English text → text in `tr_lang_`.
    // Filled on first use, hence mutable: looking a text up does not change the game.
    mutable std::string tr_lang_ = "en";
    mutable std::unordered_map<std::string, std::string> tr_table_;
};
