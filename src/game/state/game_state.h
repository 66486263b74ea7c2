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
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "game/state/data_chests.h"
#include "game/state/data_guide.h"
#include "game/state/data_regions.h"
#include "game/state/item_kinds.h"

namespace Data {
struct Letter;
struct Plot;
}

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
    // The largest save file read or written: far above a late-game record (about half a
    // megabyte), small enough that a file that is no save costs little to refuse.
    static constexpr size_t MAX_SAVE_BYTES = size_t(8) << 20;

    explicit Game(GameEnv env = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- the state record and its file ----------------------------------------------------
    qm::Json s;
    std::string save_path;
    // Whether a save waits for the disk (the file and the renames flushed). A run's throwaway
    // save does without: it writes thousands of times, and a power cut may lose it.
    bool sync_saves = true;
    // The item strings of the record's hot lists, interned; the harbour's belts hold these.
    ItemKinds items;

    qm::Json default_state() const;
    // True when the record is on disk. A failure leaves the last good files as they were; the
    // first one of a streak is reported on stderr and through `toast`, and so is the save that
    // works again after it.
    bool save_game();
    bool load_game();
    void reset_game();
    void switch_region(const std::string& to);
    // Puts the current harbour's keys into the shape the harbour scene reads: elements of the
    // wrong type in its stores, runs, belts and workers are dropped, values nested too deep or
    // far-off positions are reset. Returns how many values it dropped or reset. load_game and
    // switch_region call it; so does the harbour scene before it builds itself from the record.
    int sanitize_harbour();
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
    // Level of upgrade `id` in the current harbour (0 when absent or unreadable), at most
    // LEVEL_CAP: no upgrade goes past a few thousand levels, and a damaged level held there lets
    // every rule add to it (the next level, the lighthouse's number) without overflowing.
    static constexpr int LEVEL_CAP = 1000000;
    int lvl(std::string_view id) const;
    // Lifetime counter `stats.<key>` (0 when absent).
    int64_t stat(std::string_view key) const;
    void add_stat(std::string_view key, int64_t delta);
    bool has_feat(std::string_view feature) const;

    // ---- catalogue rules: fish and the catch roll, weights and records, costumes and decor,
    // ---- chests and rewards, login streak, missions (game_catch.cpp, game_chests.cpp, ...)
    // Fish and the catch roll (game_catch.cpp).
    struct CatchResult {
        std::string item;  // "raw|<fish>|<variant>"
        std::string variant;
        std::string fish;
        bool new_species = false;
    };
    // Multiplies the variant luck of the next catches; hand fishing sets it around its catches
    // and puts it back to 1. Never saved.
    double luck_boost = 1.0;
    std::string fname(std::string_view id) const;
    int pool_tier() const;
    std::vector<std::string> unlocked_fish() const;
    std::string roll_fish();
    std::string roll_variant();
    CatchResult catch_fish();
    // The product that scales every variant threshold (research, captain, event, boost, night,
    // star tree).
    double variant_luck() const;

    // Chests, rewards and the login streak (game_chests.cpp). Kinds, the streak table and the
    // mission kinds are in data_chests.h.
    static constexpr double FREE_CHEST_EVERY = 600.0;
    static constexpr double DAILY_EVERY = 86400.0;
    static constexpr int CHEST_EVERY_SALES = 25;
    static constexpr double CHEST_EVERY_SEC = 180.0;
    static constexpr int CHEST_SLOTS = 4;
    static constexpr int FREE_MAX = 2;
    // Applies a reward list and marks its entries ("new", "dup") for the reward reveal.
    void grant(qm::Json& rewards);
    void grant(qm::Json&& rewards) { grant(rewards); }
    int roll_rarity(const std::vector<double>& w);
    int roll_rarity(const std::array<double, 4>& w);
    std::string roll_costume(const std::array<double, 4>& rarity_w);
    std::string roll_chest_kind();
    qm::Json chest_rewards(std::string_view kind);
    int free_slot() const;
    bool add_chest(std::string_view kind);
    double chest_unlock(std::string_view kind) const;
    double chest_left(int i) const;
    bool any_unlocking() const;
    static int skip_cost(double sec);
    void tick_free();
    qm::Json claim_streak();

    // Daily missions (game_missions.cpp).
    void refresh_missions();
    // Today's target for a mission of `kind`, from the counters as they stand.
    int64_t mission_target(std::string_view kind);
    int64_t mission_progress(const qm::Json& m) const;
    std::string mission_text(const qm::Json& m) const;
    int missions_claimable() const;
    // Not const: the income yardstick samples the recent income as it reads it.
    qm::Json mission_rewards(const qm::Json& m);
    // (catalogue-rules section end)

    // ---- economy rules: level tables, prices and income, costs, locks and builds, harbours and
    // ---- voyages, lighthouse, research and captains, offline earnings (game_levels.cpp, ...)
    // Capacities and durations from the current harbour's levels (game_levels.cpp).
    // lvl(id) limited to 0..upgrade_max(id): what the formulas read, so a damaged save cannot
    // push a factor past the top of its upgrade.
    int lvl_clamped(std::string_view id) const;
    int carry_cap() const;
    int crate_cap() const;
    int proc_cap() const;
    int shelf_cap() const;
    int net_count() const;
    int carrier_load() const;
    int batch_size() const;
    int bulk_size() const;
    double fisher_dur_at(int64_t level) const;
    double proc_dur_at(int64_t level) const;
    double serve_dur_at(int64_t level) const;
    int proc_slots() const;
    double quality_mult() const;
    int fisher_slots() const;
    double belt_rate_at(int64_t level) const;
    int64_t belt_max() const;
    double line_rate_at(int64_t level) const;
    bool has_line_belt() const;
    double demand_interval() const;

    // Prices, multipliers and the income tally (game_economy.cpp).
    int64_t price_of(std::string_view item) const;
    int64_t value_of(std::string_view item) const;
    double perm_mult() const;
    double temp_mult() const;
    double star_mult() const;
    // The most stars star_mult counts. A rebirth gives the cube root of the run's earnings over
    // 10^10, under a thousand even at the 64-bit limit, so no player gets near this; a damaged
    // count (1e308) stays a sane factor and keeps every price and sum of prices far from the
    // 64-bit limit.
    static constexpr int64_t STARS_MAX = 10000;
    double boost_left() const;
    double rush_left() const;
    // When the market rush ends (Unix time); set by the meta controller. Never saved.
    double rush_until = 0.0;
    void inc(std::string_view source, double n);
    // Coins: every write to the wallet and the till goes through these four, so each coin is
    // counted once under its income source and the sums saturate instead of wrapping.
    // `source` names the income ("sales", "idle", "grant", "guide", ...); earnings of the
    // economy (not rewards, not the guide, not the aquarium) also count toward "earned".
    void earn(int64_t n, std::string_view source);
    // Customers pay into the till; counted as income when paid, not when collected.
    void earn_register(int64_t n, std::string_view source);
    // Empties the till into the wallet; returns what it held.
    int64_t collect_register();
    // Takes `n` coins and counts them as spent; false (nothing changes) when the wallet is short.
    bool spend(int64_t n);
    double recent_income_per_min();
    double income_per_min();
    double idle_eff() const;
    double other_regions_rate();
    // Coins counted per income source since the program started (read by the bot's log).
    std::unordered_map<std::string, double> income_by_source;
    // Coins counted toward the recent income (every source but rewards), and its samples of
    // (play seconds, counter).
    double _live_earned = 0.0;
    std::vector<std::pair<double, double>> _income_samples;

    // Upgrade costs, locks, states and builds (game_builds.cpp).
    static constexpr double COST_SCALE = 1.3;
    static constexpr std::array<double, 5> REGION_PRICE = {1, 2, 4, 8, 16};
    static constexpr double FAST_PLAY = 1800.0;
    static constexpr double TIME_RAMP = 5400.0;
    static constexpr double PACE = 2.1;
    static constexpr double TIME_GROWTH = 1.3;
    static constexpr std::array<double, 5> REGION_TIME = {0.2, 1.5, 5.0, 14.0, 16.0};
    static constexpr std::array<double, 5> BUILD_CAP = {7200, 28800, 57600, 86400, 86400};
    static constexpr int BUILDERS = 2;
    static constexpr int BUILDER3_PRICE = 300;
    static const std::array<std::string_view, 8> BIG_UPGRADES;
    int upgrade_max(std::string_view id) const;
    int64_t upgrade_cost(std::string_view id) const;
    std::string upgrade_lock(std::string_view id) const;
    std::pair<int64_t, int64_t> upgrade_lock_progress(std::string_view id) const;
    // "locked", "building", "max", "busy", "nobuilder", "afford" or "poor".
    std::string upgrade_state(std::string_view id) const;
    std::string upgrade_detail(std::string_view id) const;
    std::string upgrade_title(std::string_view id) const;
    bool try_buy(std::string_view id);
    double build_time(std::string_view id) const;
    double build_secs(std::string_view id, int64_t to, int64_t region_index) const;
    double build_ramp() const;
    double build_left(std::string_view station) const;
    int64_t build_skip_cost(std::string_view station) const;
    std::vector<std::string> finish_builds(std::string_view station = "");
    int builders() const;
    int builders_busy() const;
    double run_play() const;
    double fast_play() const;
    double pace_cost_mult() const;

    // Harbours, voyages and the lighthouse (game_regions.cpp).
    // Index 0..4 of the current harbour.
    int region_index() const;
    double region_cost_mult() const;
    // The first harbour not yet opened; an empty row (valid() false) when all five are.
    const Data::Region& next_region() const;
    const qm::Json& voyage();
    double voyage_frac();
    qm::Json voyage_reward(int i) const;
    // "" when harbour `index` (1..4) may be opened now, else the reason.
    std::string region_ready(int index) const;
    // Opens the next harbour `rid` when it is ready and affordable: pays its price and adds it to
    // "unlocked". Travelling there is the caller's.
    bool buy_region(std::string_view rid);
    // Whether harbour `rid` has been bought (the first one always is, even in a damaged record).
    bool region_owned(std::string_view rid) const;
    int light_level() const;
    int light_level_for(std::string_view feature) const;
    std::vector<std::string> open_features();

    // Research, captains and the album (game_research.cpp).
    int rlvl(std::string_view id) const;
    int64_t research_cost(std::string_view id) const;
    double research_time(std::string_view id) const;
    double research_left() const;
    bool start_research(std::string_view id);
    // Pearls to finish the running research now (0 when none runs).
    int64_t research_skip_cost() const;
    bool skip_research();
    std::string tick_research();
    int capt_lv(std::string_view id) const;
    int64_t capt_cards(std::string_view id) const;
    double capt_bonus(std::string_view id) const;
    bool capt_max(std::string_view id) const;
    int capt_need(std::string_view id) const;
    bool capt_up(std::string_view id);
    bool album_page_done(std::string_view rid, std::string_view variant) const;
    double album_bonus() const;
    // Holds the album's bonus for a computation that leaves the album alone yet asks for it many
    // times (every harbour's income in one frame of the long play-through). Holds nest.
    class AlbumHold {
    public:
        explicit AlbumHold(const Game& g) : g_(g), was_(g.album_held_) {
            g.album_held_ = g.album_bonus();
        }
        ~AlbumHold() { g_.album_held_ = was_; }
        AlbumHold(const AlbumHold&) = delete;
        AlbumHold& operator=(const AlbumHold&) = delete;

    private:
        const Game& g_;
        double was_;
    };

    // Offline earnings and the steady-state chain model (game_offline.cpp).
    static constexpr double OFFLINE_HOURS = 12.0;
    bool is_automated() const;
    double chain_rate() const;
    double avg_pack_value() const;
    qm::Json compute_offline(double sec);
    // (economy-rules section end)

    // ---- jobs, legacy and the bottleneck: speed-up cards, delivery orders, boat trips, the
    // ---- login calendar (game_jobs.cpp); achievements, star tree and rebirth (game_legacy.cpp);
    // ---- the station holding the chain back (game_hints.cpp). Tables in data_jobs.h and
    // ---- data_legacy.h.
    static constexpr int ORDER_SLOTS = 3;
    static constexpr double ORDER_EVERY = 1200.0;
    static constexpr double ORDER_TIME = 2700.0;
    static constexpr double ORDER_TIME_BIG = 5400.0;
    // Cards of `mins` minutes held (0 for a size that is no card).
    int64_t card_n(int64_t mins) const;
    // "15 min", "1 h": whole hours from an hour up.
    std::string card_short(int64_t mins) const;
    // "15 min speed-up": the one name of a card, for the build panel and the reward reveal.
    std::string card_text(int64_t mins) const;
    // Card reward entries from (minutes, count) pairs.
    static qm::Json card_rewards(std::span<const Data::SpeedCards> cards);
    // Uses one card of `mins` on the running build at `station`, moving its end earlier; false
    // (nothing changes) for a size that is no card, none held, or no build running there.
    bool use_card(std::string_view station, int64_t mins);
    // One line for a reward list: "🪙 1.2K  ·  🦪 2  ·  ⏩ 15 min ×1".
    std::string reward_text(const qm::Json& rewards) const;
    // Orders: the board's size, its list, a sale counted toward it, the complete ones.
    int order_slots() const;
    const qm::Json& orders() const;
    // When the next order comes while the board has room.
    double order_next() const;
    void on_sold(std::string_view item);
    int orders_ready() const;
    // Drops expired and foreign orders and adds new ones when due (once "missions" is open).
    void refresh_orders();
    // A new order for the board `list` (the fish already asked for are not drawn again).
    qm::Json new_order(const qm::Json& list);
    // Delivers the complete order that matches `order` (same fish, size, deadline, harbour):
    // removes it, counts it and grants its rewards, which it returns; an empty list when no
    // such complete order is on the board.
    qm::Json claim_order(const qm::Json& order);
    // Boat: hours at sea after the navigator, rewards (rolled anew each call), the trip under
    // way (-1 when none), seconds until it is back, and the pearls to bring it back now.
    double trip_hours(int64_t i) const;
    qm::Json trip_rewards(int64_t i);
    int boat_trip() const;
    double boat_left() const;
    bool boat_home() const;
    int64_t bring_back_cost() const;
    bool send_boat(int64_t i);
    // Brings the boat under way home at once (the caller has paid for it).
    void boat_back_now();
    // Ends a trip that is home: {"i": trip, "rewards": granted list}, or {} when none is.
    qm::Json collect_boat();
    // Login calendar: today's reward is unclaimed; the day (0..6) to claim next; its rewards.
    bool login_ready() const;
    int login_day() const;
    qm::Json login_rewards(int day);
    // Claims today's reward: {"day", "rewards", "chest"}; the list is granted unless the day is
    // a chest, which the caller opens ("chest" is then its kind). {} when nothing is due.
    qm::Json claim_login();

    // Achievements and the star tree (game_legacy.cpp).
    static const std::array<std::string_view, 6> RUN_KEYS;
    static constexpr double STAR_UNIT = 1e10;
    int64_t ach_value(std::string_view counter) const;
    bool ach_done(std::string_view id) const;
    bool ach_claimed(std::string_view id) const;
    // Active achievements done and not yet claimed.
    int ach_claimable() const;
    // Claims achievement `id`: its pearls, or 0 when it is not done, already claimed or none.
    int64_t claim_ach(std::string_view id);
    // Level of star-tree node `id`, held to 0..its maximum (0 for a node not in the tree).
    int tree_lv(std::string_view id) const;
    int64_t tree_cost(std::string_view id) const;
    int64_t stars() const;
    int64_t stars_spent() const;
    int64_t stars_free() const;
    // "" when node `id` is open, else "🔒 " + the required node's name + " " + its level.
    std::string tree_locked(std::string_view id) const;
    // Buys the next level of `id`; false when locked, at its maximum or not affordable.
    bool buy_tree(std::string_view id);
    bool can_rebirth() const;
    int64_t run_earned() const;
    // Stars a rebirth would give now: the integer cube root of the run's earnings in STAR_UNITs.
    int64_t stars_now() const;
    // Resets the run and harbour keys for the stars of this run; returns the stars gained, 0
    // (nothing changes) when not allowed or worth nothing. The caller saves and reloads.
    int64_t rebirth();

    // The bottleneck (game_hints.cpp): the station holding the automatic chain back with
    // `queue` customers waiting, "" for none.
    std::string bottleneck_at(int queue) const;
    // How often tip `id` (or "bn_" + a station) has been shown in the life of the save, and one
    // more showing.
    int hint_shown(std::string_view id) const;
    void count_hint(std::string_view id);
    // (jobs and legacy section end)

    // ---- sea events and night (game_sea.cpp, game_night.cpp) ------------------------------
    // The current harbour's sea event: "storm", "fog", "whales", "ice" or "monsoon".
    std::string_view sea_kind() const;
    // Play second at which the next sea event is due ("storm_at"; 0 or less: not scheduled).
    double storm_at() const;
    // Schedules the first event 15 minutes of play from now, unless one is scheduled already.
    void schedule_first_sea_event();
    // After an event: the next one 20 to 30 minutes of play from now.
    void schedule_next_sea_event();
    // The lighthouse allows events and the scheduled play second has come.
    bool sea_event_due() const;
    // Coins one whale photo pays at once, and the reward list of an event that ended well.
    int64_t whale_photo_coins();
    qm::Json sea_event_rewards(std::string_view kind);

    // Night, by the clock's local time (or the darkness a run forces with "force_night"): 0 by
    // day, 1 at night, in between at dusk (19 to 21 h) and dawn (5 to 7 h).
    double darkness() const;
    bool is_night() const;
    // The night's factor on the rare-variant chances of every catch.
    double night_luck() const;
    // The watchman's level, 0 to Data::GUARD_MAX whatever the record holds.
    int guard_level() const;
    struct GuardCost {
        int64_t coins = 0;
        int64_t pearls = 0;
    };
    // Price of the level after `level` (clamped to 0..GUARD_MAX - 1, so no table is read past
    // its end).
    GuardCost guard_cost(int level);
    // Pays for the next level and raises it; false (nothing changes) at the top level or when
    // either currency falls short.
    bool raise_guard();
    // (sea-and-night section end)

    // ---- values owned by systems not built yet: each is one hook, neutral until then ----
    // Factor `kind` ("luck", "price", "town", "cards") of the event running now (game_events.cpp).
    double event_factor(std::string_view kind) const;
    // Share of normal income earned while the game is closed: 0.01 × (1 + watchman level), 1 %
    // without a watchman up to 5 %. Taken from the watchman's rule already, because a neutral
    // factor of 1 would pay a hundred times too much.
    double offline_eff() const;
    // (hooks section end)

    // ---- first-play guide and welcome-back earnings (the guide subsystem: game_guide.cpp,
    // ---- game_welcome.cpp; the steps are in data_guide.h)
    // Index of the current guide step, 0..GUIDE_STEPS (done). A damaged save is held to that
    // range: a step past the end would read outside the table.
    int guide_index() const;
    // The step's progress: its stats counter or its upgrade's level.
    int64_t guide_progress(int step) const;
    // Completes the current step if its progress has reached its goal: moves on, pays the
    // reward as income "guide" and returns true with the coins in `reward`. Call until false:
    // an old save completes several steps in one frame, and each one pays.
    bool guide_advance(int& reward);
    // The goal card as numbers. `plots`: the town's plots in catalogue order (none without a
    // town). Not const: reading the voyage meter starts it for a new harbour.
    GuideGoal guide_goal(std::span<const GuidePlot> plots);
    std::string guide_title(const GuideGoal& goal) const;
    std::string guide_text(const GuideGoal& goal, std::span<const GuidePlot> plots) const;
    // The end of the total-earnings bar: the first power of ten above `earned`, at least 1 000.
    static int64_t big_goal_target(int64_t earned);

    // Coins of the time away wait in the record under this key until the player collects them,
    // so closing or killing the game before that pays them at the next start, once.
    static constexpr std::string_view OFFLINE_PENDING = "offline_pending";
    // Counts the absence since "last_save" (once: the stamp moves on) into the pending earnings
    // and returns them ({} when nothing waits). Called when the harbour starts.
    qm::Json note_offline();
    // The pending earnings: {"el", "packs", "coins", "eff"}, or {} when none.
    qm::Json offline_pending() const;
    // Pays the pending coins (to "coins" and "earned") and forgets them; returns the coins.
    int64_t grant_offline();
    // (guide section end)

    // ---- weekly events, the festival and story letters (game_events.cpp, game_story.cpp) ----
    // One event: a weekly row, the weekend festival or a downloaded event, with the period it
    // runs for. Never stored: chosen anew from the clock and "events" whenever it is asked for.
    struct Event {
        std::string id, icon, tr, en, d, d_en;
        double luck = 1.0, price = 1.0, town = 1.0, cards = 1.0;
        double start = 0.0, end = 0.0;  // Unix seconds: when this period began and ends
        bool downloaded = false;
    };
    // The record keys of this section: the festival state, the festival tokens, the letters'
    // places by harbour and the downloaded events.
    static constexpr std::string_view K_FEST = "fest", K_TOKENS = "tokens", K_STORY = "story",
                                      K_EVENTS = "events";
    // Downloaded factors are held to this range, whatever the record holds: the range the update
    // client already holds them to on arrival (a record can also come from an edited save).
    static constexpr double EVENT_FACTOR_MIN = 0.5, EVENT_FACTOR_MAX = 5.0;
    // A downloaded event running now, else the weekend festival on the local Saturday and
    // Sunday, else the week's event (weeks begin on Monday 00:00 UTC).
    Event event() const;
    // Which event runs now and for which period, without building its texts: enough for a view
    // to tell whether what it shows is still current.
    struct EventPeriod {
        const void* source = nullptr;
        double start = 0.0, end = 0.0;
    };
    EventPeriod event_period() const;
    // The festival period's key: the event's id, its start and its end in whole hours.
    std::string fest_key() const;
    // The festival state {"key", "pts", "got"}, started afresh when the period has changed.
    qm::Json& fest_state();
    int64_t fest_points();
    // Steps, from the first unclaimed one on, whose points are reached.
    int fest_claimable();
    // The fish of the week: one of the current harbour's eight, the same for a whole period.
    std::string fest_featured() const;
    // Festival points for a deed; none before missions open unless the player was reborn.
    void fest_add(int64_t n);

    // The counter a letter's goal kind reads (0 for a kind without one).
    int64_t story_value(std::string_view kind) const;
    // The current harbour's place in its chain {"i", "base"}, created when missing.
    qm::Json& story_state();
    // The current letter; an empty row (valid() false) once the chain is finished, and for a
    // damaged index or a harbour without letters.
    const Data::Letter& story_letter();
    // Progress toward the current letter's goal, never below 0. Takes a counted letter's base
    // the first time it is asked.
    int64_t story_progress();
    bool story_done();
    // The ordinary reward of letter `l`: coins, pearls and a speed-up card; empty for a letter
    // with a chest.
    qm::Json story_rewards(const Data::Letter& l);
    std::string story_goal_text(const Data::Letter& l) const;
    // (festival and story section end)

    // ---- aquarium: the side game of a tank of ornamental fish (game_aquarium.cpp) -----------
    // Whether the feature plays: Aq::ENABLED (off for players) or a run that switched it on for
    // itself. The HUD's side button and the "aq_" achievements ask this.
    bool aq_enabled() const;
    // The development switch: a mark for the rest of the run (it outlives scene reloads and a
    // rebirth, and is never saved).
    void set_aq_enabled(bool on);
    // The "aq" record, repaired to an object.
    qm::Json& aq();
    const qm::Json& aq() const;
    int aq_capacity() const;
    // Growth and breeding speed now: the heater's, halved in dirty water.
    double aq_speed() const;
    bool aq_dirty() const;
    // A fish's growth 0..1 and whether it is grown.
    double aq_growth(const qm::Json& fish) const;
    bool aq_adult(const qm::Json& fish) const;
    // Fish at fullness HUNGRY_AT or less, and fish at 0.
    int aq_hungry() const;
    int aq_starving() const;
    // Sale price of a fish of `species` at `age` seconds (never below 10 coins).
    int64_t aq_price(std::string_view species, double age);
    // Coins of a shop price given in minutes of income.
    int64_t aq_shop_cost(double minutes);
    double aq_deco_bonus() const;
    bool aq_has_deco(std::string_view id) const;
    // Ticket coins per minute from the grown fish.
    double aq_ticket_rate();
    // A catch's turn at being an aquarium fish (nothing happens, and no chance is drawn, while
    // the feature is off or the lighthouse is below its level).
    struct AqCatch {
        std::string species;  // "" when the catch was no aquarium fish
        bool sold = false;    // the tank was full: sold at once for `price`
        int64_t price = 0;
        bool first = false;  // the aquarium opened with it
    };
    AqCatch aq_catch();
    // A new fish (random sex, fullness 0.6); its number, or 0 when the tank's lists are full.
    int64_t aq_add_fish(std::string_view species, double age);
    // dt seconds of tank life: dirt, feeder, hunger and growth, breeding, eggs, tickets.
    void aq_step(double dt);
    // At scene start: the lists bounded, then the time since the last simulation (at most a
    // day) in steps of at most a minute.
    void aq_catch_up();
    // Holds a loaded record to what the rules can produce.
    void aq_tidy();
    bool aq_use_food();
    // Fish `uid` eats a pellet (fuller, a little older); false when there is no such fish.
    bool aq_eat(int64_t uid);
    // A scrubbing drag of `px` pixels; true when the glass is clean after it.
    bool aq_scrub(double px);
    // Sells fish `uid`: its price, or 0 when there is no such fish.
    int64_t aq_sell(int64_t uid);
    // Pays out the till's whole coins; what was paid.
    int64_t aq_collect_till();
    // The shop: "food", "tank", "filter", "heater", "feeder" or a decoration id. Its price now,
    // or -1 when it cannot be bought (at its top, owned, unknown).
    int64_t aq_item_cost(std::string_view item);
    enum class AqBuy { Ok, Short, Gone };
    AqBuy aq_buy(std::string_view item);
    // The side button calls: a starving fish, dirty water, or a till worth five minutes.
    bool aq_needs_care();
    // (aquarium section end)

    // ---- the town: plots, cannery, restaurant, truck depot (game_town.cpp) -------------------
    // A plot's stored number in "plots": below 0 built, above 0 coins already paid toward it.
    bool plot_built(std::string_view id) const;
    double plot_paid(std::string_view id) const;
    // Base cost × the harbour's cost factor (haggling included), rounded nicely.
    int64_t plot_cost(std::string_view id) const;
    // What is still to pay: the cost less the whole coins paid, never below 0.
    int64_t plot_price_left(std::string_view id) const;
    // "" when plot `id` may be bought, else the first unmet condition: the lighthouse, the plot
    // that must stand first, the packs sold.
    std::string plot_lock(std::string_view id) const;
    std::string plot_name(std::string_view id) const;
    // The first plot neither built nor locked, or an empty row.
    const Data::Plot& next_plot() const;
    // Pays the price left and marks the plot built; false (nothing changes) when it is built,
    // not a plot, locked or too dear.
    bool buy_plot(std::string_view id);
    int can_cap() const;
    int can_batch() const;
    int can_slots() const;
    double can_dur() const;
    double can_mult(std::string_view fish) const;
    int64_t can_value(std::string_view item) const;
    double town_mult() const;
    int table_count() const;
    double eat_time() const;
    double menu_mult() const;
    int64_t order_size() const;
    double order_time() const;
    double load_rate() const;
    double truck_mult() const;
    // Coins per second of the town's businesses in steady state (offline and idle income).
    double town_rate() const;
    // Puts the current harbour's town keys into the shape the town reads: plot values that are
    // not numbers go, and items that stand in the wrong store (a damaged or edited save) move to
    // the store of their kind instead of being canned, served or loaded.
    void town_fixups();
    // (town section end)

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
    // Drops the keys of `map` that `keep` lacks, from the last, until the map is within the
    // member limit of a save (js::MAX_MEMBERS).
    static void fit_members(qm::Json& map, const qm::Json& keep);
    // The save's file steps; on failure `why` says which step and why.
    bool write_save(std::string& why);
    qm::Json default_up() const;
    void load_translations(const std::string& lang) const;

    // The main save file as last seen: -1 unknown, 0 unreadable, 1 a good record.
    int main_state_ = -1;
    std::string main_seen_path_;
    std::string save_text_;  // the text of the last save, its buffer reused by the next
    bool save_failing_ = false;  // the last save failed (and that was reported)
    // The album's bonus while one computation that leaves the album alone asks for it many
    // times (every other harbour's income); negative when not held.
    mutable double album_held_ = -1.0;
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
