/*
 * Checks how the JSON helpers, and the number and text functions used beside them, behave on input
 * that does not fit. Readers return the caller's fallback when a key is missing or has the wrong
 * type, while writers reshape the tree so that an assignment can go ahead. Numbers out of range
 * stop at the ends of their type instead of wrapping, and refused text comes back as a discarded
 * value.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/saturate.h"
#include "engine/core/text_subst.h"

using namespace qm;

TEST(Json, ReadersFallBackOnWrongTypes) {
    Json o = js::parse(R"({"i": 3, "f": 3.9, "neg": -3.9, "s": "x", "b": true, "n": null,
                           "big": 1e300, "u": 18446744073709551615, "arr": [1, 2]})");
    ASSERT_TRUE(o.is_object());
    EXPECT_EQ(js::i64(o, "i", 0), 3);
    EXPECT_EQ(js::i64(o, "f", 0), 3);     // truncates toward zero
    EXPECT_EQ(js::i64(o, "neg", 0), -3);
    EXPECT_EQ(js::i64(o, "s", 7), 7);     // a text is not a number
    EXPECT_EQ(js::i64(o, "b", 7), 7);     // nor is a boolean
    EXPECT_EQ(js::i64(o, "missing", 7), 7);
    EXPECT_EQ(js::i64(o, "big", 0), std::numeric_limits<int64_t>::max());
    // 2^64 - 1 fits only an unsigned 64-bit integer; a plain cast to int64_t would give -1.
    EXPECT_EQ(js::i64(o, "u", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(js::num_int(o, "big", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(js::str(o, "i", "d"), "d");
    EXPECT_EQ(js::str(o, "s", "d"), "x");
    EXPECT_TRUE(js::boolean(o, "b", false));
    EXPECT_FALSE(js::boolean(o, "i", false));
    // A lookup inside a text, or past the end of an array, gives null, so lookups can be chained
    // without checking each step.
    EXPECT_TRUE(js::at(js::at(o, "s"), "deeper").is_null());
    EXPECT_TRUE(js::at(js::at(o, "arr"), 5).is_null());
}

TEST(Json, RealsConvertWithoutUndefinedBehaviour) {
    EXPECT_EQ(to_i64(std::nan("")), 0);
    EXPECT_EQ(to_i64(INFINITY), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(to_i64(-INFINITY), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(to_i64(9.3e18), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(to_i64(-2.7), -2);
    EXPECT_EQ(to_int(1e12), std::numeric_limits<int>::max());
}

TEST(Json, WritableAccessRepairsTheShapeAndAddsSaturating) {
    Json o = js::parse(R"({"m": 5, "c": 9223372036854775800})");
    // The 5 under "m" gives way to an object, since a number could not take the key "k".
    js::obj(o, "m")["k"] = 1;
    EXPECT_EQ(o["m"]["k"], 1);
    js::arr(o, "list").push_back("x");
    EXPECT_EQ(o["list"].size(), 1u);
    // The stored value is 7 below the int64_t maximum, so adding 100 has to clamp.
    EXPECT_EQ(js::add_int(o, "c", 100), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(js::add_int(o, "new", 2), 2);
    EXPECT_TRUE(js::parse("{bad").is_discarded());
}

TEST(Saturate, StopsAtTheEndsOfTheType) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    constexpr int IMAX = std::numeric_limits<int>::max();
    EXPECT_EQ(sat_add<int64_t>(MAX, 1), MAX);
    EXPECT_EQ(sat_add<int64_t>(MAX - 5, 3), MAX - 2);
    EXPECT_EQ(sat_add<int64_t>(MIN, -1), MIN);
    EXPECT_EQ(sat_sub<int64_t>(MIN, 1), MIN);
    // 0 - MIN is 2^63, one more than MAX, so negating MIN on the way would itself overflow.
    EXPECT_EQ(sat_sub<int64_t>(0, MIN), MAX);
    EXPECT_EQ(sat_sub<int64_t>(10, 3), 7);
    EXPECT_EQ(sat_mul<int64_t>(MAX / 2, 3), MAX);
    // The signs of the factors choose the end: about -1.5 times MAX stops at MIN.
    EXPECT_EQ(sat_mul<int64_t>(MAX / 2, -3), MIN);
    EXPECT_EQ(sat_mul<int64_t>(-4, -5), 20);
    EXPECT_EQ(sat_inc(IMAX), IMAX);  // a worker's experience at the limit stays there
    EXPECT_EQ(sat_inc(41), 42);
    // Evaluated by the compiler, where signed overflow is an error, so the addition must detect
    // the limit before it adds.
    static_assert(sat_add<int64_t>(MAX, MAX) == MAX);
}

TEST(Json, ParsingRefusesNestingPastTheLimitBeforeBuilding) {
    auto nested = [](int n) { return std::string(size_t(n), '[') + std::string(size_t(n), ']'); };
    EXPECT_EQ(js::nesting(nested(7)), 7);
    // The three levels are the outer object, the array under "b" and the empty object in it; the
    // escaped quote must not end its text early.
    EXPECT_EQ(js::nesting(R"({"a":"[[[[","b":["\"[",{}]})"), 3);  // brackets in texts don't count
    EXPECT_TRUE(js::parse(nested(js::MAX_DEPTH)).is_array());
    EXPECT_TRUE(js::parse(nested(js::MAX_DEPTH + 1)).is_discarded());
    EXPECT_TRUE(js::parse(std::string(50'000'000, '[')).is_discarded());
}

TEST(TextSubst, OneOwnPassToleratingMissingAndExtraMarkers) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {"{0} short", {"12"}, "12 short"},
        {"{1} and {0}", {"a", "b"}, "b and a"},
        {"{0} {0}", {"x"}, "x x"},
        {"missing {1}", {"a"}, "missing {1}"},
        {"no markers", {"a", "b"}, "no markers"},
        {"%d fish, %s", {"3", "ok"}, "3 fish, ok"},
        {"%d %d", {"1"}, "1 %d"},
        {"100%% sure", {"x"}, "100% sure"},
        {"+{0}% earnings", {"5"}, "+5% earnings"},
        {"%n %x %", {"a"}, "%n %x %"},
        {"{0}", {"%s{0}"}, "%s{0}"},  // arguments are never scanned again
    };
    // Numbered markers may repeat or come in any order, while %d and %s use up the arguments from
    // left to right, so a second %d with one argument stays as written.
    for (const Case& c : cases) EXPECT_EQ(subst(c.text, c.args), c.out) << c.text;
    EXPECT_EQ(num_text(3.0), "3");
    EXPECT_EQ(num_text(2.5), "2.5");
    EXPECT_EQ(num_text(-7), "-7");
}
