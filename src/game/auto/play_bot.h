#pragma once
// PlayBot: the automatic player of the automated runs. It plays like a diligent player: it
// steers the character with the virtual stick, buys an upgrade as soon as the coins reach one,
// does the chain's chores until workers take them over, taps through reward reveals, opens
// gifts and chests and claims missions, and logs what it does on standard output. It exists only
// in runs that play (the table's maker makes none otherwise) and takes its turn first in every
// frame, before the character walks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/host/controller.h"
#include "game/state/layout.h"

class Harbour;
class Meta;
class Stations;
class Customers;

class PlayBot final : public Controller {
public:
    static constexpr double NEAR = 0.5;         // the stick lets go this close to the target
    static constexpr double BUY_REACH = 1.0;    // a station's panel opens this close
    static constexpr double STALL_AFTER = 3.0;  // seconds without getting closer
    static constexpr double LOG_EVERY = 30.0;
    static constexpr double META_EVERY = 1.5;
    static constexpr double SLOW_GUIDE_STEP = 90.0;

    // The row maker: a bot only in the runs that play.
    static std::unique_ptr<Controller> make(Harbour& h);

    explicit PlayBot(Harbour& h);
    ~PlayBot() override;

    void start() override;
    void step(double dt) override { tick(dt); }
    void tick(double dt);

    // The day's missions: "<kind> <progress>/<target>[✓]" joined by " | ".
    std::string mission_line() const;

    // Where the bot walks and why; what it bought and claimed (log lines for the runs).
    std::optional<harbour::Point> target;
    std::string why;
    std::vector<std::string> buys, claims;
    double t = 0;  // game seconds since the bot started
    // Where the log lines go (standard output unless a test listens).
    std::function<void(const std::string&)> out;

private:
    struct Wish {
        std::string id;
        harbour::Point at;
    };
    std::optional<Wish> _wish() const;
    void _choose();
    void _steer(double dt);
    void _meta_chores(double dt);
    bool _chest_chore();
    bool _mission_chore();
    void _log();
    void _print(const std::string& line) const;

    Harbour& h_;
    Meta* meta_ = nullptr;
    Stations* stations_ = nullptr;
    const Customers* stall_ = nullptr;
    double last_dist_ = -1;
    double stall_t_ = 0;
    double log_t_ = LOG_EVERY;
    double meta_t_ = META_EVERY;
    double guide_t_ = 0;
    int guide_seen_ = -1;
    std::set<std::string> stuck_seen_;
};
