#include "engine/core/json.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/saturate.h"

namespace qm {

int64_t to_i64(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; anything at or above it clamps.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);  // truncates toward zero
}

int to_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

namespace js {

const Json& null_value() {
    static const Json n;
    return n;
}

const Json& at(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return null_value();
    // The record's maps keep their keys in order, so a lookup is a scan; the game's record has
    // some seventy keys at its top and is asked hundreds of times a frame. Most keys differ from
    // the one sought in length or first letter, which rules them out without a full compare.
    const Json::object_t& members = obj.get_ref<const Json::object_t&>();
    const size_t n = key.size();
    for (const auto& [k, v] : members)
        if (k.size() == n && (n == 0 || (k[0] == key[0] && std::memcmp(k.data(), key.data(), n) == 0)))
            return v;
    return null_value();
}

const Json& at(const Json& arr, size_t i) {
    if (!arr.is_array() || i >= arr.size()) return null_value();
    return arr[i];
}

bool is_num(const Json& v) { return v.is_number(); }

int64_t i64(const Json& v, int64_t def) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            uint64_t u = v.get<uint64_t>();
            return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                       ? std::numeric_limits<int64_t>::max()
                       : static_cast<int64_t>(u);
        }
        return v.get<int64_t>();
    }
    if (v.is_number_float()) return to_i64(v.get<double>());
    return def;
}

int num_int(const Json& v, int def) {
    if (!v.is_number()) return def;
    int64_t x = i64(v, def);
    if (x > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (x < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

double num(const Json& v, double def) {
    if (!v.is_number()) return def;
    double d = v.get<double>();
    return std::isfinite(d) ? d : def;
}

bool boolean(const Json& v, bool def) { return v.is_boolean() ? v.get<bool>() : def; }

std::string str(const Json& v, std::string_view def) {
    return v.is_string() ? v.get<std::string>() : std::string(def);
}

Json& member(Json& parent, std::string_view key) {
    if (!parent.is_object()) parent = Json::object();
    auto it = parent.find(key);
    if (it != parent.end()) return *it;
    return parent[std::string(key)];
}

Json& obj(Json& parent, std::string_view key) {
    Json& m = member(parent, key);
    if (!m.is_object()) m = Json::object();
    return m;
}

Json& arr(Json& parent, std::string_view key) {
    Json& m = member(parent, key);
    if (!m.is_array()) m = Json::array();
    return m;
}

int64_t add_int(Json& parent, std::string_view key, int64_t delta) {
    Json& m = member(parent, key);
    const int64_t out = sat_add(i64(m, 0), delta);
    m = out;
    return out;
}

int nesting(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest && (deepest = depth) > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

Json parse(std::string_view text) {
    // The parser builds iteratively, but copying, comparing and writing the result recurse.
    if (nesting(text) > MAX_DEPTH) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

Json deep_copy(const Json& v) {
    // A JSON value owns its children, so a copy already shares nothing; going through text as
    // well drops anything JSON cannot carry (NaN turns into null), as a save/load round would.
    return parse(v.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace js
}  // namespace qm
