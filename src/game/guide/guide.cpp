#include "game/guide/guide.h"

#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "game/host/harbour.h"
#include "game/host/town_plots.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"

Guide::Guide(Harbour& h) : h_(h) {
    qm::Node* a = h_.scene().create("GuideArrow");
    // A cone with its point down; it glows, so the toon restyling leaves it as it is.
    a->set_mesh(qm::mesh::cylinder(0.45f, 0.0f, 0.8f, 16), qm::make_emissive(qm::hex("39D46B")));
    a->mesh->cast_shadow = false;
    a->mark("no_toon");
    a->hide();
    arrow_ = a->handle();
}

Guide::~Guide() {
    h_.scene().queue_free(arrow_);
}

qm::Node* Guide::arrow() const {
    return h_.scene().get(arrow_);
}

void Guide::start() {
    town_ = h_.find<TownPlots>();
    // A damaged step number is written back in range once, so the record says what is shown.
    Game& g = h_.game();
    g.s["guide"] = g.guide_index();
}

void Guide::step(double dt) {
    Game& g = h_.game();
    int reward = 0;
    bool completed = false;
    while (g.guide_advance(reward)) {
        completed = true;
        _completed(reward);
    }
    card_t_ -= dt;
    if (completed || card_t_ <= 0) {
        card_t_ = CARD_EVERY;
        _refresh_card();
    }
    _place_arrow();
}

void Guide::_completed(int reward) {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    if (reward > 0) {
        const Actor* p = h_.player();
        const qm::vec3 at = p ? p->position() : qm::vec3(0.0f);
        // A plain number: the guide's coins are a pat on the back, not a price.
        hud.float_text(at + qm::vec3(0, REWARD_RISE, 0), "+" + std::to_string(reward), Hud::C_GOLD);
    }
    hud.toast(g.t("gDone"), "good");
    if (hud.play_sound) hud.play_sound("ting");
    h_.events.changed.emit();
}

void Guide::_refresh_card() {
    Game& g = h_.game();
    const std::span<const GuidePlot> plots = town_ ? town_->plots() : std::span<const GuidePlot>();
    const GuideGoal goal = g.guide_goal(plots);
    if (card_set_ && goal == goal_) return;
    goal_ = goal;
    card_set_ = true;
    h_.hud().set_goal(g.guide_title(goal), g.guide_text(goal, plots), goal.a, goal.b, goal.money);
}

void Guide::_place_arrow() {
    qm::Node* a = arrow();
    if (!a) return;
    a->visible = goal_.has_target;
    if (!goal_.has_target) return;
    const double y = ARROW_LIFT + ARROW_BOB * std::sin(4.0 * h_.clock());
    a->set_position({float(goal_.x), float(y), float(goal_.z)});
    yaw_ = std::fmod(yaw_ + ARROW_TURN, qm::TAU);
    a->set_yaw(yaw_);
}
