// The world map: a drawn sea with drifting waves, dashed routes between the five harbours,
// islands in their own sand and land colours (greyed until owned), a boat at the current
// harbour, a name tag under each island and a sheet to travel or buy.
#include "game/meta/world_map.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tween.h"
#include "engine/core/random.h"
#include "engine/ui/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/hud/hud.h"
#include "game/meta/meta.h"
#include "game/state/data_fish.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"

namespace ui = qm::ui;
using qm::text::FontRole;
namespace js = qm::js;

// Shows the five harbours as a full-screen control: draw_map paints sea, routes and islands on a
// canvas, and labels, tags, touch areas and the sheet are child controls laid over it. Both sides
// take their positions from spot and radius, which keeps them aligned. update advances the clock,
// runs the opening or closing fade and places the controls again every frame. Selecting an island
// rebuilds the sheet, whose button calls back into Meta to travel or buy. Meta::fill_map puts the
// map into the HUD and then calls setup; close starts the fade at whose end update frees it.
const std::array<WorldMap::Place, 5> WorldMap::SPOTS = {
    {{0.28f, 0.84f}, {0.72f, 0.68f}, {0.30f, 0.51f}, {0.72f, 0.34f}, {0.32f, 0.17f}}};
// Indexed by region, like SPOTS and DECOR, so the order of the three tables has to stay the same.
const std::array<uint32_t, 5> WorldMap::LAND = {0x7BCB52, 0xE39B4F, 0x8C8F96, 0xFFFFFF, 0x3FC76A};
const std::array<std::array<std::string_view, 3>, 5> WorldMap::DECOR = {{{"🌴", "🛖", "🌴"},
                                                                         {"🌴", "🏪", "⛱"},
                                                                         {"⚓", "🏭", "🏗"},
                                                                         {"🏔", "🐧", "🏔"},
                                                                         {"🌴", "🐚", "🌺"}}};

namespace {

constexpr int OUTLINE_POINTS = 40;
constexpr int WAVES = 34;
// Every second piece is drawn, so a route has 11 dashes.
constexpr int ROUTE_PIECES = 22;
// SHEET_TOP is measured up from the bottom edge: on a canvas 2340 high the sheet starts at 2140.
constexpr float SHEET_TOP = 200, SHEET_SIDE = 18, SHEET_MIN_H = 180;
// Also measured from the bottom: the album button ends 290 above it, which is 90 above the top of
// the sheet.
constexpr float ALBUM_ABOVE = 290;

const ui::Color SEA_TOP = ui::Color::hex(0x6FD3F2), SEA_BOTTOM = ui::Color::hex(0x1F78C6);
const ui::Color ROUTE_GOLD = ui::Color::hex(0xFFE08A);
const ui::Color SLATE = ui::Color::hex(0x5C6B7C);
const ui::Color GREY_BLUE = ui::Color::hex(0x4A6378);
const ui::Color SAND_GREY = ui::Color::hex(0x8A97A6), LAND_GREY = ui::Color::hex(0x6E7C8C);
const ui::Color DECOR_GREY{0.6f, 0.65f, 0.72f, 1.0f};

ui::Label* title_label(Hud& h, ui::Control* parent, const std::string& text, int size,
                       ui::Color color = ui::WHITE) {
    auto* l = parent->add<ui::Label>(text, h.text_px(size), FontRole::Display);
    l->set_color(color);
    l->set_outline(10, Hud::C_OUT);
    l->set_shadow(ui::Color{0, 0, 0, 0.45f}, {0, 3});
    return l;
}

// The game's standard raised button: a thick dark bottom edge, a gloss, white outlined text.
void style_button(ui::Button& b, ui::Color bg, ui::Color dk, int size) {
    // Builds one button face; the states differ in fill and in the thickness of the bottom edge.
    auto face = [&](ui::Color fill, float bottom) {
        ui::StyleBox s = ui::StyleBox::flat(fill, 20);
        s.set_border(4, 4, 4, bottom, dk);
        s.set_gloss(0.22f, 0.42f, 6);
        s.set_shadow(ui::Color{0, 0, 0, 0.28f}, 5, {0, 4});
        s.set_margins(14, 8, 14, 12);
        return s;
    };
    b.style[ui::Button::Normal] = face(bg, 10);
    b.style[ui::Button::Hover] = face(bg.lightened(0.06f), 10);
    // The bottom edge shrinks from 10 to 4 while pressed_offset moves the label down by the same
    // 6, so the button seems to sink.
    b.style[ui::Button::Pressed] = face(bg.darkened(0.08f), 4);
    b.style[ui::Button::Disabled] = face(Hud::C_OFF, 10);
    b.pressed_offset = {0, 6};
    b.set_font(FontRole::Display);
    b.set_font_size(size);
    b.look.color = ui::WHITE;
    b.set_outline(9, Hud::C_OUT);
    b.look.shadow_color = ui::Color{0, 0, 0, 0.30f};
    b.look.shadow_offset = {0, 3};
    b.hold_scale = 0.94f;
}

// Works down through the whole subtree, because a child keeps its own filter; buttons are disabled
// as well.
void ignore_input(ui::Control* c) {
    c->filter = ui::InputFilter::Ignore;
    if (auto* b = dynamic_cast<ui::Button*>(c)) b->disabled = true;
    for (const auto& k : c->children()) ignore_input(k.get());
}

}  // namespace

WorldMap::~WorldMap() = default;

// ---- geometry ---------------------------------------------------------------------------------

WorldMap::Vec2 WorldMap::spot(int i) const {
    // The size is 0 until the map has been laid out, so the HUD canvas stands in for it, and fixed
    // numbers do before setup has set m_.
    const float w = size.x > 0 ? size.x : (m_ ? m_->hud.canvas_w() : 1080.0f);
    const float h = size.y > 0 ? size.y : (m_ ? m_->hud.canvas_h() : 2340.0f);
    const Place& s = SPOTS[size_t(std::clamp(i, 0, 4))];
    // x is a share of the full width, y a share of the band from 150 to h - 230. On 1080 x 2340,
    // island 0 lies at x = 0.28 * 1080 = 302.4 and y = 150 + 0.84 * 1960 = 1796.4.
    return {s.x * w, 150.0f + s.y * ((h - 230.0f) - 150.0f)};
}

float WorldMap::radius(int i) const {
    const float w = size.x > 0 ? size.x : (m_ ? m_->hud.canvas_w() : 1080.0f);
    // Islands grow along the route, from 15% of the width to 19.8%: on a width of 1080, from 162
    // to about 214.
    return w * (0.15f + 0.012f * float(std::clamp(i, 0, 4)));
}

bool WorldMap::owned(int i) const {
    return m_->g.region_owned(Data::region_at(i).id);
}

int WorldMap::current() const {
    return m_->g.region_index();
}

// Route i leads from island i - 1 to island i and takes its colour from whether its far end is
// owned.
WorldMap::Color WorldMap::route_color(int i) const {
    return owned(i) ? ROUTE_GOLD : ui::Color{1, 1, 1, 0.55f};
}

bool WorldMap::greyed(int i) const {
    return !owned(i);
}

// ---- building
// ------------------------------------------------------------------------------------

WorldMap& WorldMap::setup(Meta& m) {
    // Set first, since the building steps below reach the HUD and the game through it.
    m_ = &m;
    name = "worldmap";
    filter = ui::InputFilter::Stop;
    set_full_rect();
    pivot_center = true;
    // The map starts slightly small and fully transparent; update brings it to full size and
    // opacity.
    scale = {0.92f, 0.92f};
    modulate.a = 0.0f;

    // Each island keeps its shape from visit to visit: its own generator, seeded by its place.
    for (int i = 0; i < 5; ++i) {
        qm::Rng r;
        r.seed(uint64_t(i) * 7 + 3);
        const double a1 = r.range(0.0, qm::TAU), a2 = r.range(0.0, qm::TAU);
        auto& pts = outlines_[size_t(i)];
        pts.clear();
        for (int k = 0; k < OUTLINE_POINTS; ++k) {
            const double a = qm::TAU * double(k) / OUTLINE_POINTS;
            // Two waves with 3 and 5 bumps, shifted by the island's own phases, plus a little
            // noise keep the radius between about 0.78 and 1.22.
            const double rr = 1.0 + 0.12 * std::sin(3 * a + a1) + 0.07 * std::sin(5 * a + a2) +
                              r.range(-0.03, 0.03);
            // Stored in units of the island's radius and flattened to 0.72 in height; draw_map
            // scales the points to the screen.
            pts.push_back({float(rr * std::cos(a)), float(0.72 * rr * std::sin(a))});
        }
    }
    qm::Rng wr;
    // A fixed seed gives the same waves at each opening. Positions are kept as shares of the
    // screen, so they suit any canvas size.
    wr.seed(11);
    waves_.clear();
    for (int k = 0; k < WAVES; ++k)
        waves_.push_back({float(wr.randf()), float(wr.randf()), float(wr.range(8.0, 14.0)),
                          float(wr.range(18.0, 34.0))});

    // The order matters: select fills sheet_box_, which build_elements creates, so it has to come
    // last.
    build_elements();
    build_close();
    select(current());
    return *this;
}

void WorldMap::build_elements() {
    Hud& h = m_->hud;
    Game& g = m_->g;
    // Added first, so that the controls added afterwards lie over the painted sea.
    canvas_ = add<ui::Canvas>();
    canvas_->set_full_rect();
    canvas_->on_draw = [this](ui::Painter& p, ui::Canvas&) { draw_map(p); };

    const int cur = current();
    for (int i = 0; i < 5; ++i) {
        IslandCtl& c = islands_[size_t(i)];
        // Labels and tags take on ownership as it is now, at building time, whereas draw_map asks
        // for it again in every frame.
        const bool own = owned(i);
        for (int k = 0; k < 3; ++k) {
            auto* l = add<ui::Label>(std::string(DECOR[size_t(i)][size_t(k)]), k == 1 ? 40 : 32);
            if (!own) l->modulate = DECOR_GREY;
            c.decor[size_t(k)] = l;
        }
        const Data::Region& r = Data::region_at(i);
        Tag& tg = tags_[size_t(i)];
        tg.name = g.nm(r);
        // Being the current harbour wins over being owned, both for the colour here and for the
        // line below the name.
        tg.fill = i == cur ? Hud::C_GOLD : own ? Hud::C_BLUE : SLATE;
        tg.sub = i == cur ? "📍 " + g.t("here") : own ? "" : "🔒 " + g.money(double(r.price));
        ui::StyleBox box = ui::StyleBox::flat(tg.fill, 18);
        box.set_border(4, Hud::C_OUT);
        box.set_shadow(ui::Color{0, 0, 0, 0.3f}, 6, {0, 5});
        box.set_margins(16, 6, 16, 8);
        c.tag = add<ui::PanelBox>(box);
        // The tag takes no touches itself; the area button added below handles presses on the
        // island.
        c.tag->filter = ui::InputFilter::Ignore;
        auto* col = c.tag->add<ui::VBox>(0);
        col->align = ui::SizeFlag::Center;
        auto* nl = title_label(h, col, tg.name, 28);
        nl->h_align = ui::HAlign::Center;
        if (!tg.sub.empty()) {
            auto* sl = title_label(h, col, tg.sub, 20);
            sl->h_align = ui::HAlign::Center;
        }
        c.area = add<ui::Button>("", 20);
        c.area->filter = ui::InputFilter::Stop;
        c.area->pressed.connect([this, i] { select(i); });
    }

    boat_ = add<ui::Label>("⛵", 54);
    boat_->pivot_center = true;

    title_ = "🗺 " + g.t("mapTitle");
    title_label_ = title_label(h, this, title_, 46);
    // Without idle income there is no label and income_label_ stays unset, which is why
    // place_elements tests it.
    if (m_->idle_rate > 0) {
        income_ = g.t("otherIncome", {g.money(m_->idle_rate)});
        income_label_ = title_label(h, this, income_, 22, ui::Color::hex(0xFFF2B0));
    }

    album_btn_ = add<ui::Button>("📖 " + g.t("albumTitle"), 30);
    style_button(*album_btn_, Hud::C_BLUE, Hud::C_BLUE_DK, 30);
    album_btn_->pressed.connect([this] { press_album(); });

    ui::StyleBox paper = ui::StyleBox::flat(Hud::C_PAPER, 30);
    paper.set_border(5, 5, 5, 10, Hud::C_OUT);
    paper.set_shadow(ui::Color{0, 0, 0, 0.35f}, 10, {0, 8});
    paper.set_margins(24, 18, 24, 22);
    // Left empty here; fill_sheet puts in a row for the selected island.
    sheet_box_ = add<ui::PanelBox>(paper);
}

void WorldMap::build_close() {
    close_btn_ = add<ui::Button>("✕", 40);
    style_button(*close_btn_, Hud::C_CORAL, Hud::C_CORAL_DK, 40);
    close_btn_->custom_min = {84, 80};
    close_btn_->pressed.connect([this] { close(); });
    if (closing()) ignore_input(close_btn_);
}

// ---- the selection ------------------------------------------------------------------------------

void WorldMap::select(int i) {
    // Ignores presses during the closing fade and indexes outside the five islands, so sel remains
    // a valid index for the tables.
    if (closing() || i < 0 || i > 4) return;
    sel = i;
    if (m_->hud.play_sound) m_->hud.play_sound("pick");
    fill_sheet();
}

void WorldMap::fill_sheet() {
    Hud& h = m_->hud;
    Game& g = m_->g;
    const int i = sel;
    const Data::Region& r = Data::region_at(i);
    const std::string rid(r.id);
    const std::string species =
        g.t("speciesPrices", {8, Game::fmt(Data::fish(r.pool[0]).price / 10.0)});
    // Starts from a blank record, so nothing from the previously selected island, such as its
    // button, carries over.
    sheet_ = {};
    sheet_.icon = std::string(Meta::REGION_ICONS[size_t(i)]);
    sheet_.name = g.nm(r);
    std::function<void()> action;
    if (i == current()) {
        sheet_.info = species + "\n📍 " + g.t("here");
    } else if (owned(i)) {
        sheet_.info = species + "\n🌍 +" + g.money(m_->region_idle_rate(rid)) + g.t("perSecShort");
        sheet_.has_button = true;
        sheet_.button = g.t("go");
        sheet_.button_color = Hud::C_GREEN;
        action = [this, rid] { m_->_travel(rid); };
    } else {
        // An empty answer means nothing but the price stands in the way; otherwise the reason
        // takes the place of the species line.
        const std::string why = m_->_region_ready(i);
        const int64_t coins = js::i64(g.s, "coins", 0);
        // The coins shown stop at the price: 700 coins for a region costing 500 read as 500 / 500.
        sheet_.info = (why.empty() ? species : why) + "\n" +
                      g.money(double(std::min(coins, r.price))) + " / " + g.money(double(r.price));
        sheet_.has_button = true;
        sheet_.button = g.money(double(r.price));
        // The colour is just a hint. The button can be pressed in either case and _buy_region
        // deals with the outcome.
        sheet_.button_color = why.empty() && coins >= r.price ? Hud::C_GREEN : Hud::C_SEA;
        action = [this, i] { m_->_buy_region(i); };
    }

    // Takes the old row out before its pointer is overwritten, so rows do not pile up in the box
    // with each selection.
    if (sheet_row_) sheet_row_->queue_free();
    auto* row = sheet_box_->add<ui::HBox>(18);
    sheet_row_ = row;
    auto* icon = row->add<ui::Label>(sheet_.icon, 60);
    icon->fill_v = ui::SizeFlag::Center;
    auto* col = row->add<ui::VBox>(4);
    col->expand_h = true;
    col->fill_v = ui::SizeFlag::Center;
    auto* name_l = col->add<ui::Label>(sheet_.name, 32, FontRole::Display);
    name_l->set_color(Hud::C_INK);
    auto* info_l = col->add<ui::Label>(sheet_.info, h.text_px(21));
    info_l->set_color(GREY_BLUE);
    info_l->set_wrap(true);
    if (sheet_.has_button) {
        auto* b = row->add<ui::Button>(sheet_.button, 30);
        const ui::Color dk = sheet_.button_color == Hud::C_GREEN ? Hud::C_GREEN_DK : Hud::C_SEA_DK;
        style_button(*b, sheet_.button_color, dk, 30);
        b->custom_min = {190, 96};
        b->fill_v = ui::SizeFlag::Center;
        b->pressed.connect([action] { action(); });
        // Kept beside the button's own copy, so press_sheet_button does exactly what a touch would
        // do.
        sheet_action_ = action;
    } else {
        sheet_action_ = nullptr;
    }
}

bool WorldMap::press_sheet_button() {
    if (closing() || !sheet_action_) return false;
    // Runs from a local copy, because an action that refills the sheet would replace sheet_action_
    // in the middle of its own call.
    auto fn = sheet_action_;
    fn();
    return true;
}

void WorldMap::press_album() {
    if (closing()) return;
    // The map lets go of panel_open in close before the album is opened.
    Meta* m = m_;
    close();
    m->fill_album();
}

void WorldMap::close() {
    if (closing()) return;
    // Cleared only if it still names the map, so that a panel opened in the meantime keeps its
    // entry.
    if (m_->hud.panel_open == "worldmap") m_->hud.panel_open.clear();
    // update counts up from here and frees the map when FADE_OUT is reached.
    fade_out_ = 0;
    // A map on its way out no longer answers touches: they reach whatever lies under it.
    ignore_input(this);
}

// ---- frame
// ---------------------------------------------------------------------------------------

void WorldMap::update(float dt) {
    // The negated test also catches NaN, which would otherwise spoil t and with it every moving
    // part.
    if (!(dt > 0)) dt = 0;
    t += dt;
    age_ += dt;
    if (closing()) {
        fade_out_ += dt;
        modulate.a = float(std::max(0.0, 1.0 - fade_out_ / FADE_OUT));
        if (fade_out_ >= FADE_OUT) queue_free();
    } else {
        // Runs from 0 to 1 over POP_TIME and then stays there. The Back easing briefly overshoots
        // before the scale settles at 0.92 + 0.08 = 1.
        const float f = float(std::min(1.0, age_ / POP_TIME));
        const float s =
            0.92f + 0.08f * qm::anim::ease(qm::anim::Trans::Back, qm::anim::Ease::Out, f);
        scale = {s, s};
        modulate.a = float(std::min(1.0, age_ / FADE_IN));
    }
    // Repeated every frame, as the boat moves and the canvas size or the current harbour can
    // change.
    place_elements();
}

void WorldMap::place_elements() {
    const float w = size.x > 0 ? size.x : m_->hud.canvas_w();
    const float h = size.y > 0 ? size.y : m_->hud.canvas_h();
    for (int i = 0; i < 5; ++i) {
        IslandCtl& c = islands_[size_t(i)];
        const Vec2 s = spot(i);
        const float R = radius(i);
        const float xs[3] = {-0.42f * R, 0, 0.42f * R};
        for (int k = 0; k < 3; ++k) {
            ui::Label* l = c.decor[size_t(k)];
            const Vec2 ms = l->min_size();
            // The middle piece stands 6 higher than its two neighbours.
            const float y = s.y - 0.18f * R + (k == 1 ? 0.0f : 6.0f);
            l->pos = {std::round(s.x + xs[k] - ms.x * 0.5f), std::round(y - ms.y * 0.5f)};
        }
        const Vec2 ts = c.tag->min_size();
        c.tag->size = ts;
        c.tag->pos = {std::round(s.x - ts.x * 0.5f), std::round(s.y + 0.78f * R - ts.y * 0.5f)};
        // Wider and taller than the beach so that it is easy to hit: a radius of 162 gives about
        // 356 x 308. Subtracting half of each below centres it on the island.
        c.area->custom_min = {2.2f * R, 1.9f * R};
        c.area->size = c.area->custom_min;
        c.area->pos = {s.x - 1.1f * R, s.y - 0.95f * R};
    }
    {
        const int cur = current();
        const Vec2 s = spot(cur);
        const float R = radius(cur);
        const Vec2 ms = boat_->min_size();
        const float tt = float(t);
        boat_->size = ms;
        // The boat lies off the island's right side and bobs by up to 5 units; the slower sway of
        // its rotation keeps the two movements from falling into step.
        boat_->pos = {s.x + 0.9f * R - ms.x * 0.5f,
                      s.y + 0.35f * R + 5.0f * std::sin(2.4f * tt) - ms.y * 0.5f};
        boat_->rotation = 0.08f * std::sin(1.7f * tt);
    }
    title_label_->pos = {36, 44};
    if (income_label_) income_label_->pos = {40, 44 + title_label_->min_size().y + 4};
    if (close_btn_) {
        close_btn_->size = close_btn_->custom_min;
        // 84 is the button's width from build_close and 30 the margin; the two must change
        // together.
        close_btn_->pos = {w - 84 - 30, 40};
    }
    const Vec2 ab = album_btn_->min_size();
    album_btn_->size = ab;
    album_btn_->pos = {30, h - ALBUM_ABOVE - ab.y};
    const float sheet_w = w - 2 * SHEET_SIDE;
    // The height is asked for at this width, because the info text wraps and needs more lines on a
    // narrow sheet.
    sheet_box_->size = {sheet_w, std::max(SHEET_MIN_H, sheet_box_->min_height(sheet_w))};
    sheet_box_->pos = {SHEET_SIDE, h - SHEET_TOP};
}

// ---- drawing
// --------------------------------------------------------------------------------------

void WorldMap::draw_map(ui::Painter& p) {
    const float w = size.x > 0 ? size.x : m_->hud.canvas_w();
    const float h = size.y > 0 ? size.y : m_->hud.canvas_h();
    const float tt = float(t);

    // 1. The sea, light at the top to deep at the bottom.
    constexpr int BANDS = 24;
    for (int k = 0; k < BANDS; ++k) {
        // Rounding outwards makes neighbouring bands overlap instead of leaving a gap: at a height
        // of 2340 the first ends at 98 and the second begins at 97.
        const float y0 = std::floor(h * float(k) / BANDS), y1 = std::ceil(h * float(k + 1) / BANDS);
        // Divided by BANDS - 1, so the last band gets exactly SEA_BOTTOM.
        p.fill_rect({0, y0, w, y1 - y0}, SEA_TOP.lerp(SEA_BOTTOM, float(k) / (BANDS - 1)));
    }

    // 2. Waves drifting right, wrapping with room to spare on both sides.
    const ui::Color foam{1, 1, 1, 0.35f};
    // The extra 60 lets a wave vanish and return out of sight: at a width of 1080, x runs from -30
    // to 1110.
    const float span = w + 60.0f;
    for (const Wave& wv : waves_) {
        float x = std::fmod(wv.x * span + wv.speed * tt, span);
        if (x < 0) x += span;
        x -= 30.0f;
        const float y = wv.y * h;
        const float half = 0.55f;
        // Each wave is a pair of short arcs side by side, both centred on the top of their circle.
        for (float side : {-1.0f, 1.0f})
            p.arc({x + side * wv.r * 0.62f, y + wv.r * 0.5f}, wv.r, -1.5708f - half,
                  -1.5708f + half, 3.0f, foam);
    }

    // 3. Routes: dashed quadratic curves, bending up and down in turn.
    for (int i = 1; i < 5; ++i) {
        const Vec2 a = spot(i - 1), b = spot(i);
        const Vec2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        // The control point lies 60 above the midpoint on odd routes and 60 below it on even ones;
        // the curve itself bends half as far, 30 at its middle.
        const Vec2 c{mid.x, mid.y + (i % 2 == 1 ? -60.0f : 60.0f)};
        auto at = [&](float u) {
            const float v = 1 - u;
            return Vec2{v * v * a.x + 2 * v * u * c.x + u * u * b.x,
                        v * v * a.y + 2 * v * u * c.y + u * u * b.y};
        };
        const ui::Color col = route_color(i);
        for (int k = 0; k < ROUTE_PIECES; k += 2) {
            std::vector<Vec2> dash;
            // Four points per dash let it follow the bend. The dash with k = 2 runs from 2/22 to
            // 3/22 of the curve's parameter.
            for (int s = 0; s <= 3; ++s)
                dash.push_back(at((float(k) + float(s) / 3.0f) / ROUTE_PIECES));
            std::vector<Vec2> shadow = dash;
            for (Vec2& q : shadow) q.y += 3;
            p.polyline(shadow, 9, ui::Color{0, 0, 0, 0.25f});
            p.polyline(dash, 6, col);
        }
    }

    // 4. Islands: shadow, surf, beach, land, border; the selected one ringed.
    for (int i = 0; i < 5; ++i) {
        const Vec2 s = spot(i);
        const float R = radius(i);
        // Shifted by the index so that the islands do not pulse together; it changes the size of
        // surf and shadow while beach and land stay still.
        const float bob = 0.02f * std::sin(1.3f * tt + float(i));
        // Turns the stored outline into screen points, scaled by k and moved down by dy.
        auto shape = [&](float k, float dy) {
            std::vector<Vec2> out;
            out.reserve(outlines_[size_t(i)].size());
            for (const Vec2& q : outlines_[size_t(i)])
                out.push_back({s.x + q.x * R * k, s.y + q.y * R * k + dy});
            return out;
        };
        const Data::Region& r = Data::region_at(i);
        ui::Color sand = ui::Color::hex(r.sand), land = ui::Color::hex(LAND[size_t(i)]);
        if (greyed(i)) {
            sand = sand.lerp(SAND_GREY, 0.55f);
            land = land.lerp(LAND_GREY, 0.60f);
        }
        // Painted from back to front: the shadow is the surf's shape moved down by 14, and the
        // beach then covers the middle of both.
        p.fill_polygon(shape(1.12f + bob, 14), ui::Color::hex(0x0B2E5A, 0.35f));
        p.fill_polygon(shape(1.12f + bob, 0), ui::Color{1, 1, 1, 0.75f});
        const auto beach = shape(1.0f, 0);
        p.fill_polygon(beach, sand);
        p.fill_polygon(shape(0.68f, -6), land);
        p.polyline(beach, 5, Hud::C_OUT, true);
        if (i == sel) {
            // Swings between 0.2 and 1, so the ring pulses without ever disappearing.
            const float a = 0.6f + 0.4f * std::sin(6.0f * tt);
            p.ring(s, 1.3f * R - 3.0f, 1.3f * R + 3.0f,
                   ROUTE_GOLD.with_alpha(std::clamp(a, 0.0f, 1.0f)));
        }
    }
}

// ---- opening, from the meta controller
// ------------------------------------------------------------

void Meta::fill_map() {
    if (travelling) return;
    hud.close_panel();
    // Removes a map that is still around, for instance one in its closing fade, so two do not
    // overlap.
    if (WorldMap* old = map()) old->queue_free();
    auto wm = std::make_shared<WorldMap>();
    map_ = wm;
    // Just under the toast column and the banner, which the HUD keeps as its two topmost layers:
    // refusals and banners raised while the map is open are seen over it.
    qm::ui::Control* top = hud.layer(Hud::Layer::Top);
    qm::ui::Control* root = top ? top->parent() : nullptr;
    if (root) {
        // Goes in one place before the Top layer, which pushes the layer there upwards: with Top
        // at index 5 the map takes 4. The result is held at 0 or more.
        const int index = std::max(0, top->index_in_parent() - 1);
        root->add_child(wm, index);
    }
    wm->setup(*this);
    // Set after close_panel has dealt with the panel open before; WorldMap::close looks for this
    // same name.
    hud.panel_open = "worldmap";
}

bool Meta::close_map() {
    WorldMap* m = map();
    // Returns false when there is no map or it is already fading, so a caller can tell that this
    // call closed nothing.
    if (!m || m->closing()) return false;
    m->close();
    return true;
}
