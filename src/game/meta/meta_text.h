#pragma once
// Small text helpers of the meta screens.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace meta_text {

// Fills a printf-style pattern ("%d%% of the way there!") from a translation table without
// handing the pattern to printf: a translated text is data, and a stray "%s" or "%n" in one
// must never read or write memory. "%d" and "%s" take the next argument in turn, "%%" prints one
// percent sign, anything else is copied as it stands.
inline std::string percent_fill(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char k = pattern[i + 1];
            if (k == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (k == 'd' || k == 's') {
                if (next < args.size()) out += args[next];
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// A share (0.2 for 20 %) as a whole percent, rounded.
inline long long whole_pct(double share) {
    if (!std::isfinite(share)) return 0;
    return std::llround(share * 100.0);
}

}  // namespace meta_text
