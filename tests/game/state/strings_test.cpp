// Checks on the two built-in text tables and on the translation files built on their English texts.
#include "game/state/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The keys every build must have, in table order. Keys added later go after these.
// clang-format off
constexpr std::string_view LISTED_KEYS[] = {
    "st_dock", "st_crate", "st_proc", "st_counter", "open", "upgrade", "max", "need", "full",
    "noStock", "waiting", "blocked", "hint", "lightGoal", "st_light", "u_light", "d_light",
    "lockLight", "newFeature", "lightUp", "gL", "f_missions", "f_chests", "f_shop", "f_free",
    "f_cannery", "f_wardrobe", "f_lab", "f_captains", "f_trucks", "f_restaurant", "f_map",
    "captains", "capTitle", "capSub", "capUp", "capJoin", "card", "perfect", "good", "miss",
    "tapNow", "school", "schoolLbl", "eventEnds", "storm", "stormWarn", "stormNow", "stormSub",
    "stormDone", "stormSafe", "stormLost", "tie", "tied", "procManual", "on", "off", "haptics",
    "language", "openRegion", "perSecShort", "lvLong", "speciesPrices", "more", "music", "graphics",
    "gfxHigh", "gfxLow", "lvShort", "tip", "vipHappy", "streakTitle", "streakSub", "tapFaster",
    "tagCrate", "tagProc", "tagIn", "tagOut", "tagShelf", "tagReg", "crateFull", "procHelp",
    "manual", "auto", "u_autoProc", "d_autoProc", "g9b", "procFull", "bought", "shiny", "golden",
    "rainbow", "goldenSub", "rainbowSub", "stReady", "stSub", "stHint", "welcome", "offlineWorked",
    "collect", "newSpecies", "goal", "automation", "automationSub", "g0", "g1", "g2", "g3", "g4",
    "g5", "g6", "g7", "g8", "g9", "g10", "g11", "g12", "g13", "gDone", "bigGoal", "lockSell",
    "lockCollect", "lockFisher", "lockFishers2", "lockDock", "lockRaw", "lockSlot", "lockCashier",
    "lockCarriers", "settings", "sound", "reset", "resetSure", "dev", "close", "u_fisher",
    "u_basket", "u_fisherSkill", "u_net", "u_dock", "u_crateCap", "u_rawCarrier", "u_carrierCap",
    "u_procSpeed", "u_procSlot", "u_procCap", "u_batch", "u_quality", "u_shelfCap", "u_packCarrier",
    "u_counterSpeed", "u_bulk", "u_collector", "d_fisher", "d_basket", "d_fisherSkill", "d_net",
    "d_dock", "d_crateCap", "d_rawCarrier", "d_carrierCap", "d_procSpeed", "d_procSlot",
    "d_procCap", "d_batch", "d_quality", "d_shelfCap", "d_packCarrier", "d_counterSpeed", "d_bulk",
    "d_collector", "s", "min", "h", "perSec", "u_belt", "d_belt", "u_rawBelt", "d_rawBelt",
    "d_rawBelt2", "u_packBelt", "d_packBelt", "d_packBelt2", "u_lineSpeed", "lockRaw3", "lockPack3",
    "beltBuilt", "beltFull", "shop", "wardrobe", "free", "chests", "open_", "unlock", "tapToOpen",
    "tapContinue", "slotsFull", "chestWon", "unlocking", "onlyOne", "new", "dupe", "equip",
    "equipped", "remove", "bonus", "notOwned", "hatSlot", "faceSlot", "seaItem", "gift", "boost",
    "boostSub", "daily", "dailySub", "buy", "notEnoughPearls", "coinPack", "coinChest", "boostShop",
    "pearls", "missions", "missionsTitle", "claim", "claimed", "missionsSub", "allDone", "m_sell",
    "m_catch", "m_earn", "m_upgrade", "m_gift", "m_chest", "m_rare", "m_collect", "rush", "rushSub",
    "privacy", "terms", "licenses", "about", "support", "deleteData", "version", "u_brand",
    "d_brand", "lockQuality", "map", "mapTitle", "here", "go", "unlockRegion", "regionNeeds",
    "otherIncome", "lab", "labTitle", "labSub", "research", "researching", "researchDone",
    "finishNow", "album", "albumTitle", "albumSub", "newRegion", "welcomeRegion", "st_cannery",
    "st_restaurant", "st_trucks", "lockPlot", "lockAfter", "forSale", "standToBuy", "built",
    "buildGoal", "u_canWorker", "d_canWorker", "u_canSpeed", "d_canSpeed", "u_canSlots",
    "d_canSlots", "u_canBatch", "d_canBatch", "u_canCap", "d_canCap", "u_tables", "d_tables",
    "u_chef", "d_chef", "u_menu", "d_menu", "u_truckSize", "d_truckSize", "u_truckLoad",
    "d_truckLoad", "u_truckTime", "d_truckTime", "order", "orderNew", "orderDone", "orderFail",
    "cans", "packs", "noCanFish", "freeChest", "nextIn", "collectTap",
};
// clang-format on

constexpr std::array<std::string_view, 3> PLACEHOLDERS = {"{0}", "{1}", "{2}"};

std::vector<std::string_view> placeholders_in(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::string_view p : PLACEHOLDERS) {
        if (text.find(p) != std::string_view::npos) found.push_back(p);
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

TEST(TextTables, TurkishAndEnglishHoldTheSameKeysInTheSameOrder) {
    const auto tr = str_tr();
    const auto en = StringsEN::en();
    ASSERT_EQ(tr.size(), en.size());
    for (std::size_t i = 0; i < tr.size(); ++i) {
        EXPECT_EQ(tr[i].key, en[i].key) << "row " << i;
    }
}

TEST(TextTables, NoKeyAppearsTwiceAndNoTextIsEmpty) {
    for (auto table : {str_tr(), StringsEN::en()}) {
        std::set<std::string_view> seen;
        for (const TextRow& row : table) {
            EXPECT_TRUE(seen.insert(row.key).second) << "duplicate key " << row.key;
            EXPECT_FALSE(row.text.empty()) << "empty text for " << row.key;
        }
    }
}

TEST(TextTables, StartWithTheListedKeysInOrder) {
    for (auto table : {str_tr(), StringsEN::en()}) {
        ASSERT_GE(table.size(), std::size(LISTED_KEYS));
        for (std::size_t i = 0; i < std::size(LISTED_KEYS); ++i) {
            ASSERT_EQ(table[i].key, LISTED_KEYS[i]) << "row " << i;
        }
    }
}

// t() fills "{0}", "{1}", … the same way in every language, so a placeholder missing from one
// language's text silently drops a number from the screen.
TEST(TextTables, TurkishAndEnglishTextsUseTheSamePlaceholders) {
    const auto tr = str_tr();
    const auto en = StringsEN::en();
    ASSERT_EQ(tr.size(), en.size());
    for (std::size_t i = 0; i < tr.size(); ++i) {
        EXPECT_EQ(placeholders_in(tr[i].text), placeholders_in(en[i].text)) << "key " << tr[i].key;
    }
}

// Reads one translation file; `error` says why when it cannot be used.
nlohmann::ordered_json read_translation(const std::string& lang, std::string& error) {
    const std::string path = std::string(QM_TEST_RESOURCE_DIR) + "/i18n/" + lang + ".json";
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return {};
    }
    auto file = nlohmann::ordered_json::parse(in, nullptr, false);
    if (file.is_discarded())
        error = path + " is not valid JSON";
    else if (!file.is_object())
        error = path + " is not a JSON object";
    return file;
}

// ---- texts written inline as L("<Turkish>", "<English>") in the sources ----

struct InlineTexts {
    std::map<std::string, std::string> english;  // English text -> file:line of its first use
    std::vector<std::string> unreadable;         // calls whose literal this reader cannot decode
};

bool source_ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Skips blanks and comments from `i` on.
size_t skip_source_gap(std::string_view s, size_t i) {
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i])) != 0) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            break;
        }
    }
    return std::min(i, s.size());
}

// Steps over a quoted literal that opens at `i`, returning the index past its closing quote.
size_t skip_source_quoted(std::string_view s, size_t i) {
    const char quote = s[i++];
    while (i < s.size() && s[i] != quote) i += s[i] == '\\' ? 2 : 1;
    return std::min(i + 1, s.size());
}

// Steps over a raw literal R"delim( ... )delim" whose quote is at `i`.
size_t skip_source_raw(std::string_view s, size_t i) {
    const size_t open = s.find('(', i);
    if (open == std::string_view::npos) return s.size();
    const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
    const size_t end = s.find(close, open);
    return end == std::string_view::npos ? s.size() : end + close.size();
}

// Reads the adjacent literals "…" "…" at `i` into `out` as the compiler joins them. `i` ends
// past the last one; false when there is no literal there or one holds an escape other than
// \n \t \" \' \\ (such a text could not be matched to its key by eye either).
bool read_source_literals(std::string_view s, size_t& i, std::string& out, bool& odd) {
    i = skip_source_gap(s, i);
    if (i >= s.size() || s[i] != '"') return false;
    while (i < s.size() && s[i] == '"') {
        for (++i; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] != '\\') {
                out += s[i];
                continue;
            }
            if (++i >= s.size()) break;
            switch (s[i]) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '"':
                case '\'':
                case '\\':
                    out += s[i];
                    break;
                default:
                    odd = true;
            }
        }
        i = skip_source_gap(s, i + 1);
    }
    return true;
}

std::string source_place(const std::filesystem::path& file, std::string_view s, size_t at) {
    const auto line = std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return file.lexically_relative(QM_TEST_SOURCE_DIR).string() + ":" + std::to_string(line);
}

// Every L("<Turkish>", "<English>") call with two literal texts, found by walking the code past
// comments and other literals, so a commented-out call or an "L(" inside a text is not taken.
void scan_inline_texts(const std::filesystem::path& file, std::string_view s, InlineTexts& found) {
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (s.compare(i, 2, "//") == 0 || s.compare(i, 2, "/*") == 0) {
            i = skip_source_gap(s, i);
        } else if (c == '"') {
            i = skip_source_quoted(s, i);
        } else if (c == '\'') {
            // Right after a digit it is a digit separator (1'000), not a character literal.
            i = i > 0 && source_ident_char(s[i - 1]) ? i + 1 : skip_source_quoted(s, i);
        } else if (source_ident_char(c)) {
            const size_t begin = i;
            while (i < s.size() && source_ident_char(s[i])) ++i;
            const std::string_view word = s.substr(begin, i - begin);
            if (i < s.size() && s[i] == '"') {
                if (!word.empty() && word.back() == 'R') i = skip_source_raw(s, i);
                continue;
            }
            if (word != "L") continue;
            size_t j = skip_source_gap(s, i);
            if (j >= s.size() || s[j] != '(') continue;
            ++j;
            std::string turkish, english;
            bool odd = false;
            if (!read_source_literals(s, j, turkish, odd) || j >= s.size() || s[j] != ',') continue;
            ++j;
            if (!read_source_literals(s, j, english, odd) || j >= s.size() || s[j] != ')') continue;
            if (odd)
                found.unreadable.push_back(source_place(file, s, begin));
            else
                found.english.emplace(english, source_place(file, s, begin));
            i = j + 1;
        } else {
            ++i;
        }
    }
}

const InlineTexts& inline_texts() {
    static const InlineTexts found = [] {
        InlineTexts all;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(QM_TEST_SOURCE_DIR)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            scan_inline_texts(f, text.str(), all);
        }
        return all;
    }();
    return found;
}

// The marks the inline texts are filled through: "%d" and "%s" take the arguments in turn,
// "%%" is a percent sign.
std::vector<std::string_view> printf_marks(std::string_view text) {
    std::vector<std::string_view> marks;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && (text[i + 1] == 'd' || text[i + 1] == 's' || text[i + 1] == '%')) {
            marks.push_back(text.substr(i, 2));
            ++i;
        }
    }
    return marks;
}

class TranslationFile : public testing::TestWithParam<const char*> {};

// A text without an entry falls back to English on screen, so a gap is easy to miss by playing;
// every gap and every lost placeholder is listed at once so one run shows all the work left.
TEST_P(TranslationFile, TranslatesEveryEnglishTextAndKeepsItsPlaceholders) {
    std::string error;
    const auto file = read_translation(GetParam(), error);
    ASSERT_TRUE(error.empty()) << error;

    std::vector<std::string> missing, lost;
    std::set<std::string_view> checked;
    for (const TextRow& row : StringsEN::en()) {
        if (!checked.insert(row.text).second) continue;
        const std::string english(row.text);
        const auto entry = file.find(english);
        if (entry == file.end() || !entry->is_string()) {
            missing.push_back(english);
            continue;
        }
        const std::string value = entry->get<std::string>();
        for (std::string_view p : placeholders_in(english)) {
            if (value.find(p) == std::string::npos) {
                lost.push_back(english + " -> " + value + " (lost " + std::string(p) + ")");
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << GetParam() << ".json has no entry for:" << joined(missing);
    EXPECT_TRUE(lost.empty()) << GetParam() << ".json drops placeholders:" << joined(lost);
}

// Inline texts never pass through the key tables above, so they are read from the sources; the
// fill helpers put the arguments in by position, so a translation must keep every mark in the
// English order (a swapped "%s" shows the upgrade's name where its time belongs).
TEST_P(TranslationFile, TranslatesEveryInlineTextAndKeepsItsMarksInOrder) {
    const InlineTexts& found = inline_texts();
    ASSERT_TRUE(found.unreadable.empty())
        << "L() texts with escapes this test cannot read:" << joined(found.unreadable);
    ASSERT_FALSE(found.english.empty()) << "no L(\"…\", \"…\") call under " << QM_TEST_SOURCE_DIR;
    std::string error;
    const auto file = read_translation(GetParam(), error);
    ASSERT_TRUE(error.empty()) << error;

    std::vector<std::string> missing, moved;
    for (const auto& [english, where] : found.english) {
        const auto entry = file.find(english);
        if (entry == file.end() || !entry->is_string()) {
            missing.push_back("\"" + english + "\" (" + where + ")");
            continue;
        }
        const std::string value = entry->get<std::string>();
        if (printf_marks(value) != printf_marks(english)) moved.push_back(english + " -> " + value);
    }
    EXPECT_TRUE(missing.empty()) << GetParam() << ".json has no entry for:" << joined(missing);
    EXPECT_TRUE(moved.empty()) << GetParam()
                               << ".json changes the %d/%s/%% marks of:" << joined(moved);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFile,
                         testing::Values("de", "es", "pt", "id", "ru", "ar"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
