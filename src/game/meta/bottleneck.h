#pragma once
// Bottleneck: once the harbour runs by itself, the station that holds the chain back wears a
// pulsing "⚠ BOTTLENECK" sign, and the first two times a station is marked a hint says why.
// Once a second the rule (Game::bottleneck_at) names a station; only a finding that holds for
// HOLD checks in a row moves, shows or hides the sign, so a queue that comes and goes does not
// make it jump about. The off-screen markers point at a visible sign (the stores controller
// reads it).
#include <string>

#include "engine/scene/node.h"
#include "game/host/harbour.h"
#include "game/meta/period.h"
#include "game/view/label3d.h"

class Game;
class Hud;
class Customers;

class Bottleneck final : public Controller {
public:
    static constexpr int HOLD = 8;
    static constexpr int MAX_TIPS = 2;
    static constexpr double CHECK_EVERY = 1.0;
    static constexpr float SIGN_Y = 3.4f;
    static constexpr int SIGN_PX = 64;

    explicit Bottleneck(Harbour& harbour);
    ~Bottleneck() override;
    Bottleneck(const Bottleneck&) = delete;
    Bottleneck& operator=(const Bottleneck&) = delete;

    // Finds the stall, whose queue the rule reads.
    void start() override;
    void step(double dt) override;

    // One check: the finding, its hold and the sign.
    void check();
    bool visible() const;
    // Where the sign stands over the marked station.
    qm::vec3 sign_pos() const { return pos_; }
    const Label3D& sign() const { return sign_; }

    std::string marked;     // the station wearing the sign, "" for none
    std::string candidate;  // the latest finding and the checks it has held
    int held = 0;

private:
    void _mark(const std::string& id);

    Harbour& h;
    Game& g;
    Hud& hud;
    const Customers* stall_ = nullptr;
    qm::NodeHandle node_;
    Label3D sign_;
    qm::vec3 pos_{0.0f};
    Period check_{CHECK_EVERY};
};
