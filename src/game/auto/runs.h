#pragma once
// Runs: the scripted runs of the command line, as a controller of the harbour. At start it picks
// the run of this start-up (runs::active) and lays out its script: a list of the game's own
// operations separated by waits of game time, so a run at 8 × speed takes an eighth of the real
// time and a run without a window as long as its frames take. Each run prints its result
// lines, writes its pictures into its folder of the per-user data directory and quits; a run
// whose own check fails quits with code 1.
//
// Without a window the runs print every line and skip their pictures, saying so once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"
#include "game/host/controller.h"

class Harbour;
class PlayBot;
class Meta;
class Stations;
class Town;

class Runs final : public Controller {
public:
    // One step of a script: `act` runs after `wait` game seconds; it returns false to be run
    // again after another `wait` (a poll), true to go on.
    struct Step {
        double wait = 0;
        std::function<bool()> act;
    };

    // The row maker: a Runs controller only when a run is active.
    static std::unique_ptr<Controller> make(Harbour& h);

    Runs(Harbour& h, std::string run);
    ~Runs() override;

    void start() override;
    void step(double dt) override;

    const std::string& run() const { return run_; }
    // Where the lines go (standard output unless a test listens).
    std::function<void(const std::string&)> out;
    // Lines printed so far (tests read them).
    std::vector<std::string> printed;
    bool finished() const { return done_; }
    int exit_code() const { return code_; }

private:
    void print(const std::string& line);
    // A picture at <data dir>/<folder>/<file>; once without a window, a line saying so.
    void shot(const std::string& folder, const std::string& file);
    void then(double wait, std::function<bool()> act);
    // Steps of the scripts' common shape: a picture after `wait` seconds; the open panel closed.
    void then_shot(double wait, std::string folder, std::string file);
    void then_close();
    // A reward reveal tapped through, one tap every `every` seconds, until it is gone.
    void then_reveal(double every);
    void finish(int code = 0);
    void check(bool ok) {
        if (!ok) code_ = 1;
    }

    // The scripts.
    void playtest();
    void missiontest();
    void ftue();
    void voytest();
    void islandshot();
    void rodshot();
    void autotest();
    void econ();
    void buildtest();
    void bntest();
    void jobshot();
    // The town, the aquarium, the store's pictures, the second pack's screens, the feature
    // walk-through and the performance samples (runs_tours.cpp).
    void towntest();
    void aqtest();
    void storeshots();
    void pack2shot();
    void featuretest();
    void perf();
    // A tap at a world point, as a finger there would give it; false when it is off screen.
    bool tap_at(const qm::vec3& at);
    // Levels of every town upgrade that is on sale, each build finished at once.
    void buy_town();
    // A large automated harbour: every upgrade bought up to `upto` levels each (no brand).
    void big_harbour(int upto);
    void regiontest();
    // Buys every upgrade level it may (but `except`), finishing each build at once, until none
    // is left; returns the coins spent.
    int64_t buy_all(std::string_view except);
    // Raises upgrade `id` to level `to` as purchases would, whatever its locks and price.
    void raise(const std::string& id, int to);
    // Puts the character at a ground point and lets the camera settle there.
    void put(double x, double z);
    // Unlocks the next harbour and travels there (the scene reloads); false when none is left.
    bool travel_on();

    Harbour& h_;
    std::string run_;
    std::vector<Step> script_;
    size_t at_ = 0;
    double wait_ = 0;
    bool done_ = false;
    bool shot_taken_ = false;
    int code_ = 0;
    PlayBot* bot_ = nullptr;
    Meta* meta_ = nullptr;
    Stations* stations_ = nullptr;
    Town* town_ = nullptr;
};
