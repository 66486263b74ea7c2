// Shaping, measuring, wrapping, ellipsis and right-to-left order of the text engine, on the
// fonts the set-up installs (npm Nunito and Fredoka, Debian's Noto Arabic and colour emoji).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/text_engine.h"

using namespace qm::text;

namespace {

TextEngine& te() {
    return TextEngine::get();
}

TextParams params(int size, FontRole f = FontRole::Body) {
    TextParams p;
    p.size = size;
    p.font = f;
    return p;
}

}  // namespace

TEST(TextFonts, ChainsCoverTurkishCyrillicArabicAndEmoji) {
    for (FontRole role : {FontRole::Body, FontRole::Display}) {
        ASSERT_TRUE(te().has_fonts(role));
        // ğ ş ı İ ç ö ü ₺, Russian, Arabic, the game's emoji and its text symbols.
        for (uint32_t cp : {0x11Fu,   0x15Fu,  0x131u,  0x130u,  0xE7u,   0xF6u,    0xFCu,
                            0x20BAu,  0x436u,  0x44Bu,  0x628u,  0x645u,  0x1F9AAu, 0x1FA99u,
                            0x1F3A3u, 0x2B50u, 0x2713u, 0x2715u, 0x2630u, 0x25CFu})
            EXPECT_TRUE(te().covers(role, cp)) << "U+" << std::hex << cp;
    }
    // The display role prefers the rounded display face for Latin.
    const auto files = te().font_files(FontRole::Display);
    ASSERT_FALSE(files.empty());
    EXPECT_NE(files.front().find("fredoka"), std::string::npos) << files.front();
}

TEST(TextMeasure, WidthGrowsWithTextAndSize) {
    const float a = te().measure("Liman", FontRole::Body, 28);
    const float ab = te().measure("Liman Liman", FontRole::Body, 28);
    const float big = te().measure("Liman", FontRole::Body, 56);
    EXPECT_GT(a, 40);
    EXPECT_GT(ab, 2 * a);  // two words and a space
    EXPECT_NEAR(big, 2 * a, 3.0f);
    EXPECT_EQ(te().measure("", FontRole::Body, 28), 0.0f);
    // Line height is the same for every script of a role.
    const auto lat = te().layout("Abc", params(30));
    const auto ar = te().layout("سلام", params(30));
    EXPECT_EQ(lat->line_height, ar->line_height);
    EXPECT_GT(lat->line_height, 30);
}

TEST(TextLayout, EllipsisCutsToTheWidthAndOnlyWhenNeeded) {
    struct Case {
        const char* text;
        float width;
        bool cut;
    };
    const Case cases[] = {
        {"Kısa", 300, false},
        {"Bu çok uzun bir hedef metni ve sığmaz", 200, true},
        {"Очень длинная строка текста для проверки", 180, true},
        {"ميناء الصيد الكبير في المدينة القديمة", 160, true},
    };
    for (const Case& c : cases) {
        TextParams p = params(24);
        p.max_width = c.width;
        p.ellipsis = true;
        const auto L = te().layout(c.text, p);
        EXPECT_EQ(L->truncated, c.cut) << c.text;
        EXPECT_LE(L->width, c.width + 0.5f) << c.text;
        EXPECT_EQ(L->lines, 1) << c.text;
        if (c.cut) {
            // The cut line is nearly full: at most one letter and the ellipsis short of it.
            EXPECT_GT(L->width, c.width - 40) << c.text;
        }
    }
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    TextParams p = params(24);
    p.max_width = 220;
    p.wrap = true;
    const auto L = te().layout("Bütün ustalar çalışıyor · biri bitince başlayabilirsin", p);
    EXPECT_GE(L->lines, 3);
    ASSERT_EQ(L->line_width.size(), size_t(L->lines));
    for (float w : L->line_width) EXPECT_LE(w, 220.5f);
    EXPECT_FLOAT_EQ(L->height, L->lines * L->line_height);

    p.max_width = 60;
    const auto word = te().layout("Denizfenerikapısı", p);
    EXPECT_GE(word->lines, 3);
    for (float w : word->line_width) EXPECT_LE(w, 60.5f);

    // A line limit with an ellipsis ends the last kept line with it.
    p.max_width = 220;
    p.max_lines = 2;
    p.ellipsis = true;
    const auto two = te().layout("Bütün ustalar çalışıyor · biri bitince başlayabilirsin", p);
    EXPECT_EQ(two->lines, 2);
    EXPECT_TRUE(two->truncated);

    // Explicit new lines start paragraphs.
    const auto nl = te().layout("bir\niki\nüç", params(24));
    EXPECT_EQ(nl->lines, 3);
}

TEST(TextBidi, ArabicRunsRightToLeftInsideLatinAndTheOtherWayRound) {
    // Byte offsets of clusters in screen order from left to right.
    auto order = [](const char* text) { return te().layout(text, params(28))->visual_clusters; };

    // Pure Arabic: the first letter (offset 0) is drawn rightmost.
    const auto ar = order("سلام");
    ASSERT_FALSE(ar.empty());
    EXPECT_TRUE(std::is_sorted(ar.rbegin(), ar.rend()));
    EXPECT_EQ(ar.back(), 0u);

    // Latin paragraph with an Arabic word: Latin left to right, the Arabic word reversed.
    const std::string mixed = "ab سلام cd";
    const auto m = order(mixed.c_str());
    ASSERT_GE(m.size(), 8u);
    EXPECT_EQ(m.front(), 0u);  // 'a' leftmost
    const size_t ar_start = mixed.find("س"), ar_end = mixed.find(" cd");
    std::vector<uint32_t> arabic;
    for (uint32_t c : m)
        if (c >= ar_start && c < ar_end) arabic.push_back(c);
    EXPECT_TRUE(std::is_sorted(arabic.rbegin(), arabic.rend()));
    EXPECT_EQ(m.back(), uint32_t(mixed.size() - 1));  // 'd' rightmost

    // Arabic paragraph with a Latin word: the Latin word keeps its order, at the left end.
    const std::string rtl = "مرحبا abc";
    const auto r = order(rtl.c_str());
    const size_t a = rtl.find("abc");
    std::vector<uint32_t> latin;
    for (uint32_t c : r)
        if (c >= a) latin.push_back(c);
    ASSERT_EQ(latin.size(), 3u);
    EXPECT_TRUE(std::is_sorted(latin.begin(), latin.end()));
    EXPECT_EQ(r.front(), uint32_t(a));  // "abc" is on the left
    EXPECT_EQ(r.back(), 0u);            // the first Arabic letter on the right

    // Joined letters: the initial, medial and final forms differ in width from the isolated
    // letters, so a shaped word is not the sum of its letters.
    const float word = te().measure("بببب", FontRole::Body, 40);
    const float letter = te().measure("ب", FontRole::Body, 40);
    EXPECT_LT(word, 4 * letter - 2);
}

TEST(TextEmoji, ColourBitmapsScaleToAnySizeAndTakeOutlines) {
    for (int size : {20, 48, 120, 200}) {
        TextParams p = params(size);
        p.outline = 10;
        const auto L = te().layout("🦪", p);
        ASSERT_EQ(L->fill.size(), 1u) << size;
        const GlyphQuad& q = L->fill[0];
        EXPECT_TRUE(q.color);
        // The picture is about as tall as the em, a little more as the emoji font draws it.
        EXPECT_NEAR(q.y1 - q.y0, size * 1.15f, size * 0.2f + 2) << size;
        ASSERT_EQ(L->outline.size(), 1u);
        EXPECT_FALSE(L->outline[0].color);
        EXPECT_GT(L->outline[0].x1 - L->outline[0].x0, q.x1 - q.x0);
    }
    // Letters and emoji mix on one line.
    const auto mix = te().layout("⭐ 12 🪙", params(30));
    int colour = 0;
    for (const GlyphQuad& q : mix->fill) colour += q.color ? 1 : 0;
    EXPECT_EQ(colour, 2);
}

TEST(TextCache, UnchangedTextIsShapedOnce) {
    TextParams p = params(26, FontRole::Display);
    p.outline = 8;
    const auto a = te().layout("Önbellek testi 🎣", p);
    const uint64_t built = te().layouts_built();
    const auto b = te().layout("Önbellek testi 🎣", p);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(te().layouts_built(), built);
    p.size = 27;
    te().layout("Önbellek testi 🎣", p);
    EXPECT_EQ(te().layouts_built(), built + 1);
}

// Past its size the cache lays new texts out into the places of old ones: a layout someone still
// holds must keep its glyphs, a text asked again and again must stay cached, and a text laid out
// into a reused place must come out as it would fresh.
TEST(TextCache, ReusedPlacesLeaveHeldLayoutsAndHotTextsAlone) {
    TextParams p = params(30, FontRole::Display);
    p.outline = 6;
    const LayoutRef held = te().layout("Tutulan yazı 🐟 اختبار", p);
    const std::vector<GlyphQuad> held_fill = held->fill;
    const float held_width = held->width;
    const auto hot = te().layout("42/100", p);
    for (int i = 0; i < 3000; ++i) {
        te().layout(std::to_string(i) + "/" + std::to_string(3000 - i), p);
        if (i % 50 == 0) te().layout("42/100", p);
    }
    EXPECT_EQ(held->width, held_width);
    ASSERT_EQ(held->fill.size(), held_fill.size());
    for (size_t i = 0; i < held_fill.size(); ++i) {
        EXPECT_EQ(held->fill[i].x0, held_fill[i].x0);
        EXPECT_EQ(held->fill[i].u0, held_fill[i].u0);
    }
    const uint64_t built = te().layouts_built();
    EXPECT_EQ(te().layout("42/100", p).get(), hot.get());
    EXPECT_EQ(te().layouts_built(), built);

    TextParams wrap = params(22);
    wrap.max_width = 120;
    wrap.wrap = true;
    const std::string long_text = "Uzun bir satır kendi yerinde yeniden dizilir";
    const LayoutRef first = te().layout(long_text, wrap);
    const int lines = first->lines;
    const float width = first->width;
    const size_t glyphs = first->fill.size();
    ASSERT_GT(lines, 1);
    for (int i = 0; i < 3000; ++i) te().layout("x" + std::to_string(i), wrap);
    const LayoutRef again = te().layout(long_text, wrap);
    EXPECT_EQ(again->lines, lines);
    EXPECT_EQ(again->width, width);
    EXPECT_EQ(again->fill.size(), glyphs);
    EXPECT_LE(te().cached_layouts(), 512u);
}

TEST(TextDecode, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<uint32_t> cps, offs;
    decode_utf8(std::string("a\xC3\x28z\xF0\x9F", 6), cps, offs);
    // a, a lead byte without its continuation, '(', z, a cut 4-byte lead, a stray continuation.
    ASSERT_EQ(cps.size(), 6u);
    EXPECT_EQ(cps[0], uint32_t('a'));
    EXPECT_EQ(cps[1], 0xFFFDu);
    EXPECT_EQ(cps[2], uint32_t('('));
    EXPECT_EQ(cps[4], 0xFFFDu);
    EXPECT_EQ(cps[5], 0xFFFDu);
    // And laying such text out does not crash.
    EXPECT_GE(te().layout(std::string("\xFF\xFE ok", 5), params(20))->lines, 1);
}
