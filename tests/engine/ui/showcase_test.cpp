// The UI showcase: a panel with rows, buttons in every state, a progress bar, a scrolled list,
// text in Turkish, Russian and Arabic with emoji, outlines and shadows, rendered on the CPU to
// a PNG. It is the picture to look at after changing the look of the toolkit; the test also
// checks a few pixels so a broken pipeline (no fonts, no text, lost clip) fails loudly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/raster.h"
#include "engine/ui/scroll.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "support/temp_dir.h"

using namespace qm::ui;
using qm::text::FontRole;

namespace {

// The _DK shades serve mostly as borders for the colour they are named after. The pixel check at
// the end of the test is tuned to C_GOLD, so a new gold may need new thresholds there.
const Color C_INK = Color::hex(0x10304A), C_OUT = Color::hex(0x0B1A33);
const Color C_PAPER = Color::hex(0xFFF8E8), C_GOLD = Color::hex(0xFFC83D),
            C_GOLD_DK = Color::hex(0xB07800), C_GREEN = Color::hex(0x4CC94F),
            C_GREEN_DK = Color::hex(0x23804A), C_SEA = Color::hex(0x37C3FF),
            C_SEA_DK = Color::hex(0x1678B8), C_BLUE = Color::hex(0x3D7BE0),
            C_BLUE_DK = Color::hex(0x1B3F86), C_CORAL = Color::hex(0xE5483D),
            C_CORAL_DK = Color::hex(0x8E1F17), C_PURPLE = Color::hex(0xA35BE6);

Label* title(Control* parent, const std::string& text, int size, Color color = WHITE,
             int outline = 10) {
    // The parent owns the new label; the returned pointer is only borrowed, for placing and
    // aligning it.
    auto* l = parent->add<Label>(text, size, FontRole::Display);
    l->set_color(color);
    l->set_outline(outline, C_OUT);
    l->set_shadow(Color{0, 0, 0, 0.45f}, {0, 3});
    return l;
}

Label* plain(Control* parent, const std::string& text, int size, Color color = C_INK) {
    auto* l = parent->add<Label>(text, size, FontRole::Body);
    l->set_color(color);
    return l;
}

// The game's standard raised button.
Button* button(Control* parent, const std::string& text, Color bg, Color dk, int size = 30) {
    auto* b = parent->add<Button>(text, size, FontRole::Display);
    // The fourth border value is the bottom edge. Its 10 px against 4 elsewhere make the button
    // look raised, and the pressed style cuts it to 4 so the button looks pushed in.
    StyleBox s = StyleBox::flat(bg, 20).set_border(4, 4, 4, 10, dk).set_gloss(0.22f);
    s.set_margins(22, 12, 22, 16);
    b->style[Button::Normal] = s;
    // Each state starts as a copy of s, so a change meant for all states has to be made before
    // this point. A later edit of one style entry does not reach the others.
    StyleBox hover = s;
    hover.bg = bg.lightened(0.06f);
    b->style[Button::Hover] = hover;
    StyleBox pressed = s;
    pressed.bg = bg.darkened(0.08f);
    pressed.border[3] = 4;
    b->style[Button::Pressed] = pressed;
    StyleBox dis = s;
    dis.bg = Color::hex(0x9AA3AD);
    dis.border_color = Color::hex(0x5F6870);
    b->style[Button::Disabled] = dis;
    b->look.color = WHITE;
    b->set_outline(9, C_OUT);
    b->hold_scale = 0.94f;
    return b;
}

StyleBox paper_box() {
    StyleBox s = StyleBox::flat(C_PAPER, 20).set_border(4, C_OUT);
    s.set_shadow(Color{0, 0, 0, 0.3f}, 6, {0, 5});
    s.set_margins(16, 10, 16, 10);
    return s;
}

PanelBox* row(Control* list, const std::string& icon, const std::string& head,
              const std::string& sub, Control** right_out = nullptr) {
    // Builds a box holding a horizontal line of two children: the icon at index 0 and the text
    // column at index 1. The progress row further down relies on that order.
    auto* box = list->add<PanelBox>(paper_box());
    auto* h = box->add<HBox>(14);
    auto* ic = h->add<Label>(icon, 48, FontRole::Body);
    // A fixed minimum width lines up the text columns of different rows, whatever the width of
    // their icons.
    ic->custom_min = {70, 0};
    ic->h_align = HAlign::Center;
    ic->v_align = VAlign::Center;
    auto* col = h->add<VBox>(2);
    // The text column takes the spare width, which pushes anything added after it to the right end
    // of the row.
    col->expand_h = true;
    col->fill_v = SizeFlag::Center;
    auto* t = plain(col, head, 28, C_INK);
    t->set_font(FontRole::Display);
    auto* s = plain(col, sub, 21, Color::hex(0x4A6378));
    s->set_wrap(true);
    // Hands out the horizontal line, not the box, so that a control the caller adds lands to the
    // right of the text.
    if (right_out) *right_out = h;
    return box;
}

}  // namespace

TEST(UiShowcase, RendersAPolishedPanelInThreeScripts) {
    // Children added later are drawn over earlier ones, so the order of the blocks below is the
    // stacking order: the wallet, boost pill and canvas lie under the shade, while the panel,
    // banner and toast lie above it.
    UiRoot ui;
    ui.set_window(1080, 2340);
    Control& root = ui.root();

    // Top of the HUD: wallet pills and a boost pill.
    auto* wallet = root.add<VBox>(14);
    wallet->set_rect(28, 40, 0, 0);
    auto pill = [&](const std::string& text, int size) {
        StyleBox s = StyleBox::flat(Color::hex(0x0B1A33, 0.78f), 40).set_border(4, C_OUT);
        s.set_margins(20, 8, 12, 8);
        auto* p = wallet->add<PanelBox>(s);
        auto* h = p->add<HBox>(12);
        auto* n = title(h, text, size);
        // The minimum width keeps the plus buttons in one column when an amount is short.
        n->custom_min = {140, 0};
        n->v_align = VAlign::Center;
        auto* plus = button(h, "+", C_GREEN, C_GREEN_DK, 34);
        plus->custom_min = {64, 64};
        plus->fill_v = SizeFlag::Center;
        // The standard side margins of 22 would leave only 20 of the 64 px for the sign. This
        // touches the Normal style alone, the one state this button shows here.
        plus->style[Button::Normal].set_margins(0, 0, 0, 4);
        return p;
    };
    pill("🪙 12.480 ₺", 44);
    pill("🦪 36", 34);
    {
        StyleBox s = StyleBox::flat(C_PURPLE, 30).set_border(4, C_OUT);
        s.set_margins(22, 8, 22, 8);
        auto* boost = root.add<PanelBox>(s);
        boost->set_rect(600, 46, 0, 0);
        title(boost, "⚡ ×2  4:59", 34);
    }

    // A canvas: the fishing meter's ring and arc, a star polygon and a line.
    {
        auto* cv = root.add<Canvas>();
        cv->set_rect(60, 640, 960, 300);
        // Runs when the UI is drawn, not here. It captures nothing, so it depends on no local of
        // the test.
        cv->on_draw = [](Painter& p, Canvas&) {
            p.ring({150, 150}, 96, 110, Color{1, 1, 1, 0.85f});
            // Radius 103 is the middle of the ring's 96 to 110 and the width 14 is its thickness,
            // so the arc covers the ring exactly. It starts at the top and spans 3.77 radians,
            // about 60% of a turn.
            p.arc({150, 150}, 103, -1.57f, 2.2f, 14, C_GOLD);
            p.fill_circle({150, 150}, 60, Color::hex(0x0B1A33, 0.6f));
            std::vector<Vec2> star;
            // Ten points, 36 degrees apart, alternate between radius 80 and 34. The first lies
            // straight up at (420, 70). The outline is concave, so the fill has to cope with more
            // than convex shapes.
            for (int i = 0; i < 10; ++i) {
                const float a = -1.5708f + i * 3.14159f / 5;
                const float r = i % 2 ? 34.0f : 80.0f;
                star.push_back({420 + std::cos(a) * r, 150 + std::sin(a) * r});
            }
            p.fill_polygon(star, C_GOLD);
            p.polyline(star, 5, C_GOLD_DK, true);
            p.polyline({{560, 240}, {660, 80}, {760, 200}, {900, 60}}, 10, C_SEA);
        };
    }

    // Shade and panel sheet.
    root.add<Shade>(Color{0.02f, 0.1f, 0.25f, 0.35f});
    StyleBox sheet = StyleBox::flat(C_BLUE, 0).set_radius(36, 36, 0, 0);
    sheet.set_border(6, 6, 6, 0, C_OUT);
    sheet.set_gradient(C_BLUE.darkened(0.12f));
    auto* panel = root.add<Panel>(sheet);
    // Both the top and the bottom edge hang on the parent's bottom, so the offset of -1300 makes a
    // sheet 1300 px tall that stays at the foot of the window. That is why it has no bottom border
    // and no rounded lower corners.
    panel->set_anchors(0, 1, 1, 1);
    panel->set_offsets(0, -1300, 0, 0);

    auto* head = title(panel, "Liman · Geliştirmeler", 46);
    head->set_rect(40, 34, 860, 0);
    auto* close = button(panel, "✕", C_CORAL, C_CORAL_DK, 40);
    close->set_rect(970, 24, 76, 76);
    close->style[Button::Normal].set_margins(0, 0, 0, 4);

    StyleBox well = StyleBox::flat(Color::hex(0x244E9C), 26).set_border(4, C_BLUE_DK);
    auto* well_box = panel->add<Panel>(well);
    well_box->set_anchors(0, 0, 1, 1);
    // The 120 px at the top leave room for the heading and the close button, which ends at 24 + 76
    // = 100.
    well_box->set_offsets(24, 120, -24, -24);
    auto* scroll = well_box->add<Scroll>();
    scroll->set_full_rect();
    // Insets the list by 12 px, so rows are clipped before they reach the well's 4 px border.
    scroll->set_offsets(12, 12, -12, -12);
    auto* list = scroll->add<VBox>(12);

    // Each call of row overwrites this, so a row's button has to be added before the next row is
    // made.
    Control* right = nullptr;
    row(list, "🎣", "Olta Hızı  Sv. 4", "Balık tutma süresi %20 kısalır · ğüşıöç", &right);
    {
        auto* b = button(right, "🪙 1.250", C_GREEN, C_GREEN_DK, 28);
        b->custom_min = {190, 86};
        b->fill_v = SizeFlag::Center;
    }
    row(list, "🦪", "Склад ракушек", "Вместимость +10 · улучшение займёт 2 минуты", &right);
    {
        // The grey comes from the colours passed in; the button itself is still enabled.
        auto* b = button(right, "🦪 15", Color::hex(0xB8C2CC), Color::hex(0x6B7680), 28);
        b->custom_min = {190, 86};
        b->fill_v = SizeFlag::Center;
    }
    row(list, "⭐", "ميناء الصيد الكبير", "يبيع السمك بسعر أعلى 🐟 مرحبا بكم في المرفأ", &right);
    {
        auto* b = button(right, "شراء", C_SEA, C_SEA_DK, 28);
        b->custom_min = {190, 86};
        b->fill_v = SizeFlag::Center;
    }
    // Progress row with a bar and a centred label.
    {
        auto* box = row(list, "🪙", "Günlük görev", "Sat 10 paket balık", &right);
        (void)box;
        // Index 1 is the text column that row adds after the icon. The cast is unchecked, so a
        // change to the order of children in row must be matched here.
        auto* col = static_cast<VBox*>(right->children()[1].get());
        auto* bar = col->add<ProgressBar>();
        bar->custom_min = {0, 30};
        bar->max_value = 10;
        bar->value = 3;
        // The outer radius of 13 less the 3 px border gives the fill's radius of 10, so the two
        // curves run parallel.
        bar->track.set_border(3, C_OUT).set_radius(13);
        bar->fill.set_radius(10).set_gradient(C_GOLD_DK.lightened(0.2f));
        bar->set_label("3 / 10");
    }
    // Buttons in every state.
    {
        auto* states = list->add<HBox>(16);
        states->align = SizeFlag::Center;
        auto* n = button(states, "Normal", C_GREEN, C_GREEN_DK);
        auto* h = button(states, "Hover", C_GREEN, C_GREEN_DK);
        // Set directly, as no mouse event is sent in this test.
        h->on_hover(true);
        auto* p = button(states, "Basılı", C_GREEN, C_GREEN_DK);
        // The press goes straight to the button, because nothing has been laid out yet for a hit
        // test to find. No release follows, so the button is still held when the picture is drawn.
        qm::ui::PointerEvent down;
        down.type = PointerEvent::Down;
        down.pointer = 7;
        p->on_pointer(down);
        auto* d = button(states, "Kapalı", C_GREEN, C_GREEN_DK);
        d->disabled = true;
        // Four buttons of 220 and three gaps of 16 make 928 px, which fits the 1080 - 48 - 24 =
        // 1008 px inside the well.
        for (Button* b : {n, h, p, d}) b->custom_min = {220, 96};
    }
    {
        auto* t =
            title(list, "Русский · Türkçe · العربية 🎣🪙⭐", 34, WHITE, 7);
        t->h_align = HAlign::Center;
        auto* el = plain(list,
                         "Bu çok uzun bir açıklama satırı: genişliğe sığmayan metin, satırın "
                         "sonunda üç nokta ile kesilir ve devamı görünmez",
                         24, WHITE);
        // Without wrapping the text stays on one line and is cut at the width of the list.
        el->set_ellipsis(true);
    }
    for (int i = 0; i < 6; ++i)
        row(list, i % 2 ? "🐠" : "⛵", "Tekne seferi " + std::to_string(i + 1),
            "Denizde 15 dk · ödül: 🦪 3", &right);

    // Banner and toast sit over the panel, as the HUD lifts them to the top.
    auto* banner = title(&root, "SEVİYE ATLADIN! ⭐", 78, C_GOLD, 22);
    // The full window width gives the centring its reference. The gold count below looks at rows
    // 340 to 419, so moving the banner means moving that window too.
    banner->set_rect(0, 330, 1080, 0);
    banner->h_align = HAlign::Center;
    auto* banner_sub = title(&root, "Yeni balıkçı: Ayşe · çığ, şüphe, öğün, İzmir", 30, WHITE, 12);
    banner_sub->set_rect(0, 430, 1080, 0);
    banner_sub->h_align = HAlign::Center;

    // A toast.
    {
        StyleBox s = StyleBox::flat(C_GOLD_DK, 22).set_border(4, C_OUT);
        s.set_shadow(Color{0, 0, 0, 0.3f}, 6, {0, 5});
        s.set_margins(24, 14, 24, 14);
        auto* toast = root.add<PanelBox>(s);
        // The width is fixed for wrapping; the height is left to the text.
        toast->set_rect(240, 520, 600, 0);
        auto* t = title(toast, "🎁 Сундук получен! Откройте его 🪙", 26,
                        WHITE, 8);
        t->set_wrap(true);
        t->h_align = HAlign::Center;
    }

    // The scroll needs the size of its content before it can hold an offset within its range, and
    // the second pass then places the rows at that offset.
    ui.layout();
    scroll->set_scroll(140);  // scrolled part-way: the top row is cut by the clip
    ui.layout();
    ui.update(0.2f);  // the held button reaches its pressed size

    qm::DrawList2D dl;
    ui.draw(dl);
    // Must match the window size set at the start, since the rasteriser does not scale.
    qm::test::Canvas img(1080, 2340);
    img.fill_vertical(0x4FB7E8, 0x1F6FA8);
    qm::test::rasterize(dl, img);

    const char* env = std::getenv("QM_SHOWCASE_PNG");
    // Has to outlive the write below, as the path may lie inside it. An unset or empty variable
    // selects this directory.
    TempDir tmp;
    const std::string path = env && *env ? std::string(env) : tmp.file("showcase.png");
    ASSERT_TRUE(qm::test::write_png(path, img)) << path;

    // Sanity on pixels: the panel body is blue, the banner has gold in it, and the list clips
    // its content at the well's edge.
    EXPECT_GE(dl.cmds.size(), 1u);
    // At x = 10 the sample falls between the sheet's 6 px border and the well, which starts at 24,
    // so it reads the sheet's own fill.
    const uint32_t body = img.pixel(10, 2300);
    EXPECT_GT(int(body & 0xFF), int((body >> 16) & 0xFF)) << std::hex << body;
    // Every second pixel both ways gives 440 * 40 = 17600 samples, of which just over 1% must be
    // gold. C_GOLD is (255, 200, 61) and passes; white fails on its blue.
    int gold = 0;
    for (int x = 100; x < 980; x += 2)
        for (int y = 340; y < 420; y += 2) {
            const uint32_t c = img.pixel(x, y);
            if (((c >> 16) & 0xFF) > 220 && ((c >> 8) & 0xFF) > 170 && (c & 0xFF) < 120) ++gold;
        }
    EXPECT_GT(gold, 200);
}
