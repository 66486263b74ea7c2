// Texts and number formats. Turkish is the base language; every other language starts from the
// English text and passes it through its translation file.
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/platform.h"
#include "engine/core/resources.h"
#include "engine/core/text_subst.h"
#include "game/state/game_state.h"
#include "game/state/strings.h"

using qm::Json;
namespace js = qm::js;

namespace {

using TextIndex = std::unordered_map<std::string_view, std::string_view>;

const TextIndex& index_of(std::span<const TextRow> rows) {
    // Built once per table; the views point into the constant tables.
    auto* idx = new TextIndex();
    for (const TextRow& r : rows) idx->emplace(r.key, r.text);
    return *idx;
}

const TextIndex& tr_index() {
    static const TextIndex& idx = index_of(str_tr());
    return idx;
}
const TextIndex& en_index() {
    static const TextIndex& idx = index_of(StringsEN::en());
    return idx;
}

// Groups the digits of `v` in threes with `sep`.
std::string grouped(int64_t v, char sep) {
    std::string digits = std::to_string(v);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += sep;
    }
    return out;
}

// The number part of a compact amount: `tenths` is the amount in tenths of the unit. From 100
// units up only the whole part shows, else one decimal cut (not rounded), with ".0" dropped.
std::string compact_part(int64_t tenths, char point) {
    int64_t whole = tenths / 10;
    if (whole >= 100) return std::to_string(whole);
    int64_t dec = tenths % 10;
    if (dec == 0) return std::to_string(whole);
    return std::to_string(whole) + point + static_cast<char>('0' + dec);
}

struct Unit {
    int64_t size;
    const char* en;
    const char* tr;
};
constexpr Unit UNITS[] = {
    {1000000000000LL, "T", "Tr"},
    {1000000000LL, "B", "Mr"},
    {1000000LL, "M", "Mn"},
    {1000LL, "K", "bin"},
};

}  // namespace

std::string Game::lang() const { return js::str(s, "lang", "en"); }

bool Game::is_en() const { return lang() != "tr"; }

std::string Game::device_lang() const {
    std::string code = device_lang_.empty() ? qm::platform::language_code() : device_lang_;
    for (std::string_view l : LANGS)
        if (l == code) return code;
    return "en";
}

void Game::load_translations(const std::string& lang) const {
    tr_table_.clear();
    tr_lang_ = lang;
    // Only codes of the language list ever name a file.
    bool known = false;
    for (std::string_view l : LANGS) known = known || l == lang;
    if (!known || lang == "en" || lang == "tr") return;
    std::string text;
    // Through the resource lookup, so a mounted package's translation wins over the app's own.
    if (!qm::res::read("i18n/" + lang + ".json", text, res_dir_)) return;
    Json table = js::parse(text);
    if (!table.is_object()) return;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().is_string()) tr_table_.emplace(it.key(), it.value().get<std::string>());
}

std::string Game::tx(std::string_view en) const {
    std::string l = lang();
    if (l != tr_lang_) load_translations(l);
    if (tr_table_.empty()) return std::string(en);
    auto it = tr_table_.find(std::string(en));
    return it == tr_table_.end() ? std::string(en) : it->second;
}

std::string Game::t(std::string_view key, std::initializer_list<TextArg> args) const {
    std::vector<std::string> a;
    a.reserve(args.size());
    for (const TextArg& x : args) a.push_back(x.text);
    return t(key, a);
}

std::string Game::t(std::string_view key, const std::vector<std::string>& args) const {
    const TextIndex& tr = tr_index();
    auto ti = tr.find(key);
    std::string_view tr_text = ti == tr.end() ? key : ti->second;
    std::string text;
    if (lang() == "tr") {
        text = std::string(tr_text);
    } else {
        const TextIndex& en = en_index();
        auto ei = en.find(key);
        text = tx(ei == en.end() ? tr_text : ei->second);
    }
    return args.empty() ? text : qm::subst(text, args);
}

std::string Game::L(std::string_view tr, std::string_view en) const {
    return lang() == "tr" ? std::string(tr) : tx(en);
}

std::string Game::name_text(std::string_view tr, std::string_view en) const {
    if (lang() == "tr") return std::string(tr);
    return tx(en.empty() ? tr : en);
}

std::string Game::fmt(double n) {
    if (!std::isfinite(n)) n = 0.0;
    // Whole units first: the cut decimal never depends on the fraction of a coin, and integer
    // division avoids 4.1 * 10 landing on 40.999...
    int64_t whole = qm::to_i64(std::trunc(n));
    bool neg = whole < 0;
    uint64_t a = neg ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
    std::string sign = neg ? "-" : "";
    for (const Unit& u : UNITS) {
        if (a >= static_cast<uint64_t>(u.size)) {
            int64_t tenths = static_cast<int64_t>(a / static_cast<uint64_t>(u.size / 10));
            return sign + compact_part(tenths, '.') + u.en;
        }
    }
    return sign + std::to_string(a);
}

std::string Game::money(double coins) const {
    if (!std::isfinite(coins)) coins = 0.0;
    const bool tr = js::str(s, "lang", "en") == "tr";
    double k = coins * KURUS;
    const bool neg = k < 0;
    double ak = std::fabs(k);
    // Whole minor units, with a nudge of a billionth so 4.8 coins (4.7999... in binary) still
    // shows 300 minor units rather than 299.
    int64_t minor = qm::to_i64(std::floor(ak + 1e-9 * std::max(1.0, ak)));
    std::string sign = neg && minor > 0 ? "-" : "";
    if (minor < 100) return sign + std::to_string(minor) + (tr ? " kr" : "¢");
    int64_t major = minor / 100;
    int64_t cents = minor % 100;
    if (major < 100) {
        char buf[48];
        if (tr)
            std::snprintf(buf, sizeof buf, "%lld,%02lld ₺", static_cast<long long>(major),
                          static_cast<long long>(cents));
        else
            std::snprintf(buf, sizeof buf, "$%lld.%02lld", static_cast<long long>(major),
                          static_cast<long long>(cents));
        return sign + buf;
    }
    if (major < 10000) return sign + (tr ? grouped(major, '.') + " ₺" : "$" + grouped(major, ','));
    for (const Unit& u : UNITS) {
        if (major >= u.size) {
            int64_t tenths = major / (u.size / 10);
            if (tr) return sign + compact_part(tenths, ',') + " " + u.tr + " ₺";
            return sign + "$" + compact_part(tenths, '.') + u.en;
        }
    }
    return sign;  // not reached: major >= 10000 always has a unit
}

std::string Game::fmt_dur(double sec) const {
    if (!std::isfinite(sec)) sec = 0.0;
    int64_t secs = qm::to_i64(std::floor(std::max(0.0, sec)));
    int64_t h = secs / 3600;
    int64_t m = (secs % 3600) / 60;
    if (h >= 48) return std::to_string(h / 24) + L("g", "d") + " " + std::to_string(h % 24) + t("h");
    if (h > 0) return std::to_string(h) + t("h") + " " + std::to_string(m) + t("min");
    if (m > 0) return std::to_string(m) + t("min") + " " + std::to_string(secs % 60) + t("s");
    return std::to_string(secs) + t("s");
}

void Game::buzz(int ms) const {
    if (!js::boolean(s, "haptics", true)) return;
    if (!qm::platform::has_feature("mobile")) return;
    qm::platform::vibrate(ms);
}
