#pragma once
// Aquarium: the side game of a tank of ornamental fish, as a controller of the harbour. Rare
// aquarium fish turn up among ordinary catches (the player's and the fishers'), go into the
// tank, grow, breed, get hungry and dirty the water, and draw paying visitors; the player feeds
// them, scrubs the glass, buys equipment and decorations, sells fish and empties the ticket till
// in a full-screen view drawn over the HUD (AquariumView), with its screens as HUD panels.
//
// The feature is off for players (ENABLED): no catch is ever an aquarium fish, the per-frame
// simulation and the badge rest, and the side button stays hidden. What still runs is the
// catch-up at scene start on the stored record, and the view when something asks for it (the
// start-up screen's choice for a save whose aquarium is open). A development run turns the
// feature on for itself with Game::set_aq_enabled (or enabled_for_run below).
//
// The rules are Game's (game_aquarium.cpp); this class decides when they run and what the
// player sees and hears. Everything it holds is scene state: the record is the truth.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/math.h"
#include "game/host/harbour.h"
#include "game/state/data_aquarium.h"

class Game;
class Hud;
class AquariumView;

class Aquarium final : public Controller {
public:
    static constexpr bool ENABLED = Aq::ENABLED;
    // Whether the aquarium plays in this run (the side button, the "aq_" achievements).
    static bool enabled(const Game& g);
    // The development switch for a run, e.g. the aquarium check of the command line.
    static void enabled_for_run(Game& g, bool on = true);

    explicit Aquarium(Harbour& harbour);
    ~Aquarium() override;
    Aquarium(const Aquarium&) = delete;
    Aquarium& operator=(const Aquarium&) = delete;

    // The catch-up on the stored record, the catches of the harbour, and a view asked for by
    // the start-up screen.
    void start() override;
    // While the feature is on: every whole second of play simulated, the badge; the view's
    // animation while it shows.
    void step(double dt) override;
    // Closes the view, but never over an open panel (which the harbour closes first).
    bool back() override;
    bool opens(std::string_view screen) const override { return screen == "aquarium"; }
    void open(std::string_view) override { open_view(); }

    // ---- the game
    // -------------------------------------------------------------------------------- A catch at
    // `at` (world): the species that went to the aquarium, or "".
    std::string on_catch(const qm::vec3& at);
    // A new fish in the tank (development and runs); its number, 0 when the tank's lists are full.
    int64_t add_fish(std::string_view species, double age);
    // Turns the feature on, then catches until the aquarium opens, at most `most` catches (the
    // pity rule opens it within 150 while the lighthouse allows aquarium catches at all): true
    // when it is open. Never waits on a feature that cannot open.
    bool catch_until_open(int most = Aq::PITY_ANY);

    // ---- the view and its buttons ------------------------------------------------------------
    void open_view();
    void close_view();
    bool shown() const;
    AquariumView* view() const { return view_.get(); }
    void feed();
    void toggle_scrub();
    bool scrubbing() const { return scrub_; }
    // A scrubbing drag of `px` pixels on the glass.
    void scrub(double px);
    void collect_till();
    // A press on the tank outside scrub mode, in the view's pixels: the nearest fish within reach
    // opens its card. False when no fish was there.
    bool press_tank(float x, float y);

    // ---- the screens (HUD panels) ----------------------------------------------------------
    void fill_card(int64_t uid);
    void fill_fish();
    void fill_shop();
    void fill_help();
    // Sells fish `uid`; the card closes, the list refills.
    void sell(int64_t uid);
    // Buys a shop item ("food", "tank", "filter", "heater", "feeder" or a decoration id).
    void buy(const std::string& item);

    // The species' and tiers' names in the player's language.
    std::string species_name(std::string_view id) const;
    std::string tier_name(int tier) const;

    Harbour& h;
    Game& g;
    Hud& hud;

private:
    void after_sim();
    void badge();
    void refresh();
    void sound(const std::string& name) const;
    void bad(const std::string& text) const;

    std::shared_ptr<AquariumView> view_;
    int caught_conn_ = -1;
    double sim_acc_ = 0;  // play seconds not simulated yet
    bool scrub_ = false;
    bool open_due_ = false;  // the start-up screen asked for the view
};
