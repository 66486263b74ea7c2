#pragma once
// WorldMap: the full-screen chart of the five harbours, drawn on the HUD over everything but
// the toasts and the banner. It shows the owned harbours, where the player is, the dashed sea
// routes and a boat bobbing at the current harbour; a sheet at the bottom offers travel to an
// owned harbour or the purchase of the next one. It exists only while it is shown: each opening
// builds it anew from the state record, and nothing of it is saved.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/control.h"

class Meta;
namespace qm::ui {
class Label;
class Button;
class PanelBox;
class Canvas;
}  // namespace qm::ui

class WorldMap : public qm::ui::Control {
public:
    using Color = qm::ui::Color;
    using Vec2 = qm::ui::Vec2;

    struct Place {
        float x, y;  // fractions of the view
    };
    static const std::array<Place, 5> SPOTS;
    static const std::array<uint32_t, 5> LAND;
    static const std::array<std::array<std::string_view, 3>, 5> DECOR;
    static constexpr double POP_TIME = 0.25, FADE_IN = 0.15, FADE_OUT = 0.12;

    WorldMap() = default;
    ~WorldMap() override;
    // Builds the map's elements for the meta controller and selects the current harbour.
    WorldMap& setup(Meta& m);
    // Hands the screen back ("" panel), fades out and removes itself.
    void close();
    // A press on harbour i's island (what a finger does).
    void select(int i);
    // The sheet's button, the close button and the album button, as a finger would press them.
    bool press_sheet_button();
    void press_close() { close(); }
    void press_album();

    // ---- read-back ----------------------------------------------------------------------------
    int sel = -1;
    double t = 0;
    bool closing() const { return fade_out_ >= 0; }
    struct Tag {
        std::string name, sub;
        Color fill;
    };
    const Tag& tag(int i) const { return tags_[size_t(i)]; }
    struct Sheet {
        std::string icon, name, info;
        bool has_button = false;
        std::string button;
        Color button_color;
    };
    const Sheet& sheet() const { return sheet_; }
    // The line colour of the route into harbour i (1..4), and whether island i is greyed.
    Color route_color(int i) const;
    bool greyed(int i) const;
    const std::string& title_text() const { return title_; }
    const std::string& income_text() const { return income_; }

    // Geometry of a view of the current size.
    Vec2 spot(int i) const;
    float radius(int i) const;

    void update(float dt) override;

private:
    void build_elements();
    void build_close();
    void place_elements();
    void draw_map(qm::ui::Painter& p);
    void fill_sheet();
    bool owned(int i) const;
    int current() const;

    Meta* m_ = nullptr;
    std::array<std::vector<Vec2>, 5> outlines_;  // unit outlines, flattened
    struct Wave {
        float x, y, speed, r;
    };
    std::vector<Wave> waves_;
    std::array<Tag, 5> tags_;
    Sheet sheet_;
    std::string title_, income_;
    double age_ = 0;
    double fade_out_ = -1;
    std::function<void()> sheet_action_;

    qm::ui::Canvas* canvas_ = nullptr;
    qm::ui::Label* boat_ = nullptr;
    qm::ui::Label* title_label_ = nullptr;
    qm::ui::Label* income_label_ = nullptr;
    qm::ui::Button* close_btn_ = nullptr;
    qm::ui::Button* album_btn_ = nullptr;
    qm::ui::PanelBox* sheet_box_ = nullptr;
    qm::ui::Control* sheet_row_ = nullptr;
    struct IslandCtl {
        std::array<qm::ui::Label*, 3> decor{};
        qm::ui::PanelBox* tag = nullptr;
        qm::ui::Button* area = nullptr;
    };
    std::array<IslandCtl, 5> islands_;
};
