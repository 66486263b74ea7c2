#pragma once
// Festival: the week's event and its festival inside the harbour scene. A controller of the
// harbour, it counts the festival points every deed of the harbour announces, keeps the event
// pill current five times a second, and owns three screens: the festival (the event, the seven
// steps and the festival shop), the decorations shop, and through the shop's rows the purchases
// of festival outfits and decorations.
//
// The rules (which event runs, the period's points and steps, the fish of the week) are Game's
// (game_events.cpp); what is built in the harbour when a decoration is bought is the
// decorations controller's.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/render/image.h"
#include "game/host/harbour.h"

class Game;
class Hud;
namespace Decor {
struct Item;
}

class Festival final : public Controller {
public:
    static constexpr double UI_PERIOD = 0.2;

    explicit Festival(Harbour& harbour);
    ~Festival() override;
    Festival(const Festival&) = delete;
    Festival& operator=(const Festival&) = delete;

    // Subscribes to the harbour's festival points and shows the pill as the record has it.
    void start() override;
    // The event pill, five times a second.
    void step(double dt) override;
    // "event" (the pill) and "decor" (the shop's decoration offer).
    bool opens(std::string_view screen) const override;
    void open(std::string_view screen) override;

    // The festival screen: the event, the points, the steps and the festival shop.
    void fill();
    // The decorations screen: every decoration, for pearls or tokens.
    void fill_decor();
    // A press on step i's claim button: refused unless it is the first unclaimed step and its
    // points are reached.
    void claim(size_t step);
    // A press on a festival outfit's button.
    void buy_costume(std::string_view id);
    // A press on a decoration's button; `refill` fills the screen it was pressed on again.
    void buy_decor(std::string_view id, const std::function<void()>& refill);

    // The pill's text now.
    std::string pill_text();

private:
    void _refresh_pill();
    void _decor_row(const Decor::Item& it, std::function<void()> refill);
    void _reveal(const std::string& title, qm::ImageRef chest, const qm::Json& rewards,
                 std::function<void()> done);
    void _open_chest(std::string_view kind);
    void _after_rewards();
    void _sound(const std::string& name) const;
    void _bad(const std::string& text) const;

    Harbour& h;
    Game& g;
    Hud& hud;
    double ui_t_ = 0.0;
    int sub_ = -1;
    // What the pill was last built from: it is built again only when one of them has changed.
    struct PillSeen {
        const void* source = nullptr;
        double start = 0.0, end = 0.0;
        std::string lang, left;
        bool gift = false, built = false;
    } pill_seen_;
};
