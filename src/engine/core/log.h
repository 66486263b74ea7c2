#pragma once
// Plain printed lines for the run modes and the update client. Nothing else logs.
#include <cstdio>
#include <string_view>

namespace qm {
inline void log_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
inline void err_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}
}  // namespace qm
