/*
 * Upper-cases UTF-8 text by decoding it to code points, mapping each one on its own through range
 * tests and encoding the results again, with no locale and no state kept between calls.
 */
#include "game/hud/hud_util.h"

#include <cstdint>
#include <vector>

#include "engine/text/text_engine.h"

namespace hud {

namespace {

uint32_t upper_cp(uint32_t c, bool turkish) {
    if (c >= 'a' && c <= 'z') return (turkish && c == 'i') ? 0x130 : c - 32;
    if (c == 0x131) return 'I';                              // dotless ı
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ
    if (c >= 0x100 && c <= 0x17F) {                          // Latin Extended-A pairs
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // In these two ranges a small letter is even and follows its odd capital, as U+017A does
        // U+0179; in the rest of the block it is the other way round, as with U+0101 and U+0100.
        bool odd_lower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (odd_lower) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // U+03C2, the final sigma, stays as it is, since no capital lies 32 below it.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 80;                // ѐ..џ
    return c;
}

void put_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string upper(std::string_view text, bool turkish) {
    std::vector<uint32_t> cps, offs;
    qm::text::decode_utf8(text, cps, offs);
    std::string out;
    // Only a first guess: a Turkish i grows from one byte to two.
    out.reserve(text.size() + 4);
    for (uint32_t c : cps) put_utf8(out, upper_cp(c, turkish));
    return out;
}

}  // namespace hud
