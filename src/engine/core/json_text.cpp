#include "engine/core/json_text.h"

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

// Lists and objects nested deeper than this are refused by the scanner.
constexpr int MAX_DEPTH = 512;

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

// `depth` counts the lists and objects open around `v`; `deepest` takes the most seen.
void write_value(const Json& v, std::string& out, int depth, int& deepest) {
    char buf[40];
    switch (v.type()) {
        case Json::value_t::object: {
            deepest = std::max(deepest, depth + 1);
            out += '{';
            bool first = true;
            // The members in their stored (insertion) order, without the generic iterator.
            for (const auto& [key, value] : v.get_ref<const Json::object_t&>()) {
                if (!first) out += ',';
                first = false;
                write_string(key, out);
                out += ':';
                write_value(value, out, depth + 1, deepest);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            deepest = std::max(deepest, depth + 1);
            out += '[';
            bool first = true;
            for (const Json& e : v.get_ref<const Json::array_t&>()) {
                if (!first) out += ',';
                first = false;
                write_value(e, out, depth + 1, deepest);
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
            auto r = std::to_chars(buf, buf + sizeof buf, d);
            std::string_view num(buf, static_cast<size_t>(r.ptr - buf));
            out += num;
            if (num.find_first_of(".e") == std::string_view::npos) out += ".0";
            break;
        }
        default: out += "null"; break;  // null, discarded, binary
    }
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
    static bool hexd(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    // A string; when `text` is given, its unescaped content for simple keys (escapes kept raw).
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
                    if (i + 4 >= s.size() || !hexd(s[i + 1]) || !hexd(s[i + 2]) || !hexd(s[i + 3]) ||
                        !hexd(s[i + 4]))
                        return false;
                    i += 5;
                    continue;
                }
                if (!std::strchr("\"\\/bfnrt", e) || e == 0) return false;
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
        bool big_exp = false, neg_exp = false;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            neg_exp = i < s.size() && s[i] == '-';
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
            big_exp = !neg_exp;
        }
        // Like the full parser, refuse reals beyond the double range (1e400); underflow is fine.
        if (big_exp || i - start > 300) {
            double d = 0;
            auto r = std::from_chars(s.data() + start, s.data() + i, d);
            if (r.ec == std::errc::result_out_of_range && !neg_exp) return false;
        }
        if (out) {
            double d = 0;
            auto r = std::from_chars(s.data() + start, s.data() + i, d);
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
            bool v_seen = false;
            for (;;) {
                double* want = nullptr;
                if (c == '{') {
                    ws();
                    std::string_view key;
                    if (!string(&key)) return false;
                    ws();
                    if (i >= s.size() || s[i] != ':') return false;
                    ++i;
                    if (top_v && depth == 1 && key == "v" && !v_seen) {
                        want = top_v;
                        v_seen = true;
                    }
                }
                if (want) {
                    ws();
                    if (i < s.size() && (s[i] == '-' || (s[i] >= '0' && s[i] <= '9'))) {
                        if (!number(want)) return false;
                    } else if (!value(nullptr)) {
                        return false;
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
    int deepest = 0;
    write_value(v, out, 0, deepest);
    if (!v.is_object() || deepest > MAX_DEPTH) return false;
    // The number at the top-level "v", read from its own text as the scanner reads it.
    auto it = v.find("v");
    if (it != v.end() && it->is_number()) {
        std::string num;
        int ignored = 0;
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
    sc.ws();
    if (sc.i >= text.size() || text[sc.i] != '{') return false;
    if (!sc.value(&top_v)) return false;
    sc.ws();
    return sc.i == text.size();
}

}  // namespace qm::js
