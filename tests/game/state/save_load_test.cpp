/*
 * Checks that a save survives writing, damage and age. Saving writes a temporary file, turns the
 * old main file into the backup and puts the new one in its place. Loading tries the main file,
 * then the backup, then the defaults, and it fits what it read to the present shape of the state.
 * Tests that need a certain file pass false to the fixture and write the file before loading, and
 * f.make() builds a second game on the same paths to see what was really stored.
 */
#include <gtest/gtest.h>

#include "game/state/data.h"
#include "game_fixture.h"

using qm::Json;
namespace files = qm::files;

TEST(SaveLoad, NoFileGivesTheDefaults) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_FALSE(g.load_game());
    EXPECT_FALSE(files::exists(f.broken()));
    Json d = g.default_state();
    // The save time is the one field that loading sets from the clock, so it is copied over before
    // the full comparison.
    d["last_save"] = g.s["last_save"];
    EXPECT_EQ(g.s, d);
    EXPECT_EQ(g.s["pearls"], 3);
    EXPECT_EQ(g.s["coins"], 0);
    EXPECT_EQ(g.s["player"], Json::array({0.0, -9.5}));
    EXPECT_EQ(g.s["chests"], Json::array({Json::object(), Json::object(), Json::object(), Json::object()}));
    EXPECT_EQ(g.s["free_n"], 1);
    EXPECT_EQ(g.s["cur"], "r1");
    EXPECT_EQ(g.s["unlocked"], Json::array({"r1"}));
    EXPECT_EQ(g.s["up"].size(), Data::upgrades().size());
    for (auto& [id, lv] : g.s["up"].items()) EXPECT_EQ(lv, 0) << id;
    EXPECT_EQ(g.s["lang"], "en");
    EXPECT_EQ(g.s["last_save"], f.clock.unix_time());
}

TEST(SaveLoad, DefaultKeysComeInTheirOrder) {
    GameFixture f;
    std::vector<std::string> keys;
    // The copy needs a name: items() refers to the object it is called on, and a temporary would
    // be gone while the loop runs.
    const Json d = f.game->default_state();
    for (auto& [k, v] : d.items()) keys.push_back(k);
    // A new default key changes this count, and one placed before cur also shifts its position of
    // 24.
    ASSERT_EQ(keys.size(), 71u);
    EXPECT_EQ(keys.front(), "v");
    EXPECT_EQ(keys[1], "coins");
    EXPECT_EQ(keys[24], "cur");
    EXPECT_EQ(keys.back(), "records");
}

TEST(SaveLoad, RoundTripAndTwoSavesInARow) {
    GameFixture f;
    Game& g = *f.game;
    g.s["coins"] = 1234;
    g.s["crate"].push_back("raw|hamsi|shiny");
    g.save_game();
    std::string first = f.read(f.main());
    f.clock.advance(5);
    g.s["coins"] = 99;
    g.save_game();
    // The backup is the earlier main file byte for byte, not a fresh copy of the state.
    EXPECT_EQ(f.read(f.bak()), first);
    EXPECT_FALSE(files::exists(f.tmp()));
    auto g2 = f.make();
    EXPECT_EQ(g2->s["coins"], 99);
    EXPECT_EQ(g2->s["crate"], Json::array({"raw|hamsi|shiny"}));
    EXPECT_EQ(g2->s["last_save"], f.clock.unix_time());
}

TEST(SaveLoad, CutOffMainFallsBackToTheBackupWithoutBrokenCopy) {
    GameFixture f;
    f.game->s["coins"] = 500;
    f.game->save_game();
    f.game->s["coins"] = 700;
    f.game->save_game();  // backup: 500, main: 700
    std::string main = f.read(f.main());
    // Half of the text is no longer valid JSON, so the main file fails to parse.
    f.write(f.main(), main.substr(0, main.size() / 2));
    auto g = f.make();
    EXPECT_EQ(g->s["coins"], 500);
    // The broken copy is for the case where nothing could be read. Here the backup worked.
    EXPECT_FALSE(files::exists(f.broken()));
    // The damaged main is never rotated over the good backup.
    std::string good_backup = f.read(f.bak());
    g->save_game();
    // If this save had rotated as usual, the cut-off file would have replaced the only good copy.
    EXPECT_EQ(f.read(f.bak()), good_backup);
    auto g3 = f.make();
    EXPECT_EQ(g3->s["coins"], 500);
}

TEST(SaveLoad, BothUnreadableKeepsABrokenCopyAndStartsFresh) {
    GameFixture f(false);
    f.write(f.main(), "{\"v\": 1, \"coins\": ");
    // This parses, but it is an array and not a saved game, so the backup has to be refused too.
    f.write(f.bak(), "[1, 2, 3]");
    auto g = f.make();
    // What is kept is the text of the main file, unchanged, so the player's data can still be
    // looked at after the fresh start.
    EXPECT_EQ(f.read(f.broken()), "{\"v\": 1, \"coins\": ");
    EXPECT_EQ(g->s["coins"], 0);
    EXPECT_EQ(g->s["pearls"], 3);
    g->s["coins"] = 3;
    g->save_game();
    EXPECT_EQ(f.make()->s["coins"], 3);
}

TEST(SaveLoad, VersionRules) {
    struct Case {
        const char* text;
        bool loads;
        int v;
    } cases[] = {
        {R"({"v": 7, "coins": 5})", true, 7},
        {R"({"v": 1, "coins": 5})", true, 1},
        {R"({"coins": 5})", false, 0},
        {R"({"v": 0, "coins": 5})", false, 0},
        {R"({"v": "1", "coins": 5})", false, 0},
        {R"([{"v": 1}])", false, 0},
    };
    // A record needs a v that is a number of at least 1. A higher one such as 7 still loads and
    // keeps its value, while a missing v, 0, the string "1" or a list around the record is refused
    // and leaves the defaults.
    for (const Case& c : cases) {
        GameFixture f(false);
        f.write(f.main(), c.text);
        EXPECT_EQ(f.game->load_game(), c.loads) << c.text;
        if (c.loads) {
            EXPECT_EQ(f.game->s["v"], c.v) << c.text;
            EXPECT_EQ(f.game->s["coins"], 5) << c.text;
        } else {
            EXPECT_EQ(f.game->s["coins"], 0) << c.text;
        }
    }
}

TEST(SaveLoad, MergeIsOneLevelDeepAndKeepsUnknownKeys) {
    GameFixture f(false);
    f.write(f.main(), R"({"v": 1, "stats": {"sold": 4, "catches": 9}, "feat": [],
        "up": {"basket": 3.0, "crateCap": 2}, "coins": 12.0, "register": 7.9,
        "wear": {"hat": "cap1"}, "mystery": {"a": [1]}, "missions": {"list": [{"k": "sell"}]}})");
    ASSERT_TRUE(f.game->load_game());
    Json& s = f.game->s;
    EXPECT_EQ(s["stats"]["sold"], 4);
    EXPECT_EQ(s["stats"]["catches"], 9);
    // The file has stats without this key, so the default is filled in beside the loaded ones.
    EXPECT_EQ(s["stats"]["rare"], 0);
    EXPECT_EQ(s["stats"]["play"], 0.0);
    EXPECT_TRUE(s["up"]["basket"].is_number_integer());
    EXPECT_EQ(s["up"]["basket"], 3);
    EXPECT_EQ(s["up"]["fisher"], 0);
    EXPECT_TRUE(s["coins"].is_number_integer());
    EXPECT_EQ(s["coins"], 12);
    // Whole-number fields drop their fraction: 7.9 becomes 7 and is not rounded to 8.
    EXPECT_EQ(s["register"], 7);
    EXPECT_EQ(s["wear"]["hat"], "cap1");
    EXPECT_EQ(s["wear"]["face"], "");
    EXPECT_EQ(s["missions"]["day"], "");
    // The merge fills in missing keys of missions but takes the list as it stands, without looking
    // inside its entries.
    EXPECT_EQ(s["missions"]["list"].size(), 1u);
    f.game->save_game();
    Json written = qm::js::parse(f.read(f.main()));
    // A key the game does not know is carried through load and save, so data from another version
    // is not lost.
    EXPECT_EQ(written["mystery"], Json::parse(R"({"a": [1]})"));
}

TEST(SaveLoad, LegacyFixUps) {
    {   // Carriers but no automatic processing: the machine was automatic then.
        GameFixture f(false);
        f.write(f.main(), R"({"v": 1, "feat": [], "up": {"rawCarrier": 1},
            "regions": {"r2": {"up": {"dock": 1}}, "r3": {"up": {"dock": 1, "autoProc": 0}},
                        "r4": "junk"}})");
        ASSERT_TRUE(f.game->load_game());
        EXPECT_EQ(f.game->s["up"]["autoProc"], 1);
        // r2 has no autoProc key and gets 1, even though its snapshot lists no carrier.
        EXPECT_EQ(f.game->s["regions"]["r2"]["up"]["autoProc"], 1);
        // A stored 0 is a real value and stays. Only a missing key is filled in.
        EXPECT_EQ(f.game->s["regions"]["r3"]["up"]["autoProc"], 0);
        EXPECT_EQ(f.game->s["regions"]["r4"], "junk");
    }
    {   // Sold before the lighthouse existed: every feature open, lighthouse at the top.
        GameFixture f(false);
        f.write(f.main(), R"({"v": 1, "stats": {"sold": 5}, "regions": {"r2": {"up": {}}}})");
        ASSERT_TRUE(f.game->load_game());
        Json feat = Json::array();
        for (auto& u : Data::light_unlocks()) feat.push_back(u.feature);
        EXPECT_EQ(feat.size(), 11u);
        EXPECT_EQ(f.game->s["feat"], feat);
        EXPECT_EQ(f.game->s["up"]["light"], 7);
        // The lighthouse is raised in the snapshots too, or travelling to r2 would show it at the
        // bottom again.
        EXPECT_EQ(f.game->s["regions"]["r2"]["up"]["light"], 7);
    }
    {   // Nothing sold: nothing opened.
        GameFixture f(false);
        f.write(f.main(), R"({"v": 1, "stats": {"sold": 0}})");
        ASSERT_TRUE(f.game->load_game());
        // This file lacks feat as well, so the sold count alone separates a new game from an old
        // one.
        EXPECT_EQ(f.game->s["feat"], Json::array());
        EXPECT_EQ(f.game->s["up"]["light"], 0);
    }
}

TEST(SaveLoad, WrongTypesEverywhereLoadWithoutACrash) {
    GameFixture f(false);
    f.write(f.main(), R"({"v": 1, "coins": "lots", "pearls": [], "up": {"basket": "x", "net": null,
        "fisher": true, "quality": 1e300}, "stats": 5, "player": "here", "chests": {"a": 1},
        "cargo": {"x": 1}, "lang": 42, "regions": [], "feat": "all", "sound": "yes",
        "streak": {"day": 3, "n": "two"}, "missions": null, "last_save": "yesterday"})");
    // Only v decides whether the record loads. Each bad field then falls back by itself and does
    // not spoil the rest.
    ASSERT_TRUE(f.game->load_game());
    Json& s = f.game->s;
    EXPECT_EQ(s["coins"], 0);
    EXPECT_EQ(s["pearls"], 3);
    EXPECT_EQ(s["up"]["basket"], 0);
    EXPECT_EQ(s["up"]["net"], 0);
    // A boolean is not taken as a number, so true does not become level 1.
    EXPECT_EQ(s["up"]["fisher"], 0);
    // 1e300 is a number, only too large, so it is limited to the int64_t range instead of being
    // replaced by 0.
    EXPECT_EQ(s["up"]["quality"], std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(s["stats"].is_object());
    EXPECT_EQ(s["player"], Json::array({0.0, -9.5}));
    EXPECT_EQ(s["chests"].size(), 4u);
    EXPECT_TRUE(s["cargo"].is_array());
    EXPECT_EQ(s["lang"], "en");
    EXPECT_TRUE(s["regions"].is_object());
    EXPECT_EQ(s["sound"], true);
    EXPECT_EQ(f.game->lvl("basket"), 0);
    EXPECT_EQ(f.game->stat("sold"), 0);
    // The text lookup still works because the bad lang was replaced by en.
    EXPECT_EQ(f.game->t("need", {3}), "3 short");
    f.game->save_game();
    EXPECT_TRUE(f.make()->load_game());
}

TEST(SaveLoad, FailedTemporaryWriteChangesNothing) {
    GameFixture f;
    f.game->s["coins"] = 1;
    f.game->save_game();
    const std::string main = f.main();
    std::string before = f.read(main);
    // The folder does not exist, so the temporary file cannot be created and save_game has to give
    // up without an exception.
    f.game->save_path = f.dir.file("missing_dir/save.json");
    f.game->save_game();
    EXPECT_FALSE(files::exists(f.game->save_path));
    EXPECT_EQ(f.read(main), before);
}

TEST(SaveLoad, ResetDeletesTheFilesButNotTheBrokenCopy) {
    GameFixture f;
    f.game->s["coins"] = 9;
    f.game->save_game();
    // The second save is there to create a backup, so that the reset has one to delete.
    f.game->save_game();
    f.write(f.tmp(), "x");
    f.write(f.broken(), "y");
    f.game->reset_game();
    EXPECT_FALSE(files::exists(f.main()));
    EXPECT_FALSE(files::exists(f.bak()));
    EXPECT_FALSE(files::exists(f.tmp()));
    EXPECT_TRUE(files::exists(f.broken()));
    EXPECT_EQ(f.game->s["coins"], 0);
}

TEST(SaveLoad, NonFiniteNumbersStillSaveAsAReadableRecord) {
    GameFixture f;
    f.game->s["coins"] = 5;
    f.game->s["weird"] = std::nan("");
    f.game->save_game();
    auto g = f.make();
    EXPECT_EQ(g->s["coins"], 5);
    // JSON has no way to write NaN, so it is stored as null. The file stays readable and the other
    // fields come back.
    EXPECT_TRUE(g->s["weird"].is_null());
}
