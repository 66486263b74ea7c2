#pragma once
// The shortest text that reads back to the same double, and reading a real back, both free of
// the locale. std::to_chars and std::from_chars do both where the C++ library has them for
// reals; an older libc++ (the browser build's) has only the integer ones and gets the same
// results from printf and strtod (the c_ pair below), in the C locale the game always runs in.
// Callers check the text's form first: strtod would also take spaces, hex and "inf".
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace qm {

struct RealRead {
    const char* ptr;
    std::errc ec;
};

// The fewest significant digits that still read back as `v`; `first` when the room is short.
inline char* c_real_to_chars(char* first, char* last, double v) {
    const int room = int(last - first);
    int n = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        n = std::snprintf(first, size_t(room), "%.*g", digits, v);
        if (n < 0 || n >= room) return first;
        if (std::strtod(first, nullptr) == v) break;
    }
    return first + n;
}

inline RealRead c_real_from_chars(const char* first, const char* last, double& out) {
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    // Beyond the double range either way (infinite, or a non-zero text read as zero): like
    // from_chars, the value is left alone. strtod says ERANGE for the subnormals too, which the
    // double does hold.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {ptr, std::errc::result_out_of_range};
    out = v;
    return {ptr, std::errc()};
}

inline char* real_to_chars(char* first, char* last, double v) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, v).ptr;
#else
    return c_real_to_chars(first, last, v);
#endif
}

inline RealRead real_from_chars(const char* first, const char* last, double& out) {
#ifdef __cpp_lib_to_chars
    auto r = std::from_chars(first, last, out);
    return {r.ptr, r.ec};
#else
    return c_real_from_chars(first, last, out);
#endif
}

}  // namespace qm
