#pragma once
// Hud: the game's only 2D layer and the player's whole interface. The harbour scene builds one
// when it starts and drops it with the scene. It shows what the state record says or what the
// controllers push in (toasts, banners, cards, panels, the reward reveal) and reports what the
// player presses through six signals.
//
// Coordinates. The HUD is laid out on a portrait virtual canvas CANVAS_W pixels wide whose
// height follows the window's aspect (1080 × 2340 for a 450 × 975 window); every size the
// game's designers give (a 960 px panel, 600 px toasts) is in canvas pixels. Screen positions
// the HUD reports (`tapped`, `touched`) and receives (`fly_coins`) are window pixels, the
// space the harbour's camera projects to with the window size.
//
// The class spans several files by topic: hud.cpp (frame, events, input), hud_wallet.cpp,
// hud_sidebar.cpp, hud_cards.cpp, hud_toasts.cpp, hud_panel.cpp, hud_reveal.cpp,
// hud_joystick.cpp, hud_draw.cpp.
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/render/image.h"
#include "engine/ui/color.h"
#include "game/hud/hud_model.h"
#include "game/hud/joystick.h"
#include "game/view/edge_markers.h"
#include "game/view/icons.h"

class Game;
namespace qm {
namespace ui {
class Control;
class Button;
class Label;
}  // namespace ui
class Camera;
struct InputEvent;
struct DrawList2D;
}  // namespace qm

// Where the HUD sits: the window, the display's safe area and what kind of device it runs on.
struct HudEnv {
    int window_w = 450, window_h = 975;
    // The display's safe area in window pixels (x, y, w, h); used only on phones.
    int safe_x = 0, safe_y = 0, safe_w = 0, safe_h = 0;
    bool phone = false;
    // Desktop runs turn the left mouse button into a finger so taps and drags reach the
    // joystick and the reveal as they do on a phone.
    bool mouse_as_touch = true;
};

class Hud {
public:
    using Color = qm::ui::Color;

    // ---- palette: other screens pass these to the row and button operations --------------
    static constexpr Color C_INK = Color::hex(0x10304A);
    static constexpr Color C_OUT = Color::hex(0x0B1A33);
    static constexpr Color C_PAPER = Color::hex(0xFFF8E8);
    static constexpr Color C_PAPER2 = Color::hex(0xF6EBCF);
    static constexpr Color C_LINE = Color::hex(0xE3D3AE);
    static constexpr Color C_GOLD = Color::hex(0xFFC83D);
    static constexpr Color C_GOLD_DK = Color::hex(0xB07800);
    static constexpr Color C_GREEN = Color::hex(0x4CC94F);
    static constexpr Color C_GREEN_DK = Color::hex(0x23804A);
    static constexpr Color C_SEA = Color::hex(0x37C3FF);
    static constexpr Color C_SEA_DK = Color::hex(0x1678B8);
    static constexpr Color C_BLUE = Color::hex(0x3D7BE0);
    static constexpr Color C_BLUE_DK = Color::hex(0x1B3F86);
    static constexpr Color C_CORAL = Color::hex(0xE5483D);
    static constexpr Color C_CORAL_DK = Color::hex(0x8E1F17);
    static constexpr Color C_PURPLE = Color::hex(0xA35BE6);
    // The look of a price or claim button whose action cannot be taken now, and of a
    // disabled button.
    static constexpr Color C_GREY = Color::hex(0xB8C2CC);
    static constexpr Color C_GREY_DK = Color::hex(0x6B7680);
    static constexpr Color C_OFF = Color::hex(0x9AA3AD);
    static constexpr Color C_OFF_DK = Color::hex(0x5F6870);

    // The design width of the portrait canvas; a window wider than 9:16 widens the canvas.
    static constexpr float CANVAS_W = 1080.0f;

    // ---- side bar ----------------------------------------------------------------------------
    static const std::array<std::string_view, 7> SIDE_MAIN;
    static const std::array<std::string_view, 5> SIDE_MORE;
    // The lighthouse feature that shows a side button (its own name unless listed).
    static std::string_view side_feat(std::string_view name);
    // Colour of a chest kind in the chest bar (wood brown for an unknown kind).
    static Color chest_col(std::string_view kind);

    explicit Hud(Game& game, HudEnv env = {});
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // ---- the six events ------------------------------------------------------------------------
    qm::Signal<> action_pressed;
    qm::Signal<const std::string&> upgrade_pressed;
    qm::Signal<const std::string&> settings_action;
    // `arg` is null, a chest slot index (0..3) or a costume id.
    qm::Signal<const std::string&, const qm::Json&> meta_action;
    qm::Signal<glm::vec2> tapped;   // window pixels
    qm::Signal<glm::vec2> touched;  // window pixels

    // ---- modal state
    // ----------------------------------------------------------------------------- Id of the open
    // panel, "" when none. The world map sets it to "worldmap" while it shows.
    std::string panel_open;
    bool rewards_open() const;
    // The stick, in screen axes (x right, y down), length 0..1. The automatic player writes it.
    glm::vec2 joy_vec{0.0f, 0.0f};

    // ---- fields other parts read or set -------------------------------------------------------
    // Set by the harbour after building the world; projects world points for floating texts,
    // flying coins and the edge markers.
    const qm::Camera* camera = nullptr;
    Icons icons;
    // A full-screen view covers the whole 3D view (the aquarium): the harbour's loop does not
    // draw the scene while this is set.
    bool covers_world = false;
    qm::ImageRef pearl_tex;
    qm::ImageRef coin_tex;
    bool side_open = false;

    // ---- frame -------------------------------------------------------------------------------
    // Advances every animation, the wiggle and the pulse; call once per frame.
    void update(double dt);
    // Offers an input event to the HUD first; true when the HUD used it (a press on one of
    // its controls, anything while the reveal shows). Touches on open ground go to the
    // joystick and report false, so the caller may still use them.
    bool input(const qm::InputEvent& e);
    // Window size or safe area changed.
    void resize(int window_w, int window_h);
    void set_safe_area(int x, int y, int w, int h);
    // Builds this frame's 2D draw list (canvas pixels) over the 3D view.
    void draw(qm::DrawList2D& out);
    // App paused or focus lost: the followed finger is dropped so the stick never sticks.
    void on_focus_lost();
    float canvas_w() const;
    float canvas_h() const;
    // Seconds since the HUD was built (the wiggle, pulse and bob run on it).
    double time() const;
    // The large-text rule: with "big_text" on, a text of 24 px or less is made 1.2 times as
    // big (whole pixels). Views that borrow the HUD's text styles use it too.
    int text_px(int size) const;

    // Where other views join the HUD: the edge markers under everything, the fishing meter
    // over the chest bar, full-screen views just under the panel's shade (the aquarium), and
    // the very top.
    enum class Layer : unsigned char { Markers, Meter, UnderShade, Top };
    qm::ui::Control* layer(Layer which);
    // The harbour's edge markers, drawn under every other HUD element (null: none).
    void set_edge_markers(EdgeMarkers* markers);

    // Plays a named sound ("ting", "fanfare", "coin", "click"); set by the harbour to the
    // game's sound player. Empty: silent.
    std::function<void(const std::string&)> play_sound;

    // ---- wallet and side bar (hud_wallet.cpp, hud_sidebar.cpp) ---------------------------------
    void update_wallet(double dt);
    void layout_side(const std::vector<std::string>& fresh = {});
    void update_side(int free_n, double free_left, double boost_left);
    void update_missions_badge(int n);
    void update_job_badges(int orders_ready, bool boat_home);
    void update_lab_badge(const std::string& text);
    void update_trophy_badge(int n);
    void update_aq_badge(const std::string& text);
    void update_story_badge(bool on);
    void set_idle_income(double rate);
    // Whether some screen answers side button `name`; the harbour sets it so that a button
    // whose screen does not exist yet (its subsystem is not built) is not shown. Unset: every
    // button the lighthouse has opened shows.
    std::function<bool(std::string_view)> screen_offered;
    // Presses a side button as a finger would ("more" toggles the drawer).
    void press_side(const std::string& name);
    static std::string _clock(double sec);

    // ---- cards and notices (hud_cards.cpp, hud_toasts.cpp)
    // ----------------------------------------
    void set_goal(const std::string& kind, const std::string& text, double a, double b,
                  bool is_money = false);
    void set_event(const std::string& text);
    void set_event_visible(bool on);
    void set_storm(const std::string& text);
    void show_hint(const std::string& text);
    void hide_hint();
    void update_chests(const std::vector<hud::ChestSlot>& info);
    void show_card(const std::string& icon, const std::string& title, const std::string& sub,
                   const std::string& btn, bool ready_);
    void hide_card();
    void toast(const std::string& text, const std::string& kind = "");
    void show_banner(const std::string& title, const std::string& sub = "", Color color = C_GOLD);
    void float_text(const glm::vec3& world, const std::string& text, Color color = qm::ui::WHITE,
                    int size = 36);
    void fly_coins(const glm::vec3& world, int n, std::optional<glm::vec2> screen = std::nullopt);

    // ---- the panel (hud_panel.cpp) -------------------------------------------------------------
    void open_panel(const std::string& id, const std::string& title);
    void close_panel();
    void clear_list();
    void add_upgrade_row(const std::string& id, const std::string& icon, const std::string& title,
                         const std::string& lvl_txt, const std::string& detail,
                         const std::string& desc, const std::string& state, int64_t cost,
                         const std::string& lock_text,
                         std::pair<double, double> lock_prog = {0, 0});
    void add_progress_row(const std::string& icon, const std::string& title, const std::string& sub,
                          double a, double b, const std::string& bar_text,
                          const std::string& btn_text = "", bool btn_on = false,
                          std::function<void()> cb = nullptr, bool highlight = false);
    void add_text_row(const std::string& text, int size = 24);
    void add_button_row(const std::string& text, Color bg, Color dk, std::function<void()> cb);
    void add_offer_row(qm::ImageRef tex, const std::string& emoji, const std::string& title,
                       const std::string& sub, const std::string& price, bool enabled,
                       std::function<void()> cb, bool highlight = false);
    void add_costume_grid(const std::vector<hud::CostumeCard>& items);
    void add_mission_row(const std::string& icon, const std::string& text, int64_t a, int64_t b,
                         bool done, const std::string& reward, std::function<void()> cb);
    // The leave question after the system's back request: STAY closes, QUIT calls `on_quit`.
    void open_leave_panel(std::function<void()> on_quit);
    // A standard button's model (the visual is built from it).
    hud::ButtonModel make_button(const std::string& text, Color bg, Color dk,
                                 Color fg = qm::ui::WHITE, int size = 30) const;
    static void set_price_text(hud::ButtonModel& b, const std::string& text, int size = 30);
    // The standard button and the two text styles as controls under `parent`, for views that
    // borrow the HUD's look (the world map, the aquarium).
    qm::ui::Button* add_button(qm::ui::Control* parent, const hud::ButtonModel& m) const;
    qm::ui::Label* add_label(qm::ui::Control* parent, const std::string& text, int size = 28,
                             Color color = C_INK, bool display_font = false) const;
    qm::ui::Label* add_title(qm::ui::Control* parent, const std::string& text, int size = 32,
                             Color color = qm::ui::WHITE, int outline = 10) const;
    // The list's vertical scroll, in canvas pixels from the top.
    float list_scroll() const;
    void set_list_scroll(float y);
    // Finger released anywhere: ends a hold on an upgrade button (the station panel keeps
    // buying while one is held).
    bool upgrade_held() const;
    // Presses row i's button (or card `card` of a grid) as a finger would: a press-down
    // button fires upgrade_pressed, any other calls its action. Removal of rows from inside
    // the action is safe.
    bool press_row(size_t i, int card = -1);
    const hud::PanelModel& panel() const { return panel_; }
    // Seconds since the panel last popped in (opening an open panel does not pop it).
    double panel_pop_age() const { return panel_anim_; }
    // Where row i's button (or card `card` of a grid) is on the canvas now, for pressing it
    // with a finger; false when the row has none.
    bool row_button_center(size_t i, glm::vec2& out, int card = -1);

    // ---- the reward reveal (hud_reveal.cpp) ---------------------------------------------------
    void show_rewards(const std::string& title, qm::ImageRef chest, const qm::Json& rewards,
                      std::function<void()> done = nullptr);
    // A tap on the reveal (what a finger going down on it does; the automatic player uses it).
    void reveal_tap();

    // ---- read-back for tests and later screens ------------------------------------------------
    struct WalletView {
        double shown = 0;   // the rolling coin number
        double bump = 0;    // seconds left before the pill may bump again
        double scale = 1;   // the coin pill's scale now
        int bumps = 0;      // how many times it bumped
        std::string coins;  // the text shown
        std::string pearls;
        bool idle_visible = false;
        std::string idle_text;
        bool boost_visible = false;
        std::string boost_text;
    };
    struct SideButtonView {
        std::string name;
        std::string icon;
        std::string caption;
        bool visible = false;
        glm::vec2 pos{0.0f};  // button's top left in the root, canvas pixels
        glm::vec2 caption_pos{0.0f};
        double pop_start = -1;  // HUD time the last pop-in started (-1 never)
        float scale = 1;
        float angle = 0;
        float grey = 1;  // brightness tint
        bool badge_visible = false;
        std::string badge;
    };
    struct GoalView {
        std::string title, text;
        double bar_max = 1, bar_value = 0;
    };
    struct ToastView {
        uint64_t id = 0;
        std::string text, kind;
        Color color;
        double age = 0;
        float alpha = 0, scale = 0.7f;
    };
    struct CardView {
        bool visible = false;
        std::string icon, title, sub;
        hud::PriceText button;
        Color bg, dk;
    };
    struct HintView {
        bool visible = false;
        std::string heading, text;
        double age = 0;
        float alpha = 1, scale = 1;
    };
    struct BannerView {
        bool visible = false;
        std::string title, sub;
        Color color;
        double age = 0;
        float alpha = 0, scale = 0.6f;
    };
    struct FloatView {
        std::string text;
        Color color;
        int size = 36;
        glm::vec2 pos{0.0f};  // in the root, top centre where it appeared
        float rise = 0;       // px it has risen since
        double age = 0;
        float alpha = 1, scale = 0.4f;
    };
    struct CoinView {
        glm::vec2 start{0.0f}, mid{0.0f}, dest{0.0f};
        double age = 0;
        double leg2 = 0.45;  // duration of the flight into the wallet
        glm::vec2 pos{0.0f};
    };
    struct SlotView {
        hud::ChestSlot drawn;  // kind and state last drawn ("?" before the first update)
        std::string text;
        Color fill, border;
        int border_w = 3;
        qm::ImageRef pic;
        int restyles = 0;
        float pic_scale = 1;
    };
    struct RevealView {
        bool visible = false;
        std::string title;
        qm::ImageRef chest;
        bool has_chest = false;
        int index = -1;  // entry on show, -1 while the chest is closed
        bool busy = false;
        std::string stage_emoji;  // "" when a picture shows
        qm::ImageRef stage_pic;
        std::string amount, sub, hint;
        Color sub_color;
        size_t count = 0;
        // The picture's animation now: size, tilt (radians) and brightness.
        float chest_scale = 1, chest_angle = 0, chest_bright = 1;
        float stage_scale = 1, amount_scale = 1;
    };
    const WalletView& wallet() const { return wallet_; }
    const SideButtonView* side(std::string_view name) const;
    const GoalView& goal() const { return goal_; }
    const std::vector<ToastView>& toasts() const { return toasts_; }
    // The toast column's top edge, in the root (canvas pixels from the root's top).
    float toast_column_top() const { return toast_top_; }
    const CardView& card() const { return card_; }
    const HintView& hint() const { return hint_; }
    const BannerView& banner() const { return banner_; }
    const std::vector<FloatView>& floats() const { return floats_; }
    const std::vector<CoinView>& coins() const { return coins_; }
    const std::array<SlotView, 4>& chest_slots() const { return slots_; }
    bool chest_bar_visible() const { return chest_bar_visible_; }
    const RevealView& reveal() const { return rv_.v; }
    const std::string& event_text() const { return event_text_; }
    bool event_visible() const { return event_visible_; }
    const std::string& storm_text() const { return storm_text_; }
    const hud::Joystick& joystick() const { return joy_; }
    // The panel sheet's top edge, in the root.
    float panel_top() const;
    // Where flying coins land (onto the wallet's coin picture), in the root.
    glm::vec2 wallet_coin_target() const;

private:
    struct View;  // the control tree and its drawing (hud_draw.cpp)
    friend struct View;
    struct SideEntry {
        SideButtonView v;
        bool badge_set = false;  // the badge's own flag, whatever its button's visibility
    };
    struct Reveal {
        RevealView v;
        qm::Json list = qm::Json::array();
        std::function<void()> done;
        double anim = 0;      // seconds into the current stage animation
        double open_t = -1;   // seconds into the opening (-1 when not opening)
        double wobble_t = 0;  // seconds into the wobble cycle
        double fade = 1;      // layer opacity
        float chest_scale = 1, chest_angle = 0, chest_bright = 1;
        float stage_scale = 1, amount_scale = 1;
        uint64_t generation = 0;
    };
    struct Hold {
        bool active = false;
        int finger = -1;
        std::string id;
    };

    glm::vec2 window_to_canvas(glm::vec2 p) const;
    // Canvas pixels to the root's space (the safe-area inset root) and back.
    glm::vec2 canvas_to_root(glm::vec2 p) const { return p - glm::vec2(inset_l_, inset_t_); }
    float root_w() const { return canvas_w_ - inset_l_ - inset_r_; }
    float root_h() const { return canvas_h_ - inset_t_ - inset_b_; }
    glm::vec2 canvas_to_window(glm::vec2 p) const;
    bool project(const glm::vec3& world, glm::vec2& canvas) const;
    void refresh_more_badge();
    void reset_joystick();
    void place_toasts();
    void update_toasts(double dt);
    void update_cards(double dt);
    void update_side_anim(double dt);
    void update_reveal(double dt);
    void step_reveal(double dt);
    void show_entry();
    void end_reveal();
    void joystick_event(const qm::InputEvent& e, glm::vec2 canvas);
    SideEntry* side_entry(std::string_view name);
    std::string side_caption(std::string_view name) const;
    void add_row(hud::PanelRow row);

    Game& g_;
    HudEnv env_;
    double time_ = 0;
    float canvas_w_ = CANVAS_W, canvas_h_ = 2340;
    // The root's insets from the safe area, canvas pixels.
    float inset_l_ = 0, inset_t_ = 0, inset_r_ = 0, inset_b_ = 0;
    bool big_text_ = false;

    WalletView wallet_;
    double wallet_bump_age_ = -1;  // seconds into the pill's bump, -1 when still
    std::vector<SideEntry> side_;
    bool chest_bar_visible_ = false;
    GoalView goal_;
    std::string event_text_;
    bool event_visible_ = false;
    std::string storm_text_;
    HintView hint_;
    CardView card_;
    std::vector<ToastView> toasts_;
    float toast_top_ = 0;
    uint64_t toast_ids_ = 0;
    BannerView banner_;
    std::vector<FloatView> floats_;
    std::vector<CoinView> coins_;
    std::array<SlotView, 4> slots_;
    hud::PanelModel panel_;
    double panel_anim_ = 1;  // seconds since the panel popped in
    float list_scroll_ = 0;
    Hold hold_;
    Reveal rv_;
    hud::Joystick joy_;
    qm::Rng rng_{0x5eed1e55};  // decoration only: never the game's own source
    std::unique_ptr<View> view_;
};
