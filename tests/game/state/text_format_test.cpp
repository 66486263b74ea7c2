/*
 * Checks how the game turns amounts, durations and text keys into what the player reads. Most
 * tests build a game, write a language code into g.s["lang"] and compare the result with an exact
 * string, so the same game can be switched between languages from one check to the next. The later
 * tests follow a text through its translation file and the filling of its placeholders, and then
 * the choice of the first language from the device's.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

// The type is local to this test, so the game's functions can reach its texts only through these
// member names; renaming a member breaks the calls below.
struct Row {
    std::string_view tr, en, d, d_en;
};

TEST(Money, TableOfCasesInBothLanguages) {
    GameFixture f;
    Game& g = *f.game;
    // The form changes with size: below 100 minor units there is no main unit, from 100 main units
    // the decimals go, and from 10,000 a short suffix takes over.
    struct Case {
        double coins;
        const char* en;
        const char* tr;
    } cases[] = {
        {0, "0¢", "0 kr"},
        {1, "62¢", "62 kr"},
        {1.5, "93¢", "93 kr"},
        {1.6, "$1.00", "1,00 ₺"},
        {2, "$1.25", "1,25 ₺"},
        {4.8, "$3.00", "3,00 ₺"},  // 4.8 is 4.7999... in binary; still 300 minor units
        {159, "$99.37", "99,37 ₺"},
        {159.99, "$99.99", "99,99 ₺"},
        {160, "$100", "100 ₺"},
        {1600, "$1,000", "1.000 ₺"},
        {15999, "$9,999", "9.999 ₺"},
        {16000, "$10K", "10 bin ₺"},
        {17440, "$10.9K", "10,9 bin ₺"},
        {160000, "$100K", "100 bin ₺"},
        {1.6e6, "$1M", "1 Mn ₺"},
        {2.4e9, "$1.5B", "1,5 Mr ₺"},
        {1.6e12, "$1T", "1 Tr ₺"},
        {-5, "-$3.12", "-3,12 ₺"},
        {-0.001, "0¢", "0 kr"},
        {1e300, "$92233T", "92233 Tr ₺"},  // clamped, never undefined
    };
    for (const Case& c : cases) {
        g.s["lang"] = "en";
        EXPECT_EQ(g.money(c.coins), c.en) << c.coins;
        g.s["lang"] = "tr";
        EXPECT_EQ(g.money(c.coins), c.tr) << c.coins;
    }
    // A language other than Turkish gets the English money form.
    g.s["lang"] = "de";
    EXPECT_EQ(g.money(2), "$1.25");
}

// Digits are cut off, never rounded up: 999999 stays 999K and -7.9 becomes -7. One decimal is kept
// below 100 of a suffix unless it is zero, so 12345 gives 12.3K but 123456 gives 123K. A value cut
// to zero loses its minus sign.
TEST(Fmt, CompactNumbers) {
    struct Case {
        double n;
        const char* out;
    } cases[] = {
        {0, "0"},          {999, "999"},        {999.9, "999"},      {1000, "1K"},
        {1500, "1.5K"},    {4100, "4.1K"},      {12345, "12.3K"},    {123456, "123K"},
        {999999, "999K"},  {1e6, "1M"},         {2.5e9, "2.5B"},     {3e12, "3T"},
        {-1500, "-1.5K"},  {-0.5, "0"},         {-7.9, "-7"},        {NAN, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Game::fmt(c.n), c.out) << c.n;
}

// At most the two largest units show and the rest is dropped. Days begin only at 48 hours: 172799
// seconds is still 47h 59m, and 180000 is 2 days and 7200 seconds, so 2d 2h. Negative time reads
// as zero.
TEST(FmtDur, DurationsInBothLanguages) {
    GameFixture f;
    Game& g = *f.game;
    struct Case {
        double sec;
        const char* en;
        const char* tr;
    } cases[] = {
        {-5, "0s", "0sn"},       {0, "0s", "0sn"},          {42.9, "42s", "42sn"},
        {125, "2m 5s", "2dk 5sn"}, {3725, "1h 2m", "1sa 2dk"}, {172799, "47h 59m", "47sa 59dk"},
        {172800, "2d 0h", "2g 0sa"}, {180000, "2d 2h", "2g 2sa"},
    };
    for (const Case& c : cases) {
        g.s["lang"] = "en";
        EXPECT_EQ(g.fmt_dur(c.sec), c.en) << c.sec;
        g.s["lang"] = "tr";
        EXPECT_EQ(g.fmt_dur(c.sec), c.tr) << c.sec;
    }
}

TEST(Texts, LookupFallsBackToTheKeyAndFillsPlaceholders) {
    GameFixture f;
    Game& g = *f.game;
    EXPECT_EQ(g.t("need", {12}), "12 short");
    EXPECT_EQ(g.t("noSuchKey"), "noSuchKey");
    g.s["lang"] = "tr";
    EXPECT_EQ(g.t("need", {12}), "12 eksik");
    EXPECT_EQ(g.t("noSuchKey"), "noSuchKey");
    EXPECT_EQ(g.L("Merhaba", "Hello"), "Merhaba");
    Row r{"Hamsi", "Anchovy", "Küçük", "Small"};
    EXPECT_EQ(g.nm(r), "Hamsi");
    EXPECT_EQ(g.nd(r), "Küçük");
    EXPECT_FALSE(g.is_en());
    g.s["lang"] = "en";
    EXPECT_TRUE(g.is_en());
    EXPECT_EQ(g.nm(r), "Anchovy");
    // With English still set, an empty English name falls back to the Turkish one.
    Row only_tr{"Lab", "", "", ""};
    EXPECT_EQ(g.nm(only_tr), "Lab");
}

TEST(Texts, TranslationFilesApplyBeforePlaceholders) {
    TempDir res;
    qm::files::make_dirs(res.file("i18n"));
    // Entries are keyed by the English text with its placeholder still open. "need" becomes "{0}
    // short", then "{0} fehlt", then "12 fehlt"; filling first would look for "12 short" and find
    // no entry.
    ASSERT_TRUE(qm::files::write(res.file("i18n/de.json"),
                                 R"({"{0} short": "{0} fehlt", "Hello": "Hallo", "bad": 5})"));
    ASSERT_TRUE(qm::files::write(res.file("i18n/ru.json"), "not json"));
    GameFixture f(true, "en", res.path());
    Game& g = *f.game;
    g.s["lang"] = "de";
    EXPECT_EQ(g.t("need", {12}), "12 fehlt");
    EXPECT_EQ(g.L("Merhaba", "Hello"), "Hallo");
    EXPECT_EQ(g.tx("No entry here"), "No entry here");
    EXPECT_EQ(g.tx("bad"), "bad");  // a value that is not a text is ignored
    g.s["lang"] = "ru";              // an unreadable file shows English
    EXPECT_EQ(g.t("need", {1}), "1 short");
    g.s["lang"] = "../../etc";       // never names a file
    EXPECT_EQ(g.tx("Hello"), "Hello");
}

TEST(Texts, DeviceLanguageDefaultsToEnglishWhenUnknown) {
    struct Case {
        const char* device;
        const char* lang;
    } cases[] = {{"fr", "en"}, {"tr", "tr"}, {"ar", "ar"}, {"xx", "en"}, {"pt", "pt"}};
    for (const Case& c : cases) {
        // The language is chosen while the game is being made, so each device code needs a fixture
        // of its own.
        GameFixture f(false, c.device);
        EXPECT_EQ(f.game->device_lang(), c.lang) << c.device;
        EXPECT_EQ(f.game->s["lang"], c.lang) << c.device;
    }
    // The two lists must stay equally long, so a new language needs an entry in both.
    EXPECT_EQ(Game::LANGS.size(), Game::LANG_NAMES.size());
}
