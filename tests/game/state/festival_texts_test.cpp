// The festival's and the letters' catalogue texts reach every language: they are shown through
// the translation files like any other English text, but they live in tables the key and
// inline checks do not read.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/state/data_events.h"
#include "game/state/data_story.h"

namespace {

std::vector<std::string> catalogue_texts() {
    std::vector<std::string> out;
    for (const Data::EventRow& r : Data::WEEKLY) {
        out.emplace_back(r.en);
        out.emplace_back(r.d_en);
    }
    out.emplace_back(Data::WEEKEND.en);
    out.emplace_back(Data::WEEKEND.d_en);
    // The stand-ins for a downloaded event without names.
    out.emplace_back("Special Event");
    out.emplace_back("Limited-time event");
    for (const Data::Person& p : Data::PEOPLE) out.emplace_back(p.en);
    for (const char* rid : {"r1", "r2", "r3", "r4", "r5"})
        for (const Data::Letter& l : Data::LETTERS(rid)) out.emplace_back(l.en);
    return out;
}

class FestivalTexts : public testing::TestWithParam<const char*> {};

TEST_P(FestivalTexts, EveryCatalogueTextIsTranslated) {
    const std::string path = std::string(QM_TEST_RESOURCE_DIR) + "/i18n/" + GetParam() + ".json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const auto file = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_TRUE(file.is_object()) << path;
    std::string missing;
    for (const std::string& en : catalogue_texts()) {
        const auto it = file.find(en);
        if (it == file.end() || !it->is_string() || it->get<std::string>().empty())
            missing += "\n  " + en;
    }
    EXPECT_TRUE(missing.empty()) << GetParam() << ".json has no entry for:" << missing;
}

INSTANTIATE_TEST_SUITE_P(Languages, FestivalTexts,
                         testing::Values("de", "es", "pt", "id", "ru", "ar"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
