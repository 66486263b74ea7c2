// Saves damaged on disk, edited by hand or left by a kill, through the real start: a Game made on
// the data directory loads what it can, and the next save is a valid record that carries what
// happened in the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/json_text.h"
#include "game_fixture.h"

using qm::Json;
namespace files = qm::files;
namespace js = qm::js;

namespace {

// A record as a save writes it; `coins` tells which file was loaded.
std::string record(int64_t coins, const std::string& extra = "") {
    return R"({"v":1,"coins":)" + std::to_string(coins) + R"(,"stats":{"sold":3})" + extra + "}";
}
std::string nested(size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}
constexpr int64_t MAIN = 100, TMP = 200, BAK = 300, FRESH = 0;

}  // namespace

TEST(DamagedSave, EveryCaseStartsLoadsTheRightFileAndSavesTheRun) {
    using Setup = std::function<void(GameFixture&)>;
    const std::string good_bak = record(BAK);
    auto main_text = [](std::string text) {
        return [text](GameFixture& f) { f.write(f.main(), text); };
    };
    struct Case {
        const char* name;
        Setup setup;
        bool with_bak;   // a good backup beside it
        int64_t loaded;  // coins of the file that must load (FRESH: the defaults)
    } cases[] = {
        {"healthy main", main_text(record(MAIN)), true, MAIN},
        {"cut off main", main_text(record(MAIN).substr(0, 20)), true, BAK},
        {"cut off main, no backup", main_text(record(MAIN).substr(0, 20)), false, FRESH},
        {"nested 100000 deep", main_text(record(MAIN, ",\"x\":" + nested(100000))), true, BAK},
        {"nested past the writer's limit",
         main_text(record(MAIN, ",\"x\":" + nested(size_t(js::MAX_DEPTH)))), true, BAK},
        {"nested up to the limit",
         main_text(record(MAIN, ",\"x\":" + nested(size_t(js::MAX_DEPTH - 1)))), true, MAIN},
        {"a map past the member limit", main_text([] {
             std::string m;
             for (size_t i = 0; i <= js::MAX_MEMBERS; ++i) m += ",\"k" + std::to_string(i) + "\":0";
             return record(MAIN, ",\"junk\":{\"a\":0" + m + "}");
         }()),
         true, BAK},
        // Within the limit in the file, past it once merged over the defaults: the file's own
        // keys past the limit go, so the record still saves.
        {"hundreds of keys of its own", main_text([] {
             std::string m;
             for (size_t i = 0; i + 4 < js::MAX_MEMBERS; ++i)
                 m += ",\"k" + std::to_string(i) + "\":0";
             return record(MAIN, m + ",\"up\":{\"u0\":1" + m + "}");
         }()),
         true, MAIN},
        {"larger than a save may be",
         main_text(record(MAIN, ",\"pad\":\"" + std::string(Game::MAX_SAVE_BYTES, 'x') + "\"")),
         true, BAK},
        {"megabytes of [", main_text(std::string(Game::MAX_SAVE_BYTES + 1, '[')), true, BAK},
        {"a FIFO in its place",
         [](GameFixture& f) { ASSERT_EQ(::mkfifo(f.main().c_str(), 0600), 0); }, true, BAK},
        {"linked to an endless device",
         [](GameFixture& f) { ASSERT_EQ(::symlink("/dev/zero", f.main().c_str()), 0); }, true, BAK},
        {"a lone surrogate escape", main_text(record(MAIN, R"(,"nm":"\ud800")")), true, BAK},
        {"a NUL after the value", main_text(record(MAIN) + std::string(1, '\0') + "{}"), true, BAK},
        {"a byte-order mark", main_text("\xEF\xBB\xBF" + record(MAIN)), true, MAIN},
        {"a repeated version, the last 0", main_text(record(MAIN, ",\"v\":0")), true, BAK},
        // A kill between the two renames: no main file, a verified temporary file, an older
        // backup. The temporary file is the newest save.
        {"killed between the renames", [](GameFixture& f) { f.write(f.tmp(), record(TMP)); }, true,
         TMP},
        {"killed while writing the temporary file",
         [](GameFixture& f) { f.write(f.tmp(), record(TMP).substr(0, 15)); }, true, BAK},
        {"a stale temporary file beside a good main",
         [](GameFixture& f) {
             f.write(f.main(), record(MAIN));
             f.write(f.tmp(), record(TMP));
         },
         true, MAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f(false);
        c.setup(f);
        if (c.with_bak) f.write(f.bak(), good_bak);
        auto g = f.make();  // the start: it must not crash or hang
        EXPECT_EQ(js::i64(g->s, "coins", -1), c.loaded);
        if (c.loaded == FRESH) {
            EXPECT_TRUE(files::exists(f.broken()));
        }
        if (c.loaded == TMP) {
            EXPECT_FALSE(files::exists(f.tmp()));  // finished the interrupted rename
            EXPECT_EQ(js::i64(js::parse(f.read(f.main())), "coins", 0), TMP);
        }

        // Play on, save, start again: the save is valid and carries the run.
        js::add_int(g->s, "coins", 7);
        g->add_stat("sold", 2);
        ASSERT_TRUE(g->save_game());
        double v;
        EXPECT_TRUE(js::scan_object(f.read(f.main()), v));
        auto next = f.make();
        EXPECT_EQ(js::i64(next->s, "coins", -1), c.loaded + 7);
        EXPECT_EQ(next->stat("sold"), c.loaded == FRESH ? 2 : 5);
        EXPECT_FALSE(files::exists(f.tmp()));
        // The damaged main never replaced the good backup.
        if (c.with_bak && c.loaded == BAK) {
            EXPECT_EQ(js::i64(js::parse(f.read(f.bak())), "coins", 0), BAK);
        }
    }
}

// The harbour's lists come out of a load with every element of the shape the scene reads; the
// rest of each store, the good workers and the other keys stay as they were.
TEST(DamagedSave, HarbourListsKeepOnlyElementsOfTheirShape) {
    GameFixture f(false);
    f.write(f.main(), R"({"v":1,"coins":5,
        "crate":["raw|hamsi|normal",5,null,"junk",{"a":1},"raw|levrek|shiny"],
        "cargo":"three fish", "proc_in":[["raw|hamsi|normal"]], "shelf":["pack|hamsi|golden",true],
        "jobs":[5,"x",{"items":[1,"raw|hamsi|normal"],"t":"soon"},{"t":2.5},[]],
        "belt_q":[5,"raw|hamsi|normal"],
        "belt_t":[["raw|hamsi|normal",0.5],["raw|hamsi|normal"],[3,0.1],["raw|hamsi|normal",7,"x"],"z"],
        "line_t":{"raw":[["raw|hamsi|normal",-3]],"pack":"none"},
        "workers":[5,{"role":"fisher","slot":"one","cargo":[1,"raw|hamsi|normal"],"nm":7,
                      "lv":"ten","xp":2147483647},{"nm":"Ayse"},{"role":"collector","xp":-4}],
        "player":[1e300,5], "register":-40, "plots":{"p1":-1,"p2":"half"},
        "builds":{"dock":{"id":"dock","end":5},"light":3}, "order":{"hand":[1,"pack|hamsi|normal"]},
        "auto_shown":"yes", "up":{"basket":2}})");
    ASSERT_TRUE(f.game->load_game());
    const Json& s = f.game->s;
    EXPECT_EQ(s["crate"], Json::parse(R"(["raw|hamsi|normal","raw|levrek|shiny"])"));
    EXPECT_EQ(s["cargo"], Json::array());
    EXPECT_EQ(s["proc_in"], Json::array());
    EXPECT_EQ(s["shelf"], Json::array({"pack|hamsi|golden"}));
    EXPECT_EQ(s["jobs"], Json::parse(R"([{"items":["raw|hamsi|normal"],"t":0.0},
                                          {"t":2.5,"items":[]}])"));
    EXPECT_EQ(s["belt_q"], Json::array({"raw|hamsi|normal"}));
    EXPECT_EQ(s["belt_t"], Json::parse(R"([["raw|hamsi|normal",0.5],["raw|hamsi|normal",1.0]])"));
    EXPECT_EQ(s["line_t"], Json::parse(R"({"raw":[["raw|hamsi|normal",0.0]],"pack":[]})"));
    ASSERT_EQ(s["workers"].size(), 2u);
    const Json& w = s["workers"][0];
    EXPECT_EQ(w["role"], "fisher");
    EXPECT_EQ(w["cargo"], Json::array({"raw|hamsi|normal"}));
    EXPECT_FALSE(w.contains("slot") || w.contains("nm") || w.contains("lv"));
    EXPECT_LT(js::i64(w, "xp", 0), int64_t(std::numeric_limits<int>::max()) / 2);
    EXPECT_EQ(s["workers"][1]["xp"], 0);
    EXPECT_EQ(s["player"], Json::array({0.0, -9.5}));
    EXPECT_EQ(s["register"], 0);
    EXPECT_EQ(s["plots"], Json::parse(R"({"p1":-1})"));
    EXPECT_EQ(s["builds"], Json::parse(R"({"dock":{"id":"dock","end":5}})"));
    EXPECT_EQ(s["order"]["hand"], Json::array({"pack|hamsi|normal"}));
    EXPECT_FALSE(s.contains("auto_shown"));
    EXPECT_EQ(s["up"]["basket"], 2);
    EXPECT_EQ(s["coins"], 5);
    // Clean already: a second pass finds nothing.
    EXPECT_EQ(f.game->sanitize_harbour(), 0);
}

// Travelling installs a harbour's snapshot, which may be as damaged as any part of the file.
TEST(DamagedSave, ASnapshotIsCheckedWhenItsHarbourIsEntered) {
    GameFixture f(false);
    // Deep values that load (the record is within the depth limit) but would pass it three
    // levels down, once their harbour is left and becomes a snapshot.
    f.write(f.main(), R"({"v":1,"unlocked":["r1","r2"],"order":{"deep":)" + nested(505) +
                          R"(},"regions":{"zz":{},"r1":{"crate":[]},"r2":{
        "crate":[1,"raw|hamsi|normal"],"jobs":["x"],"workers":[[]],"player":"far",
        "up":{"basket":"x","net":3.0},"order":{"deep":)" +
                          nested(505) + R"(}}}})");
    ASSERT_TRUE(f.game->load_game());
    EXPECT_FALSE(f.game->s["order"].contains("deep"));
    // Snapshots of harbours that exist only; never of the current one.
    EXPECT_EQ(f.game->s["regions"].size(), 1u);
    f.game->switch_region("r2");
    const Json& s = f.game->s;
    EXPECT_EQ(s["crate"], Json::array({"raw|hamsi|normal"}));
    EXPECT_EQ(s["jobs"], Json::array());
    EXPECT_EQ(s["workers"], Json::array());
    EXPECT_EQ(s["player"], Json::array({0.0, -9.5}));
    EXPECT_EQ(s["up"]["basket"], 0);
    EXPECT_EQ(s["up"]["net"], 3);
    EXPECT_FALSE(s["order"].contains("deep"));
    // Travelling on keeps the record savable: the departed harbour went three levels down.
    f.game->switch_region("r1");
    EXPECT_TRUE(f.game->save_game());
}

TEST(DamagedSave, DamagedNumbersStaySaneAndSumsSaturate) {
    constexpr int64_t MAX_I64 = std::numeric_limits<int64_t>::max();
    GameFixture f(false);
    f.write(f.main(), R"({"v":1,"stars":1e308,"coins":-5,"register":9223372036854775807,
                          "pearls":-1,"stats":{"earned":-70,"sold":4,"play":-3.5}})");
    auto g = f.make();
    // Stars count up to their ceiling: the dearest item stays far from the 64-bit limit, so
    // the sums of a sale (three items, a lucky customer's triple, a tip) cannot overflow.
    const int64_t dearest = g->price_of("pack|marlin|rainbow");
    EXPECT_GT(dearest, 0);
    EXPECT_LT(dearest, std::numeric_limits<int64_t>::max() / 1000);
    EXPECT_DOUBLE_EQ(g->star_mult(), 1.0 + 0.05 * double(Game::STARS_MAX));
    // Nothing below zero: a wallet saved negative by an overflow would block every purchase.
    EXPECT_EQ(g->s["coins"], 0);
    EXPECT_EQ(g->s["pearls"], 0);
    EXPECT_EQ(g->stat("earned"), 0);
    EXPECT_EQ(g->stat("sold"), 4);
    EXPECT_EQ(g->s["stats"]["play"], 0.0);
    // The till at the limit stays there when a sale pays into it.
    EXPECT_EQ(js::add_int(g->s, "register", dearest), std::numeric_limits<int64_t>::max());
    ASSERT_TRUE(g->save_game());
    EXPECT_EQ(f.make()->s["register"], std::numeric_limits<int64_t>::max());

    // Levels are read as at most LEVEL_CAP: the rules add to them (the lighthouse's number, the
    // next level's build) without overflowing.
    g->s["up"]["light"] = MAX_I64;
    g->s["up"]["fisher"] = MAX_I64;
    g->s["regions"]["r1"] = {{"up", {{"dock", 1}, {"light", MAX_I64}}}};
    g->s["cur"] = "r2";
    EXPECT_EQ(g->light_level(), Game::LEVEL_CAP + 1);
    (void)g->open_features();
    (void)g->region_ready(2);
    (void)g->upgrade_lock("light");
    (void)g->build_time("fisher");
    g->s["cur"] = "r1";
    g->s["regions"] = Json::object();

    // Stars and rebirths at the limit stay there through a rebirth.
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    g->s["stars"] = MAX;
    g->s["rebirths"] = MAX;
    g->s["unlocked"] = Json::array({"r1", "r2", "r3", "r4"});
    g->s["stats"]["earned"] = int64_t(1) << 40;
    g->s["run_base"] = 0;
    ASSERT_GT(g->rebirth(), 0);
    EXPECT_EQ(g->s["stars"], MAX);
    EXPECT_EQ(g->s["rebirths"], MAX);
}

// A save that fails says so once, keeps the last good files, tries again at every save point
// and says when it works again.
TEST(DamagedSave, FailingSavesAreReportedOnceAndTheirEndToo) {
    GameFixture f;
    Game& g = *f.game;
    std::vector<std::pair<std::string, std::string>> toasts;
    g.toast.connect(
        [&](const std::string& text, const std::string& kind) { toasts.emplace_back(text, kind); });
    g.s["coins"] = 1;
    ASSERT_TRUE(g.save_game());
    const std::string main_path = g.save_path, good = f.read(main_path);
    EXPECT_TRUE(toasts.empty());

    struct Failure {
        const char* name;
        std::function<void()> make, mend;
    } failures[] = {
        {"the directory is gone", [&] { g.save_path = f.dir.file("gone/save.json"); },
         [&] { ASSERT_TRUE(files::make_dirs(f.dir.file("gone"))); }},
        {"a directory stands at the temporary name",
         [&] { ASSERT_TRUE(files::make_dirs(f.tmp() + "/x")); },
         [&] { std::filesystem::remove_all(f.tmp()); }},
        {"the record nests too deep",
         [&] {
             Json deep = Json::array();
             for (int i = 0; i < js::MAX_DEPTH + 5; ++i) deep = Json::array({std::move(deep)});
             g.s["deep"] = std::move(deep);
         },
         [&] { g.s.erase("deep"); }},
        {"the record is too large", [&] { g.s["pad"] = std::string(Game::MAX_SAVE_BYTES, 'x'); },
         [&] { g.s.erase("pad"); }},
    };
    for (const Failure& c : failures) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        c.make();
        testing::internal::CaptureStderr();
        g.s["coins"] = 2;
        EXPECT_FALSE(g.save_game());
        EXPECT_FALSE(g.save_game());  // the streak goes on quietly
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0].first, g.t("saveFail"));
        EXPECT_EQ(toasts[0].second, "bad");
        EXPECT_EQ(f.read(main_path), good);  // the last good save is untouched
        c.mend();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(g.save_game());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("works again"), std::string::npos);
        ASSERT_EQ(toasts.size(), 2u);
        EXPECT_EQ(toasts[1].first, g.t("saveBack"));
        EXPECT_EQ(toasts[1].second, "gold");
        g.save_path = main_path;
        f.write(main_path, good);
        files::remove(f.bak());
    }
}

// Installing a harbour adds the keys the record lacks, which moves every member of the record:
// the snapshot being installed must not be read through a reference into "regions" then.
TEST(DamagedSave, TravelReadsTheSnapshotSafelyWhileTheRecordGrows) {
    GameFixture f;
    Game& g = *f.game;
    g.s["unlocked"] = Json::array({"r1", "r2"});
    g.s["regions"]["r2"] = {{"crate", {"raw|hamsi|normal"}}, {"auto_shown", true}, {"register", 9}};
    g.s.erase("auto_shown");
    g.s.erase("can_jobs");
    g.s = Json(g.s);  // a copy has no spare room: the first key added moves every member
    g.switch_region("r2");
    EXPECT_EQ(g.s["crate"], Json::array({"raw|hamsi|normal"}));
    EXPECT_EQ(g.s["auto_shown"], true);
    EXPECT_EQ(g.s["register"], 9);
    EXPECT_FALSE(g.s["regions"].contains("r2"));
    EXPECT_TRUE(g.s["regions"].contains("r1"));
    EXPECT_EQ(g._with_region("r1", [&] { return js::str(g.s, "cur", ""); }), "r1");
    EXPECT_EQ(g.s["cur"], "r2");
}
