// Station markers and the card, the station and build panels, purchases and hold-to-buy,
// build completion and the harbour's reactions to a level taking effect.
#include "game/harbour/stations.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/platform/input.h"
#include "engine/scene/scene.h"
#include "game/harbour/belts.h"
#include "game/host/harbour.h"
#include "game/harbour/workers.h"
#include "game/hud/hud.h"
#include "game/state/data.h"
#include "game/state/data_jobs.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::Json;
using qm::vec3;

namespace {

// The alpha of 1 in these two ring colours is never drawn: the constructor sets 0.2,
// _refresh_stations() keeps the alpha it finds and animate() writes the next one.
const qm::Color RING_HOT{0.55f, 1.6f, 0.75f, 1.0f};
const qm::Color RING_COLD{1.4f, 1.4f, 1.4f, 1.0f};
const qm::Color OUTLINE_HOT = qm::hex("23804A");
const qm::Color OUTLINE_COLD = qm::hex("10304A");
constexpr float RING_IN = 0.72f, RING_OUT = 0.86f;
constexpr float LABEL_Y = 1.5f, BADGE_Y = 2.45f;

// Puts the arguments into a text written once as a pair, in order: "%s" takes a text, "%d" a
// number. The pattern is always one of ours, never text from outside.
std::string fill(std::string_view pattern, std::initializer_list<std::string> args) {
    // "%d/%d" with "1" and "3" gives "1/3". A placeholder without an argument vanishes, surplus
    // arguments are dropped and any other % is copied. Only the pattern is scanned, so a % inside
    // an argument stays as it is.
    std::string out;
    auto it = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
            if (it != args.end()) out += *it++;
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

// A green disc with a white upward arrow: the "something is affordable" badge.
qm::ImageRef badge_image() {
    // Drawn on the first call and shared by the badges of all markers.
    static qm::ImageRef img = [] {
        constexpr int N = 64;
        auto im = std::make_shared<qm::Image>(N, N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Coordinates are taken at the pixel's centre and measured from the middle of the
                // image, with fy growing downwards. The arrow's tip is therefore at fy -18, and
                // its head widens to 13.6 on either side at fy -2.
                const float fx = float(x) + 0.5f - N / 2.0f, fy = float(y) + 0.5f - N / 2.0f;
                const float r = std::hypot(fx, fy);
                uint8_t* p = &im->rgba[size_t(y * N + x) * 4];
                if (r > 30.5f) continue;
                // Dark rim, green face, white arrow (a triangle head over a stem).
                bool arrow = (fy >= -18 && fy <= -2 && std::abs(fx) <= (fy + 18) * 0.85f) ||
                             (fy > -2 && fy <= 17 && std::abs(fx) <= 5);
                // The rim is tested first, so from radius 27 outwards the arrow could not paint
                // over it.
                const uint32_t c = r > 27.0f ? 0x23804A : arrow ? 0xFFFFFF : 0x4CC94F;
                p[0] = uint8_t(c >> 16);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c);
                // The edge fades over the last pixel of radius: 29.5 is opaque, 30 gets 127 and
                // 30.5 gets 0.
                p[3] = uint8_t(std::clamp((30.5f - r) * 255.0f, 0.0f, 255.0f));
            }
        return im;
    }();
    return img;
}

// substr() cuts at the end of the text, so a text shorter than the prefix compares unequal instead
// of being read past its end.
bool starts_with(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

}  // namespace

// Ring, label and badge are children of the marker's node, so their positions are offsets from the
// station. The node starts hidden; _refresh_stations() shows it once the station has an open
// upgrade.
Stations::Stations(Harbour& h) : h_(h) {
    for (const Data::Station& st : Data::STATIONS()) {
        Marker mk;
        mk.id = std::string(st.id);
        mk.icon = std::string(st.icon);
        mk.pos = {float(st.x), 0, float(st.z)};
        mk.node = h_.scene().create("Station_" + mk.id);
        mk.node->set_position(mk.pos);
        mk.ring = h_.scene().create("Ring", mk.node);
        // The mesh is shared, but each marker needs a material of its own because its colour and
        // alpha change separately.
        static qm::MeshRef ring = qm::mesh::flat_ring(RING_IN, RING_OUT, 48);
        mk.mat = qm::make_translucent(RING_COLD, true);
        mk.mat->color.a = 0.2f;
        mk.mat->depth_write = false;
        mk.ring->set_mesh(ring, mk.mat);
        mk.ring->mesh->cast_shadow = false;
        mk.ring->mark("no_toon");
        // The pier's planks stand higher than the ground.
        mk.ring->set_position({0, st.z < -4.5 ? 0.17f : 0.04f, 0});
        mk.label = Label3D(h_.scene(), mk.node, {0, LABEL_Y, 0}, 56, "StationLabel");
        mk.badge = h_.scene().create("Badge", mk.node);
        mk.badge->set_billboard(badge_image(), 0.009f);
        mk.badge->set_position({0, BADGE_Y, 0});
        mk.badge->mark("no_toon");
        mk.badge->hide();
        mk.node->hide();
        markers.push_back(std::move(mk));
    }
}

// The four listeners made in start() capture this, so they must not outlive the object.
Stations::~Stations() {
    h_.hud().action_pressed.disconnect(conn_action_);
    h_.hud().upgrade_pressed.disconnect(conn_upgrade_);
    h_.events.input.disconnect(conn_input_);
    h_.events.changed.disconnect(conn_changed_);
}

void Stations::start() {
    conn_action_ = h_.hud().action_pressed.connect([this] { on_action(); });
    conn_upgrade_ =
        h_.hud().upgrade_pressed.connect([this](const std::string& id) { on_upgrade_pressed(id); });
    conn_input_ = h_.events.input.connect([this](const qm::InputEvent& e) { input(e); });
    conn_changed_ = h_.events.changed.connect([this] { _refresh_stations(); });
    // 13. The markers as the record stands once every part of the harbour is in place.
    _refresh_stations();
}

const Stations::Marker* Stations::marker(std::string_view id) const {
    for (const Marker& mk : markers)
        if (mk.id == id) return &mk;
    return nullptr;
}

// The wait shrinks by HOLD_FACTOR with each repeat: n = 2 gives HOLD_FIRST times the factor
// squared. It never drops below HOLD_MIN, and a negative n counts as 0.
double Stations::hold_wait(int n) {
    return std::max(HOLD_MIN, HOLD_FIRST * std::pow(HOLD_FACTOR, double(std::max(0, n))));
}

void Stations::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

// Rounded up, so 0.2 seconds left reads as 1 and 0 appears only when the time is over; a negative
// rest counts as 0.
std::string Stations::fmt_left(double sec) const {
    return h_.game().fmt_dur(std::ceil(std::max(0.0, sec)));
}

// ---- summary and markers -----------------------------------------------------------------------

Stations::Info Stations::_station_info(std::string_view id) const {
    // "open" counts whatever is neither locked nor at its maximum, including upgrades too dear or
    // being built. With one affordable at 50, one too dear at 80 and one locked at 10, the result
    // is open 2, afford 1, cheapest 50. A negative cheapest means that none has been seen yet.
    Info info;
    for (const Data::Upgrade& u : Data::upgrades()) {
        if (u.station != id) continue;
        const std::string st = h_.game().upgrade_state(u.id);
        if (st == "locked" || st == "max") continue;
        ++info.open;
        if (st == "afford") ++info.afford;
        const int64_t c = h_.game().upgrade_cost(u.id);
        if (info.cheapest < 0 || c < info.cheapest) info.cheapest = c;
    }
    return info;
}

// Brings the markers in line with the record and also refills a station panel that is open, so
// callers need not do that themselves.
void Stations::_refresh_stations() {
    Game& g = h_.game();
    const Json& builds = js::at(g.s, "builds");
    for (Marker& mk : markers) {
        const Info info = _station_info(mk.id);
        mk.node->visible = info.open > 0;
        mk.hot = info.afford > 0;
        // The alpha belongs to the pulse in animate(). Taking it from the new colour would make
        // the ring flash at each refresh.
        const float a = mk.mat->color.a;
        mk.mat->color = mk.hot ? RING_HOT : RING_COLD;
        mk.mat->color.a = a;
        std::string sub;
        // A running build comes before the count of affordable upgrades, and that before the
        // cheapest price. The price is held at 0 or more because a station with nothing open
        // reports a negative one.
        if (js::at(builds, mk.id).is_object())
            sub = "🔨 " + fmt_left(g.build_left(mk.id));
        else if (mk.hot)
            sub = "⬆ " + std::to_string(info.afford);
        else
            sub = g.money(double(std::max<int64_t>(0, info.cheapest)));
        marker_text_.assign(mk.icon);
        marker_text_ += ' ';
        marker_text_ += g.t("st_" + mk.id);
        marker_text_ += '\n';
        marker_text_ += sub;
        mk.label.set_text(marker_text_);
        mk.label.set_outline_color(mk.hot ? OUTLINE_HOT : OUTLINE_COLD);
    }
    const std::string& open = h_.hud().panel_open;
    // "st:" is three characters long, so substr(3) leaves the station's id.
    if (starts_with(open, "st:")) _fill_station_panel(open.substr(3));
}

// The pulse is computed from the harbour's clock alone, so the time step is not needed and a
// skipped frame does not shift it.
void Stations::animate(double) {
    const double gt = h_.clock();
    for (Marker& mk : markers) {
        if (!mk.node->visible) continue;
        const double x = mk.pos.x;
        // The wave runs from 0 to 1, and the station's x shifts its phase so that markers at
        // different x do not beat together. A hot ring's alpha goes from 0.25 to 0.75, a cold
        // one's from 0.08 to 0.30.
        const double wave = 0.5 + 0.5 * std::sin(2.6 * gt + x);
        mk.mat->color.a = float(mk.hot ? 0.25 + 0.5 * wave : 0.08 + 0.22 * wave);
        const float s = float(1 + wave * (mk.hot ? 0.08 : 0.03));
        mk.ring->set_scale({s, 1, s});
        mk.badge->visible = mk.hot;
        if (mk.hot) {
            mk.badge->set_position({0, float(BADGE_Y + 0.12 * std::sin(3 * gt + x)), 0});
            mk.badge->set_scale(float(1 + 0.06 * std::sin(6 * gt + x)));
        }
    }
}

// The order matters: the refresh decides which markers are visible, only visible ones can become
// the active station, and the card is drawn from that choice.
void Stations::_step_markers(double dt) {
    Game& g = h_.game();
    // 1. The wallet changed: prices may have become affordable.
    const int64_t coins = js::i64(g.s, "coins", 0);
    // Comparing with the last amount seen spares a full refresh in frames where the coins did not
    // move.
    if (coins != _last_coins) {
        _last_coins = coins;
        _refresh_stations();
    }
    // 2. Sales move the lock bars of an open station panel; a held row is left alone so the
    // rows do not jump under the finger.
    const std::string& open = h_.hud().panel_open;
    if (starts_with(open, "st:") && hold_id.empty()) {
        _panel_refresh_t -= dt;
        const int64_t sold = g.stat("sold");
        // Both the timer and a new sale are required. The timer keeps falling while nothing sells,
        // so the first sale after a quiet spell shows at once and later ones wait for
        // PANEL_REFRESH_EVERY.
        if (_panel_refresh_t <= 0 && sold != _last_sold) {
            _last_sold = sold;
            _panel_refresh_t = PANEL_REFRESH_EVERY;
            _fill_station_panel(open.substr(3));
        }
    }
    // 3. Markers breathe.
    animate(dt);
    // 4. The station the player stands on.
    active_station.clear();
    if (h_.player()) {
        const vec3 p = h_.player()->position();
        // Starting at NEAR means that a station exactly that far away or farther is not chosen.
        // Between two equally near stations the strict comparison keeps the first in the list.
        double best = NEAR;
        for (const Marker& mk : markers) {
            if (!mk.node->visible) continue;
            const double d = std::hypot(double(p.x - mk.pos.x), double(p.z - mk.pos.z));
            if (d < best) {
                best = d;
                active_station = mk.id;
            }
        }
    }
    // 5. The card.
    update_card();
}

void Stations::update_card() {
    Hud& hud = h_.hud();
    // While a panel is open the card is neither changed nor hidden.
    if (!hud.panel_open.empty()) return;
    Game& g = h_.game();
    // A station wins over a plot when the player is near both; on_action() follows the same order,
    // so the button does what the card offers.
    if (!active_station.empty()) {
        const Marker* mk = marker(active_station);
        const Info info = _station_info(active_station);
        hud.show_card(mk->icon, g.t("st_" + active_station), g.t("stSub", {info.open, info.afford}),
                      g.t("open"), info.afford > 0);
        return;
    }
    PlotCard pc;
    // plot_near is optional. When set, it fills the card and tells whether a plot is near; a lock
    // text on that card replaces the price and switches the offer off.
    if (plot_near && plot_near(pc)) {
        if (!pc.lock.empty()) {
            hud.show_card(pc.icon, pc.name, "🔒 " + pc.lock, g.t("buy"), false);
        } else {
            const std::string price = g.money(double(pc.price));
            hud.show_card(pc.icon, pc.name, g.t("forSale") + "  ·  " + price, price,
                          js::i64(g.s, "coins", 0) >= pc.price);
        }
        return;
    }
    hud.hide_card();
}

void Stations::on_action() {
    if (!active_station.empty()) {
        _open_station(active_station);
        return;
    }
    PlotCard pc;
    // The plot is asked for again at the press, not remembered from the last card.
    if (plot_near && plot_near(pc) && buy_plot) buy_plot();
}

// ---- the station panel -------------------------------------------------------------------------

void Stations::_open_station(const std::string& id) {
    const Data::Station& st = Data::station(id);
    if (!st.valid()) return;
    // The panel must carry its "st:" name before it is filled, since _refresh_stations() and
    // hold_step() recognise a station panel by it.
    h_.hud().open_panel("st:" + id, std::string(st.icon) + " " + h_.game().t("st_" + id));
    _fill_station_panel(id);
}

void Stations::_fill_station_panel(const std::string& id) {
    // A panel named "st:" + something that is no station belongs to someone else: leave it.
    if (!Data::station(id).valid()) return;
    Game& g = h_.game();
    Hud& hud = h_.hud();
    ++panel_refills;
    // Refilling removes all rows, so the scroll position is read before the list is cleared and
    // put back once the new rows stand. Otherwise each refresh would throw the player back from
    // where they were reading.
    const float scroll = hud.list_scroll();
    hud.clear_list();
    hud.add_text_row(g.t("stHint"), 22);
    hud.add_text_row("👷 " + fill(g.L("Ustalar: %d/%d çalışıyor", "Builders: %d/%d at work"),
                                 {std::to_string(g.builders_busy()), std::to_string(g.builders())}),
                     22);
    struct Row {
        const Data::Upgrade* u;
        std::string state;
        size_t rank;
    };
    std::vector<Row> rows;
    for (const Data::Upgrade& u : Data::upgrades()) {
        if (u.station != id) continue;
        std::string st = g.upgrade_state(u.id);
        // A state that STATE_ORDER does not list keeps the rank one past its end and so sorts
        // last.
        size_t rank = std::size(STATE_ORDER);
        for (size_t i = 0; i < std::size(STATE_ORDER); ++i)
            if (STATE_ORDER[i] == st) rank = i;
        rows.push_back({&u, std::move(st), rank});
    }
    // Within one state the catalogue's order stands.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.rank < b.rank; });
    // Builds are kept under the station's id, so a station has at most one entry, and a row in the
    // "building" state reads its duration from there.
    const Json& b = js::at(js::at(g.s, "builds"), id);
    for (const Row& r : rows) {
        const std::string uid(r.u->id);
        const std::string lv =
            std::to_string(g.lvl(uid)) + "/" + std::to_string(g.upgrade_max(uid));
        if (r.state == "building") {
            // The bar shows time spent out of the whole: a duration of 60 with 15 left gives 45 of
            // 60. The clamps keep a negative duration or an overlong rest from giving a negative
            // bar.
            const double left = g.build_left(id);
            const double dur = std::max(0.0, js::num(b, "dur", 0.0));
            hud.add_upgrade_row(
                uid, std::string(r.u->icon), g.upgrade_title(uid), lv, g.upgrade_detail(uid),
                fill(g.L("🔨 İnşa ediliyor · %s kaldı", "🔨 Building · %s left"), {fmt_left(left)}),
                r.state, g.build_skip_cost(id), "", {std::max(0.0, dur - left), dur});
        } else {
            auto [have, need] = g.upgrade_lock_progress(uid);
            hud.add_upgrade_row(uid, std::string(r.u->icon), g.upgrade_title(uid), lv,
                                g.upgrade_detail(uid), g.t("d_" + uid), r.state,
                                g.upgrade_cost(uid), g.upgrade_lock(uid),
                                {double(have), double(need)});
        }
    }
    hud.set_list_scroll(scroll);
}

// The first purchase happens at the press itself; hold_step() makes the repeats. An upgrade that
// is being built opens its build panel instead and starts no hold.
void Stations::on_upgrade_pressed(const std::string& id) {
    if (h_.game().upgrade_state(id) == "building") {
        _build_panel(id);
        return;
    }
    hold_id = id;
    hold_n = 0;
    hold_t = 0;
    if (!_buy(id)) end_hold();
}

// An empty hold_id is what the other methods read as "nothing held".
void Stations::end_hold() {
    hold_id.clear();
    hold_t = 0;
    hold_n = 0;
}

void Stations::input(const qm::InputEvent& e) {
    using T = qm::InputType;
    // Any release ends the hold, whichever finger it came from, and so does an interruption of the
    // app.
    if (e.type == T::TouchUp || e.type == T::MouseUp || e.type == T::Pause ||
        e.type == T::FocusLost || e.type == T::Quit)
        end_hold();
}

void Stations::hold_step(double dt) {
    if (hold_id.empty()) return;
    // The finger that started the hold must still be down on an open station panel: a release
    // the HUD saw, a closed panel or a lost focus all end it, so a lost release can never keep
    // buying.
    if (!h_.hud().upgrade_held() || !starts_with(h_.hud().panel_open, "st:")) {
        end_hold();
        return;
    }
    hold_t += dt;
    if (hold_t >= hold_wait(hold_n)) {
        // The timer restarts from 0 rather than keeping the surplus, so one long frame buys at
        // most once. The higher count then makes the next wait shorter, down to the floor in
        // hold_wait().
        hold_t = 0;
        ++hold_n;
        if (!_buy(hold_id)) end_hold();
    }
}

// ---- purchase ----------------------------------------------------------------------------------

bool Stations::_buy(const std::string& id) {
    Game& g = h_.game();
    // State and cost are read before the attempt, because a successful purchase can change both.
    const std::string before = g.upgrade_state(id);
    const int64_t cost = g.upgrade_cost(id);
    if (!g.try_buy(id)) {
        // Only a lack of coins is explained: a cost of 120 with 90 in hand reports 30 missing.
        // Other refusals return false without a message.
        if (before == "poor") {
            const int64_t short_by = std::max<int64_t>(0, cost - js::i64(g.s, "coins", 0));
            h_.hud().toast(g.t("need", {g.money(double(short_by))}), "bad");
            sfx("deny");
        }
        return false;
    }
    sfx("buy");
    g.buzz(20);
    const Data::Upgrade& u = Data::upgrade(id);
    if (h_.world())
        if (const Marker* mk = marker(u.station))
            h_.world()->burst(
                mk->pos + vec3(0, 1.0f, 0),
                {qm::hex("FFC83D"), qm::hex("4CC94F"), qm::hex("FF5DCF"), qm::hex("37C3FF")}, 24);
    const Json& b = js::at(js::at(g.s, "builds"), u.station);
    // An entry with this id means the level was only started and takes effect when the build ends.
    // Without one it has taken effect already and _on_upgraded() runs now.
    if (b.is_object() && js::str(b, "id", "") == id) {
        h_.hud().toast(fill(g.L("🔨 %s başladı · %s sonra hazır", "🔨 %s started · ready in %s"),
                           {g.upgrade_title(id), fmt_left(g.build_left(u.station))}));
        _refresh_stations();
        // _on_upgraded(), which otherwise saves, has not run for a build that has just begun, so
        // the spent coins are saved here.
        h_.save();
    } else {
        _on_upgraded(id);
    }
    return true;
}

// ---- builds ------------------------------------------------------------------------------------

void Stations::_update_builds(double dt) {
    // The check runs once the summed time reaches BUILD_EVERY. The build panel's methods pass 1 to
    // push the timer on without waiting for further frames.
    _build_t += dt;
    if (_build_t < BUILD_EVERY) return;
    _build_t = 0;
    Game& g = h_.game();
    for (const std::string& id : g.finish_builds()) {
        h_.events.festival.emit(2);
        _on_upgraded(id);
        h_.hud().toast(fill(g.L("✅ %s hazır!", "✅ %s is ready!"), {g.upgrade_title(id)}), "gold");
        sfx("ting");
    }
    // Refreshing moves the countdowns on the markers and in an open station panel. It is put off
    // during a hold so that the rows stay still under the finger.
    if (g.builders_busy() > 0 && hold_id.empty()) _refresh_stations();
}

void Stations::_build_panel(const std::string& id) {
    Game& g = h_.game();
    const std::string station(Data::upgrade(id).station);
    const Json& b = js::at(js::at(g.s, "builds"), station);
    const double left = g.build_left(station);
    // The build may have ended, or another may have taken its place, since the row was drawn; the
    // station's panel is shown then.
    if (!b.is_object() || js::str(b, "id", "") != id || left <= 0) {
        _update_builds(1);
        _open_station(station);
        return;
    }
    Hud& hud = h_.hud();
    const std::string title = g.upgrade_title(id);
    hud.open_panel("build", "🔨 " + title);
    hud.clear_list();
    const double dur = std::max(0.0, js::num(b, "dur", 0.0));
    const double done = std::max(0.0, dur - left);
    // With a duration of 200 and 50 left, 150 is done and the row reads 75%. Rounding down keeps
    // 99.9 from showing as 100, and the divisor of at least 1 covers a duration of 0.
    const int pct = int(std::clamp(std::floor(100.0 * done / std::max(1.0, dur)), 0.0, 100.0));
    hud.add_progress_row(std::string(Data::upgrade(id).icon), title,
                         fill(g.L("%s kaldı", "%s left"), {fmt_left(left)}), done, dur,
                         std::to_string(pct) + "%");
    bool any = false;
    for (int minutes : Data::CARDS) {
        const int64_t n = g.card_n(minutes);
        if (n <= 0) continue;
        any = true;
        // The callback copies the id and the minutes, because it runs at a later press, when this
        // call's own variables are gone.
        hud.add_offer_row(nullptr, "⏩", g.card_text(minutes),
                          fill(g.L("Elinde: %d", "You have: %d"), {std::to_string(n)}),
                          g.L("KULLAN", "USE"), true,
                          [this, id, minutes] { _use_card(id, minutes); });
    }
    if (!any)
        hud.add_text_row(g.L("Hızlandırma kartın yok. Sandık, görev, sipariş ve tekne "
                             "seferlerinden çıkar.",
                             "No speed-up cards. They come from chests, missions, orders and "
                             "boat trips."),
                         22);
    const int64_t cost = g.build_skip_cost(station);
    // This decides only the button's colour. The callback is attached either way, and
    // _finish_now() checks the pearls again.
    const bool can = js::i64(g.s, "pearls", 0) >= cost;
    hud.add_button_row("⚡ " + g.L("Hemen bitir", "Finish now") + "  🦪 " + std::to_string(cost),
                       can ? Hud::C_GREEN : Hud::C_GREY, can ? Hud::C_GREEN_DK : Hud::C_GREY_DK,
                       [this, id] { _finish_now(id); });
}

void Stations::_finish_now(const std::string& id) {
    Game& g = h_.game();
    const std::string station(Data::upgrade(id).station);
    const Json& b = js::at(js::at(g.s, "builds"), station);
    // Priced and checked now, not when the panel was drawn: a build that has ended meanwhile
    // (or was finished another way) costs nothing, and the station shows instead.
    if (!b.is_object() || js::str(b, "id", "") != id || g.build_left(station) <= 0) {
        _update_builds(1);
        _open_station(station);
        return;
    }
    const int64_t cost = g.build_skip_cost(station);
    const int64_t pearls = js::i64(g.s, "pearls", 0);
    if (pearls < cost) {
        h_.hud().toast(g.t("notEnoughPearls"), "bad");
        sfx("deny");
        return;
    }
    g.s["pearls"] = pearls - cost;
    // Handles the builds finished for this station only. Unlike _update_builds(), it emits no
    // festival event for a build ended with pearls.
    for (const std::string& done : g.finish_builds(station)) {
        _on_upgraded(done);
        h_.hud().toast(fill(g.L("✅ %s hazır!", "✅ %s is ready!"), {g.upgrade_title(done)}), "gold");
    }
    if (g.build_left(station) <= 0) _open_station(station);
}

void Stations::_use_card(const std::string& id, int minutes) {
    Game& g = h_.game();
    const std::string station(Data::upgrade(id).station);
    Json& builds = js::obj(g.s, "builds");
    // The entry is tested as an object first; its id is read only if that holds.
    if (!js::at(builds, station).is_object() || js::str(builds[station], "id", "") != id ||
        g.build_left(station) <= 0) {
        _update_builds(1);
        _open_station(station);
        return;
    }
    // A card that is refused leaves the panel and the build as they were.
    if (!g.use_card(station, minutes)) return;
    sfx("ting");
    // A card that brings the end into the past completes the build at once, as time would,
    // festival points included.
    _update_builds(1);
    // If time remains, the panel is drawn again with the shorter rest and the new card count;
    // otherwise the station's rows take its place.
    if (g.upgrade_state(id) == "building")
        _build_panel(id);
    else
        _open_station(station);
}

// ---- effects -----------------------------------------------------------------------------------

void Stations::_on_upgraded(const std::string& id) {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    // Each part of the harbour answers its own upgrades (hires, belts, the pier, the
    // lighthouse); then the harbour as a whole.
    h_.events.upgraded.emit(id, g.lvl(id));
    // The flag is kept in the record, so the banner appears once per save and not again after a
    // restart.
    if (g.is_automated() && !js::boolean(g.s, "auto_shown", false)) {
        g.s["auto_shown"] = true;
        hud.show_banner(g.t("automation"), g.t("automationSub"));
    }
    _refresh_stations();
    h_.save();
}

// Builds are settled before the hold, so a level completed in this frame already counts when a
// held button buys again.
void Stations::step(double dt) {
    _step_markers(dt);
    _update_builds(dt);
    hold_step(dt);
}
