// The tips: their conditions, texts, hold times, cooldown and limits.
#include "game/meta/hints.h"

#include <cmath>

#include "engine/core/text_subst.h"
#include "game/harbour/fish_meter.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/stations.h"
#include "game/hud/hud.h"
#include "game/state/data.h"
#include "game/state/data_meta.h"
#include "game/state/game_state.h"
#include "game/state/layout.h"
#include "game/view/actor.h"

namespace js = qm::js;

Hints::Hints(Harbour& harbour) : h(harbour), g(harbour.game()), hud(harbour.hud()) {}

void Hints::start() {
    // Both are looked up once and may be null. The tips that read hand fishing then do not hold,
    // and the station search leaves no station out as the current one.
    fishing_ = h.find<HandFishing>();
    stations_ = h.find<Stations>();
}

int Hints::shown(std::string_view id) const {
    return g.hint_shown(id);
}

void Hints::step(double dt) {
    // A step that is negative, NaN or infinite counts as zero, so it can neither lengthen the
    // cooldown nor spoil it for good.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    // Waiting tips do not count down either: a tip must never land the moment a screen or the
    // reveal closes just because time ran on behind it.
    if (g.light_level() >= UNTIL_LIGHT || !hud.panel_open.empty() || hud.rewards_open() ||
        h.camera_steered())
        return;
    // The return above also skips the check timer, so a pause keeps the time each tip has already
    // held instead of clearing it.
    cooldown -= dt;
    if (check_.step(dt, CHECK_EVERY)) _check();
}

void Hints::_check() {
    for (size_t i = 0; i < TIPS.size(); ++i) {
        const std::string_view id = TIPS[i];
        // One failed check sets a tip back to zero, so its seconds must be unbroken. A tip that
        // has used up its showings stays at zero and never comes due.
        if (shown(id) >= MAX_SHOWN || !holds(id)) {
            held[i] = 0.0;
            continue;
        }
        // Each passing check adds half a second, so a tip is due on its tenth in a row: 10 × 0.5 =
        // 5.0.
        held[i] += CHECK_EVERY;
        // The small margins absorb rounding in the summed times. A tip that comes due during the
        // cooldown keeps its time and goes out at the first check after it, if it still holds.
        if (cooldown > 1e-9 || held[i] < HOLD - 1e-9) continue;
        g.count_hint(id);
        held[i] = 0.0;
        cooldown = COOLDOWN;
        hud.show_hint(text(id));
        // One tip at most goes out in a check, and an earlier place in TIPS wins. Those further
        // down are not looked at this time, and their held times stay as they were.
        return;
    }
}

bool Hints::_far_from_machine() const {
    const Actor* p = h.player();
    // With no player the answer is "not far", which keeps the tips that send one to the machine
    // quiet.
    if (!p) return false;
    const qm::vec3 at = p->position();
    // The distance is taken on the ground, from x and z; height plays no part.
    return std::hypot(at.x - harbour::PROC_MACHINE.x, at.z - harbour::PROC_MACHINE.z) >
           harbour::PROC_REACH;
}

std::string Hints::_affordable_station() const {
    const std::string here = stations_ ? stations_->active_station : std::string();
    for (const Data::Station& st : Data::STATIONS()) {
        // The station the player is at is left out, and so is a plot that has not been built.
        if (st.id == here || (st.plot && !g.plot_built(st.id))) continue;
        for (const Data::Upgrade& u : Data::upgrades())
            if (u.station == st.id && g.upgrade_state(u.id) == "afford") return std::string(st.id);
    }
    return "";
}

bool Hints::holds(std::string_view id) const {
    if (id == "school") return fishing_ && fishing_->school && !fishing_->_in_school();
    if (id == "full_hands") {
        const qm::Json& cargo = js::at(g.s, "cargo");
        if (!cargo.is_array() || cargo.empty()) return false;
        const std::string first = js::str(cargo[0], "");
        // Only the first item carried is tested for the "raw|" prefix, and the count against the
        // carrying limit takes in the whole load.
        return first.rfind("raw|", 0) == 0 && js::len(cargo) >= g.carry_cap() &&
               _far_from_machine();
    }
    if (id == "out_full") return js::len(js::at(g.s, "proc_out")) >= g.proc_cap();
    if (id == "manual_proc")
        return g.lvl("autoProc") <= 0 && js::len(js::at(g.s, "proc_in")) > 0 && _far_from_machine();
    // This tip is for a till emptied by hand: it needs at least 30 in it and no level of the
    // collector upgrade.
    if (id == "register") return js::i64(g.s, "register", 0) >= 30 && g.lvl("collector") <= 0;
    if (id == "chest_ready") {
        if (!g.has_feat("chests")) return false;
        for (int i = 0; i < Game::CHEST_SLOTS; ++i)
            if (g.chest_left(i) == 0.0) return true;
        return false;
    }
    if (id == "free_chest") return g.has_feat("free") && js::i64(g.s, "free_n", 0) > 0;
    if (id == "mission") return g.has_feat("missions") && g.missions_claimable() > 0;
    if (id == "light") return g.upgrade_state("light") == "afford";
    if (id == "captain") {
        if (!g.has_feat("captains")) return false;
        for (const Data::Captain& c : Data::CAPTAINS())
            if (!g.capt_max(c.id) && g.capt_cards(c.id) >= g.capt_need(c.id)) return true;
        return false;
    }
    if (id == "afford") return !_affordable_station().empty();
    // A running combo silences this tip, since it is meant for a player who has none.
    if (id == "meter")
        return fishing_ && fishing_->meter && fishing_->meter->showing() && fishing_->combo == 0;
    return false;
}

std::string Hints::text(std::string_view id) const {
    if (id == "school")
        return g.L(
            "🐟 Balık sürüsü var! Parlayan halkaya koş, orada nadir balıklar çok daha sık "
            "çıkar.",
            "🐟 A school of fish! Run to the glowing ring, rare fish bite far more often "
            "there.");
    if (id == "full_hands")
        return g.L("🧺 Elin dolu! Balıkları İşleme makinesine götür.",
                   "🧺 Your hands are full! Take the fish to the processing machine.");
    if (id == "out_full")
        return g.L(
            "📦 Makinenin çıkışı dolu: paketleri alıp tezgaha diz, makine yeniden "
            "çalışsın.",
            "📦 The machine's output is full: take the packs to the counter so it can run "
            "again.");
    if (id == "manual_proc")
        return g.L(
            "⚙ Makine sadece sen başındayken çalışır. Başına geç! (Otomatik İşleme alınca "
            "kendi çalışır.)",
            "⚙ The machine only runs while you work it. Stand next to it!");
    if (id == "register")
        return g.L("💰 Kasada para birikti! Kasaya dokunarak topla.",
                   "💰 Money is piling up at the till! Tap the till to collect it.");
    if (id == "chest_ready")
        return g.L("🧰 Sandığın açılmaya hazır! Alttaki sandığa dokun.",
                   "🧰 Your chest is ready! Tap it at the bottom.");
    if (id == "free_chest")
        return g.L("🎁 Ücretsiz sandığın var! Sağdaki 🎁 butonuna dokun.",
                   "🎁 You have a free chest! Tap the 🎁 button on the right.");
    if (id == "mission")
        return g.L("📜 Bir görevi bitirdin! Ödülünü Görevler'den al.",
                   "📜 You finished a mission! Claim it in Missions.");
    if (id == "light")
        return g.L("🗼 Feneri yükseltebilirsin! Her seviye yeni yerler ve özellikler açar.",
                   "🗼 You can upgrade the lighthouse! Each level opens new places and features.");
    if (id == "captain")
        return g.L("⚓ Bir kaptanının kartları yetiyor: Kaptanlar'dan yükselt!",
                   "⚓ You have enough cards for a captain: upgrade them in Captains!");
    if (id == "afford")
        return qm::subst(g.L("⬆ Paran yetiyor: %s noktasında yeni bir yükseltme alabilirsin.",
                             "⬆ You can afford a new upgrade at %s."),
                         {g.t("st_" + _affordable_station())});
    if (id == "meter")
        return g.L("🎣 İbre YEŞİLDEYKEN dokun! Altın bölge MÜKEMMEL: daha çok ve daha nadir balık.",
                   "🎣 Tap while the arrow is GREEN! The gold zone is PERFECT: more and rarer "
                   "fish.");
    return "";
}
