/*
 * Converts raw bytes to lower-case hexadecimal and back, two digits per byte with the high half
 * first.
 */
#include "engine/net/crypto.h"

// Plain hexadecimal, apart from the cryptography so that every build has it.
namespace qm::net {

std::string to_hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type keeps bytes from 0x80 up from becoming negative table indices; 0xA7 gives
    // "a7".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool from_hex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Decoded apart from the output so that a bad digit late in the text leaves the caller's
    // string unchanged. Empty text succeeds with no bytes.
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = val(hex[i]), lo = val(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += char(hi << 4 | lo);
    }
    out = std::move(bytes);
    return true;
}

}  // namespace qm::net
