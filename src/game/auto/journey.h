#pragma once
// Journey: the accelerated long play-through, from a fresh save through every harbour to a
// rebirth. The automatic player does the hands-on part; the journey makes every meta decision a
// player would (research, captains, travel, the rebirth and the rest), compresses the game's
// real-time timers, and once the harbour runs by itself jumps a minute of modelled income per
// frame. It prints a running log and a summary and quits.
//
// Its record is the game's mark "journey", which outlives the scene reloads of travel and the
// rebirth; each new scene makes a new Journey that takes the record on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/host/controller.h"

class Harbour;
class PlayBot;
class Meta;
class Stations;
class Jobs;
class Legacy;
class Festival;
class Story;
class Town;
class Storm;

class Journey final : public Controller {
public:
    static constexpr double STEP_START = 0.1;
    static constexpr double JUMP = 60.0;
    static constexpr double MAX_HOURS = 500.0;
    static constexpr const char* LAST = "r5";
    static constexpr double AFTER_REBIRTH = 45.0 * 60.0;
    static constexpr double DECIDE_EVERY = 2.0;
    static constexpr double SHOT_EVERY = 20.0 * 60.0;
    static constexpr double STATUS_EVERY = 300.0;
    static constexpr double STALL_EVERY = 10.0 * 60.0;
    static constexpr double AQ_CARE_EVERY = 40.0 * 60.0;

    // The row maker: a journey while the run is on.
    static std::unique_ptr<Controller> make(Harbour& h);

    explicit Journey(Harbour& h);
    ~Journey() override;

    void start() override;
    void step(double dt) override;

    // The modelled harbour over `sec` seconds: play time, packs and coins at the chain's rate.
    void jump(double sec);
    // Moves every stored wall-clock deadline `sec` seconds earlier.
    void compress(double sec);

    // Where the lines go (standard output unless a test listens).
    std::function<void(const std::string&)> out;
    bool jumping() const;
    double hours() const;

private:
    qm::Json& rec();
    void log(const std::string& text);
    void print(const std::string& line) const;
    void say_no_pictures();
    void shot(const std::string& tag);
    void write_report(const std::string& end);
    void decide();
    // The decisions, in their order; travel and rebirth return true when the scene goes.
    void d_start_jumping();
    void d_new_day();
    void d_watch();
    void d_plots();
    void d_research();
    void d_captains();
    void d_aquarium();
    void d_achievements();
    void d_jobs();
    bool d_travel();
    bool d_rebirth();
    void d_status();
    bool d_finish();
    // Share of the current harbour's upgrades at their maximum, and the ones left.
    double maxed_share(std::string* left = nullptr) const;
    // maxed_share() >= 1, answered at the first upgrade that is not maxed.
    bool all_maxed() const;

    Harbour& h_;
    PlayBot* bot_ = nullptr;
    Meta* meta_ = nullptr;
    Stations* stations_ = nullptr;
    Jobs* jobs_ = nullptr;
    Legacy* legacy_ = nullptr;
    Festival* festival_ = nullptr;
    Story* story_ = nullptr;
    Town* town_ = nullptr;
    Storm* storm_ = nullptr;
    double decide_t_ = 0;
    double status_t_ = STATUS_EVERY;
    double shot_t_ = SHOT_EVERY;
    int64_t buys_seen_ = -1;
    double last_buy_play_ = 0;
    double next_stall_ = STALL_EVERY;
    double aq_care_at_ = 0;  // play seconds of the last care of the tank
    int light_seen_ = -1;
    size_t feats_seen_ = 0;
    double real_last_ = -1;
    int frames_ = 0;
    double fps_t_ = 0;
    int fps_ = 0;
};
