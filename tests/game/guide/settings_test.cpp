// The settings screen, the language list and the legal texts in the real harbour: toggles that
// only change the record, those that save and rebuild the harbour, the two-press delete, the
// support mail, and the legal files read from the resources.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/core/platform.h"
#include "engine/core/resources.h"
#include "game/build_info.h"
#include "game/guide/guide_fixture.h"
#include "game/view/style.h"
#include "support/temp_dir.h"

namespace js = qm::js;
using qm::Json;

namespace {

// The panel is open from construction on. After a restart() a test has to call open() again before
// it reads or presses settings rows.
struct SettingsHarbour : GuideHarbour {
    SettingsHarbour() { open(); }
    void open() { hud().settings_action.emit("open"); }
    // Looked up at each call and not stored, so no test holds a pointer to the settings of a
    // harbour that has since been rebuilt.
    Settings& settings() { return *main->find<Settings>(); }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& r : panel().rows) out.push_back(r.title);
        return out;
    }
};

// Records what the game asks the system to open.
struct UrlOpener {
    std::vector<std::string> opened;
    bool works = true;
    UrlOpener() {
        // The opener is registered for the whole process and captures `this`, so the object must
        // stay where it is and the destructor must take the opener away. Otherwise a later press
        // would call into a dead object.
        qm::platform::set_url_opener([this](const std::string& url) {
            opened.push_back(url);
            return works;
        });
    }
    ~UrlOpener() { qm::platform::set_url_opener(nullptr); }
};

TEST(Settings, TheGearOpensTheRowsInTheirOrder) {
    SettingsHarbour h;
    EXPECT_EQ(h.hud().panel_open, "settings");
    EXPECT_EQ(h.panel().title, "⚙ Settings");
    std::vector<std::string> want = {
        "🔊 Sound: ON",
        "🎵 Music: ON",
        "🖼 Graphics: HIGH",
        "📳 Vibration: ON",
        "🔠 Text size: Normal",
        "🌐 Language: English",
        "🔒 Privacy Policy",
        "📄 Terms of Use",
        "🎨 Licenses and Credits",
        "✉ Support",
        "🗑 Delete all my data",
    };
    // Whether the development rows exist depends on the build, so the first of them is expected
    // only when the flag is set.
    if (h.settings().dev) want.push_back("Test: add money");
    std::vector<std::string> got = h.titles();
    // Fatal, because the next line builds a range of want.size() rows and would run past the end
    // of a shorter list.
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + long(want.size())), want);
    // The version row is checked from the back, as the number of development rows before it
    // varies.
    EXPECT_EQ(got.back(), std::string("Corvelle Games · Quaymora · Version ") + game::GAME_VERSION);
    EXPECT_EQ(h.panel().rows.back().size, 20);
    // Sea blue, then blue, then coral.
    EXPECT_EQ(h.panel().rows[0].button.bg, Hud::C_SEA);
    // Index 6 is the privacy row and 10 the delete row, so a row inserted above them shifts both
    // numbers.
    EXPECT_EQ(h.panel().rows[6].button.bg, Hud::C_BLUE);
    EXPECT_EQ(h.panel().rows[10].button.bg, Hud::C_CORAL);
}

TEST(Settings, SoundMusicAndVibrationOnlyChangeTheRecord) {
    SettingsHarbour h;
    const int saves = h.main->saves;
    struct Case {
        const char* row;
        const char* key;
        const char* after;
    } cases[] = {{"🔊", "sound", "🔊 Sound: OFF"},
                 {"🎵", "music", "🎵 Music: OFF"},
                 {"📳", "haptics", "📳 Vibration: OFF"}};
    // Rows are pressed by their icon, the part of the title that stays the same when ON turns to
    // OFF. The second press puts the setting back.
    for (const Case& c : cases) {
        ASSERT_TRUE(h.press(c.row)) << c.key;
        // The fallback is the opposite of the expected value, here and after the second press, so
        // a key missing from the record cannot pass.
        EXPECT_FALSE(js::boolean(h.s(), c.key, true)) << c.key;
        EXPECT_TRUE(h.has_row(c.after)) << c.key;
        ASSERT_TRUE(h.press(c.row)) << c.key;
        EXPECT_TRUE(js::boolean(h.s(), c.key, false)) << c.key;
    }
    // Six presses have been made by now, and none of them may have saved.
    EXPECT_EQ(h.main->saves, saves);
    EXPECT_FALSE(h.main->reloading());
}

TEST(Settings, GraphicsAndTextSizeSaveAndRebuildTheHarbour) {
    {
        // The inner block ends the first harbour before the second is built.
        SettingsHarbour h;
        ASSERT_TRUE(h.press("🖼"));
        EXPECT_TRUE(js::boolean(h.s(), "gfx_low", false));
        // Read from disk before the restart, which shows that the press itself saved the choice.
        EXPECT_TRUE(js::boolean(h.on_disk(), "gfx_low", false));
        EXPECT_EQ(Style::get().cache_size(), 0u);
        // The press only asks for a reload; the rebuild happens in the test's own restart() below.
        EXPECT_TRUE(h.main->reloading());
        // The rebuilt harbour has no outlines and no sun shadows, and its row says so.
        h.restart();
        EXPECT_TRUE(Style::get().gfx_low());
        h.open();
        EXPECT_TRUE(h.has_row("🖼 Graphics: LOW (faster)"));
        // The style is shared by the whole process, so the high setting is restored and applied
        // here. Left low, it would carry over into the harbour below and into later tests.
        h.s()["gfx_low"] = false;
        h.restart();
    }
    SettingsHarbour h;
    ASSERT_TRUE(h.press("🔠"));
    EXPECT_TRUE(js::boolean(h.on_disk(), "big_text", false));
    EXPECT_TRUE(h.main->reloading());
    h.restart();
    // Large text raises size 22 to 26 but leaves 30 as it is: the small sizes grow, not all of
    // them.
    EXPECT_EQ(h.hud().text_px(22), 26);
    EXPECT_EQ(h.hud().text_px(30), 30);
}

TEST(Settings, DeletingNeedsTwoPressesAndReopeningDisarms) {
    SettingsHarbour h;
    h.s()["coins"] = 5000;
    // Puts a file on disk first; without it the later check that the file is gone would prove
    // nothing.
    h.main->save();
    ASSERT_TRUE(qm::files::exists(h.main->g.save_path));
    ASSERT_TRUE(h.press("🗑"));
    EXPECT_TRUE(h.has_row("🗑 Are you sure? Tap again"));
    EXPECT_TRUE(h.settings().delete_armed());
    EXPECT_FALSE(h.main->reloading());
    // Opening the settings again starts over.
    h.open();
    EXPECT_TRUE(h.has_row("🗑 Delete all my data"));
    // Reopening has disarmed the row, so this counts as a first press again and the coins must
    // still be there.
    ASSERT_TRUE(h.press("🗑"));
    EXPECT_EQ(h.coins(), 5000);
    ASSERT_TRUE(h.press("🗑"));
    EXPECT_EQ(h.coins(), 0);
    EXPECT_FALSE(qm::files::exists(h.main->g.save_path));
    // The backup has to go as well, or the deleted harbour would still be on the device.
    EXPECT_FALSE(qm::files::exists(h.main->g.save_path + ".bak"));
    EXPECT_TRUE(h.main->reloading());
    // The scene going does not write the old harbour back.
    h.main->save();
    EXPECT_FALSE(qm::files::exists(h.main->g.save_path));
}

TEST(Settings, ChoosingALanguageEvenTheCurrentOneSavesAndReloads) {
    SettingsHarbour h;
    ASSERT_TRUE(h.press("🌐"));
    ASSERT_EQ(h.hud().panel_open, "language");
    EXPECT_EQ(h.panel().title, "🌐 Language");
    const std::vector<std::string> want = {"Türkçe",  "✓ English",      "Deutsch",
                                           "Español", "Português (BR)", "Bahasa Indonesia",
                                           "Русский", "العربية"};
    // Each language is written in its own tongue, whatever language is active, and the tick marks
    // the current one.
    EXPECT_EQ(h.titles(), want);
    EXPECT_EQ(h.panel().rows[1].button.bg, Hud::C_GOLD);
    EXPECT_EQ(h.panel().rows[0].button.bg, Hud::C_SEA);
    const int saves = h.main->saves;
    ASSERT_TRUE(h.press("✓ English"));
    // Exactly one save, although the language did not change.
    EXPECT_EQ(h.main->saves, saves + 1);
    EXPECT_EQ(js::str(h.on_disk(), "lang", ""), "en");
    EXPECT_TRUE(h.main->reloading());

    // A second harbour takes a real change of language through to the rebuilt screen. If the
    // language list failed to open, the next press would fail, so this one needs no check.
    SettingsHarbour t;
    t.press("🌐");
    ASSERT_TRUE(t.press("Türkçe"));
    EXPECT_EQ(js::str(t.on_disk(), "lang", ""), "tr");
    t.restart();
    // The title and rows are read after a restart and a fresh opening, since the new language is
    // shown by the rebuilt harbour.
    t.open();
    EXPECT_EQ(t.panel().title, "⚙ Ayarlar");
    EXPECT_TRUE(t.has_row("🌐 Dil: Türkçe"));
}

TEST(Settings, TheBackRequestReturnsFromTheLanguagesAndLegalTextsToTheSettings) {
    SettingsHarbour h;
    // Each round starts from the settings panel that the back request of the round before brought
    // back.
    for (const char* row : {"🌐", "🔒", "📄", "🎨"}) {
        ASSERT_TRUE(h.press(row)) << row;
        EXPECT_NE(h.hud().panel_open, "settings") << row;
        h.main->on_back();
        EXPECT_EQ(h.hud().panel_open, "settings") << row;
    }
    // From the settings themselves the back request closes them.
    h.main->on_back();
    EXPECT_EQ(h.hud().panel_open, "");
}

TEST(Settings, TheLegalTextsComeFromTheResourcesInParagraphs) {
    SettingsHarbour h;
    ASSERT_TRUE(h.press("🔒"));
    EXPECT_EQ(h.hud().panel_open, "legal");
    EXPECT_EQ(h.panel().title, "🔒 Privacy Policy");
    std::string text;
    // The expected text is read through the same file choice and resource folder as the game uses,
    // so the test follows the text when it is edited.
    ASSERT_TRUE(qm::res::read(h.settings().legal_file("privacy"), text, h.game->resource_dir()));
    const std::vector<std::string> paras = Settings::paragraphs(text);
    ASSERT_GT(paras.size(), 3u);
    // The two extra rows are the web button and the way back to the settings.
    ASSERT_EQ(h.panel().rows.size(), paras.size() + 2);
    for (size_t i = 0; i < paras.size(); ++i) {
        EXPECT_EQ(h.panel().rows[i].title, paras[i]);
        EXPECT_EQ(h.panel().rows[i].size, 22);
    }
    UrlOpener system;
    ASSERT_TRUE(h.press("🌐 Open on the web"));
    EXPECT_EQ(system.opened, std::vector<std::string>{game::PRIVACY_URL});
    ASSERT_TRUE(h.press("← Settings"));
    EXPECT_EQ(h.hud().panel_open, "settings");
    // The terms have no web button; in Turkish the Turkish file is read.
    ASSERT_TRUE(h.press("📄"));
    EXPECT_FALSE(h.has_row("🌐"));
    // The file is chosen from the record at the time of the call, so changing the language here
    // needs no restart.
    h.s()["lang"] = "tr";
    EXPECT_EQ(h.settings().legal_file("terms"), "legal/terms_tr.txt");
    // For "../save" the answer is an empty path, not one put together from that name.
    EXPECT_EQ(h.settings().legal_file("../save"), "");
}

TEST(Settings, AMissingLegalFileShowsOneEmptyParagraphAndTheButtons) {
    // An empty folder serves as the resource folder, so the text cannot be found. It is declared
    // first and is therefore removed last, after everything that refers to it.
    TempDir empty;
    GameFixture gf{false, "en", empty.path()};
    Hud hud(*gf.game, HudEnv{1080, 2340});
    FakeHarbour owner(*gf.game, hud);
    Settings settings(owner);
    settings.start();
    settings._show_legal("licenses");
    // Empty text splits into no paragraphs, yet the panel keeps one row with an empty title above
    // the button. Licences have no web button, which makes two rows.
    ASSERT_EQ(hud.panel().rows.size(), 2u);
    EXPECT_EQ(hud.panel().rows[0].title, "");
    EXPECT_EQ(hud.panel().rows[1].title, "← Settings");
}

TEST(Settings, ParagraphsSplitAtBlankLines) {
    // The fifth case holds most of the rules: a line with nothing but a space or a carriage return
    // is blank, several blank lines make one break, and the ends of each paragraph are trimmed.
    // The last case shows that a single newline stays inside its paragraph.
    struct Case {
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {"", {}},
        {"  \n\n", {}},
        {"one", {"one"}},
        {"one\n\ntwo", {"one", "two"}},
        {"  one  \r\n \r\n\r\n\ttwo\r\n", {"one", "two"}},
        {"a list:\n- this\n- that\n\nend", {"a list:\n- this\n- that", "end"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Settings::paragraphs(c.text), c.want) << c.text;
}

TEST(Settings, SupportOpensAMailOrShowsTheAddress) {
    SettingsHarbour h;
    {
        // The block limits the opener's life: once it ends no opener is registered, which is the
        // situation the second press needs.
        UrlOpener system;
        ASSERT_TRUE(h.press("✉"));
        EXPECT_EQ(system.opened,
                  std::vector<std::string>{std::string("mailto:") + game::SUPPORT_MAIL +
                                           "?subject=Quaymora"});
    }
    // No mail program: the address is shown instead.
    ASSERT_TRUE(h.press("✉"));
    EXPECT_TRUE(h.toasted(std::string("✉ ") + game::SUPPORT_MAIL));
}

TEST(Settings, TheDevelopmentRowsOnlyInADevelopmentBuild) {
    SettingsHarbour h;
    // The flag is set by hand so that both cases run in any build. The rows are made on opening,
    // hence the open() after each change.
    h.settings().dev = false;
    h.open();
    EXPECT_FALSE(h.has_row("Test: add money"));
    EXPECT_FALSE(h.has_row("+50 🦪"));
    h.settings().dev = true;
    h.open();
    ASSERT_TRUE(h.has_row("Test: add money"));
    const int64_t pearls = js::i64(h.s(), "pearls", 0);
    ASSERT_TRUE(h.press("+50 🦪"));
    EXPECT_EQ(js::i64(h.s(), "pearls", 0), pearls + 50);
    // Nine amounts, each ten times the last, from 1 000.
    std::vector<std::string> money;
    // The prefix "+$" picks out the money rows and leaves aside the pearl and chest rows, which
    // also begin with a plus.
    for (const auto& r : h.panel().rows)
        if (r.title.rfind("+$", 0) == 0) money.push_back(r.title);
    ASSERT_EQ(money.size(), size_t(Settings::DEV_AMOUNTS));
    EXPECT_EQ(money.front(), "+" + h.game->money(1000));
    // Eight steps of ten from 1 000 give 1 000 × 10^8, the amount written here.
    EXPECT_EQ(money.back(), "+" + h.game->money(100'000'000'000.0));
    ASSERT_TRUE(h.press("+" + h.game->money(1000)));
    EXPECT_EQ(h.coins(), 1000);
    // A chest each press until the four slots are full.
    for (int i = 0; i < Game::CHEST_SLOTS; ++i) ASSERT_TRUE(h.press("+🎁"));
    // -1 means that no slot is free.
    EXPECT_EQ(h.game->free_slot(), -1);
    // The row still accepts the press when the slots are full; the refusal is the message.
    ASSERT_TRUE(h.press("+🎁"));
    EXPECT_TRUE(h.toasted("Chest slots are full!"));
}

}  // namespace
