#pragma once
// HandFishing: the player's own fishing, the first and always-available source of fish.
// Standing still at the spot at the end of the pier (or at a passing fish school) with free
// hands or raw fish, the character casts by itself; after a short wait the timing meter opens.
// A tap in the green zone lands the catch at once with a bonus, in the gold zone with a bigger
// one; no tap lands a plain catch when the cast runs out; a tap outside the green loses the
// cast. Good taps in a row build a combo that narrows the green, speeds the needle and raises
// the luck. Every 110 to 170 s a school surfaces beside the pier for 30 s: faster casts, one
// fish more per landing, triple luck.
//
// Which species and variant a catch is belongs to Game::catch_fish; this unit decides when and
// how many catches happen and presents them. `_catch` is shared with the fisher workers.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/render/image.h"
#include "engine/ui/control.h"
#include "game/harbour/flights.h"
#include "game/host/controller.h"
#include "game/state/layout.h"
#include "game/view/label3d.h"

class Harbour;
class Actor;
class FishMeter;

class HandFishing final : public Controller {
public:
    static constexpr double FIRST_CAST = 3.0;
    static constexpr double SPOT_CAST = 8.0;
    static constexpr double SCHOOL_CAST = 3.0;
    static constexpr double SCHOOL_LIFE = 30.0;
    static constexpr double SCHOOL_REACH = 1.7;
    static constexpr double FIRST_SCHOOL = 90.0;
    static constexpr int SCHOOL_AFTER = 6;  // own catches before schools may come
    static constexpr int RING_STEPS = 20;

    struct SchoolSpot {
        harbour::Point stand, water;
        int need_dock;  // 0 always, 1 only with the pier extension, -1 only without
    };
    static const std::array<SchoolSpot, 7> SCHOOL_SPOTS;

    struct School {
        harbour::Point stand, water;
        double until = 0;  // scene clock `gt` at which it ends
        double spin = 0;   // the swirl's turn, radians
        qm::NodeHandle group, swirl, ring;
        Label3D label;
    };

    explicit HandFishing(Harbour& h);
    ~HandFishing() override;
    HandFishing(const HandFishing&) = delete;
    HandFishing& operator=(const HandFishing&) = delete;

    // The fishing step, once per frame after the player's movement.
    void step(double dt) override;
    // A touch while a cast runs is a tap on the meter (taken even while the meter waits to open:
    // the player at the spot is fishing, not heating the machine).
    bool touch(glm::vec2 px) override;
    // A tap on the meter; false when no meter shows.
    bool tap_meter();

    // One catch for `who`: the player's goes onto "cargo" (and counts as a catch by hand),
    // anyone else's into `into`; the harbour hears of it through `caught`. Returns the item.
    std::string _catch(Actor& who, bool jump = true, qm::Json* into = nullptr);
    bool _in_school() const;
    // The spots a school may use now (the pier extension changes them).
    std::vector<SchoolSpot> _school_spots() const;
    void spawn_school();
    void end_school();

    // Rules as numbers, for the step and for tests.
    static double needle_speed(int combo);
    static double green_width(int combo);
    // 0 miss, 1 good, 2 perfect.
    static int quality_of(double needle, double center, double green, double gold);
    static double luck_for(int quality, int combo);

    // The 21 pictures of the wait ring (k of 20 steps filled), made once per run.
    static const std::vector<qm::ImageRef>& ring_textures();

    // ---- scene fields ---------------------------------------------------------------------------
    bool fishing = false;
    double fish_t = 0;
    double fish_dur = FIRST_CAST;
    double bite_at = 1.0;
    double needle_dir = 1;
    int combo = 0;
    double full_warn = 0;
    std::optional<School> school;
    double school_next = FIRST_SCHOOL;
    qm::Node* fish_ring = nullptr;
    int ring_index = 0;
    FishMeter* meter = nullptr;  // lives in the HUD's meter layer
    Flights flights;
    // Landings so far by quality (tests and the guide).
    std::array<int, 3> landed{0, 0, 0};
    int misses = 0;
    double last_luck = 1;  // the luck of the last landing's catches
    // The sea event's factor on the luck of a landing (1 when none is under way); unset: 1.
    std::function<double()> sea_luck;

private:
    void start_cast();
    void land(int quality);
    void fish_jump(Actor& who, const std::string& item, const std::string& fish);
    void weigh(const std::string& fish, const std::string& variant, const qm::vec3& at);
    void update_school(double dt);
    void sfx(const char* name) const;
    qm::Json& cargo();
    Harbour& h_;
    qm::ui::Weak<qm::ui::Control> meter_ref_;
};
