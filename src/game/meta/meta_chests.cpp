// Chests as the player meets them: the four slots of the chest bar, the chest panel with its
// unlock and open-now buttons, the free chest, the sales chest, and opening a chest through the
// reward reveal.
#include <algorithm>
#include <cmath>

#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/meta/meta_parts.h"
#include "game/state/data_chests.h"
#include "game/state/game_state.h"

using qm::Json;
namespace js = qm::js;

namespace {

// Festival points an opened chest brings, by kind.
int fest_points(std::string_view kind) {
    if (kind == "silver") return 3;
    if (kind == "gold") return 6;
    if (kind == "magic") return 12;
    return 1;
}

const Json& slot_at(const Game& g, int i) {
    return js::at(js::at(g.s, "chests"), static_cast<size_t>(i));
}

// The kind in slot i, "" for an empty, damaged or unknown slot.
std::string slot_kind(const Game& g, int i) {
    const std::string k = js::str(slot_at(g, i), "k", "");
    return Data::chest(k).valid() ? k : std::string();
}

bool started(const Game& g, int i) {
    const double at = js::num(slot_at(g, i), "at", 0.0);
    return std::isfinite(at) && at > 0.0;
}

}  // namespace

std::string meta_parts::chest_contents_line(Game& g, const Data::ChestKind& c, bool times_sign) {
    const double ipm = g.income_per_min();
    const double coins = std::max(static_cast<double>(c.coin_floor), std::floor(ipm * c.coin_min));
    return "~" + g.money(coins) + "  ·  🦪 " + std::to_string(c.pearls_lo) + "-" +
           std::to_string(c.pearls_hi) + "  ·  👕 " + (times_sign ? "×" : "") +
           std::to_string(c.costumes.size());
}

std::vector<hud::ChestSlot> Meta::_slot_info() const {
    std::vector<hud::ChestSlot> out;
    _fill_slot_info(out);
    return out;
}

void Meta::_fill_slot_info(std::vector<hud::ChestSlot>& out) const {
    out.resize(static_cast<size_t>(Game::CHEST_SLOTS));
    const bool unlocking = g.any_unlocking();
    // Assigning into the kept strings reuses their room; a moved-in temporary would not.
    auto set = [](hud::ChestSlot& row, std::string_view kind, std::string_view state,
                  std::string_view text) {
        row.kind.assign(kind);
        row.state.assign(state);
        row.text.assign(text);
    };
    for (int i = 0; i < Game::CHEST_SLOTS; ++i) {
        hud::ChestSlot& row = out[static_cast<size_t>(i)];
        const std::string k = slot_kind(g, i);
        if (k.empty()) {
            set(row, "", "empty", "");
        } else if (!started(g, i)) {
            set(row, k, "locked", (unlocking ? "" : "🔓 ") + g.fmt_dur(g.chest_unlock(k)));
        } else if (const double left = g.chest_left(i); left > 0.0) {
            set(row, k, "unlocking", "⏱ " + Hud::_clock(left));
        } else {
            set(row, k, "ready", g.t("open_") + "!");
        }
    }
}

void Meta::_chest_action(int i) {
    if (i < 0 || i >= Game::CHEST_SLOTS) return;
    const hud::ChestSlot info = _slot_info()[static_cast<size_t>(i)];
    if (info.state == "empty") {
        const int64_t since = g.stat("sold") - js::i64(g.s, "chest_sold", 0);
        const int64_t left = std::max<int64_t>(0, Game::CHEST_EVERY_SALES - since);
        hud.toast("🎁 " + std::to_string(left) + " " + g.L("paket sat", "packs to sell") + " → " +
                  g.t("chests"));
    } else if (info.state == "ready") {
        _open_slot(i);
    } else {
        _chest_panel(i);
    }
}

void Meta::_chest_panel(int i) {
    if (i < 0 || i >= Game::CHEST_SLOTS) return;
    const std::string kind = slot_kind(g, i);
    const Data::ChestKind& c = Data::chest(kind);
    if (!c.valid()) return;
    const std::string name = g.nm(c);
    hud.open_panel("chest", name);
    hud.clear_list();
    hud.add_offer_row(hud.icons.chest(kind), "", name, meta_parts::chest_contents_line(g, c, false),
                      "", false, nullptr);
    const bool is_started = started(g, i);
    if (!is_started) {
        if (g.any_unlocking()) {
            hud.add_text_row(g.t("onlyOne"), 24);
        } else {
            hud.add_button_row(
                "🔓 " + g.t("unlock") + "  (" + g.fmt_dur(g.chest_unlock(kind)) + ")", Hud::C_SEA,
                Hud::C_SEA_DK, [this, i, kind] {
                    // Checked again at the press: the slot or the other chests may have moved
                    // on since the panel was filled.
                    if (slot_kind(g, i) != kind || started(g, i) || g.any_unlocking()) {
                        hud.close_panel();
                        return;
                    }
                    js::arr(g.s, "chests")[static_cast<size_t>(i)]["at"] =
                        g.now() + g.chest_unlock(kind);
                    hud.close_panel();
                    _sound("ting");
                    hud.update_chests(_slot_info());
                });
        }
    }
    const int cost = Game::skip_cost(is_started ? g.chest_left(i) : g.chest_unlock(kind));
    const bool ok = js::i64(g.s, "pearls", 0) >= cost;
    hud.add_button_row(
        "⚡ " + g.t("open_") + "  🦪 " + std::to_string(cost), ok ? Hud::C_GREEN : Hud::C_GREY,
        ok ? Hud::C_GREEN_DK : Hud::C_GREY_DK, [this, i, kind] {
            if (slot_kind(g, i) != kind) {
                hud.close_panel();
                return;
            }
            // The price of the moment of the press, not of the filling: the
            // unlock has run on while the panel stood open.
            const double left = started(g, i) ? g.chest_left(i) : -1.0;
            if (left == 0.0) {
                _open_slot(i);
                return;
            }
            const int now_cost = Game::skip_cost(left > 0.0 ? left : g.chest_unlock(kind));
            if (!_spend(now_cost)) return;
            _open_slot(i);
        });
}

void Meta::_open_slot(int i) {
    if (i < 0 || i >= Game::CHEST_SLOTS) return;
    const std::string kind = slot_kind(g, i);
    if (kind.empty()) return;
    Json& slots = js::arr(g.s, "chests");
    while (slots.size() < static_cast<size_t>(Game::CHEST_SLOTS)) slots.push_back(Json::object());
    slots[static_cast<size_t>(i)] = Json::object();
    _open_chest(kind);
}

void Meta::_open_chest(std::string_view kind) {
    const Data::ChestKind& c = Data::chest(kind);
    if (!c.valid()) return;
    g.add_stat("chests", 1);
    h.events.chest_opened.emit(kind);
    h.events.festival.emit(fest_points(kind));
    Json rewards = g.chest_rewards(kind);
    g.grant(rewards);
    _reveal(g.nm(c), hud.icons.chest(kind), rewards, [this] { _after_rewards(); });
    h.save();
}

void Meta::_free_chest() {
    const int64_t n = js::i64(g.s, "free_n", 0);
    const double t = js::num(g.s, "free_t", 0.0);
    const double now = g.now();
    if (n <= 0) {
        hud.toast(g.t("freeChest") + ": " + g.t("nextIn", {g.fmt_dur(std::max(0.0, t - now))}));
        return;
    }
    g.s["free_n"] = n - 1;
    if (n - 1 < Game::FREE_MAX && !(t > now)) g.s["free_t"] = now + Game::FREE_CHEST_EVERY;
    _open_chest(g.rng.randf() < 0.25 ? "silver" : "wood");
}

void Meta::_check_sales_chest() {
    const int64_t sold = g.stat("sold");
    int64_t counted = js::i64(g.s, "chest_sold", 0);
    // A counter ahead of the sales (a reset of the statistics) would hold chests back for as
    // many sales.
    if (counted > sold) g.s["chest_sold"] = counted = sold;
    if (sold - counted < Game::CHEST_EVERY_SALES) return;
    const double now = g.now();
    double t = js::num(g.s, "chest_t", 0.0);
    // A time ahead of now comes from a clock set back; it would lock the sales chest for as long.
    if (!std::isfinite(t) || t > now + Game::CHEST_EVERY_SEC) t = 0.0;
    if (now - t < Game::CHEST_EVERY_SEC) return;
    g.s["chest_t"] = now;
    g.s["chest_sold"] = sold;
    if (g.free_slot() < 0) {
        if (!slots_full_warned) hud.toast(g.t("slotsFull"), "bad");
        slots_full_warned = true;
        return;
    }
    slots_full_warned = false;
    const std::string kind = g.roll_chest_kind();
    if (!g.add_chest(kind)) return;
    hud.toast("🎁 " + g.t("chestWon", {g.nm(Data::chest(kind))}), "gold");
    _sound("ting");
}

// ---- the reveal queue
// -----------------------------------------------------------------------------

void Meta::_reveal(const std::string& title, qm::ImageRef chest, const Json& rewards,
                   std::function<void()> done) {
    reveal_queue_.push_back({title, std::move(chest), rewards, std::move(done)});
    _show_next_reveal();
}

void Meta::_show_next_reveal() {
    // A reveal shown over another would drop the first one's done action (and with it the
    // character's new outfit or a refilled screen): the next list waits until the first ends.
    if (reveal_queue_.empty() || hud.rewards_open()) return;
    PendingReveal next = std::move(reveal_queue_.front());
    reveal_queue_.erase(reveal_queue_.begin());
    auto done = std::move(next.done);
    hud.show_rewards(next.title, next.chest, next.rewards, [this, done] {
        if (done) done();
        _show_next_reveal();
    });
}
