/*
 * Fills markers in one pass from left to right, so text that came from an argument is never
 * searched for markers itself, and turns numbers into text for such arguments.
 */
#include "engine/core/text_subst.h"

#include <cmath>
#include <cstdio>

namespace qm {

std::string subst(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t next = 0;  // the next argument for %d / %s
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
            text[i + 2] == '}') {
            size_t k = static_cast<size_t>(text[i + 1] - '0');
            // Without an argument only the brace is copied here; the digit and closing brace
            // follow as plain characters.
            if (k < args.size()) {
                out += args[k];
                i += 2;
                continue;
            }
        } else if (c == '%' && i + 1 < text.size()) {
            char m = text[i + 1];
            if (m == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Indexed markers do not advance `next`, so the two kinds count separately.
            if ((m == 'd' || m == 's') && next < args.size()) {
                out += args[next++];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string num_text(double v) {
    if (!std::isfinite(v)) return "0";
    // The bound lies below 2^53, so the cast is exact; 1e16 goes on to "%.6g" and prints "1e+16".
    if (v == std::floor(v) && std::fabs(v) < 9.0e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace qm
