#pragma once
// Guide: the first-play guide and the goal card. Once a frame, after the stations have sold
// what they sell, it completes every step whose goal the harbour has reached (each pays its
// reward with a "+N" over the player, the "Goal complete!" toast and a ting), then keeps the goal
// card on the current goal and the green arrow bobbing over the place to go. After the last step
// the card carries the long-term goals: the town's next plot, the next harbour, total earnings.
//
// The steps, their progress and every goal are rules of Game (game_guide.cpp); this controller
// decides when they are read and shows them. The town's plots come through the TownPlots
// interface of whichever controller offers it; without a town those goals are skipped.
#include "engine/scene/node.h"
#include "game/host/controller.h"
#include "game/state/data_guide.h"

class Harbour;
class TownPlots;

class Guide final : public Controller {
public:
    // The arrow floats this high over its target, bobbing by BOB, and turns TURN radians a frame.
    static constexpr double ARROW_LIFT = 2.4;
    static constexpr double ARROW_BOB = 0.25;
    static constexpr float ARROW_TURN = 0.04f;
    // A reward's "+N" rises from this high above the player.
    static constexpr float REWARD_RISE = 2.6f;
    // The card is worked out again this often (and at once when a step completes): its numbers
    // are coins and counters, which nobody reads faster.
    static constexpr double CARD_EVERY = 0.2;

    explicit Guide(Harbour& h);
    ~Guide() override;
    Guide(const Guide&) = delete;
    Guide& operator=(const Guide&) = delete;

    void start() override;
    void step(double dt) override;

    const GuideGoal& goal() const { return goal_; }
    qm::Node* arrow() const;

private:
    void _completed(int reward);
    void _refresh_card();
    void _place_arrow();

    Harbour& h_;
    const TownPlots* town_ = nullptr;
    qm::NodeHandle arrow_;
    GuideGoal goal_;
    bool card_set_ = false;
    double card_t_ = 0;
    float yaw_ = 0;
};
