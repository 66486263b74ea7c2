#pragma once
// Welcome: what the harbour shows when it starts. At the end of the first frame, the earnings of
// the time away (with COLLECT, and SEE THE WATCHMAN once the night guard's screen exists) and the
// banner of a newly reached harbour, which may ask once for a store review; from 1.2 s on, as
// soon as no panel or reward reveal is open, the day's login reward.
//
// The earnings wait in the record until they are collected (Game::note_offline), so a back
// request on the welcome panel collects them, and closing the panel or the game any other way
// leaves them for the next start: they are paid exactly once.
#include <string>

#include "engine/core/json.h"
#include "game/host/controller.h"
#include "game/state/data_sea.h"

class Harbour;

class Welcome final : public Controller {
public:
    static constexpr double STREAK_FIRST = 1.2;
    static constexpr double STREAK_WAIT = 0.5;
    static constexpr double REVIEW_DELAY = 4.0;
    // The night guard's top level: at it, the welcome panel no longer points to the watchman.
    static constexpr int GUARD_MAX = Data::GUARD_MAX;
    static constexpr int COLLECT_COINS_FLOWN = 10;

    explicit Welcome(Harbour& h);
    Welcome(const Welcome&) = delete;
    Welcome& operator=(const Welcome&) = delete;

    // Counts the time away and takes the harbour just arrived in off the record.
    void start() override;
    void step(double dt) override;
    // On the welcome panel the back request collects.
    bool back() override;

    void _show_offline(const qm::Json& due);
    void _arrival_banner(const std::string& rid);
    void _ask_review();
    void _daily_streak();
    void _collect();
    void _see_watchman();

    bool streak_done() const { return streak_done_; }
    // Seconds until the store review is requested (-1: none waiting).
    double review_in() const { return review_t_; }

private:
    void _sound(const char* name) const;

    Harbour& h_;
    bool first_frame_ = true;
    qm::Json due_;
    std::string arrived_;
    double streak_t_ = STREAK_FIRST;
    bool streak_done_ = false;
    double review_t_ = -1;
};
