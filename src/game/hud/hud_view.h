#pragma once
// The HUD's control tree: the visual mirror of the HUD's models. The models (hud.h) hold what
// is shown and decide every rule and timing; the view builds the controls once, copies the
// models into them every frame (sync), rebuilds the panel's rows when the list changes, and
// hands presses back to the HUD. Private to the HUD's files.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/hud/hud.h"

namespace hudv {

namespace ui = qm::ui;
using ui::Color;

// Text looks of the HUD.
struct Style {
    const Hud& h;
    // Plain label: body font unless asked, default 28 px in the ink colour.
    ui::Label* label(ui::Control* parent, const std::string& text, int size = 28,
                     Color color = Hud::C_INK,
                     qm::text::FontRole font = qm::text::FontRole::Body) const;
    // Title: display font, dark outline, soft shadow below; default 32 px white.
    ui::Label* title(ui::Control* parent, const std::string& text, int size = 32,
                     Color color = ui::WHITE, int outline = 10) const;
};

// A rounded box of the HUD: fill, radius, border, drop shadow, 16/10 px inner margins.
ui::StyleBox box(Color fill, float radius = 22, float border = 0, Color border_col = {},
                 bool shadow = true);
// The standard button's looks from its model.
void style_button(ui::Button& b, const hud::ButtonModel& m, const Hud& h);

}  // namespace hudv

struct Hud::View {
    static constexpr float PANEL_H = 960.0f;
    static constexpr float SIDE_W = 104.0f, SIDE_H = 96.0f, SIDE_RIGHT = 22.0f;
    static constexpr float WALLET_X = 22.0f, WALLET_Y = 24.0f;
    static constexpr float COIN_PIC = 44.0f * 1.3f, PEARL_PIC = 34.0f * 1.3f;

    explicit View(Hud& hud);
    ~View();

    // Copies the models into the controls (idempotent; called every frame and before input).
    void sync();
    // Sync and lay out, so positions and hit-testing match what the next frame draws.
    void prepare();
    void draw(qm::DrawList2D& out);
    void on_resize();

    float side_x() const;
    // The coin number's top-left corner in the root.
    glm::vec2 coin_number_pos() const;
    float toast_height(const std::string& text) const;
    bool row_button_center(size_t i, int card, glm::vec2& out);

    hudv::ui::UiRoot ui;
    hudv::Style st;

    // Layers, bottom to top (the toasts and the banner end above the panel and the reveal).
    hudv::ui::Control *markers = nullptr, *joy = nullptr, *top = nullptr, *wallet = nullptr,
                      *sidebar = nullptr, *middle = nullptr, *chestbar = nullptr, *meter = nullptr,
                      *cardl = nullptr, *under_shade = nullptr, *panel_layer = nullptr,
                      *floats = nullptr, *reward = nullptr, *toastl = nullptr, *bannerl = nullptr;

private:
    struct SideCtl {
        hudv::ui::Button* btn = nullptr;
        hudv::ui::Label* caption = nullptr;
        hudv::ui::PanelBox* badge = nullptr;
        hudv::ui::Label* badge_text = nullptr;
        std::string icon;
    };
    struct SlotCtl {
        hudv::ui::Button* btn = nullptr;
        hudv::ui::TextureRect* pic = nullptr;
        hudv::ui::Label* line = nullptr;
        int restyles = -1;
    };
    struct ToastCtl {
        hudv::ui::PanelBox* box = nullptr;
        hudv::ui::Label* text = nullptr;
    };

    void build();
    void build_wallet();
    void build_side();
    void build_cards();
    void build_panel();
    void build_reveal();
    void sync_wallet();
    void sync_side();
    void sync_cards();
    void sync_notices();
    void sync_panel();
    void sync_reveal();
    void rebuild_rows();
    hudv::ui::Control* build_row(size_t index, const hud::PanelRow& r);
    hudv::ui::Button* row_button(hudv::ui::Control* parent, const hud::PanelRow& r);
    hudv::ui::Control* bar(hudv::ui::Control* parent, const hud::BarModel& b, float height);
    void place_layers();

    Hud& h_;
    // Wallet column.
    hudv::ui::VBox* col_ = nullptr;
    hudv::ui::PanelBox *coin_pill_ = nullptr, *pearl_pill_ = nullptr, *idle_pill_ = nullptr;
    hudv::ui::Label *coin_num_ = nullptr, *pearl_num_ = nullptr, *idle_text_ = nullptr;
    hudv::ui::PanelBox* goal_ = nullptr;
    hudv::ui::Label *goal_title_ = nullptr, *goal_text_ = nullptr;
    hudv::ui::ProgressBar* goal_bar_ = nullptr;
    hudv::ui::Button* event_btn_ = nullptr;
    hudv::ui::PanelBox* boost_ = nullptr;
    hudv::ui::Label* boost_text_ = nullptr;
    hudv::ui::Button* settings_ = nullptr;
    // Side bar.
    std::vector<SideCtl> side_;
    // Cards.
    hudv::ui::PanelBox* storm_ = nullptr;
    hudv::ui::Label* storm_text_ = nullptr;
    hudv::ui::Button* hint_ = nullptr;
    hudv::ui::Label *hint_head_ = nullptr, *hint_text_ = nullptr;
    hudv::ui::Panel* chest_bg_ = nullptr;
    std::array<SlotCtl, 4> slots_;
    hudv::ui::PanelBox* card_ = nullptr;
    hudv::ui::Label *card_icon_ = nullptr, *card_title_ = nullptr, *card_sub_ = nullptr;
    hudv::ui::Button* card_btn_ = nullptr;
    // Notices.
    hudv::ui::VBox* toast_col_ = nullptr;
    std::vector<ToastCtl> toasts_;
    std::vector<uint64_t> toast_ids_;  // the model toast each box shows
    hudv::ui::Label *banner_title_ = nullptr, *banner_sub_ = nullptr;
    hudv::ui::Control* banner_box_ = nullptr;
    hudv::ui::Canvas* float_canvas_ = nullptr;
    // Panel.
    hudv::ui::Shade* shade_ = nullptr;
    hudv::ui::Panel* sheet_ = nullptr;
    hudv::ui::Label* panel_title_ = nullptr;
    hudv::ui::Button* close_ = nullptr;
    hudv::ui::Panel* list_box_ = nullptr;
    hudv::ui::Scroll* scroll_ = nullptr;
    hudv::ui::VBox* rows_ = nullptr;
    uint64_t rows_version_ = ~0ull;
    // Per row: its button, or the grid's cards.
    std::vector<std::vector<hudv::ui::Weak<hudv::ui::Control>>> row_hits_;
    float applied_scroll_ = -1;
    // Reveal.
    hudv::ui::Panel* reveal_bg_ = nullptr;
    hudv::ui::Label *rv_title_ = nullptr, *rv_emoji_ = nullptr, *rv_amount_ = nullptr,
                    *rv_sub_ = nullptr, *rv_hint_ = nullptr;
    hudv::ui::TextureRect* rv_pic_ = nullptr;
    hudv::ui::Control* rv_stage_ = nullptr;
    // Joystick ring and edge markers.
    hudv::ui::Canvas* ring_ = nullptr;
    hudv::ui::Canvas* marker_canvas_ = nullptr;
    hudv::ui::Canvas* top_shade_ = nullptr;

public:
    EdgeMarkers* edge = nullptr;
};
