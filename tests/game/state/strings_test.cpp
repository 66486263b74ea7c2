// Checks on the two built-in text tables and on the translation files built on their English texts.
#include "game/state/strings.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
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

class TranslationFile : public testing::TestWithParam<const char*> {};

// A text without an entry falls back to English on screen, so a gap is easy to miss by playing;
// every gap and every lost placeholder is listed at once so one run shows all the work left.
TEST_P(TranslationFile, TranslatesEveryEnglishTextAndKeepsItsPlaceholders) {
    const std::string path = std::string(QM_TEST_RESOURCE_DIR) + "/i18n/" + GetParam() + ".json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot open " << path;
    const auto file = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_FALSE(file.is_discarded()) << path << " is not valid JSON";
    ASSERT_TRUE(file.is_object()) << path << " is not a JSON object";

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

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFile,
                         testing::Values("de", "es", "pt", "id", "ru", "ar"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
