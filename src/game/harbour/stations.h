#pragma once
// Stations: where upgrades are bought. A marker (ring, label, badge) stands at every station of
// the catalogue while it has an open upgrade; standing on one shows the action card, whose
// button opens the station's panel of upgrade rows. A tap buys one level and holding keeps
// buying faster; a purchase either applies at once or starts a real-time build, finished by
// time, speed-up cards or pearls. When a level takes effect the harbour hears of it through the
// `upgraded` event (workers walk in, the pier grows, belts appear, carriers retire, the
// lighthouse opens features) and the game is saved.
//
// Every price, state and build time is a rule of Game; this unit only shows them, asks
// Game.try_buy and reacts. Money paid for a skip is priced at the moment of the press, so a
// panel left open while its build ran out never charges for nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "game/host/controller.h"
#include "game/view/label3d.h"

class Harbour;
namespace qm {
struct InputEvent;
}

class Stations final : public Controller {
public:
    static constexpr double NEAR = 1.4;  // the card shows strictly closer than this
    static constexpr double BUILD_EVERY = 0.5;
    static constexpr double PANEL_REFRESH_EVERY = 1.0;
    static constexpr double HOLD_FIRST = 0.4;
    static constexpr double HOLD_FACTOR = 0.82;
    static constexpr double HOLD_MIN = 0.07;
    // The order of rows in a station panel.
    static constexpr std::string_view STATE_ORDER[] = {"building", "afford", "poor", "nobuilder",
                                                       "busy",     "locked", "max"};

    struct Marker {
        std::string id;
        qm::Node* node = nullptr;  // hidden while the station has no open upgrade
        qm::Node* ring = nullptr;
        qm::MaterialRef mat;
        Label3D label;
        qm::vec3 pos{0.0f};
        std::string icon;
        qm::Node* badge = nullptr;
        bool hot = false;
    };
    struct Info {
        int open = 0;
        int afford = 0;
        int64_t cheapest = -1;  // -1 when nothing is open
    };

    explicit Stations(Harbour& h);
    ~Stations();
    Stations(const Stations&) = delete;
    Stations& operator=(const Stations&) = delete;

    // Connects the HUD's card and upgrade-row events and the release of a hold.
    void start() override;

    Info _station_info(std::string_view id) const;
    void _refresh_stations();
    // The marker text is put together here, so an unchanged label costs no new string.
    std::string marker_text_;
    void _open_station(const std::string& id);
    void _fill_station_panel(const std::string& id);
    bool _buy(const std::string& id);
    // Every 0.5 s of frame time; a dt of 1 forces a completion check at once.
    void _update_builds(double dt);
    void _build_panel(const std::string& id);
    void _on_upgraded(const std::string& id);

    // The station step (markers, card), then the build step, then the hold step, after the
    // belts.
    void step(double dt) override;
    void hold_step(double dt);

    // HUD events.
    void on_action();
    void on_upgrade_pressed(const std::string& id);
    // Any release of a touch or mouse button, a pause and a focus loss end hold-to-buy.
    void input(const qm::InputEvent& e);
    void end_hold();
    // Pays pearls for the build of `id`'s station, priced now (the build panel's button).
    void _finish_now(const std::string& id);
    // Uses one speed-up card of `minutes` on the build of `id`'s station.
    void _use_card(const std::string& id, int minutes);

    const Marker* marker(std::string_view id) const;
    // Seconds until the hold's next repeat after `n` repeats.
    static double hold_wait(int n);

    std::vector<Marker> markers;  // in catalogue order
    std::string active_station;
    std::string hold_id;
    double hold_t = 0;
    int hold_n = 0;
    int64_t _last_coins = -1;
    int64_t _last_sold = -1;
    double _panel_refresh_t = 0;
    // Starts due, so builds that ended while the game was closed complete in the first frame.
    double _build_t = BUILD_EVERY;
    int panel_refills = 0;  // station-panel fills (tests)

    // ---- what other parts provide -------------------------------------------------------------
    // The town's plot near the player for the card: icon, name, locked text ("" when open),
    // price left; unset or returning false: none near. The press tries the purchase.
    struct PlotCard {
        std::string icon, name, lock;
        int64_t price = 0;
    };
    std::function<bool(PlotCard&)> plot_near;
    std::function<void()> buy_plot;

private:
    void _step_markers(double dt);
    void animate(double dt);
    void update_card();
    void sfx(const char* name) const;
    std::string fmt_left(double sec) const;

    Harbour& h_;
    int conn_action_ = -1, conn_upgrade_ = -1, conn_input_ = -1, conn_changed_ = -1;
    bool card_shown_ = false;
};
