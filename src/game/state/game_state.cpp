/*
 * Builds a game: picks clock, folders and random seed, fills the state record s with defaults and,
 * if asked, loads the save over them. The default record also serves as the template for loading,
 * switching harbours and repairing damaged values, so a change to it reaches all of those. The
 * small accessors at the end read the record and the separate marks by key and turn odd stored
 * values into usable ones.
 */
#include "game/state/game_state.h"

#include <algorithm>
#include <chrono>

#include "engine/core/files.h"
#include "engine/core/text_subst.h"
#include "game/state/data.h"

using qm::Json;
namespace js = qm::js;

// switch_region copies these keys into the snapshot of the harbour being left and installs them
// from the target's. A key the target lacks takes its default, or null when default_state has
// none, as with "auto_shown". A harbour key left out here would carry over from one harbour to the
// next.
const std::array<std::string_view, 20> Game::REGION_KEYS = {
    "player", "cargo",  "crate",  "proc_in", "proc_out",   "shelf", "jobs",
    "up",     "workers", "register", "belt_q", "belt_t",   "line_t", "auto_shown",
    "plots",  "can_in", "can_out", "can_jobs", "order",    "builds",
};

// LANGS and LANG_NAMES run in parallel: index 2 is "de" in one and "Deutsch" in the other, so both
// must be changed together.
const std::array<std::string_view, 8> Game::LANGS = {"tr", "en", "de", "es", "pt", "id", "ru", "ar"};
const std::array<std::string_view, 8> Game::LANG_NAMES = {
    "Türkçe", "English", "Deutsch", "Español", "Português (BR)", "Bahasa Indonesia", "Русский",
    "العربية"};

TextArg::TextArg(double v) : text(qm::num_text(v)) {}

// The order matters: the clock comes first because seeding and default_state call now(), and
// save_path must be set before load_game.
Game::Game(GameEnv env) {
    if (env.clock) {
        // A clock passed in is only borrowed and must outlive the Game; own_clock_ then stays
        // empty.
        clock_ = env.clock;
    } else {
        own_clock_ = std::make_unique<qm::SystemClock>();
        clock_ = own_clock_.get();
    }
    data_dir_ = env.data_dir.empty() ? qm::paths::user_dir() : env.data_dir;
    qm::files::make_dirs(data_dir_);
    res_dir_ = env.resource_dir.empty() ? qm::paths::resource_dir() : env.resource_dir;
    device_lang_ = env.device_lang;
    save_path = qm::files::join(data_dir_, "save.json");

    if (env.has_seed) {
        rng.seed(env.seed);
    } else {
        // Wall clock plus the steady clock: two Games made in the same second still differ.
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        rng.seed(static_cast<uint64_t>(now() * 1000.0) ^ static_cast<uint64_t>(ticks));
    }
    // load_game replaces s only when it succeeds, so with no readable save the game starts from
    // this record.
    s = default_state();
    if (env.load) load_game();
}

Game::~Game() = default;

Json Game::default_up() const {
    Json up = Json::object();
    for (const Data::Upgrade& u : Data::upgrades()) up[std::string(u.id)] = 0;
    return up;
}

// Each value's kind is a rule for loading: a stored value of another kind is ignored, an object is
// merged one level deep, and an array is replaced whole.
Json Game::default_state() const {
    Json st = Json::object();
    st["v"] = SAVE_VERSION;
    st["coins"] = 0;
    st["pearls"] = 3;
    st["register"] = 0;
    st["player"] = Json::array({0.0, -9.5});
    st["cargo"] = Json::array();
    st["crate"] = Json::array();
    st["proc_in"] = Json::array();
    st["proc_out"] = Json::array();
    st["shelf"] = Json::array();
    st["jobs"] = Json::array();
    st["up"] = default_up();
    st["workers"] = Json::array();
    Json stats = Json::object();
    for (const char* k : {"catches", "p_catches", "processed", "sold", "earned", "spent", "collects"})
        stats[k] = 0;
    stats["play"] = 0.0;
    for (const char* k : {"drops", "picks", "shelf_drops", "buys", "chests", "rare"}) stats[k] = 0;
    st["stats"] = std::move(stats);
    st["missions"] = {{"day", ""}, {"list", Json::array()}, {"bonus", false}};
    st["belt_q"] = Json::array();
    st["belt_t"] = Json::array();
    st["line_t"] = {{"raw", Json::array()}, {"pack", Json::array()}};
    st["plots"] = Json::object();
    st["can_in"] = Json::array();
    st["can_out"] = Json::array();
    st["can_jobs"] = Json::array();
    st["order"] = Json::object();
    st["builds"] = Json::object();
    st["cur"] = "r1";
    st["regions"] = Json::object();
    st["unlocked"] = Json::array({"r1"});
    st["research"] = Json::object();
    st["rjob"] = Json::object();
    st["chests"] = Json::array({Json::object(), Json::object(), Json::object(), Json::object()});
    st["chest_sold"] = 0;
    st["chest_t"] = 0.0;
    st["free_n"] = 1;
    st["free_t"] = 0.0;
    st["daily_t"] = 0.0;
    st["streak"] = {{"day", ""}, {"n", 0}};
    st["costumes"] = Json::object();
    st["wear"] = {{"hat", ""}, {"face", ""}};
    st["boost_until"] = 0.0;
    st["gifts"] = 0;
    st["album"] = Json::object();
    st["pity"] = {{"s", 0}, {"g", 0}};
    st["ftue_shiny"] = false;
    st["guide"] = 0;
    // load_game looks for "feat" in the loaded file, not in the merged record, where this empty
    // list would hide that an older save lacks it.
    st["feat"] = Json::array();
    st["capt"] = Json::object();
    // Zero means not scheduled: sea_event_due stays false until a time above zero is set.
    st["storm_at"] = 0.0;
    st["events"] = Json::array();
    st["hints"] = Json::object();
    st["stars"] = 0;
    st["rebirths"] = 0;
    st["run_base"] = 0;
    st["ach"] = Json::array();
    st["voyage"] = Json::object();
    st["aq"] = {{"open", false}, {"tank", 0},      {"filter", 0},   {"heater", 0},
                {"feeder", false}, {"deco", Json::array()}, {"fish", Json::array()},
                {"eggs", Json::array()}, {"breed", Json::object()}, {"dirt", 0.0},
                {"food", 10},     {"till", 0.0},   {"t", 0.0},      {"uid", 0},
                {"caught", 0},    {"bred", 0},     {"sold", 0},     {"legend", 0},
                {"pity", 0}};
    st["last_save"] = now();
    st["sound"] = true;
    st["haptics"] = true;
    st["lang"] = device_lang();
    st["speed"] = Json::object();
    st["orders"] = {{"list", Json::array()}, {"next", 0.0}};
    st["boat"] = {{"trip", Json::object()}, {"trips", 0}};
    st["login"] = {{"day", 0}, {"last", ""}};
    st["builder3"] = false;
    st["guard"] = 0;
    st["tree"] = Json::object();
    st["run_play"] = 0.0;
    st["tokens"] = 0;
    st["fest"] = Json::object();
    st["decor"] = Json::array();
    st["records"] = Json::object();
    return st;
}

std::string Game::yesterday() const { return qm::date::add_days(today(), -1); }

bool Game::has_mark(std::string_view name) const { return marks.contains(name); }

// The reference may not survive the next set_mark or clear_mark.
const Json& Game::mark(std::string_view name) const { return js::at(marks, name); }

void Game::set_mark(std::string_view name, Json value) { marks[std::string(name)] = std::move(value); }

void Game::clear_mark(std::string_view name) { marks.erase(std::string(name)); }

// A stored level of -2 reads as 0 and one above LEVEL_CAP as the cap; the record itself is not
// changed.
int Game::lvl(std::string_view id) const {
    return std::clamp(js::num_int(js::at(s, "up"), id, 0), 0, LEVEL_CAP);
}

int64_t Game::stat(std::string_view key) const { return js::i64(js::at(s, "stats"), key, 0); }

void Game::add_stat(std::string_view key, int64_t delta) { js::add_int(js::obj(s, "stats"), key, delta); }

bool Game::has_feat(std::string_view feature) const {
    const Json& f = js::at(s, "feat");
    if (!f.is_array()) return false;
    // Loading checks only that "feat" is a list, so an element that is no string is skipped here;
    // get_ref would throw on it.
    for (const Json& v : f)
        if (v.is_string() && v.get_ref<const std::string&>() == feature) return true;
    return false;
}
