#pragma once
// AquariumView: the aquarium's full-screen 2D view, placed in the HUD just under the panel's
// shade so the aquarium's own screens (panels) and the toasts come over it. A top bar (back to
// the harbour, the title, the coins), a line of the tank's state, the tank itself and six
// buttons. The tank is drawn every frame with the HUD's painter: a water gradient with light
// shafts, wavy sand with pebbles, the owned decorations, eggs, food pellets, the fish drawn from
// their species' shape numbers and swimming with a beating tail, bubbles, the green film of
// dirty water, sparks and the sponge while scrubbing, in a dark frame.
//
// The view keeps only how things move (each fish's place, speed, goal, tail beat and facing;
// pellets, bubbles, sparks); what the fish are is read from the record every frame. Fish in the
// view and in the record are matched by their numbers, so a sale, a hatching or a catch never
// makes another fish jump. Its own random source moves the decoration: the game's is never
// drawn from by a frame of animation.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/ui/control.h"

class Aquarium;
namespace qm::ui {
class Button;
class Label;
class PanelBox;
}  // namespace qm::ui

class AquariumView : public qm::ui::Control {
public:
    using Vec2 = qm::ui::Vec2;
    using Color = qm::ui::Color;

    // The water: the view minus these margins; the sand rises this far above its bottom.
    static constexpr float WATER_TOP = 160, WATER_BOTTOM = 250, WATER_SIDE = 10, SAND = 50;
    static constexpr double PELLET_LIFE = 25;
    static constexpr float PRESS_SLOP = 24;  // a press that moves further is a drag

    // The buttons, in their order on screen (three columns, two rows).
    enum Btn { FEED, CLEAN, TILL, FISH, SHOP, HELP, BUTTONS };

    explicit AquariumView(Aquarium& aq);
    ~AquariumView() override;

    // Builds the controls; call once it is in the HUD's tree.
    void build();
    // One frame: fish, pellets, bubbles and sparks move; fish eat. Only while shown.
    void animate(double dt);
    // The info line, the buttons and the coins from the record.
    void refresh_texts();
    // A fresh opening: every fish somewhere new, no pellets or sparks left over.
    void reset();

    struct Swimmer {
        int64_t uid = 0;
        Vec2 pos, vel, goal;
        double goal_t = 0;
        float phase = 0;
        float facing = 1;  // -1 left .. 1 right; passes through 0 as it turns
        float length = 0;  // drawn length now
    };
    struct Pellet {
        Vec2 pos;
        float vy = 40, wobble = 0;
        double age = 0;
    };
    struct Bubble {
        Vec2 pos;
        float r = 4, speed = 50, phase = 0;
    };
    struct Spark {
        std::string text;
        Vec2 pos;
        Color color;
        int size = 40;
        double age = 0;
    };

    // Geometry of the view at its current size.
    qm::ui::Rect water() const;
    float sand_y() const;
    // The drawn length of a fish of `species` at `growth`.
    static float length_of(std::string_view species, double growth);

    // Drops `n` pellets from the top of the water.
    void drop_pellets(int n);
    void spark(Vec2 at, std::string text, Color color, int size = 40);
    // Above the middle of button `b`.
    Vec2 above(Btn b) const;

    // ---- read-back and a finger for tests -------------------------------------------------
    const std::vector<Swimmer>& swimmers() const { return fish_; }
    const std::vector<Pellet>& pellets() const { return pellets_; }
    const std::vector<Spark>& sparks() const { return sparks_; }
    const std::string& info_text() const { return info_; }
    std::string button_text(Btn b) const;
    qm::ui::Button* button(Btn b) const { return buttons_[size_t(b)]; }
    qm::ui::Button* harbour_button() const { return back_btn_; }
    const std::string& title_text() const { return title_; }
    const std::string& coins_text() const { return coins_; }
    // A finger on the tank, in the view's pixels, as the pointer events deliver it.
    void finger_down(Vec2 p);
    void finger_move(Vec2 p);
    void finger_up(Vec2 p);
    // Where the sponge is drawn (while scrubbing with a finger down).
    bool sponge_shown() const { return finger_ >= 0 && sponge_; }
    // Puts a fish where a test wants it (its number must be in the record).
    bool place(int64_t uid, Vec2 at);

    void draw(qm::ui::Painter& p) override;
    bool on_pointer(const qm::ui::PointerEvent& e) override;

private:
    void sync_fish();
    Swimmer spawn(int64_t uid, std::string_view species, double growth);
    Vec2 random_goal(float margin);
    void move_fish(double dt);
    void place_controls();

    void draw_water(qm::ui::Painter& p, const qm::ui::Rect& w);
    void draw_sand(qm::ui::Painter& p, const qm::ui::Rect& w);
    void draw_decor(qm::ui::Painter& p, const qm::ui::Rect& w);
    void draw_eggs(qm::ui::Painter& p, const qm::ui::Rect& w);
    void draw_fish(qm::ui::Painter& p, const Swimmer& s, const qm::Json& fish);
    void draw_murk(qm::ui::Painter& p, const qm::ui::Rect& w);
    void draw_front(qm::ui::Painter& p, const qm::ui::Rect& w);
    // Body outline of a fish of half-length a and half-height b into `out`.
    void ellipse(float a, float b, int n, std::vector<Vec2>& out) const;
    // A round spot as an n-sided polygon: the painter's circles take at least twelve sides and
    // more with the radius, far more than a pebble or an eye needs.
    void dot(qm::ui::Painter& p, Vec2 c, float r, Color color, int sides = 8);
    // An opaque line through `pts` as one quad per segment, each reaching half its width past
    // both ends so bends close: the painter's own lines put a disc at every point.
    void stroke(qm::ui::Painter& p, const std::vector<Vec2>& pts, float width, Color color,
                bool closed = false);

    Aquarium& aq_;
    qm::Rng rng_{0xA0A0F15Bull};
    double t_ = 0;

    std::vector<Swimmer> fish_;
    std::vector<Pellet> pellets_;
    std::vector<Bubble> bubbles_;
    std::vector<Spark> sparks_;
    struct Pebble {
        float x, dy, r;
        Color c;
    };
    std::vector<Pebble> pebbles_;
    struct Blob {
        float x, y, r;
    };
    std::vector<Blob> algae_;

    // The finger on the tank.
    int finger_ = -1;
    Vec2 down_at_, last_at_;
    float dragged_ = 0;
    bool sponge_ = false;

    // Texts last shown.
    std::string info_, title_, coins_;
    int64_t coins_shown_ = -1;
    std::array<std::string, BUTTONS> btn_text_;

    qm::ui::Button* back_btn_ = nullptr;
    qm::ui::Label* title_label_ = nullptr;
    qm::ui::Label* info_label_ = nullptr;
    qm::ui::PanelBox* coin_pill_ = nullptr;
    qm::ui::Label* coin_label_ = nullptr;
    std::array<qm::ui::Button*, BUTTONS> buttons_{};

    // Scratch paths, reused by every shape so a frame allocates nothing once warm.
    std::vector<Vec2> path_, path2_, dot_, quad_;
    std::vector<Color> cols_;
};
