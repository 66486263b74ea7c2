// Layout of the control tree without any renderer: the virtual canvas and safe area, anchors,
// boxes, grids, scroll lists, labels that wrap, and what the draw list holds.
#include <gtest/gtest.h>

#include "engine/ui/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"

using namespace qm::ui;

namespace {

// A bare control whose custom minimum is the one size it asks for, so the boxes under test have
// exactly w × h to work with. The pointer comes back so that a test can set flags before layout
// and read the rectangle after it.
Control* fixed(Control* parent, float w, float h) {
    auto* c = parent->add<Control>();
    c->custom_min = {w, h};
    return c;
}

}  // namespace

TEST(UiCanvas, PortraitCanvasFollowsTheWindowAndTheSafeArea) {
    UiRoot ui;
    int resized = 0;
    // Connected before the first set_window, so the counter would also catch a signal sent for a
    // size that did not change.
    ui.resized.connect([&] { ++resized; });
    ui.set_window(450, 975);
    // The window is narrower than the design shape, so the width stays 1080 and the height
    // follows: 975 × 1080 / 450 = 2340.
    EXPECT_FLOAT_EQ(ui.canvas_size().x, 1080);
    EXPECT_FLOAT_EQ(ui.canvas_size().y, 2340);
    // A wider window keeps the design height visible instead.
    ui.set_window(1280, 720);
    EXPECT_FLOAT_EQ(ui.canvas_size().y, 1920);
    // The scale now comes from the height, 1920 / 720, which gives a width of about 3413.33.
    EXPECT_NEAR(ui.canvas_size().x, 1280 * 1920.0f / 720, 0.01f);
    EXPECT_EQ(resized, 1);  // 450 × 975 was already the size

    // Safe area in window pixels moves the root's edges in, scaled to canvas pixels.
    ui.set_window(450, 975);
    // The rectangle is x, y, width, height in window pixels: 40 are lost at the top and 20 at the
    // bottom.
    ui.set_safe_area({0, 40, 450, 975 - 40 - 20});
    const float k = 1080.0f / 450.0f;
    // With k = 2.4 the root starts at 96 and keeps 2340 − 144 = 2196 of the height.
    EXPECT_FLOAT_EQ(ui.root().pos.y, 40 * k);
    EXPECT_FLOAT_EQ(ui.root().size.y, 2340 - 60 * k);
    // No safe area (a desktop): the whole canvas.
    ui.set_safe_area({0, 0, 0, 0});
    EXPECT_FLOAT_EQ(ui.root().pos.y, 0);

    // A window event mapped to the canvas.
    const Vec2 p = ui.window_to_canvas({225, 487.5f});
    // The centre of the window lands on the centre of the canvas: 225 × 2.4 = 540 and 487.5 × 2.4
    // = 1170.
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 1170);
}

TEST(UiLayout, AnchoredControlsFollowTheirParentAndTellOfResizes) {
    UiRoot ui;
    // At this size one window pixel is one canvas unit, so the expected numbers below need no
    // scaling.
    ui.set_window(1080, 1920);
    auto* corner = ui.root().add<Control>();
    // Left and right both hang on the parent's right edge, top and bottom on its top edge. The
    // offsets then span x from 1080 − 120 = 960 to 1080 − 20 = 1060.
    corner->set_anchors(1, 0, 1, 0);
    corner->set_offsets(-120, 20, -20, 120);  // 100 × 100 at the top right
    auto* full = ui.root().add<Control>();
    full->set_full_rect();
    int notices = 0;
    full->resized.connect([&] { ++notices; });
    ui.layout();
    EXPECT_FLOAT_EQ(corner->pos.x, 960);
    EXPECT_FLOAT_EQ(corner->size.x, 100);
    ui.set_window(540, 1170);  // canvas 1080 × 2340
    ui.layout();
    // The canvas grew in height but kept its width of 1080, so a control tied to the top right
    // corner must not move.
    EXPECT_FLOAT_EQ(corner->pos.x, 960);
    EXPECT_FLOAT_EQ(full->size.y, 2340);
    // The count covers both layout passes. A signal sent on every pass, instead of on a change of
    // size, would make it 2.
    EXPECT_EQ(notices, 1);
}

TEST(UiLayout, BoxesShareSpaceAndKeepSeparations) {
    UiRoot ui;
    ui.set_window(1080, 1920);
    auto* row = ui.root().add<HBox>(10);
    // The height of 0 is less than the content needs, so layout raises it to the row's minimum.
    row->set_rect(0, 0, 500, 0);
    auto* a = fixed(row, 100, 40);
    auto* b = fixed(row, 50, 60);
    // The one expanding child takes what the others leave: 500 − 100 − 80 minus two gaps of 10 is
    // 300, starting at 100 + 10.
    b->expand_h = true;
    auto* c = fixed(row, 80, 20);
    // Without this flag a child is stretched to the row's height, as a is. Centred, c keeps its
    // own 20 and sits at (60 − 20) / 2 = 20.
    c->fill_v = SizeFlag::Center;
    ui.layout();
    EXPECT_FLOAT_EQ(row->size.y, 60);  // the tallest child
    EXPECT_FLOAT_EQ(a->pos.x, 0);
    EXPECT_FLOAT_EQ(b->pos.x, 110);
    EXPECT_FLOAT_EQ(b->size.x, 500 - 100 - 80 - 20);
    EXPECT_FLOAT_EQ(c->pos.x, 500 - 80);
    EXPECT_FLOAT_EQ(c->pos.y, 20);   // centred vertically
    EXPECT_FLOAT_EQ(a->size.y, 60);  // filled

    auto* col = ui.root().add<VBox>(12);
    col->set_rect(0, 100, 300, 0);
    fixed(col, 10, 30);
    auto* hidden = fixed(col, 10, 500);
    // The hidden child is by far the tallest, so counting it would show at once. Its gap goes as
    // well: one separation of 12 is left, and the last child starts at 30 + 12 = 42.
    hidden->visible = false;
    auto* last = fixed(col, 10, 40);
    ui.layout();
    EXPECT_FLOAT_EQ(col->size.y, 30 + 12 + 40);  // a hidden child takes no place
    EXPECT_FLOAT_EQ(last->pos.y, 42);
    // Across the column's direction a child is stretched too, from its minimum of 10 to the full
    // 300.
    EXPECT_FLOAT_EQ(last->size.x, 300);
}

TEST(UiLayout, GridPlacesCardsInColumns) {
    UiRoot ui;
    ui.set_window(1080, 1920);
    auto* grid = ui.root().add<Grid>(3, 10, 10);
    grid->set_rect(0, 0, 0, 0);
    std::vector<Control*> cards;
    // Seven cards in three columns need three rows, the last holding a single card. That row must
    // still count in full towards the grid's height.
    for (int i = 0; i < 7; ++i) cards.push_back(fixed(grid, 200, 262));
    ui.layout();
    EXPECT_FLOAT_EQ(grid->size.x, 3 * 200 + 2 * 10);
    EXPECT_FLOAT_EQ(grid->size.y, 3 * 262 + 2 * 10);
    // Index 4 is the second column of the second row: 200 + 10 across and 262 + 10 down. Index 6
    // opens the third row at 2 × 272 = 544.
    EXPECT_FLOAT_EQ(cards[4]->pos.x, 210);
    EXPECT_FLOAT_EQ(cards[4]->pos.y, 272);
    EXPECT_FLOAT_EQ(cards[6]->pos.y, 544);
}

TEST(UiLayout, WrappingLabelsGrowTheirRowsAndPanelsKeepMargins) {
    UiRoot ui;
    ui.set_window(1080, 1920);
    StyleBox s;
    // Side margins of 16 and top and bottom margins of 10 differ on purpose for the checks below:
    // 32 comes off the width, 20 is added to the height.
    s.set_margins(16, 10, 16, 10);
    auto* box = ui.root().add<PanelBox>(s);
    box->set_rect(0, 0, 400, 0);
    auto* col = box->add<VBox>(4);
    auto* one = col->add<Label>("Kısa", 24);
    auto* many = col->add<Label>(
        "Bütün ustalar çalışıyor · biri bitince başlayabilirsin, sonra tekrar dene", 24);
    // Once a label wraps, its height depends on its width, so the width of 368 has to reach it
    // before the column and the panel can be measured.
    many->set_wrap(true);
    ui.layout();
    // A width of 1000 is ample for the short text, so this is the height of one line and the unit
    // for counting the wrapped ones.
    const float lh = one->min_height(1000);
    EXPECT_GE(many->size.y, 3 * lh - 0.5f);
    EXPECT_FLOAT_EQ(many->size.x, 400 - 32);
    EXPECT_FLOAT_EQ(box->size.y, 10 + one->size.y + 4 + many->size.y + 10);
    EXPECT_FLOAT_EQ(col->pos.x, 16);
    // A longer text makes the box taller at the next layout.
    const float before = box->size.y;
    many->set_text(many->text() + " ve biraz daha bekle, liman seni bekliyor");
    ui.layout();
    EXPECT_GT(box->size.y, before);
}

TEST(UiLayout, ScrollListClampsItsOffsetAndHidesWhatIsOutside) {
    UiRoot ui;
    ui.set_window(1080, 1920);
    auto* sc = ui.root().add<Scroll>();
    sc->set_rect(0, 0, 500, 300);
    auto* list = sc->add<VBox>(0);
    for (int i = 0; i < 10; ++i) fixed(list, 100, 100);
    ui.layout();
    // Ten rows of 100 make 1000, of which 300 show at a time.
    EXPECT_FLOAT_EQ(sc->max_scroll(), 700);
    sc->set_scroll(250);
    ui.layout();
    EXPECT_FLOAT_EQ(sc->scroll(), 250);
    // Scrolling moves the content, not the container: the list's position is the negated offset.
    EXPECT_FLOAT_EQ(list->pos.y, -250);
    sc->set_scroll(5000);
    // The limit holds as soon as the setter returns, with no layout in between, because the range
    // of 0 to 700 is known from the last pass.
    EXPECT_FLOAT_EQ(sc->scroll(), 700);
    sc->set_scroll(-5);
    EXPECT_FLOAT_EQ(sc->scroll(), 0);
    // A scroll set before the list has its rows keeps until the rows exist (refilled lists).
    auto* sc2 = ui.root().add<Scroll>();
    sc2->set_rect(0, 400, 500, 300);
    // There is no content yet, so clamping here would turn 300 into 0. The limit has to wait for
    // the layout that finds 1000 of rows in a view of 300.
    sc2->set_scroll(300);
    auto* list2 = sc2->add<VBox>(0);
    for (int i = 0; i < 10; ++i) fixed(list2, 100, 100);
    ui.layout();
    EXPECT_FLOAT_EQ(sc2->scroll(), 300);
}

TEST(UiDraw, OpacityIsInheritedAndBrightModulateAddsLight) {
    UiRoot ui;
    ui.set_window(1080, 1920);
    auto* parent = ui.root().add<Panel>(StyleBox::flat(Color{1, 0, 0, 1}));
    parent->set_rect(0, 0, 100, 100);
    parent->modulate.a = 0.5f;
    auto* child = parent->add<Panel>(StyleBox::flat(Color{0, 1, 0, 1}));
    child->set_rect(10, 10, 20, 20);
    child->modulate.a = 0.5f;
    ui.layout();
    qm::DrawList2D dl;
    ui.draw(dl);
    ASSERT_FALSE(dl.verts.empty());
    uint32_t max_green_alpha = 0;
    // Green sits in bits 8 to 15 and alpha in the top byte. The parent is pure red, so full green
    // picks out the child's vertices.
    for (const auto& v : dl.verts)
        if (((v.rgba >> 8) & 0xFF) == 255)
            max_green_alpha = std::max(max_green_alpha, v.rgba >> 24);
    // A quarter of 255 is 63.75, and the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(int(max_green_alpha), 64, 1);  // 0.5 × 0.5

    // A hidden or fully transparent control draws nothing.
    parent->modulate.a = 0;
    // The same list is passed again, so finding it empty also shows that draw drops what the
    // previous call left.
    ui.draw(dl);
    EXPECT_TRUE(dl.verts.empty());

    // A picture modulated to three times its brightness: the normal pass plus added light.
    parent->modulate.a = 1;
    auto img = std::make_shared<qm::Image>(4, 4);
    auto* pic = ui.root().add<TextureRect>(img, TextureRect::Fit::Stretch);
    pic->set_rect(200, 0, 50, 50);
    // A vertex colour channel cannot go above 255, so brightness beyond 1 has to come from
    // additive passes over the same picture.
    pic->modulate = {3, 3, 3, 1};
    ui.layout();
    ui.draw(dl);
    int added_quads = 0;
    for (const auto& c : dl.cmds)
        if (c.image == img.get() && c.additive) added_quads += int(c.index_count / 6);
    // Six indices make one quad. Three times the brightness is one normal quad plus two added
    // ones.
    EXPECT_EQ(added_quads, 2);
}

TEST(UiDraw, BoxesAndTextShareOneAtlasPageSoCommandsStayFew) {
    UiRoot ui;
    ui.set_window(1080, 1920);
    auto* col = ui.root().add<VBox>(6);
    col->set_rect(0, 0, 600, 0);
    for (int i = 0; i < 30; ++i) {
        auto* row =
            col->add<PanelBox>(StyleBox::flat(Color::hex(0xFFF8E8), 20).set_border(4, BLACK));
        row->add<Label>("Satır " + std::to_string(i), 24);
    }
    ui.layout();
    qm::DrawList2D dl;
    ui.draw(dl);
    // With a command for every box and every text, 30 rows would need at least 60.
    EXPECT_LE(dl.cmds.size(), 3u);
    // Guards the check above, which a list with next to nothing in it would pass as well.
    EXPECT_GT(dl.indices.size(), 30u * 6);
}

TEST(UiDraw, PicturesKeepTheirAspectAndSilhouettesUseTheirShape) {
    UiRoot ui;
    ui.set_window(1080, 1920);
    auto img = std::make_shared<qm::Image>(200, 100);
    for (size_t i = 0; i < img->rgba.size(); i += 4) {
        img->rgba[i] = 200;
        // Alpha alternates from pixel to pixel: the first is transparent, the second opaque. Both
        // values can then be looked for in the mask.
        img->rgba[i + 3] = (i / 4) % 2 ? 255 : 0;
    }
    auto* pic = ui.root().add<TextureRect>(img, TextureRect::Fit::Keep);
    pic->set_rect(0, 0, 100, 100);
    const Rect r = pic->picture_rect();
    // Fitting 200 × 100 into a square of 100 halves it to 100 × 50, and the spare 50 is split into
    // 25 above and 25 below.
    EXPECT_FLOAT_EQ(r.w, 100);
    EXPECT_FLOAT_EQ(r.h, 50);
    EXPECT_FLOAT_EQ(r.y, 25);
    pic->fit = TextureRect::Fit::Cover;
    // Cover fills the box instead, so the height sets the scale.
    EXPECT_FLOAT_EQ(pic->picture_rect().h, 100);

    // A silhouette draws a white copy of the picture's alpha, tinted: black at 55 %.
    pic->silhouette = true;
    ui.layout();
    qm::DrawList2D dl;
    ui.draw(dl);
    ASSERT_EQ(dl.cmds.size(), 1u);
    const qm::Image* mask = dl.cmds[0].image;
    ASSERT_NE(mask, img.get());
    // The mask's red is 255 and not the picture's 200, so the tint alone decides the colour. Bytes
    // 3 and 7 are the alphas of the first two pixels, taken over unchanged.
    EXPECT_EQ(mask->rgba[0], 255);
    EXPECT_EQ(mask->rgba[3], 0);
    EXPECT_EQ(mask->rgba[7], 255);
    // 0.55 × 255 + 0.5 is 140.75, cut to 140. The lower 24 bits are the colour, and zero there is
    // black.
    EXPECT_EQ(dl.verts[0].rgba >> 24, uint32_t(0.55f * 255 + 0.5f));
    EXPECT_EQ(dl.verts[0].rgba & 0xFFFFFF, 0u);
    // Changing the picture's pixels (and version) rebuilds the mask.
    img->rgba[3] = 255;
    ++img->version;
    ui.draw(dl);
    EXPECT_EQ(dl.cmds[0].image->rgba[3], 255);
}
