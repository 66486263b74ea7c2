#pragma once
// The HUD's recordable models: plain data that says what the HUD shows, independent of how it
// is drawn. The panel's rows, the chest slots, the costume cards and the toasts are kept here
// so a test (or a later screen's test) can fill the HUD headless and read back every text,
// state and colour, and press any button through its callback.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/color.h"

namespace hud {

using Color = qm::ui::Color;

// Which picture the price-text rule puts in front of a button's text.
enum class PricePic : unsigned char { None, Coin, Pearl };

// A button's text after the price-text rule: a leading "● " or "🪙 " becomes the coin picture,
// a leading "🦪 " the pearl picture; anything else stays as it is.
struct PriceText {
    PricePic pic = PricePic::None;
    std::string text;
};
PriceText price_text(const std::string& text);

// One standard button as a row shows it.
struct ButtonModel {
    std::string text;  // as given by the caller
    PriceText shown;   // after the price-text rule (or the plain text)
    Color bg, dk;
    Color fg{1, 1, 1, 1};
    int size = 30;
    bool enabled = true;  // false: the grey disabled look, not pressable
    // Fired when the button goes down (upgrade rows) rather than when it is released.
    bool on_press_down = false;
    float w = 0, h = 0;  // 0: fits its text
};

enum class RowKind : unsigned char { Upgrade, Progress, Text, Button, Offer, CostumeGrid, Mission };

// A progress bar as rows show it.
struct BarModel {
    double max = 1, value = 0;
    std::string text;  // the centred text
    Color fill;
};

// A costume card of the wardrobe grid.
struct CostumeCard {
    std::string id;
    int r = 0;  // rarity index
    int owned = 0;
    bool worn = false;
    std::string name;
    std::string foot;
};

// What one card of the grid shows, worked out from its record.
struct CostumeCardView {
    CostumeCard rec;
    Color fill, border;
    int border_w = 4;
    bool silhouette = false;
    std::string name;  // "???" when not owned
    Color foot_color;
};

struct PanelRow {
    RowKind kind = RowKind::Text;
    std::string id;  // upgrade id (upgrade rows)
    std::string icon;
    qm::ImageRef tex;  // offer rows: the picture, when one is given
    std::string title;
    std::string lvl_txt;  // upgrade rows: the level tag ("" none)
    // Second line as shown (upgrade: built from detail/desc/state; progress, offer: sub; mission:
    // the reward line).
    std::string sub;
    std::string state;  // upgrade rows: the upgrade state; mission rows: "ready", "open", "done"
    int size = 24;      // text rows
    bool dimmed = false;
    bool highlight = false;
    Color box_fill, box_border;
    bool has_box = true;
    bool has_bar = false;
    BarModel bar;
    bool has_button = false;
    ButtonModel button;
    std::string right_title;  // "✓ MAX", "✓ Claimed": a title instead of a button
    std::vector<CostumeCardView> cards;
    // What a press on the row's button (or card i for the grid) does.
    std::function<void()> cb;
    std::function<void(int)> card_cb;
};

struct PanelModel {
    std::string id;  // "" when closed
    std::string title;
    bool visible = false;
    std::vector<PanelRow> rows;
    // Bumped by every clear_list and row added, so a view knows when to rebuild.
    uint64_t version = 0;
};

struct ChestSlot {
    std::string kind;   // "wood", "silver", "gold", "magic" or "" for an empty slot
    std::string state;  // "empty", "locked", "unlocking", "ready"
    std::string text;
};

}  // namespace hud
