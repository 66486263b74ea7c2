#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"

using namespace qm;

namespace {
// A random record of every value kind, nested a few levels.
Json random_value(Rng& r, int depth) {
    int kind = static_cast<int>(r.randi_range(0, depth > 3 ? 5 : 7));
    switch (kind) {
        case 0: return nullptr;
        case 1: return r.randf() < 0.5;
        case 2: return r.randi_range(-5000000000LL, 5000000000LL);
        case 3: return r.randfn(0, 1e6);
        case 4: return static_cast<double>(r.randi_range(-3, 3));  // integral reals stay reals
        case 5: {
            const char* texts[] = {"raw|hamsi|shiny", "", "quote\" back\\slash", "tab\tnl\n\x01",
                                   "Türkçe ğüşı İ", "Русский", "العربية", "🦪🪙", "/slash"};
            return texts[r.index(9)];
        }
        case 6: {
            Json a = Json::array();
            for (int i = 0, n = static_cast<int>(r.randi_range(0, 4)); i < n; ++i)
                a.push_back(random_value(r, depth + 1));
            return a;
        }
        default: {
            Json o = Json::object();
            for (int i = 0, n = static_cast<int>(r.randi_range(0, 4)); i < n; ++i)
                o["k" + std::to_string(r.randi_range(0, 9))] = random_value(r, depth + 1);
            return o;
        }
    }
}
}  // namespace

TEST(JsonText, WritesWhatTheReaderReadsBackExactly) {
    Rng r(5);
    for (int n = 0; n < 300; ++n) {
        Json v = Json::object();
        v["v"] = 1;
        v["x"] = random_value(r, 0);
        std::string text = js::write_text(v);
        Json back = js::parse(text);
        ASSERT_FALSE(back.is_discarded()) << text;
        EXPECT_EQ(back, v) << text;
        EXPECT_EQ(back.dump(), v.dump());  // reals stay reals, integers stay integers
        double top_v;
        EXPECT_TRUE(js::scan_object(text, top_v)) << text;
        EXPECT_EQ(top_v, 1.0);
    }
}

TEST(JsonText, NonFiniteAndBrokenUtf8StillGiveValidText) {
    Json v = {{"a", std::nan("")}, {"b", INFINITY}, {"c", std::string("ok\xff\xc3(")}};
    std::string text = js::write_text(v);
    Json back = js::parse(text);
    ASSERT_TRUE(back.is_object()) << text;
    EXPECT_TRUE(back["a"].is_null());
    EXPECT_TRUE(back["b"].is_null());
    EXPECT_EQ(back["c"], "ok\xEF\xBF\xBD\xEF\xBF\xBD(");
}

TEST(JsonText, ScannerAgreesWithTheFullParser) {
    const char* cases[] = {
        R"({"v":1})", R"({"v":7.5,"a":[1,2,{"b":null}]})", R"( {"a":"x"} )", R"({})",
        R"({"v":"1"})", R"({"v":1,"v":2})", R"({"a":1,})", R"({"a":01})", R"({"a":1.})",
        R"({"a":-})", R"({"a":"\u12"})", R"({"a":"\q"})", "{\"a\":\"\x01\"}", R"({"a":1}x)",
        R"([1,2])", R"("text")", R"({"a":tru})", R"({"a":1e})", R"({"a":"\u00e7\n"})",
        "{\"a\":\"\xc3\"}", "{\"a\":\"\xed\xa0\x80\"}", R"({"a" 1})", "", "{",
        R"({"a":[1,2})", R"({"v":1e400})", R"({"deep":[[[[[[[[[[]]]]]]]]]]})",
    };
    for (const char* c : cases) {
        Json full = Json::parse(c, nullptr, false);
        double v;
        bool ok = js::scan_object(c, v);
        EXPECT_EQ(ok, !full.is_discarded() && full.is_object()) << c;
    }
    double v;
    ASSERT_TRUE(js::scan_object(R"({"x":{"v":5},"v":3})", v));
    EXPECT_EQ(v, 3.0);  // only the top level counts
    ASSERT_TRUE(js::scan_object(R"({"v":"no"})", v));
    EXPECT_TRUE(std::isnan(v));
}

TEST(JsonText, WritingAnswersWhatTheScannerAnswersForTheText) {
    // The save trusts this answer instead of scanning its file a second time.
    auto nested = [](int levels) {
        Json v = Json::array();
        for (int i = 1; i < levels; ++i) v = Json::array({std::move(v)});
        return Json{{"v", 1}, {"deep", std::move(v)}};
    };
    std::vector<Json> cases = {
        Json{{"v", 1}},  Json{{"v", 7.5}, {"a", {1, 2}}}, Json{{"v", 0}}, Json{{"v", -3}},
        Json{{"v", 9007199254740993LL}}, Json{{"v", 18446744073709551615ull}},
        Json{{"v", 1e300}}, Json{{"v", std::nan("")}}, Json{{"v", INFINITY}}, Json{{"v", "1"}},
        Json{{"v", nullptr}}, Json{{"x", {{"v", 5}}}}, Json::object(), Json::array({1, 2}),
        Json("text"), Json(),
        nested(510), nested(511), nested(512),  // the top object makes one level more
    };
    Rng r(9);
    for (int n = 0; n < 200; ++n)
        cases.push_back(Json{{"v", r.randfn(2, 3)}, {"x", random_value(r, 0)}});
    for (const Json& v : cases) {
        std::string text;
        double written_v, scanned_v;
        const bool written = js::write_text(v, text, written_v);
        EXPECT_EQ(written, js::scan_object(text, scanned_v)) << text.substr(0, 80);
        if (!written) continue;
        if (std::isnan(scanned_v))
            EXPECT_TRUE(std::isnan(written_v)) << text.substr(0, 80);
        else
            EXPECT_EQ(written_v, scanned_v) << text.substr(0, 80);
    }
}

TEST(JsonText, EveryCutOfARecordIsRejected) {
    Json rec = {{"v", 1}, {"coins", 12}, {"crate", {"raw|a|normal", "raw|b|shiny"}},
                {"player", {0.0, -9.5}}, {"stats", {{"play", 16.7}}}};
    std::string text = js::write_text(rec);
    for (size_t cut = 0; cut < text.size(); ++cut) {
        double v;
        EXPECT_FALSE(js::scan_object(std::string_view(text).substr(0, cut), v)) << cut;
    }
}
