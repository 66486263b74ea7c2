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
        R"({"v":1})",
        R"({"v":7.5,"a":[1,2,{"b":null}]})",
        R"( {"a":"x"} )",
        R"({})",
        R"({"v":"1"})",
        R"({"v":1,"v":2})",
        R"({"a":1,})",
        R"({"a":01})",
        R"({"a":1.})",
        R"({"a":-})",
        R"({"a":"\u12"})",
        R"({"a":"\q"})",
        "{\"a\":\"\x01\"}",
        R"({"a":1}x)",
        R"([1,2])",
        R"("text")",
        R"({"a":tru})",
        R"({"a":1e})",
        R"({"a":"\u00e7\n"})",
        "{\"a\":\"\xc3\"}",
        "{\"a\":\"\xed\xa0\x80\"}",
        R"({"a" 1})",
        "",
        "{",
        R"({"a":[1,2})",
        R"({"v":1e400})",
        R"({"deep":[[[[[[[[[[]]]]]]]]]]})",
        // UTF-16 escapes: a pair names one character, a half of one names none.
        R"({"a":"\ud83d\ude00"})",
        R"({"a":"\ud800"})",
        R"({"a":"\udc00"})",
        R"({"a":"\ud800\u0041"})",
        R"({"a":"\ude00\ud83d"})",
        R"({"a":"\ud800\"})",
        // A byte-order mark before the text; anywhere else it is no JSON.
        "\xEF\xBB\xBF{\"v\":1}",
        " \xEF\xBB\xBF{\"v\":1}",
        "\xEF\xBB{}",
        // Out of the double range: too large is refused, too small reads as zero.
        R"({"a":1e-400})",
        R"({"a":-1e400})",
        R"({"a":1e99999999999999999999})",
        R"({"a":1e-99999999999999999999})",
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

// The few places where the scanner is the stricter judge, and where a repeated key is read as
// the parsed document reads it. The loader only builds what the scanner accepts, so these are
// the answers of the save's check and of the loader alike.
TEST(JsonText, ScannerJudgesTheEdgesOfARecord) {
    auto nested = [](int levels) {  // levels of lists inside the top object
        return "{\"v\":1,\"x\":" + std::string(size_t(levels), '[') +
               std::string(size_t(levels), ']') + "}";
    };
    auto members = [](size_t n) {
        std::string t = "{\"v\":1";
        for (size_t i = 1; i < n; ++i) t += ",\"k" + std::to_string(i) + "\":0";
        return t + "}";
    };
    const std::string tiny = "{\"v\":1,\"a\":0." + std::string(400, '0') + "1}";
    const std::string huge = "{\"v\":1,\"a\":1" + std::string(400, '0') + "e-50}";
    const double nan = std::nan("");
    struct Case {
        std::string text;
        bool ok;
        double v;
    } cases[] = {
        {"{\"v\":1}", true, 1},
        {std::string("{\"v\":1}\0", 8), false, 0},  // a NUL after the value
        {std::string("{\"v\":1}\0{}", 10), false, 0},
        {"\xEF\xBB\xBF {\"v\":2}", true, 2},  // an editor's byte-order mark
        {"{\"v\":1,\"v\":0}", true, 0},       // the last of repeated keys counts
        {"{\"v\":0,\"a\":[],\"v\":3}", true, 3},
        {"{\"v\":2,\"\\u0076\":0}", true, 0},  // "v" spelt as an escape
        {"{\"v\":2,\"v\":\"x\"}", true, nan},
        {"{\"x\":{\"v\":5},\"v\":4}", true, 4},
        {"{\"a\":\"\\ud800\"}", false, 0},
        {tiny, true, 1},
        {huge, false, 0},
        {nested(js::MAX_DEPTH - 1), true, 1},  // with the top object: exactly the limit
        {nested(js::MAX_DEPTH), false, 0},
        {nested(100000), false, 0},
        {members(js::MAX_MEMBERS), true, 1},
        {members(js::MAX_MEMBERS + 1), false, 0},
    };
    for (const Case& c : cases) {
        double v;
        const std::string_view head = std::string_view(c.text).substr(0, 40);
        ASSERT_EQ(js::scan_object(c.text, v), c.ok) << head;
        if (!c.ok) continue;
        if (std::isnan(c.v)) {
            EXPECT_TRUE(std::isnan(v)) << head;
        } else {
            EXPECT_EQ(v, c.v) << head;
        }
        // What the scanner accepts, the parser builds, with the same "v".
        Json doc = js::parse(c.text);
        ASSERT_TRUE(doc.is_object()) << head;
        if (!std::isnan(c.v)) {
            EXPECT_EQ(js::num(doc, "v", -1), c.v) << head;
        }
    }
}

TEST(JsonText, WritingAnswersWhatTheScannerAnswersForTheText) {
    // The save trusts this answer instead of scanning its file a second time.
    auto nested = [](int levels) {
        Json v = Json::array();
        for (int i = 1; i < levels; ++i) v = Json::array({std::move(v)});
        return Json{{"v", 1}, {"deep", std::move(v)}};
    };
    std::vector<Json> cases = {
        Json{{"v", 1}},
        Json{{"v", 7.5}, {"a", {1, 2}}},
        Json{{"v", 0}},
        Json{{"v", -3}},
        Json{{"v", 9007199254740993LL}},
        Json{{"v", 18446744073709551615ull}},
        Json{{"v", 1e300}},
        Json{{"v", std::nan("")}},
        Json{{"v", INFINITY}},
        Json{{"v", "1"}},
        Json{{"v", nullptr}},
        Json{{"x", {{"v", 5}}}},
        Json::object(),
        Json::array({1, 2}),
        Json("text"),
        Json(),
        nested(510),
        nested(511),
        nested(512),  // the top object makes one level more
        nested(2000),
    };
    for (size_t n : {js::MAX_MEMBERS, js::MAX_MEMBERS + 1}) {
        Json wide = Json::object();
        for (size_t i = 0; i < n; ++i) wide["k" + std::to_string(i)] = int(i);
        cases.push_back(Json{{"v", 1}, {"wide", std::move(wide)}});
    }
    Rng r(9);
    for (int n = 0; n < 200; ++n)
        cases.push_back(Json{{"v", r.randfn(2, 3)}, {"x", random_value(r, 0)}});
    for (const Json& v : cases) {
        std::string text;
        double written_v, scanned_v;
        const bool written = js::write_text(v, text, written_v);
        // The answer is the scanner's for the whole document (a refused text is cut short).
        const std::string full = v.dump(-1, ' ', false, Json::error_handler_t::replace);
        EXPECT_EQ(written, js::scan_object(full, scanned_v)) << full.substr(0, 80);
        if (!written) continue;
        ASSERT_TRUE(js::scan_object(text, scanned_v)) << text.substr(0, 80);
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
