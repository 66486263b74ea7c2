// Story letters: where each harbour stands in its chain of five letters and how far the current
// letter's goal has come. Counted goals start from the counter's value when the letter is first
// looked at, so what the player did before the letter arrived does not count toward it.
#include <algorithm>
#include <cmath>

#include "engine/core/text_subst.h"
#include "game/state/data_story.h"
#include "game/state/game_state.h"
#include "game/state/records.h"

using qm::Json;
namespace js = qm::js;

namespace {

constexpr int64_t LETTER_PEARLS = 3;
constexpr int LETTER_CARD_MINUTES = 15;
constexpr int64_t LETTER_COINS_MIN = 300;
constexpr double LETTER_COINS_MINUTES = 10.0;

}  // namespace

int64_t Game::story_value(std::string_view kind) const {
    if (kind == "sold") return stat("sold");
    if (kind == "catch") return stat("p_catches");
    if (kind == "orders") return stat("orders");
    if (kind == "trips") return js::i64(js::at(s, "boat"), "trips", 0);
    if (kind == "whales") return stat("whales");
    if (kind == "giants") return stat("giants");
    if (kind == "seaev") return stat("seaev");
    if (kind == "gifts") return js::i64(s, "gifts", 0);
    if (kind == "light") return light_level();
    return 0;
}

Json& Game::story_state() {
    Json& st = js::obj(js::obj(s, K_STORY), js::str(s, "cur", "r1"));
    if (!js::is_num(js::at(st, "i"))) st["i"] = 0;
    const double base = js::num(st, "base", -1.0);
    if (!std::isfinite(base) || !js::is_num(js::at(st, "base"))) st["base"] = -1;
    return st;
}

const Data::Letter& Game::story_letter() {
    static const Data::Letter none{};
    const auto chain = Data::LETTERS(js::str(s, "cur", "r1"));
    if (chain.empty()) return none;
    const int64_t i = js::i64(story_state(), "i", 0);
    if (i < 0 || i >= static_cast<int64_t>(chain.size())) return none;
    return chain[static_cast<size_t>(i)];
}

int64_t Game::story_progress() {
    const Data::Letter& l = story_letter();
    if (!l.valid()) return 0;
    // A record weight only comes from a catch by the player's own hand, and one made before
    // the letter counts.
    if (l.k == "fish") return Records::record(*this, l.id) > 0.0 ? 1 : 0;
    const int64_t v = story_value(l.k);
    if (!Data::is_delta(l.k)) return std::max<int64_t>(0, v);
    Json& st = story_state();
    int64_t base = js::i64(st, "base", -1);
    if (base < 0) {
        base = v;
        st["base"] = base;
    }
    // A counter below its base (a damaged record) shows no progress rather than a negative one.
    return std::max<int64_t>(0, v - base);
}

bool Game::story_done() {
    const Data::Letter& l = story_letter();
    return l.valid() && story_progress() >= l.n;
}

Json Game::story_rewards(const Data::Letter& l) {
    if (!l.chest.empty()) return Json::array();
    const double coins = std::floor(LETTER_COINS_MINUTES * income_per_min());
    const int64_t n =
        std::max(LETTER_COINS_MIN, std::isfinite(coins) ? qm::to_i64(coins) : LETTER_COINS_MIN);
    return Json::array({Json{{"type", "coins"}, {"n", n}},
                        Json{{"type", "pearls"}, {"n", LETTER_PEARLS}},
                        Json{{"type", "speed"}, {"m", LETTER_CARD_MINUTES}, {"n", 1}}});
}

std::string Game::story_goal_text(const Data::Letter& l) const {
    const std::vector<std::string> n = {std::to_string(l.n)};
    if (l.k == "sold") return qm::subst(L("%d paket sat", "Sell %d packs"), n);
    if (l.k == "catch") return qm::subst(L("Elle %d balık tut", "Catch %d fish by hand"), n);
    if (l.k == "orders") return qm::subst(L("%d sipariş teslim et", "Deliver %d orders"), n);
    if (l.k == "trips") return qm::subst(L("%d sefere çık", "Go on %d boat trips"), n);
    if (l.k == "whales") return qm::subst(L("%d balina fotoğrafı", "%d whale photos"), n);
    if (l.k == "giants") return qm::subst(L("%d dev balık tut", "Catch %d giant fish"), n);
    if (l.k == "seaev")
        return qm::subst(
            L("%d deniz olayını hazırlıklı atlat", "Get through %d sea events prepared"), n);
    if (l.k == "gifts") return qm::subst(L("%d hediye topla", "Collect %d gifts"), n);
    if (l.k == "light") return qm::subst(L("Fener %d. seviye", "Lighthouse level %d"), n);
    if (l.k == "fish") return qm::subst(L("Elle tut: %s", "Catch by hand: %s"), {fname(l.id)});
    return {};
}
