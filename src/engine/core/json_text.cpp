#include "engine/core/json_text.h"

#include "engine/core/real_chars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qm::js {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t utf8_len(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = s.size() - i;
    auto cont = [&](size_t k) { return (b(i + k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return n >= 2 && cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (n < 3 || !cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (n < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// Bytes a JSON text carries as they are, inside or outside a string: printable ASCII other than
// the quote and the backslash.
constexpr std::array<bool, 256> PLAIN = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[size_t(c)] = c != '"' && c != '\\';
    return t;
}();

// The end of the plain stretch from `from`. Eight bytes at a time: a word is all plain when no
// byte has its top bit, none is below 0x20 and none is a quote or a backslash (exact tests: a
// borrow starts only at a byte that matches).
size_t plain_run(const char* p, size_t from, size_t n) {
    constexpr uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
    auto zero_byte = [](uint64_t v) { return (v - ONES) & ~v & HIGH; };
    while (from + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, p + from, 8);
        const uint64_t bad = (w & HIGH) | ((w - ONES * 0x20) & ~w & HIGH) |
                             zero_byte(w ^ (ONES * '"')) | zero_byte(w ^ (ONES * '\\'));
        if (bad) break;
        from += 8;
    }
    while (from < n && PLAIN[static_cast<unsigned char>(p[from])]) ++from;
    return from;
}

void write_string(const std::string& s, std::string& out) {
    static const char* hex = "0123456789abcdef";
    // Item names and keys are plain ASCII: the whole text goes in one piece.
    if (plain_run(s.data(), 0, s.size()) == s.size()) {
        const size_t at = out.size();
        out.resize(at + s.size() + 2);
        char* d = out.data() + at;
        d[0] = '"';
        std::memcpy(d + 1, s.data(), s.size());
        d[s.size() + 1] = '"';
        return;
    }
    out += '"';
    size_t i = 0, run = 0;  // `run` starts a stretch that needs no escaping
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            size_t n = utf8_len(s, i);
            if (n) {
                i += n;
                continue;
            }
        }
        out.append(s, run, i - run);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += "\xEF\xBF\xBD";  // a byte that is not UTF-8
                }
        }
        ++i;
        run = i;
    }
    out.append(s, run, s.size() - run);
    out += '"';
}

// What the scanner would refuse in the text being written.
struct Shape {
    int deepest = 0;        // the most lists and objects open at once
    bool too_many = false;  // an object with more than MAX_MEMBERS members
};

// `depth` counts the lists and objects open around `v`. Past MAX_DEPTH the text is refused
// anyway, so nothing deeper is written: writing recurses, and a value built in memory has no
// depth limit of its own.
void write_value(const Json& v, std::string& out, int depth, Shape& shape) {
    char buf[40];
    if ((v.is_object() || v.is_array()) && depth >= MAX_DEPTH) {
        shape.deepest = std::max(shape.deepest, depth + 1);
        out += "null";
        return;
    }
    switch (v.type()) {
        case Json::value_t::object: {
            shape.deepest = std::max(shape.deepest, depth + 1);
            if (v.size() > MAX_MEMBERS) shape.too_many = true;
            out += '{';
            bool first = true;
            // The members in their stored (insertion) order, without the generic iterator.
            for (const auto& [key, value] : v.get_ref<const Json::object_t&>()) {
                if (!first) out += ',';
                first = false;
                write_string(key, out);
                out += ':';
                write_value(value, out, depth + 1, shape);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            shape.deepest = std::max(shape.deepest, depth + 1);
            out += '[';
            bool first = true;
            for (const Json& e : v.get_ref<const Json::array_t&>()) {
                if (!first) out += ',';
                first = false;
                write_value(e, out, depth + 1, shape);
            }
            out += ']';
            break;
        }
        case Json::value_t::string: write_string(v.get_ref<const std::string&>(), out); break;
        case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case Json::value_t::number_integer: {
            auto r = std::to_chars(buf, buf + sizeof buf, v.get<int64_t>());
            out.append(buf, r.ptr);
            break;
        }
        case Json::value_t::number_unsigned: {
            auto r = std::to_chars(buf, buf + sizeof buf, v.get<uint64_t>());
            out.append(buf, r.ptr);
            break;
        }
        case Json::value_t::number_float: {
            double d = v.get<double>();
            if (!std::isfinite(d)) {
                out += "null";
                break;
            }
            // Shortest text that reads back to the same double; keep it a real ("3.0").
            char* end = real_to_chars(buf, buf + sizeof buf, d);
            std::string_view num(buf, static_cast<size_t>(end - buf));
            out += num;
            if (num.find_first_of(".e") == std::string_view::npos) out += ".0";
            break;
        }
        default: out += "null"; break;  // null, discarded, binary
    }
}

// The key text (as it stands between the quotes, escapes undone by the reader) is "v".
bool is_v_key(std::string_view raw) {
    if (raw == "v") return true;
    // The one escape that spells it: \u0076.
    return raw.size() == 6 && raw[0] == '\\' && raw[1] == 'u' && raw.substr(2, 3) == "007" &&
           raw[5] == '6';
}

// Whether a number text that is out of the double range is too large (rather than too small,
// which reads as zero or a subnormal and is fine). The decimal order of the first non-zero digit
// plus the exponent decides; the exponent is read saturating.
bool too_large(std::string_view num) {
    size_t i = num.empty() || num[0] != '-' ? 0 : 1;
    int64_t order = 0;
    bool found = false;
    int64_t int_digits = 0;
    for (; i < num.size() && num[i] >= '0' && num[i] <= '9'; ++i) {
        if (found || num[i] != '0') {
            found = true;
            ++int_digits;
        }
    }
    if (found) order = int_digits - 1;
    if (i < num.size() && num[i] == '.') {
        int64_t zeros = 0;
        for (++i; i < num.size() && num[i] >= '0' && num[i] <= '9'; ++i) {
            if (found) continue;
            if (num[i] == '0') {
                ++zeros;
            } else {
                found = true;
                order = -(zeros + 1);
            }
        }
    }
    if (!found) return false;  // zero
    if (i < num.size() && (num[i] == 'e' || num[i] == 'E')) {
        ++i;
        const bool neg = i < num.size() && num[i] == '-';
        if (i < num.size() && (num[i] == '+' || num[i] == '-')) ++i;
        int64_t e = 0;
        for (; i < num.size(); ++i) e = std::min<int64_t>(e * 10 + (num[i] - '0'), 1000000000);
        order += neg ? -e : e;
    }
    return order > 0;
}

struct Scanner {
    std::string_view s;
    size_t i = 0;
    int depth = 0;

    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    }
    bool lit(const char* word) {
        size_t n = std::strlen(word);
        if (s.compare(i, n, word) != 0) return false;
        i += n;
        return true;
    }
    static int hexd(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hex digits at s[at..at+3] into `cp`.
    bool hex4(size_t at, unsigned& cp) const {
        if (at + 4 > s.size()) return false;
        cp = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int d = hexd(s[at + k]);
            if (d < 0) return false;
            cp = cp * 16 + unsigned(d);
        }
        return true;
    }
    // A string; when `raw` is given, the text between the quotes (escapes kept as written).
    bool string(std::string_view* raw = nullptr) {
        if (i >= s.size() || s[i] != '"') return false;
        size_t start = ++i;
        while (i < s.size()) {
            i = plain_run(s.data(), i, s.size());
            if (i >= s.size()) break;
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '"') {
                if (raw) *raw = s.substr(start, i - start);
                ++i;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++i >= s.size()) return false;
                char e = s[i];
                if (e == 'u') {
                    unsigned cp, lo;
                    if (!hex4(i + 1, cp)) return false;
                    i += 5;
                    // UTF-16 escapes: a high surrogate only as the first half of a pair, a low
                    // one never alone (the parser refuses both, as they name no character).
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (i + 1 >= s.size() || s[i] != '\\' || s[i + 1] != 'u' ||
                            !hex4(i + 2, lo) || lo < 0xDC00 || lo > 0xDFFF)
                            return false;
                        i += 6;
                    }
                    continue;
                }
                if (e == 0 || !std::strchr("\"\\/bfnrt", e)) return false;
                ++i;
                continue;
            }
            if (c >= 0x80) {
                size_t n = utf8_len(s, i);
                if (!n) return false;
                i += n;
                continue;
            }
            ++i;
        }
        return false;
    }
    bool number(double* out) {
        size_t start = i;
        if (i < s.size() && s[i] == '-') ++i;
        if (i >= s.size()) return false;
        if (s[i] == '0') {
            ++i;
        } else if (s[i] >= '1' && s[i] <= '9') {
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        } else {
            return false;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        }
        bool has_exp = false;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
            has_exp = true;
        }
        // Like the full parser, refuse reals beyond the double range (1e400); a real too small
        // for it reads as zero there, and is fine. Only a long text or an exponent can be out
        // of range at all.
        const std::string_view num = s.substr(start, i - start);
        if (has_exp || num.size() > 300) {
            double d = 0;
            auto r = real_from_chars(num.data(), num.data() + num.size(), d);
            if (r.ec == std::errc::result_out_of_range && too_large(num)) return false;
        }
        if (out) {
            double d = 0;
            auto r = real_from_chars(num.data(), num.data() + num.size(), d);
            *out = r.ec == std::errc() ? d : std::numeric_limits<double>::quiet_NaN();
        }
        return true;
    }
    bool value(double* top_v) {
        ws();
        if (i >= s.size()) return false;
        char c = s[i];
        if (c == '{' || c == '[') {
            if (++depth > MAX_DEPTH) return false;
            ++i;
            ws();
            char close = c == '{' ? '}' : ']';
            if (i < s.size() && s[i] == close) {
                ++i;
                --depth;
                return true;
            }
            size_t members = 0;
            for (;;) {
                double* want = nullptr;
                if (c == '{') {
                    if (++members > MAX_MEMBERS) return false;
                    ws();
                    std::string_view key;
                    if (!string(&key)) return false;
                    ws();
                    if (i >= s.size() || s[i] != ':') return false;
                    ++i;
                    // Every top-level "v": the last one is what the parsed document keeps.
                    if (top_v && depth == 1 && is_v_key(key)) want = top_v;
                }
                if (want) {
                    ws();
                    if (i < s.size() && (s[i] == '-' || (s[i] >= '0' && s[i] <= '9'))) {
                        if (!number(want)) return false;
                    } else {
                        if (!value(nullptr)) return false;
                        *want = std::numeric_limits<double>::quiet_NaN();
                    }
                } else if (!value(nullptr)) {
                    return false;
                }
                ws();
                if (i >= s.size()) return false;
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                if (s[i] != close) return false;
                ++i;
                --depth;
                return true;
            }
        }
        if (c == '"') return string();
        if (c == 't') return lit("true");
        if (c == 'f') return lit("false");
        if (c == 'n') return lit("null");
        return number(nullptr);
    }
};

}  // namespace

std::string write_text(const Json& v) {
    std::string out;
    double top_v;
    write_text(v, out, top_v);
    return out;
}

bool write_text(const Json& v, std::string& out, double& top_v) {
    top_v = std::numeric_limits<double>::quiet_NaN();
    out.clear();
    if (out.capacity() < (1 << 16)) out.reserve(1 << 16);
    Shape shape;
    write_value(v, out, 0, shape);
    if (!v.is_object() || shape.deepest > MAX_DEPTH || shape.too_many) return false;
    // The number at the top-level "v", read from its own text as the scanner reads it.
    auto it = v.find("v");
    if (it != v.end() && it->is_number()) {
        std::string num;
        Shape ignored;
        write_value(*it, num, 0, ignored);
        Scanner sc{num};
        double d;
        if (sc.number(&d) && sc.i == num.size()) top_v = d;
    }
    return true;
}

bool scan_object(std::string_view text, double& top_v) {
    top_v = std::numeric_limits<double>::quiet_NaN();
    Scanner sc{text};
    // A byte-order mark, which some editors put before the text; the parser skips it too.
    if (text.starts_with("\xEF\xBB\xBF")) sc.i = 3;
    sc.ws();
    if (sc.i >= text.size() || text[sc.i] != '{') return false;
    if (!sc.value(&top_v)) return false;
    sc.ws();
    return sc.i == text.size();
}

}  // namespace qm::js
