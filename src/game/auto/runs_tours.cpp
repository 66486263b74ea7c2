// The scripted runs of the town, the aquarium, the store's pictures, the second pack's screens,
// the feature walk-through and the performance samples.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/files.h"
#include "engine/mesh/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/aquarium/aquarium.h"
#include "game/auto/run_modes.h"
#include "game/auto/runs.h"
#include "game/harbour/belts.h"
#include "game/harbour/customers.h"
#include "game/harbour/hand_fishing.h"
#include "game/harbour/machine.h"
#include "game/harbour/scenery.h"
#include "game/harbour/stations.h"
#include "game/harbour/stores.h"
#include "game/harbour/transfer.h"
#include "game/harbour/workers.h"
#include "game/host/harbour.h"
#include "game/harbour/fish_meter.h"
#include "game/hud/hud.h"
#include "game/meta/decorations.h"
#include "game/meta/festival.h"
#include "game/meta/hints.h"
#include "game/meta/legacy.h"
#include "game/meta/meta.h"
#include "game/meta/story.h"
#include "game/sea/night.h"
#include "game/sea/storm.h"
#include "game/state/data.h"
#include "game/state/data_aquarium.h"
#include "game/state/data_legacy.h"
#include "game/state/data_meta.h"
#include "game/state/data_regions.h"
#include "game/state/data_story.h"
#include "game/state/data_town.h"
#include "game/state/decor.h"
#include "game/state/game_state.h"
#include "game/town/town.h"
#include "game/view/actor.h"
#include "game/view/style.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::Json;

namespace {

using Clock = std::chrono::steady_clock;

// Real elapsed milliseconds on the steady clock, which setting the system time does not move. The
// performance samples need this because script waits count game time, which passes faster or
// slower than real time when the speed changes.
double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Returns string literals, so the pointer can go straight to a %s of the result lines and never
// has to be freed.
const char* yes(bool b) {
    return b ? "true" : "false";
}

// The town's upgrades, in the order their businesses stand.
constexpr const char* TOWN_UPGRADES[] = {"canWorker", "canSpeed", "canSlots", "canBatch",
                                         "canCap",    "tables",   "chef",     "menu",
                                         "truckSize", "truckLoad", "truckTime"};

// A language code of the catalogue, or "" for anything else: a code becomes part of a folder's
// name, and only the known ones may.
std::string known_lang(const std::string& code) {
    // A plain search: the code comes back unchanged when the catalogue has it. The empty result is
    // for the caller to replace; storeshots turns it into "tr", so an unknown code in the save
    // still gives the folder store_tr.
    for (std::string_view l : Game::LANGS)
        if (l == code) return code;
    return "";
}

// A harbour id of the catalogue, or "r1": ids become part of file names.
std::string known_region(const std::string& id) {
    // Unlike known_lang, the fallback is itself a usable id, so the caller can put the result into
    // a path without testing it.
    for (const Data::Region& r : Data::REGIONS())
        if (r.id == id) return id;
    return "r1";
}

}  // namespace

// Projects the point through the current camera and sends the pixel out on the HUD's own tap
// signal, so whatever listens for taps handles it. True means the tap was sent, not that something
// took it; when the point does not project, nothing is sent and the callers leave it out of their
// tap count.
bool Runs::tap_at(const qm::vec3& at) {
    glm::vec2 px;
    if (!h_.to_screen(at, px)) return false;
    h_.hud().tapped.emit(px);
    return true;
}

// One pass over the table, buying each upgrade until it is no longer affordable, the purchase is
// refused or 64 levels are bought. Earlier entries spend the coins first, and an entry is not
// visited again if a later purchase would open it. Call it with the wallet already filled; without
// Stations it does nothing.
void Runs::buy_town() {
    Game& g = h_.game();
    if (!stations_) return;
    for (const char* id : TOWN_UPGRADES) {
        for (int guard = 0; guard < 64 && g.upgrade_state(id) == "afford"; ++guard) {
            if (!stations_->_buy(id)) break;
            // The build just started is completed at once and each finished id is reported to
            // Stations as if its time had run out, so the loop can ask for the next level with no
            // game time passing.
            for (const std::string& done : g.finish_builds(Data::upgrade(id).station))
                stations_->_on_upgraded(done);
        }
    }
}

// ---- the town ------------------------------------------------------------------------------------

void Runs::towntest() {
    // raise takes a target level, so the larger of 3 and the present level is passed: a save at
    // level 5 asks for 5 and is not set back. The same pattern is used wherever these scripts
    // raise the lighthouse.
    then(0.0, [this] {
        raise("light", std::max(3, h_.game().lvl("light")));
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 6.0);
        return true;
    });
    // Taken before the lighthouse goes on to level 7, so on a new save the picture shows the pads
    // as they stand at level 3.
    then_shot(1.0, "town", "00_pads.png");
    then(0.0, [this] {
        raise("light", std::max(7, h_.game().lvl("light")));
        return true;
    });
    // Each plot: the character walks onto its pad and presses the card's button once it shows.
    for (const Data::Plot& p : Data::PLOTS()) {
        // The id is copied into a string of its own because the steps run long after this loop has
        // ended.
        const std::string id(p.id);
        // A poll is called many times and its function object may be copied, so its running values
        // live behind shared pointers. Each plot gets its own clock; `first` starts true for the
        // first plot alone, so the card is pictured once in the whole run.
        auto waited = std::make_shared<double>(0.0);
        auto first = std::make_shared<bool>(id == std::string(Data::PLOTS()[0].id));
        then(0.0, [this, id] {
            Game& g = h_.game();
            // Tops the wallet up to what is still owed on the plot instead of adding to it. With
            // 500 left to pay, 200 coins become 500 and 900 stay 900. The sales count below is
            // lifted to the plot's requirement in the same way.
            g.s["coins"] = std::max<int64_t>(js::i64(g.s, "coins", 0), g.plot_price_left(id));
            // The sales the plot waits for, as in a harbour played long enough.
            js::obj(g.s, "stats")["sold"] = std::max<int64_t>(g.stat("sold"), Data::plot(id).req);
            if (town_)
                if (const Town::Pad* pad = town_->pad(id)) put(pad->pos.x, pad->pos.z);
            return true;
        });
        // Polls ten times a game second. Until the character counts as near this plot it asks for
        // another go, for at most 8 s. For the first plot the next poll takes the picture of the
        // unpressed card and returns false, so the press comes one poll later. After the time
        // limit it goes on without a press, and the check below fails the run if the plot is not
        // built.
        then(0.1, [this, id, waited, first] {
            Game& g = h_.game();
            *waited += 0.1;
            const bool near = town_ && town_->near_plot == id;
            if (!near && *waited < 8.0) return false;
            if (near && *first) {
                *first = false;
                shot("town", "00b_buy_card.png");
                return false;
            }
            // The card's button, as a finger presses it.
            if (near && h_.hud().card().visible) h_.hud().action_pressed.emit();
            // Read straight after the signal, so the purchase has to happen inside the handlers of
            // action_pressed; a handler that put the work off to a later frame would be reported
            // here as built=false.
            const bool built = g.plot_built(id);
            print(runs::format("TOWNTEST plot %s built=%s after %.1fs coins=%d", id.c_str(),
                               yes(built), *waited,
                               int(std::min<int64_t>(js::i64(g.s, "coins", 0), INT32_MAX))));
            check(g.plot_built(id));
            // On failure the plot's own lock text is printed too, which tells a requirement not
            // met from a card that was not pressed.
            if (!g.plot_built(id)) print("TOWNTEST plot " + id + " lock: " + g.plot_lock(id));
            return true;
        });
    }
    // The businesses at work: money for their upgrades, then 150 s of them at 3 × speed.
    then(1.0, [this] {
        Game& g = h_.game();
        // The coins go in before the upgrades are bought, since buy_town stops at the first level
        // of an upgrade that the wallet does not cover.
        g.s["coins"] = js::i64(g.s, "coins", 0) + 200'000;
        big_harbour(4);
        buy_town();
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 8.0);
        // Waits count game time, so the 150 s of the next step pass in about 50 real seconds at
        // this speed. That step sets the speed back to 1 before it does anything else.
        h_.set_speed(3.0);
        return true;
    });
    then(150.0, [this] {
        h_.set_speed(1.0);
        Game& g = h_.game();
        // The record may hold null or an empty object when no order stands; both are printed as
        // "none". The register is a 64-bit count, so it is clamped before it goes through %d.
        const Json& order = js::at(g.s, "order");
        print(runs::format(
            "TOWNTEST cans_out=%d can_in=%d order=%s diners=%d register=%d sold=%d",
            int(js::len(js::at(g.s, "can_out"))), int(js::len(js::at(g.s, "can_in"))),
            order.is_object() && !order.empty() ? js::str(order, "kind", "?").c_str() : "none",
            town_ ? int(town_->restaurant.diners.size()) : 0,
            int(std::min<int64_t>(js::i64(g.s, "register", 0), INT32_MAX)), int(g.stat("sold"))));
        shot("town", "01_overview.png");
        return true;
    });
    for (const Data::Plot& p : Data::PLOTS()) {
        const std::string id(p.id);
        // Stands 2.5 units in front of the plot, and the picture waits one second more so the
        // camera has time to settle there. The plot is captured by value, since the loop variable
        // is gone when the step runs.
        then(0.0, [this, p] {
            put(p.x, p.z + 2.5);
            return true;
        });
        then(1.0, [this, id] {
            shot("town", runs::format("02_%s.png", id.c_str()));
            return true;
        });
    }
    // A can order of 24 with 30 cans waiting: the loader fills the truck and the driver leaves.
    auto seen = std::make_shared<double>(0.0);
    // Replaces the waiting cans and the order outright, so the outcome does not depend on what the
    // 150 s at work left behind: 30 cans against a need of 24 leave 6 over. Without a depot the
    // run is marked as failed but the script goes on to its other parts.
    then(0.0, [this, seen] {
        Game& g = h_.game();
        if (!town_ || !town_->trucks.built()) {
            print("TOWNTEST no truck depot");
            check(false);
            return true;
        }
        Json cans = Json::array();
        const std::string fish = g.unlocked_fish().empty() ? "sardine" : g.unlocked_fish()[0];
        for (int i = 0; i < 30; ++i) cans.push_back(fish);
        g.s["can_out"] = cans;
        // An order standing in the record meets a parked truck, as after a restart: the depot
        // takes it up from there without drawing one of its own.
        g.s["order"] = Json{{"kind", "can"},  {"need", 24},  {"have", 0},
                            {"left", 600.0},  {"value", 0.0}, {"hand", Json::array()}};
        town_->trucks.truck_state = "away";
        put(town::PARK.x - 2.0, town::PARK.z + 2.0);
        *seen = 0.0;
        return true;
    });
    // Waits until the order record shows something in the loader's hand, so the picture catches
    // the loader carrying, or until 30 s have passed. Running out of time is only reported here;
    // the verdict comes with the next poll. The shared clock is put back to zero for it.
    then(0.1, [this, seen] {
        *seen += 0.1;
        if (!town_) return true;
        const Json& order = js::at(h_.game().s, "order");
        const bool carrying = js::len(js::at(order, "hand")) > 0;
        if (!carrying && *seen < 30.0) return false;
        print(runs::format("TOWNTEST loader state=%s have %d -> %s hand=%d",
                           town_->trucks.loader_state.c_str(), int(js::i64(order, "have", 0)),
                           town_->trucks.truck_state.c_str(), int(js::len(js::at(order, "hand")))));
        shot("town", "04_loader.png");
        *seen = 0.0;
        return true;
    });
    // The order counts as done when its record is null or empty, not when `have` reaches `need`.
    // It gets 60 s, and an order still open after that fails the run.
    then(0.1, [this, seen] {
        *seen += 0.1;
        if (!town_) return true;
        const Json& order = js::at(h_.game().s, "order");
        const bool open = order.is_object() && !order.empty();
        if (open && *seen < 60.0) return false;
        print(runs::format("TOWNTEST truck state after order: %s driver visible=%s",
                           town_->trucks.truck_state.c_str(),
                           yes(town_->trucks.loader_visible())));
        check(!open);
        *seen = 0.0;
        return true;
    });
    // Both "leaving" and "away" count as gone, since the truck may already have passed through the
    // first state between two polls. The result is printed without being checked.
    then(0.1, [this, seen] {
        *seen += 0.1;
        if (!town_) return true;
        const bool gone = town_->trucks.truck_state == "away" || town_->trucks.truck_state == "leaving";
        if (!gone && *seen < 20.0) return false;
        print(runs::format("TOWNTEST driver back in cab, truck gone=%s after %.1fs", yes(gone),
                           *seen));
        return true;
    });
    // A cashier at the stall: the shelf is kept full until one hands packs over.
    then(0.0, [this, seen] {
        Game& g = h_.game();
        // At least level 1 of this upgrade is needed for the step that follows, which looks for a
        // cashier; a higher level in the save is kept.
        raise("counterSpeed", std::max(1, g.lvl("counterSpeed")));
        put(harbour::Z_REGISTER.x - 1.0, harbour::Z_REGISTER.z + 1.5);
        *seen = 0.0;
        return true;
    });
    // -1 means not read yet. The first poll stores the sales count of that moment, so the sales
    // made earlier in the run do not pass for the cashier's.
    auto sold0 = std::make_shared<int64_t>(-1);
    then(0.2, [this, seen, sold0] {
        Game& g = h_.game();
        *seen += 0.2;
        if (*sold0 < 0) *sold0 = g.stat("sold");
        // Refilled on each poll: if 3 of the 8 packs went since the last one, 3 are pushed again.
        // Without this an emptied shelf could hold up the sale the poll waits for.
        Json& shelf = js::arr(g.s, "shelf");
        const std::string fish = g.unlocked_fish().empty() ? "sardine" : g.unlocked_fish()[0];
        while (js::len(shelf) < 8) shelf.push_back(fish);
        Workers* crew = h_.find<Workers>();
        const bool found = crew && crew->_cashier() != nullptr;
        const bool handed = g.stat("sold") > *sold0;
        // Both have to hold in the same poll: a cashier exists and the sales count has risen.
        // After 40 s the script goes on with found=false and leaves the exit code alone.
        if (!(found && handed) && *seen < 40.0) return false;
        print(runs::format("TOWNTEST cashier found=%s waited=%.1fs", yes(found && handed), *seen));
        shot("town", "05_cashier.png");
        return true;
    });
    then(0.0, [this] {
        if (stations_) stations_->_open_station("cannery");
        return true;
    });
    then_shot(0.5, "town", "03_cannery_panel.png");
    then(0.0, [this] {
        h_.hud().close_panel();
        print("TOWNTEST done");
        return true;
    });
}

// ---- the aquarium -----------------------------------------------------------------------------------

void Runs::aqtest() {
    // Looked up once while the script is laid out and captured by the steps. The lookup can give
    // null, which is why the steps test the pointer before using it. A scene reload lays out a new
    // script with a lookup of its own.
    Aquarium* aq = h_.find<Aquarium>();
    auto line = [this](const std::string& l) { print("AQ " + l); };
    // After the rebirth the scene comes back without the tank's run: the report, and done.
    if (h_.game().has_mark("aq_rebirth")) {
        // The second half of the run, chosen by the mark that the last step of the first half sets
        // just before the rebirth. The tank is switched on again before its view is opened, and
        // the counts printed show what the rebirth left of it.
        then(1.0, [this, aq] {
            Game& g = h_.game();
            g.set_aq_enabled(true);
            print(runs::format("REBIRTH stars=%d aq_open=%s fish=%d", int(g.stars()),
                               yes(js::boolean(js::at(g.s, Aq::KEY), Aq::key::OPEN, false)),
                               int(js::len(js::at(js::at(g.s, Aq::KEY), Aq::key::FISH)))));
            if (aq) aq->open_view();
            shot("aqtest", "10_after_rebirth.png");
            return true;
        });
        then(0.0, [this, aq] {
            if (aq) aq->close_view();
            // Both marks go only after the report, so the next start of this run begins with the
            // first half again.
            h_.game().clear_mark("aq_rebirth");
            h_.game().clear_mark("rt_step");
            print("AQTEST DONE");
            return true;
        });
        return;
    }
    then(0.0, [this, aq, line] {
        Game& g = h_.game();
        // The feature is off for players; this run switches it on for itself.
        g.set_aq_enabled(true);
        raise("light", std::max(Aq::LIGHT_LEVEL, g.lvl("light")));
        // The tank opens through catches rather than by setting its flag, so the unlocking itself
        // is exercised. If it stays shut the run ends here with code 1, because the later steps
        // have nothing to work on.
        const bool open = aq && aq->catch_until_open();
        line(runs::format("unlock open=%s catches=%d", yes(open), int(g.stat("catches"))));
        check(open);
        if (!open) {
            finish(1);
            return true;
        }
        aq->open_view();
        return true;
    });
    then_shot(1.0, "aqtest", "01_unlock.png");
    then(0.0, [this, aq, line] {
        Game& g = h_.game();
        if (!aq) return true;
        g.s["coins"] = js::i64(g.s, "coins", 0) + 1'000'000'000;
        g.s["pearls"] = js::i64(g.s, "pearls", 0) + 10'000;
        // A bigger tank first, so a pair of every species fits.
        for (int i = 0; i < Aq::TANK_MAX; ++i) aq->buy("tank");
        int added = 0;
        // Tries to put a male and a female of each species into the tank, for the breeding step
        // further down. A result of zero or less means the fish was not added, and it is left out
        // of the count; the check asks for at least one.
        for (const Aq::Species& sp : Aq::SPECIES)
            for (const char* sex : {"m", "f"}) {
                const int64_t uid = aq->add_fish(sp.id, 1e7);
                if (uid <= 0) continue;
                ++added;
                // add_fish is given no sex, so the new record is found again by its uid and its
                // sex overwritten. Without this the two fish of a species might come out alike and
                // no pair would be certain.
                for (Json& f : js::arr(js::obj(g.s, Aq::KEY), Aq::key::FISH))
                    if (js::i64(f, Aq::key::F_UID, 0) == uid) f[Aq::key::F_SEX] = sex;
            }
        line(runs::format("filled %d fish, capacity %d", added, g.aq_capacity()));
        h_.hud().close_panel();
        check(added > 0);
        return true;
    });
    then_shot(1.0, "aqtest", "02_full.png");
    then(0.0, [this, aq, line] {
        Game& g = h_.game();
        if (!aq) return true;
        aq->feed();
        line(runs::format("fed hungry=%d starving=%d", g.aq_hungry(), g.aq_starving()));
        return true;
    });
    then_shot(0.5, "aqtest", "03_fed.png");
    // Breeding: a few hours of the tank's own time.
    then(0.0, [this, line] {
        // Drives the tank directly, eight steps of BREED[0] each, so no game time passes for the
        // rest of the harbour. Food is used between the steps. The egg and birth counts are read
        // first, so the line can show them before and after; nothing here is checked.
        Game& g = h_.game();
        const size_t eggs0 = js::len(js::at(js::at(g.s, Aq::KEY), Aq::key::EGGS));
        const int64_t bred0 = js::i64(js::at(g.s, Aq::KEY), Aq::key::BRED, 0);
        for (int i = 0; i < 8; ++i) {
            g.aq_step(Aq::BREED[0]);
            (void)g.aq_use_food();
        }
        const Json& rec = js::at(g.s, Aq::KEY);
        line(runs::format("bred eggs=%d->%d bred=%d->%d fish=%d", int(eggs0),
                          int(js::len(js::at(rec, Aq::key::EGGS))), int(bred0),
                          int(js::i64(rec, Aq::key::BRED, 0)),
                          int(js::len(js::at(rec, Aq::key::FISH)))));
        return true;
    });
    then_shot(0.5, "aqtest", "04_bred.png");
    then(0.0, [this, aq, line] {
        Game& g = h_.game();
        if (!aq) return true;
        js::obj(g.s, Aq::KEY)[Aq::key::DIRT] = 1.0;
        line(runs::format("dirty=%s", yes(g.aq_dirty())));
        // Scrubbing is a toggle, so its state is tested first: a plain call with the mode already
        // on would switch it off. The scrubbing poll tests it again before leaving the mode.
        if (!aq->scrubbing()) aq->toggle_scrub();
        return true;
    });
    then_shot(0.5, "aqtest", "05_dirty.png");
    auto scrubs = std::make_shared<int>(0);
    // One stroke each 0.05 s of game time until the dirt is down to 0.001. The limit of 400
    // strokes comes to 20 s, after which the step goes on and the check decides by the game's own
    // dirty test.
    then(0.05, [this, aq, scrubs, line] {
        Game& g = h_.game();
        if (!aq) return true;
        aq->scrub(120.0);
        ++*scrubs;
        // Scrubbed until the glass is clear, not only below the "dirty" mark.
        const double dirt = js::num(js::at(g.s, Aq::KEY), Aq::key::DIRT, 0.0);
        if (dirt > 0.001 && *scrubs < 400) return false;
        if (aq->scrubbing()) aq->toggle_scrub();
        line(runs::format("scrubbed in %d strokes dirty=%s", *scrubs, yes(g.aq_dirty())));
        check(!g.aq_dirty());
        return true;
    });
    then_shot(0.5, "aqtest", "06_clean.png");
    then(0.0, [this, aq, line] {
        Game& g = h_.game();
        if (!aq) return true;
        js::obj(g.s, Aq::KEY)[Aq::key::TILL] = 500.0;
        // The payout is measured as the difference in the wallet, so the printed figure is what
        // the player would really receive. The sale of a fish further down is measured the same
        // way.
        const int64_t coins0 = js::i64(g.s, "coins", 0);
        aq->collect_till();
        line(runs::format("till paid %lld", (long long)(js::i64(g.s, "coins", 0) - coins0)));
        // Everything in its shop, as often as it is offered.
        int bought = 0;
        std::vector<std::string> items = {"food", "tank", "filter", "heater", "feeder"};
        for (const Aq::Deco& d : Aq::DECOS) items.emplace_back(d.id);
        for (const std::string& it : items)
            for (int k = 0; k < 8; ++k) {
                // A purchase is recognised by the wallet going down. If the coins are 1,000 before
                // and 900 after, it counts and the item is tried again, up to 8 times; if they are
                // still 1,000, the item is sold out, refused or free, and the loop moves to the
                // next one.
                const int64_t coins = js::i64(g.s, "coins", 0);
                aq->buy(it);
                if (js::i64(g.s, "coins", 0) >= coins) break;
                ++bought;
            }
        line(runs::format("shop bought=%d deco=%.2f", bought, g.aq_deco_bonus()));
        aq->fill_shop();
        return true;
    });
    then_shot(0.5, "aqtest", "07_shop.png");
    then(0.0, [this, aq, line] {
        Game& g = h_.game();
        if (!aq) return true;
        h_.hud().close_panel();
        const Json& list = js::at(js::at(g.s, Aq::KEY), Aq::key::FISH);
        if (js::len(list) == 0) return true;
        // The uid is copied out before the sale, because selling changes the list this record sits
        // in. An empty tank ends the step early, with nothing sold and the fish list not opened.
        const int64_t uid = js::i64(list[0], Aq::key::F_UID, 0);
        const int64_t coins0 = js::i64(g.s, "coins", 0);
        aq->sell(uid);
        line(runs::format("sold %lld for %lld", (long long)uid,
                          (long long)(js::i64(g.s, "coins", 0) - coins0)));
        aq->fill_fish();
        return true;
    });
    then_shot(0.5, "aqtest", "08_fish.png");
    // Back three times: the list, the view, then the harbour's leave question.
    for (int i = 1; i <= 3; ++i) {
        // Each press is a step of its own with 0.3 s before it, so the line shows the state that
        // one press left. A dash stands for no open panel.
        then(0.3, [this, aq, i] {
            h_.press_back();
            print(runs::format("BACK%d panel=%s view=%s", i,
                               h_.hud().panel_open.empty() ? "-" : h_.hud().panel_open.c_str(),
                               yes(aq && aq->shown())));
            return true;
        });
    }
    then(0.3, [this] {
        h_.hud().close_panel();
        Game& g = h_.game();
        print(runs::format("ACH claimable=%d", g.ach_claimable()));
        if (Legacy* legacy = h_.find<Legacy>()) legacy->fill();
        return true;
    });
    then_shot(0.5, "aqtest", "09_achievements.png");
    // The save: its backup and no temporary file; a cut-off file and a newer version's file.
    then(0.0, [this] {
        Game& g = h_.game();
        h_.hud().close_panel();
        // Saved twice so that a file is already in place when the second save is written: on a
        // fresh data directory the first save has nothing earlier to keep as a backup.
        h_.save();
        h_.save();
        const std::string path = g.save_path;
        const bool bak = qm::files::exists(path + ".bak"), tmp = qm::files::exists(path + ".tmp");
        print(runs::format("SAVE backup=%s temp=%s", yes(bak), yes(tmp)));
        check(bak && !tmp);
        // A full copy of the state. The two loads below replace g.s, and save_path points at files
        // of the test meanwhile; both are put back before the step returns, otherwise the game
        // would go on with the test's state and save into the test's file.
        const Json keep = g.s;
        const std::string dir = qm::files::join(g.data_dir(), "aqtest");
        qm::files::make_dirs(dir);
        const std::string cut = qm::files::join(dir, "cut_save.json");
        std::string text = keep.dump();
        // Half of the text is no longer complete JSON. The .bak and .tmp beside it are removed as
        // well, so that leftovers of an earlier run cannot supply a whole save in its place.
        qm::files::write(cut, text.substr(0, text.size() / 2));
        qm::files::remove(cut + ".bak");
        qm::files::remove(cut + ".tmp");
        g.save_path = cut;
        const bool loaded_cut = g.load_game();
        // No catches in the record is taken as the sign of a new game; missing statistics read as
        // 0 too. Only this is checked, while the result of load_game is just printed.
        const bool fresh = js::i64(js::at(g.s, "stats"), "catches", 0) == 0;
        print(runs::format("SAVE cut-off loaded=%s fresh=%s", yes(loaded_cut), yes(fresh)));
        check(fresh);
        const std::string newer = qm::files::join(dir, "newer_save.json");
        Json future = keep;
        // A save from five versions ahead has to load and keep its number. A loader that wrote its
        // own version into the state would fail the check below.
        future["v"] = Game::SAVE_VERSION + 5;
        qm::files::write(newer, future.dump());
        g.save_path = newer;
        const bool loaded_new = g.load_game();
        const int64_t v = js::i64(g.s, "v", 0);
        print(runs::format("SAVE newer loaded=%s v=%d", yes(loaded_new), int(v)));
        check(loaded_new && v == Game::SAVE_VERSION + 5);
        g.s = keep;
        g.save_path = path;
        return true;
    });
    // A rebirth with the tank open: the scene reloads and reports.
    then(0.5, [this] {
        Game& g = h_.game();
        // Meets the conditions for a rebirth by hand: each harbour is added to the unlocked list
        // unless it is there already, so no id appears twice, and the lifetime earnings are lifted
        // to at least a million million.
        for (const Data::Region& r : Data::REGIONS()) {
            Json& un = js::arr(g.s, "unlocked");
            if (std::find(un.begin(), un.end(), Json(std::string(r.id))) == un.end())
                un.push_back(std::string(r.id));
        }
        js::obj(g.s, "stats")["earned"] =
            std::max<int64_t>(g.stat("earned"), int64_t(1'000'000'000'000LL));
        // The marks are set before the rebirth because the scene that comes after it reads them to
        // pick the report half. If the rebirth is not possible they are cleared again, so a later
        // start does not report one that never took place.
        g.set_mark("aq_rebirth", true);
        g.set_mark("rt_step", 1);
        Legacy* legacy = h_.find<Legacy>();
        print(runs::format("REBIRTH can=%s stars_now=%d", yes(g.can_rebirth()),
                           int(g.stars_now())));
        if (!legacy || !g.can_rebirth() || g.stars_now() < 1) {
            g.clear_mark("aq_rebirth");
            g.clear_mark("rt_step");
            check(false);
            print("AQTEST DONE");
            return true;
        }
        legacy->rebirth();
        // The scene reloads at the end of the frame; the new one carries the rest.
        if (h_.reloading()) script_.resize(at_ + 1);
        return true;
    });
}

// ---- the store's pictures -------------------------------------------------------------------------

void Runs::storeshots() {
    // The language is read while the script is laid out and becomes part of the folder name, so
    // the pictures of different languages do not overwrite each other.
    const std::string lang = known_lang(js::str(h_.game().s, "lang", "tr"));
    const std::string folder = "store_" + (lang.empty() ? std::string("tr") : lang);
    then(0.0, [this] {
        Game& g = h_.game();
        g.s["coins"] = js::i64(g.s, "coins", 0) + 5'000'000;
        raise("light", std::max(7, g.lvl("light")));
        // Read before the purchases, because buy_all raises the sales count to open its gates.
        // Afterwards the count is set from this value with a floor of 5,000: 120 becomes 5,000 and
        // 7,200 stays 7,200.
        const int64_t sold = g.stat("sold");
        big_harbour(8);
        buy_all("brand");
        buy_town();
        // The gates buy_all opened are not the harbour's sales.
        js::obj(g.s, "stats")["sold"] = std::max<int64_t>(sold, 5000);
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 2.0);
        print(runs::format("STORESHOTS size %dx%d", h_.window_size().x, h_.window_size().y));
        return true;
    });
    // Five waits of 10 s give the harbour 50 s of work before its first picture, so there are
    // goods and customers to show. The counters printed each time tell at which stage the flow
    // stops if a picture comes out empty.
    for (int i = 1; i <= 5; ++i) {
        then(10.0, [this] {
            Game& g = h_.game();
            print(runs::format("STOREFLOW catches=%d processed=%d sold=%d crate=%d shelf=%d",
                               int(g.stat("catches")), int(g.stat("processed")),
                               int(g.stat("sold")), int(js::len(js::at(g.s, "crate"))),
                               int(js::len(js::at(g.s, "shelf")))));
            return true;
        });
    }
    then(0.0, [this, folder] {
        shot(folder, "1_harbour.png");
        return true;
    });
    then(0.0, [this] {
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 12.0);
        return true;
    });
    then(1.5, [this, folder] {
        shot(folder, "0_overview.png");
        return true;
    });
    then(0.0, [this] {
        Game& g = h_.game();
        g.set_aq_enabled(true);
        Aquarium* aq = h_.find<Aquarium>();
        // If the tank cannot be opened the step ends without opening its view, and the script
        // carries on with the remaining pictures.
        if (!aq || !aq->catch_until_open()) return true;
        // The largest tank and every decoration, paid for without touching the wallet the
        // pictures show.
        const int64_t coins = js::i64(g.s, "coins", 0);
        g.s["coins"] = int64_t(1'000'000'000'000LL);
        for (int i = 0; i < Aq::TANK_MAX; ++i) aq->buy("tank");
        for (const Aq::Deco& d : Aq::DECOS) aq->buy(std::string(d.id));
        g.s["coins"] = coins;
        for (const Aq::Species& sp : Aq::SPECIES) aq->add_fish(sp.id, 1e7);
        h_.hud().close_panel();
        aq->open_view();
        return true;
    });
    // Long enough for the opening's banner to pass.
    then(4.0, [this, folder] {
        shot(folder, "2_aquarium.png");
        return true;
    });
    then(0.0, [this] {
        if (Aquarium* aq = h_.find<Aquarium>()) aq->close_view();
        if (meta_) meta_->fill_shop();
        return true;
    });
    then(0.5, [this, folder] {
        shot(folder, "3_shop.png");
        return true;
    });
    then(0.0, [this] {
        h_.hud().close_panel();
        if (meta_) meta_->fill_map();
        return true;
    });
    then(0.5, [this, folder] {
        shot(folder, "4_map.png");
        return true;
    });
    then(0.0, [this, folder] {
        // The map is closed by a call of its own in addition to the HUD panel, here and in the
        // second pack's pages.
        if (meta_) meta_->close_map();
        h_.hud().close_panel();
        print("STORESHOTS DONE " + folder);
        return true;
    });
}

// ---- the second pack's screens -------------------------------------------------------------------

void Runs::pack2shot() {
    // Runs once per harbour: each scene pictures its own sea event, then travels on, and the mark
    // p2_step tells the next scene how far the tour is. The panels are pictured at step 0 only.
    // The tag goes into folder and file names, so harbour r1 gives pack2/r1/r1_harbour.png, and
    // r1_night with a forced night.
    Game& g0 = h_.game();
    const std::string rid = known_region(js::str(g0.s, "cur", "r1"));
    const bool night = g0.has_mark("force_night");
    const std::string tag = rid + (night ? "_night" : "");
    const std::string dir = qm::files::join("pack2", tag);
    // With a forced night only the harbour's picture.
    if (night) {
        then(2.0, [this, dir, tag] {
            shot(dir, tag + "_harbour.png");
            print("PACK2SHOT night done");
            return true;
        });
        return;
    }
    // A mark that was never set reads as 0, which is the start of the tour.
    const int step = int(js::num(g0.mark("p2_step"), 0.0));
    if (step == 0) {
        then(0.0, [this] {
            Game& g = h_.game();
            g.s["coins"] = js::i64(g.s, "coins", 0) + 1'000'000;
            g.s["pearls"] = js::i64(g.s, "pearls", 0) + 5'000;
            g.s["tokens"] = js::i64(g.s, "tokens", 0) + 500;
            raise("light", std::max(7, g.lvl("light")));
            big_harbour(3);
            return true;
        });
        then(1.0, [this, dir, tag] {
            shot(dir, tag + "_harbour.png");
            return true;
        });
        // The pages are a table of functions taking the Runs object, so one loop can open and
        // picture them all. The lambdas are written inside a member function and may therefore use
        // its private fields.
        struct Page {
            const char* name;
            std::function<void(Runs&)> open;
        };
        const std::vector<Page> pages = {
            {"watchman", [](Runs& r) { r.h_.open_screen(Night::SCREEN); }},
            {"decor", [](Runs& r) {
                 if (Festival* f = r.h_.find<Festival>()) f->fill_decor();
             }},
            {"festival", [](Runs& r) {
                 if (Festival* f = r.h_.find<Festival>()) f->fill();
             }},
            {"startree", [](Runs& r) {
                 if (Legacy* l = r.h_.find<Legacy>()) l->fill_tree();
             }},
            {"story", [](Runs& r) {
                 if (Story* s = r.h_.find<Story>()) s->fill();
             }},
            {"album", [](Runs& r) {
                 if (r.meta_) r.meta_->fill_album();
             }},
            {"map", [](Runs& r) {
                 if (r.meta_) r.meta_->fill_map();
             }},
        };
        for (const Page& p : pages) {
            // What the previous page left open is closed first, so two screens never share a
            // picture. The page is captured by value because the table is gone by the time the
            // step runs.
            then(0.0, [this, p] {
                if (meta_) meta_->close_map();
                h_.hud().close_panel();
                p.open(*this);
                return true;
            });
            then(0.5, [this, p, dir, tag] {
                shot(dir, tag + "_" + p.name + ".png");
                return true;
            });
        }
        then(0.0, [this] {
            if (meta_) meta_->close_map();
            h_.hud().close_panel();
            return true;
        });
    }
    // This harbour's sea event: the warning, every target tapped, the event itself.
    auto taps = std::make_shared<int>(0);
    then(0.5, [this] {
        Game& g = h_.game();
        raise("light", std::max(3, g.lvl("light")));
        if (Storm* st = h_.find<Storm>()) st->warn();
        return true;
    });
    then(0.5, [this, dir, tag] {
        shot(dir, tag + "_sea_warn.png");
        return true;
    });
    // The targets are tapped as they stand, each as often as it needs, for at most 20 s.
    auto waited = std::make_shared<double>(0.0);
    // Each poll taps the first target that is not tied yet and then stops, so a target needing
    // several taps is met again on later polls. Three targets of two taps each take at least six
    // polls. Taps that fall off screen are not counted, and the same target is tried again.
    then(0.1, [this, taps, waited] {
        Storm* st = h_.find<Storm>();
        *waited += 0.1;
        if (!st) return true;
        bool left = false;
        for (const Storm::Target& t : st->targets()) {
            if (t.tied) continue;
            left = true;
            qm::vec3 at = t.at;
            // A target with a node in the scene is tapped where the node stands now, since it may
            // have moved; the stored point serves when the node is gone. The tap is aimed above
            // that point, 4 units in fog and 1.5 otherwise.
            if (qm::Node* n = h_.scene().get(t.node)) at = n->world_position();
            if (tap_at(at + qm::vec3(0.0f, st->kind() == "fog" ? 4.0f : 1.5f, 0.0f))) ++*taps;
            break;
        }
        // Targets that come with the event itself: the warning's rest passes at once.
        if (!st->active() && (!left || !st->taps_in_warning())) {
            // Stepping by the time left plus a hundredth carries the event just past the end of
            // its warning. max keeps a negative remainder from running time backwards. The poll
            // then returns false so that the targets are looked at once more with the event under
            // way.
            st->step(std::max(0.0, st->left()) + 0.01);
            return false;
        }
        return (!left && st->active()) || *waited > 20.0;
    });
    then(1.0, [this, dir, tag] {
        shot(dir, tag + "_sea_active.png");
        return true;
    });
    then(0.0, [this, taps, step] {
        Game& g = h_.game();
        Storm* st = h_.find<Storm>();
        // Counts the targets and notes whether all are tied. Without a Storm, or with no targets,
        // the line shows 0 targets and ready=true, so read the two values together.
        int n = 0;
        bool ready = true;
        if (st)
            for (const Storm::Target& t : st->targets()) {
                ++n;
                ready = ready && t.tied;
            }
        print(runs::format("PACK2SHOT sea %s targets=%d taps=%d ready=%s",
                           st ? st->kind().c_str() : "-", n, *taps, yes(ready)));
        // The event runs out; the next harbour has the next kind.
        if (st && st->active()) st->step(st->left() + 0.01);
        const Data::Region& next = g.next_region();
        if (next.valid()) {
            // Set before travelling, since the new scene reads it while laying out its script.
            // When travel_on succeeds the rest of the old script is dropped and the running step
            // kept; when it fails, or no harbour is left, the tour ends below with the mark
            // cleared and a summary.
            g.set_mark("p2_step", step + 1);
            if (travel_on()) {
                script_.resize(at_ + 1);
                return true;
            }
        }
        g.clear_mark("p2_step");
        const Json& fest = js::at(g.s, "fest");
        print(runs::format("PACK2SHOT done fest=%d story=%s tree=%d decor=%.3f offline=%.2f",
                           int(js::i64(fest, "pts", 0)),
                           !g.story_letter().id.empty() ? std::string(g.story_letter().id).c_str() : "-",
                           int(g.stars_spent()), Decor::bonus(g), g.offline_eff()));
        return true;
    });
}

// ---- the feature walk-through ---------------------------------------------------------------------

void Runs::featuretest() {
    // True as soon as one of the four side buttons is visible. It tells whether a new game starts
    // with the side column hidden.
    auto side_shown = [this] {
        for (const char* b : {"shop", "missions", "map", "more"})
            if (const Hud::SideButtonView* v = h_.hud().side(b); v && v->visible) return true;
        return false;
    };
    // Joins the names of the opened features with commas, in the order they are stored, and gives
    // a dash for none. Entries that are not strings are passed over, as get would throw on them.
    auto feats = [this] {
        std::string out;
        for (const Json& f : js::at(h_.game().s, "feat"))
            if (f.is_string()) out += (out.empty() ? "" : ",") + f.get<std::string>();
        return out.empty() ? std::string("-") : out;
    };
    then(1.0, [this, feats, side_shown] {
        print(runs::format("FT start features=%s side_visible=%s", feats().c_str(),
                           yes(side_shown())));
        shot("features", "01_start.png");
        return true;
    });
    // The first hint, then the first catch at the spot.
    then(0.0, [this] {
        put(harbour::Z_SPOT.x, harbour::Z_SPOT.z);
        return true;
    });
    // One clock shared by several polls below; a poll that ends with a reset hands it on at zero.
    auto waited = std::make_shared<double>(0.0);
    // Gives the hint 20 s to appear. A hint that does not come is printed as false and the script
    // goes on; only the catch in the next poll counts towards the exit code.
    then(0.25, [this, waited] {
        *waited += 0.25;
        const Hints* hints = h_.find<Hints>();
        const bool hinted = hints && h_.hud().hint().visible;
        if (!hinted && *waited < 20.0) return false;
        print(runs::format("FT hint first=%s after %.1fs", yes(hinted), *waited));
        shot("features", "02_first_hint.png");
        *waited = 0.0;
        return true;
    });
    then(0.25, [this, waited] {
        *waited += 0.25;
        Game& g = h_.game();
        if (g.stat("catches") < 1 && *waited < 30.0) return false;
        print(runs::format("FT catch first=%d after %.1fs", int(g.stat("catches")), *waited));
        check(g.stat("catches") >= 1);
        shot("features", "03_first_catch.png");
        *waited = 0.0;
        return true;
    });
    // A perfect hit: the needle stands in the gold when the meter is pressed.
    then(0.05, [this, waited] {
        *waited += 0.05;
        HandFishing* hf = h_.find<HandFishing>();
        if (!hf) return true;
        if (!(hf->meter && hf->meter->showing()) && *waited < 30.0) return false;
        // The needle is moved to the centre and the meter pressed within the same call, so it
        // cannot drift in between and the result does not hang on timing. The counter is compared
        // before and after the press; if the meter never showed, nothing is pressed and the check
        // fails.
        const int perfect0 = hf->landed[2];
        if (hf->meter && hf->meter->showing()) {
            hf->meter->needle = hf->meter->center;
            hf->tap_meter();
        }
        print(runs::format("FT perfect=%s combo=%d", yes(hf->landed[2] > perfect0), hf->combo));
        check(hf->landed[2] > perfect0);
        return true;
    });
    then_shot(0.3, "features", "04_perfect.png");
    // Four lighthouse levels, each opening what it opens.
    then(0.0, [this] {
        Game& g = h_.game();
        js::obj(g.s, "stats")["sold"] = std::max<int64_t>(g.stat("sold"), 100);
        return true;
    });
    // Each pass raises the lighthouse to at least `lv`, opens what that level allows and prints
    // the list, so consecutive lines show what each level added. A save that starts at level 4
    // prints 4, 4, 4 and 5.
    for (int lv = 2; lv <= 5; ++lv) {
        then(0.5, [this, lv, feats] {
            raise("light", std::max(lv, h_.game().lvl("light")));
            h_.game().open_features();
            print(runs::format("FT light %d features=%s", h_.game().lvl("light"), feats().c_str()));
            return true;
        });
    }
    then_shot(0.5, "features", "05_light.png");
    // The tower and its panel.
    then(0.0, [this] {
        // Takes the camera over so that the game's own following does not move it before the
        // picture; the step after the picture gives it back. The eye stands at (6, 7, 9) from the
        // tower and looks at a point 3 units up it, which is the direction (-6, -4, -9) before
        // normalising.
        h_.steer_camera(true);
        qm::Camera& cam = h_.scene().camera;
        if (World* w = h_.world(); w && w->lighthouse) {
            const qm::vec3 at = w->lighthouse->world_position();
            cam.position = at + qm::vec3(6.0f, 7.0f, 9.0f);
            cam.look_along(glm::normalize(at + qm::vec3(0.0f, 3.0f, 0.0f) - cam.position));
        }
        return true;
    });
    then_shot(0.3, "features", "06_tower.png");
    then(0.0, [this] {
        h_.steer_camera(false);
        if (stations_) stations_->_open_station(std::string(Data::upgrade("light").station));
        return true;
    });
    then_shot(0.5, "features", "07_tower_panel.png");
    then_close();
    // A gold chest's rewards, paged through.
    then(0.0, [this] {
        if (meta_) meta_->_open_chest("gold");
        print(runs::format("FT gold chest reveal=%s", yes(h_.hud().rewards_open())));
        return true;
    });
    then_shot(1.0, "features", "08_gold_chest.png");
    then_reveal(0.4);
    // A captain with the cards for a level.
    then(0.0, [this] {
        Game& g = h_.game();
        const Data::Captain& c = Data::CAPTAINS()[0];
        const int lv0 = g.capt_lv(c.id);
        // The cards for one level are added to those already held: 3 held and 10 needed make 13,
        // so the level-up has to succeed and a refusal fails the run. The old level is read first
        // for the printed line.
        Json& rec = js::obj(js::obj(g.s, "capt"), c.id);
        rec["cards"] = js::i64(rec, "cards", 0) + g.capt_need(c.id);
        const bool up = g.capt_up(c.id);
        print(runs::format("FT captain %s %d->%d up=%s", std::string(c.id).c_str(), lv0,
                           g.capt_lv(c.id), yes(up)));
        check(up);
        if (meta_) meta_->fill_captains();
        return true;
    });
    then_shot(0.5, "features", "09_captain.png");
    then_close();
    // A fish school beside the pier.
    then(0.0, [this] {
        HandFishing* hf = h_.find<HandFishing>();
        if (hf) hf->spawn_school();
        print(runs::format("FT school=%s", yes(hf && hf->school.has_value())));
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z - 4.0);
        return true;
    });
    then_shot(1.0, "features", "10_school.png");
    then(0.0, [this] {
        // The school is ended once its picture is taken, so it does not carry on into the storm
        // scene.
        if (HandFishing* hf = h_.find<HandFishing>()) hf->end_school();
        return true;
    });
    // A storm with every boat tied, and its end.
    auto taps = std::make_shared<int>(0);
    then(0.0, [this] {
        if (Storm* st = h_.find<Storm>()) st->warn();
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 4.0);
        return true;
    });
    then(0.1, [this, taps, waited] {
        *waited += 0.1;
        Storm* st = h_.find<Storm>();
        if (!st) return true;
        // One target per poll, as in the sea event of the second pack: the first untied one is
        // tapped at its present position and the poll returns. When the loop finds none left to
        // tie, the script goes on.
        for (const Storm::Target& t : st->targets()) {
            if (t.tied) continue;
            qm::vec3 at = t.at;
            if (qm::Node* n = h_.scene().get(t.node)) at = n->world_position();
            if (tap_at(at + qm::vec3(0.0f, st->kind() == "fog" ? 4.0f : 1.5f, 0.0f))) ++*taps;
            return *waited > 20.0;
        }
        return true;
    });
    then(0.0, [this, taps] {
        Storm* st = h_.find<Storm>();
        print(runs::format("FT storm kind=%s tied=%s taps=%d", st ? st->kind().c_str() : "-",
                           yes(st && st->all_tied()), *taps));
        // Judged while the warning still stands, before the step below starts the event. A missing
        // Storm fails as well.
        check(st && st->all_tied());
        // The rest of the warning passes at once; the event begins.
        if (st && !st->active()) st->step(st->left() + 0.01);
        return true;
    });
    then_shot(1.0, "features", "11_storm.png");
    then(0.0, [this] {
        Storm* st = h_.find<Storm>();
        if (st && st->active()) st->step(st->left() + 0.01);
        print(runs::format("FT storm over=%s", yes(st && !st->active())));
        return true;
    });
    // The prepared harbour's reward, paged through, then the event screen.
    then_reveal(0.4);
    then(0.0, [this] {
        h_.hud().close_panel();
        if (meta_) meta_->fill_event();
        return true;
    });
    then_shot(0.5, "features", "12_event.png");
    then_close();
    // The wardrobe with a costume just won, and a hint.
    then(0.0, [this] {
        Game& g = h_.game();
        // Adds up the pieces of all costumes instead of counting the entries. If one beanie is
        // owned and a second is granted, the sum goes from 1 to 2 while the number of entries
        // stays the same, so the check also works on a save that has it already.
        auto pieces = [&g] {
            int64_t n = 0;
            const Json& owned = js::at(g.s, "costumes");
            if (owned.is_object())
                for (auto it = owned.begin(); it != owned.end(); ++it) n += js::i64(*it, 0);
            return n;
        };
        const int64_t before = pieces();
        g.grant(Json::array({Json{{"type", "costume"}, {"id", "beanie"}}}));
        h_.dress_player();
        print(runs::format("FT costume pieces %d->%d", int(before), int(pieces())));
        check(pieces() > before);
        if (meta_) meta_->fill_wardrobe();
        return true;
    });
    then_shot(0.5, "features", "13_wardrobe.png");
    then_close();
    // A tip: the first whose condition holds now (the lighthouse is past the tips' own
    // schedule by here), shown as the tips show theirs.
    then(0.5, [this] {
        if (const Hints* hints = h_.find<Hints>()) {
            // The first tip is the fallback when no condition holds, so a hint is put up in either
            // case and the next step has something to picture.
            std::string_view id = Hints::TIPS[0];
            for (std::string_view t : Hints::TIPS)
                if (hints->holds(t)) {
                    id = t;
                    break;
                }
            h_.hud().show_hint(hints->text(id));
            print("FT hint " + std::string(id));
        }
        return true;
    });
    then(0.5, [this] {
        print(runs::format("FT hint shown=%s", yes(h_.hud().hint().visible)));
        shot("features", "14_hint.png");
        print("FT done");
        return true;
    });
}

// ---- the performance samples ----------------------------------------------------------------------

void Runs::perf() {
    // Sums over the frames of one sample; the printing step divides them by the frame count. The
    // steps share one Sample, reset before each measurement.
    struct Sample {
        Clock::time_point t0;
        int frames = 0;
        double script = 0, draws = 0, tris = 0, objects = 0;
    };
    auto sample = std::make_shared<Sample>();
    then(0.0, [this] {
        Game& g = h_.game();
        // Plenty of coins while everything is bought, then a plain million, so the wallet the
        // pictures show does not depend on what the purchases cost.
        g.s["coins"] = int64_t(1'000'000'000'000LL);
        raise("light", std::max(7, g.lvl("light")));
        big_harbour(6);
        buy_all("brand");
        buy_town();
        g.s["coins"] = int64_t(1'000'000);
        put(harbour::PLAYER_START_X, harbour::PLAYER_START_Z + 6.0);
        return true;
    });
    // Does nothing itself: its 12 s let the enlarged harbour get busy, so the pictures and samples
    // do not measure an idle one.
    then(12.0, [] { return true; });
    // The player's own view, a close one over the machine and the stall, and the whole
    // harbour from above.
    struct View {
        // `look` is a direction and not a point to look at. For the first view, which is not
        // steered, the eye and the direction are left unused.
        const char* file;
        bool steered;
        qm::vec3 eye, look;
    };
    static const View VIEWS[] = {
        {"perf_view.png", false, {}, {}},
        {"perf_close.png", true, {4.0f, 6.0f, 9.0f}, {-0.35f, -0.55f, -0.76f}},
        {"perf_over.png", true, {0.0f, 46.0f, 8.0f}, {0.0f, -1.0f, -0.12f}},
    };
    for (const View& v : VIEWS) {
        then(0.0, [this, v] {
            h_.steer_camera(v.steered);
            if (v.steered) {
                qm::Camera& cam = h_.scene().camera;
                cam.position = v.eye;
                cam.look_along(v.look);
            }
            return true;
        });
        then(1.0, [this, v] {
            // The folder "." puts these pictures directly into the data directory.
            shot(".", v.file);
            return true;
        });
    }
    then(0.0, [this] {
        // The camera goes back to the game before the samples, so the figures are for the player's
        // own view and not for the last picture's view from above.
        h_.steer_camera(false);
        return true;
    });
    // Four samples of 4 s, each with one more of the look taken away.
    struct Step {
        // A local type that hides Runs::Step within this function. The baseline has no function,
        // so `apply` is tested before the call. Nothing is switched back between the samples: the
        // fourth one runs without outlines, shadows and post effects together.
        const char* name;
        std::function<void(Runs&)> apply;
    };
    const std::vector<Step> steps = {
        {"baseline", nullptr},
        {"no outlines", [](Runs&) { Style::get().remove_outlines(); }},
        {"+ no shadows", [](Runs& r) {
             if (qm::Renderer* rr = r.h_.renderer()) rr->settings.shadows = false;
         }},
        {"+ no glow/adjust", [](Runs& r) {
             if (qm::Renderer* rr = r.h_.renderer()) rr->settings.post = false;
         }},
    };
    for (const Step& s : steps) {
        then(0.5, [this, s, sample] {
            if (s.apply) s.apply(*this);
            *sample = Sample{};
            sample->t0 = Clock::now();
            return true;
        });
        // Every frame of the sample counts, for 4 s of game time.
        then(0.0, [this, sample, start = std::make_shared<double>(-1.0),
                   last = std::make_shared<double>(-1.0)] {
            // A poll may run more than once in a frame: only a new frame counts.
            if (h_.clock() == *last) return false;
            *last = h_.clock();
            // The first new frame only marks the beginning and is not counted. The frames counted
            // after it therefore match the intervals that passed since the start.
            if (*start < 0) {
                *start = h_.clock();
                sample->t0 = Clock::now();
                return false;
            }
            ++sample->frames;
            sample->script += h_.update_ms();
            if (const qm::Renderer* r = h_.renderer()) {
                sample->draws += r->stats().draw_calls;
                sample->tris += double(r->stats().triangles);
                sample->objects += r->stats().mesh_instances;
            }
            return h_.clock() - *start >= 4.0;
        });
        then(0.0, [this, s, sample] {
            // The sample lasts 4 s of game time, but the rate uses real time: 240 frames in 4 real
            // seconds give 60 fps, and in 2 real seconds 120. The lower bounds on seconds and
            // frames keep the divisions defined when nothing was counted. The node count is that
            // of the moment of printing, not an average.
            const double secs = std::max(1e-6, ms_since(sample->t0) / 1000.0);
            const double n = std::max(1, sample->frames);
            print(runs::format(
                "PERF %-18s fps=%5.0f  script=%5.2fms  draws=%5.0f  tris=%7.0f  objects=%5.0f  nodes=%d",
                s.name, sample->frames / secs, sample->script / n, sample->draws / n,
                sample->tris / n, sample->objects / n, int(h_.scene().node_count())));
            return true;
        });
    }
    // The visible meshes by source, the largest by triangles first.
    then(0.0, [this] {
        struct Row {
            int count = 0;
            int64_t tris = 0;
        };
        std::map<std::string, Row> by;
        // Nodes are grouped by the name of their mesh, by their own name if the mesh has none.
        // Twelve nodes sharing a mesh of 500 triangles become one row, x12 with 6,000 triangles,
        // so the table shows what a repeated object costs in total.
        h_.scene().each_visible([&](qm::Node& n) {
            if (!n.mesh || !n.mesh->mesh) return;
            const std::string& src = n.mesh->mesh->name.empty() ? n.name : n.mesh->mesh->name;
            Row& r = by[src.empty() ? std::string("(unnamed)") : src];
            ++r.count;
            r.tris += int64_t(n.mesh->mesh->triangle_count());
        });
        std::vector<std::pair<std::string, Row>> rows(by.begin(), by.end());
        // Equal triangle counts are ordered by name, so two runs over the same scene print the
        // rows in the same order and can be compared line by line.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.second.tris != b.second.tris ? a.second.tris > b.second.tris
                                                  : a.first < b.first;
        });
        for (size_t i = 0; i < rows.size() && i < 22; ++i)
            print(runs::format("PERFMESH %-40s x%-4d tris=%lld", rows[i].first.substr(0, 40).c_str(),
                               rows[i].second.count, (long long)rows[i].second.tris));
        return true;
    });
    // The cost of each per-frame update, over 120 calls at a 60th of a second.
    then(0.0, [this] {
        // The calls are made back to back inside one step, so each part timed is driven on by 2 s
        // of its own time while the others stand still. The harbour is no longer in step with
        // itself after this, which is why it comes last.
        constexpr int CALLS = 120;
        constexpr double DT = 1.0 / 60.0;
        // Prints the mean real time of one call: 6 ms for all 120 come out as 0.050 ms/frame.
        auto time = [&](const char* name, const std::function<void()>& fn) {
            const auto t0 = Clock::now();
            for (int i = 0; i < CALLS; ++i) fn();
            print(runs::format("PERFCPU %-10s %.3f ms/frame", name, ms_since(t0) / CALLS));
        };
        // Wraps a controller of whatever type into a callable for `time`. A null pointer is
        // allowed: the row is still printed, with the cost of the empty calls.
        auto of = [](auto* c) {
            return [c] {
                if (c) c->step(DT);
            };
        };
        Actor* p = h_.player();
        time("player", [p] {
            if (p) p->tick(DT, false);
        });
        // The row labels differ from the class names here: interact is Transfer and processor is
        // Machine, while wallet further down times the whole HUD update.
        time("fishing", of(h_.find<HandFishing>()));
        time("interact", of(h_.find<Transfer>()));
        time("processor", of(h_.find<Machine>()));
        time("customers", of(h_.find<Customers>()));
        time("workers", of(h_.find<Workers>()));
        time("belts", of(h_.find<Belts>()));
        time("stations", of(h_.find<Stations>()));
        Scenery* scenery = h_.find<Scenery>();
        Stores* stores = h_.find<Stores>();
        // Scenery and Stores are timed together and share one row, so this figure is the sum of
        // both.
        time("visuals", [scenery, stores] {
            if (scenery) scenery->step(DT);
            if (stores) stores->step(DT);
        });
        time("wallet", [this] { h_.hud().update(DT); });
        time("town", of(town_));
        time("meta", of(meta_));
        time("ambience", [this] {
            if (World* w = h_.world()) w->update(DT);
        });
        time("style", [] { Style::get().flush(); });
        return true;
    });
}
