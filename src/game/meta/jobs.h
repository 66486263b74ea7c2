#pragma once
// Jobs: the small meta features that run on real time. The order board fills as packs are sold,
// the boat sails for hours (on while the game is closed), and the seven-day login calendar pays
// one reward per day; speed-up cards are the build panel's. Once a second the controller
// refreshes the board and the side bar's ORDERS and TRIPS badges, refills whichever of its two
// screens is open, and once per scene opens the calendar by itself when a reward waits.
//
// The rules (what an order asks for, what a trip brings back, which day is due) are Game's
// (game_jobs.cpp); this controller decides when they run and what the player sees. Rewards are
// shown through the meta controller's reveal queue, so a list never replaces another mid-show.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "game/host/harbour.h"
#include "game/meta/period.h"
#include "game/state/data_jobs.h"

class Game;
class Hud;
class Meta;

class Jobs final : public Controller {
public:
    static constexpr auto& CARDS = Data::CARDS;
    static constexpr double PERIOD = 1.0;
    // The calendar opens itself only after the harbour has run this long.
    static constexpr double CALENDAR_AFTER = 4.0;
    // Festival points for a delivered order and for each trip's return.
    static constexpr int ORDER_POINTS = 10;
    static constexpr std::array<int, 3> TRIP_POINTS = {10, 25, 45};

    explicit Jobs(Harbour& harbour);
    ~Jobs() override;
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Counts every pack the stall sells toward the orders.
    void start() override;
    void step(double dt) override;
    bool opens(std::string_view screen) const override;
    void open(std::string_view screen) override;

    // The three screens: "orders", "boat", "calendar".
    void fill_orders();
    void fill_boat();
    void fill_calendar();
    // The screens' buttons, checked again at the press.
    void claim_order(const qm::Json& order);
    void send_boat(int i);
    void collect_boat();
    void bring_back();
    void claim_login();

    // Whether the calendar has opened itself in this scene.
    bool calendar_shown = false;

private:
    void _tick();
    void _reveal(const std::string& title, const qm::Json& rewards, std::function<void()> done);
    void _after_rewards();
    bool _spend(int64_t pearls);
    void _sound(const std::string& name) const;

    Harbour& h;
    Game& g;
    Hud& hud;
    Meta* meta_ = nullptr;
    Period tick_{0.0};  // due at once: the board is current within the first second
    int sold_conn_ = -1;
};
