#include "engine/core/real_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/random.h"

using namespace qm;

namespace {
std::string c_text(double v) {
    char buf[64];
    return std::string(buf, c_real_to_chars(buf, buf + sizeof buf, v));
}
double c_read(const std::string& s, std::errc& ec) {
    double d = -1;
    ec = c_real_from_chars(s.data(), s.data() + s.size(), d).ec;
    return d;
}
}  // namespace

// The printf path (the browser build's) must give texts that read back to the very same double,
// as short as the standard library's: a save written in a browser reads the same on a desktop.
TEST(RealChars, PrintfTextReadsBackExactlyAndIsAsShortAsTheLibrarys) {
    Rng rng(7);
    std::vector<double> values = {0.0, -0.0, 1.0, 0.1, 1.0 / 3.0, 123456.789, 1e21, 1e-7, 2.5e-308,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(), 9007199254740993.0};
    for (int i = 0; i < 2000; ++i) values.push_back(rng.randfn(0, std::pow(10.0, i % 40 - 20)));
    for (double v : values) {
        const std::string text = c_text(v);
        std::errc ec{};
        const double back = c_read(text, ec);
        ASSERT_EQ(ec, std::errc()) << text;
        ASSERT_EQ(back, v) << text;
        ASSERT_EQ(std::signbit(back), std::signbit(v)) << text;
#ifdef __cpp_lib_to_chars
        char buf[64];
        const std::string lib(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        auto digits = [](const std::string& s) {
            size_t n = 0;
            for (size_t i = 0; i < s.size() && s[i] != 'e'; ++i) n += s[i] >= '0' && s[i] <= '9';
            return n;
        };
        ASSERT_LE(digits(text), digits(lib)) << text << " vs " << lib;
#endif
    }
}

TEST(RealChars, PrintfReadingRefusesWhatTheLibraryRefuses) {
    std::errc ec{};
    c_read("1e400", ec);
    EXPECT_EQ(ec, std::errc::result_out_of_range);
    EXPECT_EQ(c_read("-1e400", ec), -1);  // the value is left alone
    EXPECT_EQ(ec, std::errc::result_out_of_range);
    c_read("x", ec);
    EXPECT_EQ(ec, std::errc::invalid_argument);
    EXPECT_EQ(c_read("0.05", ec), 0.05);
    EXPECT_EQ(ec, std::errc());
    // Too little room for the text: nothing is claimed as written.
    char small[8];
    volatile size_t room = 3;  // not a constant the compiler would warn about
    EXPECT_EQ(c_real_to_chars(small, small + room, 0.125), small);
    // A subnormal is a double like any other (strtod reports ERANGE for it all the same).
    EXPECT_EQ(c_read("5e-324", ec), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(ec, std::errc());
    c_read("1e-400", ec);
    EXPECT_EQ(ec, std::errc::result_out_of_range);
}
