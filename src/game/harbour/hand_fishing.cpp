// Hand fishing: casts, the timing meter, landings and combos, the catch and its show, the fish
// jump, the record book's notice and the fish schools.
#include "game/harbour/hand_fishing.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/particles.h"
#include "engine/scene/scene.h"
#include "game/harbour/fish_meter.h"
#include "game/harbour/transfer.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/data_regions.h"
#include "game/state/game_state.h"
#include "game/state/records.h"
#include "game/view/actor.h"
#include "game/view/stack_view.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::vec3;

// In each pair the water lies 2.2 from the stand, beyond SCHOOL_REACH (1.7), which is measured
// from the stand. The third value ties the spot to the pier extension.
const std::array<HandFishing::SchoolSpot, 7> HandFishing::SCHOOL_SPOTS = {{
    {{-3.0, -12.0}, {-5.2, -12.0}, 0},
    {{3.0, -9.5}, {5.2, -9.5}, -1},
    {{-3.0, -7.6}, {-5.2, -7.6}, 0},
    {{-2.0, -14.4}, {-2.0, -16.6}, 0},
    {{2.4, -14.4}, {2.4, -16.6}, 0},
    {{10.6, -11.5}, {12.8, -11.5}, 1},
    {{7.5, -14.4}, {7.5, -16.6}, 1},
}};

namespace {
constexpr double EDGE_EPS = 1e-9;  // a tap exactly on a zone's edge counts as inside

qm::Color col(uint32_t rgb) {
    return qm::hex(rgb);
}
}  // namespace

// The player must already exist, since the ring hangs from its node. The meter may not: without a
// meter layer the pointer stays null, and each use below tests it, leaving plain catches at the
// end of each cast.
HandFishing::HandFishing(Harbour& h) : flights(h.scene()), h_(h) {
    // The wait ring rides 2.5 above the player's feet and shows while a cast waits.
    fish_ring = h.scene().create("FishRing", h.player()->node);
    fish_ring->set_position({0, 2.5f, 0});
    qm::BillboardPart& b = fish_ring->set_billboard(ring_textures()[0], 0.012f);
    b.priority = 5;
    fish_ring->hide();

    if (qm::ui::Control* layer = h.hud().layer(Hud::Layer::Meter)) {
        meter = layer->add<FishMeter>();
        meter->combo_word = h.game().L("KOMBO", "COMBO");
        // The layer holds the meter, so the destructor goes through this weak reference: if the
        // HUD has already dropped the meter, nothing is freed twice.
        meter_ref_ = qm::ui::Weak<qm::ui::Control>(meter);
    }
}

HandFishing::~HandFishing() {
    if (qm::ui::Control* c = meter_ref_.get()) c->queue_free();
    end_school();
}

// Builds the list on the first call and hands out the same one afterwards. Index k shows k/20 of
// the turn filled, so k runs from 0 to 20 inclusive and a finished wait has a picture of its own.
const std::vector<qm::ImageRef>& HandFishing::ring_textures() {
    static const std::vector<qm::ImageRef> list = [] {
        std::vector<qm::ImageRef> out;
        for (int k = 0; k <= RING_STEPS; ++k) {
            auto img = std::make_shared<qm::Image>(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const double dx = x - 31.5, dy = y - 31.5, r = std::hypot(dx, dy);
                    uint8_t* px = &img->rgba[size_t(y * 64 + x) * 4];
                    if (!(r > 20 && r < 29)) continue;
                    // Clockwise from straight up, as a fraction of the turn.
                    double a = std::atan2(dx, -dy) / (2 * M_PI);
                    // atan2 gives the left half as negative: straight left is -0.25 and becomes
                    // 0.75. Straight right is 0.25, so at k = 5 the quarter from the top to the
                    // right is filled.
                    if (a < 0) a += 1;
                    if (a <= double(k) / RING_STEPS) {
                        px[0] = 0xFF, px[1] = 0xC8, px[2] = 0x3D, px[3] = 0xFF;
                    } else {
                        px[0] = uint8_t(0.06 * 255), px[1] = uint8_t(0.19 * 255);
                        px[2] = uint8_t(0.29 * 255), px[3] = uint8_t(0.55 * 255);
                    }
                }
            out.push_back(std::move(img));
        }
        return out;
    }();
    return list;
}

// In bar widths per second: 1.15 with no combo, 1.45 at a combo of 5, and the cap of 1.9 from 13
// on. A negative combo counts as none.
double HandFishing::needle_speed(int combo) {
    return std::min(1.9, 1.15 + 0.06 * std::max(0, combo));
}

// As a fraction of the bar: 0.3 with no combo, 0.2 at 10, and 0.16 from 14 on. The floor keeps the
// green wider than the gold zone's 0.07.
double HandFishing::green_width(int combo) {
    return std::max(0.16, 0.3 - 0.01 * std::max(0, combo));
}

// Both widths are full widths around the same centre, so half of each is compared, the gold first
// because it lies inside the green. With centre 0.5, green 0.3 and gold 0.07, a needle at 0.52 is
// perfect, at 0.36 good and at 0.34 a miss.
int HandFishing::quality_of(double needle, double center, double green, double gold) {
    const double d = std::fabs(needle - center);
    if (d <= gold / 2 + EDGE_EPS) return 2;
    if (d <= green / 2 + EDGE_EPS) return 1;
    return 0;
}

// The combo passed in already counts the landing itself. A perfect tap that makes the combo 3
// gives 4 × 1.3 = 5.2; the combo's share stops growing at 10, so the most is 8 for perfect and 4
// for good.
double HandFishing::luck_for(int quality, int combo) {
    if (quality <= 0) return 1.0;
    return (quality == 2 ? 4.0 : 2.0) * (1.0 + 0.1 * std::min(combo, 10));
}

qm::Json& HandFishing::cargo() {
    return js::arr(h_.game().s, "cargo");
}

void HandFishing::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

// Distance over the ground from the standing point, height left out.
bool HandFishing::_in_school() const {
    if (!school) return false;
    const vec3 p = h_.player()->position();
    return std::hypot(p.x - school->stand.x, p.z - school->stand.z) < SCHOOL_REACH;
}

std::vector<HandFishing::SchoolSpot> HandFishing::_school_spots() const {
    const bool dock = h_.game().lvl("dock") > 0;
    std::vector<SchoolSpot> out;
    // For a spot that cares, the sign of need_dock must match the dock: -1 passes only while the
    // dock's level is 0, and 1 only once it is above.
    for (const SchoolSpot& s : SCHOOL_SPOTS)
        if (s.need_dock == 0 || (s.need_dock > 0) == dock) out.push_back(s);
    return out;
}

// Begins a new wait. Closing the meter matters: the step opens it again at the next bite, with a
// new centre and the zone width for the current combo.
void HandFishing::start_cast() {
    fish_t = 0;
    if (meter) meter->close();
    const bool at_school = _in_school();
    // Holds until the first catch by hand. The step keeps the meter shut for that cast, so it
    // simply runs out after 3 s with a fish.
    if (h_.game().stat("p_catches") == 0)
        fish_dur = FIRST_CAST;
    else
        fish_dur = at_school ? SCHOOL_CAST : SPOT_CAST;
    // Seconds until the meter opens: 0.7 to 1.6 at the pier, 0.42 to 0.96 at a school. Both are
    // shorter than any cast, so the needle has time to run.
    bite_at = h_.game().rng.range(0.7, 1.6) * (at_school ? 0.6 : 1.0);
}

bool HandFishing::touch(glm::vec2) {
    if (!fishing) return false;
    tap_meter();
    return true;
}

// Judges the needle where the last step left it. A hit and a miss both end the cast and return
// true; the new cast closes the meter, so a second tap right after finds nothing to judge.
bool HandFishing::tap_meter() {
    if (!fishing || !meter || !meter->showing()) return false;
    const int q = quality_of(meter->needle, meter->center, meter->green, meter->gold);
    if (q > 0) {
        land(q);
        return true;
    }
    combo = 0;
    ++misses;
    h_.hud().float_text(h_.player()->position() + vec3(0, 2.8f, 0), h_.game().t("miss"),
                        qm::ui::Color::hex(0xFF8A80), 40);
    sfx("deny");
    start_cast();
    return true;
}

void HandFishing::step(double dt) {
    Game& g = h_.game();
    full_warn -= dt;
    // Comes before the school test below, so a school that surfaces or ends in this frame already
    // counts or no longer does.
    update_school(dt);
    // The layer follows the canvas; its own size is only known after a layout pass.
    if (meter) meter->place(h_.hud().canvas_w(), h_.hud().canvas_h());

    const vec3 p = h_.player()->position();
    const bool in_school = _in_school();
    const bool at_place = in_school || harbour::Z_SPOT.has(p.x, p.z);
    qm::Json& stack = cargo();
    const std::string kind = Transfer::kind_of(stack);
    // Raw fish may be added to, but a stack of any other kind blocks fishing until it is put down.
    const bool can = at_place && !h_.player()->moving && (kind.empty() || kind == "raw");
    const int64_t cap = g.carry_cap();

    if (can && int64_t(stack.size()) >= cap) {
        // Dropping the flag makes the next free moment start a fresh cast instead of resuming this
        // one. The combo is left alone here and when the player walks off; only a miss or a plain
        // landing ends it.
        fishing = false;
        if (full_warn <= 0) {
            h_.hud().float_text(p + vec3(0, 2.6f, 0), g.t("full"), qm::ui::Color::hex(0xFFD7D2),
                                30);
            full_warn = 3;
        }
    } else if (can) {
        if (!fishing) {
            fishing = true;
            start_cast();
        }
        // Yaw is atan2(x, z), with 0 looking along +z. At the pier the player therefore looks
        // along -z, at a school towards its water.
        if (in_school)
            h_.player()->face = float(std::atan2(school->water.x - p.x, school->water.z - p.z));
        else
            h_.player()->face = float(M_PI);
        fish_t += dt;
        // Without a single catch yet, or without a meter, the wait goes on to the end of the cast.
        if (fish_t >= bite_at && g.stat("p_catches") >= 1 && meter) {
            if (!meter->showing()) {
                meter->combo = combo;
                meter->needle = 0;
                needle_dir = 1;
                // The centre stays between 0.25 and 0.75, so even the widest green (0.3) keeps
                // within 0.10 to 0.90 of the bar.
                meter->open(g.rng.range(0.25, 0.75), green_width(combo), 0.07, g.t("tapNow"));
                // The flag is kept in the game state, so the explanation is shown just once and
                // not at every bite.
                qm::Json& hints = js::obj(g.s, "hints");
                if (!hints.contains("meter")) {
                    hints["meter"] = 1;
                    h_.hud().show_hint(
                        g.L("🎣 İbre YEŞİLDEYKEN dokun! Altın bölge MÜKEMMEL: daha çok ve daha "
                            "nadir balık.",
                            "🎣 Tap while the arrow is GREEN! The gold zone is PERFECT: more and "
                            "rarer fish."));
                }
                sfx("ting");
                g.buzz(15);
            } else {
                // The needle first moves in the frame after the opening. At either end it is set
                // exactly on the edge and turned round, so a long frame cannot carry it off the
                // bar.
                meter->needle += needle_dir * needle_speed(combo) * dt;
                if (meter->needle >= 1) {
                    meter->needle = 1;
                    needle_dir = -1;
                } else if (meter->needle <= 0) {
                    meter->needle = 0;
                    needle_dir = 1;
                }
            }
        }
        // fish_t keeps running while the meter is open, so an untouched meter ends here as a plain
        // catch, which also resets the combo.
        if (fish_t >= fish_dur) land(0);
    } else {
        fishing = false;
    }

    if (!fishing && meter) meter->close();
    // Read after the close above, so the ring and the meter are not shown together.
    const bool meter_on = meter && meter->showing();
    fish_ring->visible = fishing && !meter_on;
    if (fish_ring->visible) {
        // The ring fills over the whole cast, not up to the bite: 2 s into an 8 s cast is step 5
        // of 20.
        const int k = std::clamp(int(std::floor(fish_t / fish_dur * RING_STEPS)), 0, RING_STEPS);
        if (k != ring_index || fish_ring->billboard->image != ring_textures()[size_t(k)]) {
            ring_index = k;
            fish_ring->billboard->image = ring_textures()[size_t(k)];
        }
    }
    h_.player()->action_anim = fishing ? "interact-right" : "";
    const double to_spot = std::hypot(p.x - harbour::Z_SPOT.x, p.z - harbour::Z_SPOT.z);
    // The rod comes out 0.6 before the fishing circle is reached, and stays out there even when
    // the player cannot cast.
    h_.player()->set_rod(fishing || to_spot < harbour::Z_SPOT.r + 0.6);
    // Outside the fishing branches, so fish already in the air finish their jump after the player
    // has walked away.
    flights.update(dt);
}

// Ends a cast with quality q, where 0 is the cast running out. The first three catches by hand
// come one at a time whatever the net holds; a perfect tap and a school then add one fish each.
void HandFishing::land(int q) {
    Game& g = h_.game();
    const vec3 p = h_.player()->position();
    int n = g.stat("p_catches") < 3 ? 1 : g.net_count();
    double luck = 1;
    if (q > 0) {
        ++combo;
        luck = luck_for(q, combo);
        if (q == 2) ++n;
        std::string text = g.t(q == 2 ? "perfect" : "good");
        if (combo >= 2) text += "  ×" + std::to_string(combo);
        if (q == 2)
            h_.hud().float_text(p + vec3(0, 2.8f, 0), text, Hud::C_GOLD, 44);
        else
            h_.hud().float_text(p + vec3(0, 2.8f, 0), text, qm::ui::Color::hex(0x7CF07C), 38);
        g.buzz(q == 2 ? 30 : 15);
        if (q == 2 && h_.world())
            h_.world()->burst(p + vec3(0, 1.6f, 0), {col(0xFFC83D), col(0xFFFFFF)}, 18);
    } else {
        combo = 0;
    }
    ++landed[size_t(std::clamp(q, 0, 2))];
    // Tested at the landing, not remembered from the cast, so a school that has gone by then gives
    // nothing. The factors multiply: a perfect tap at combo 3 is worth 5.2, and 15.6 at a school.
    if (_in_school()) {
        luck *= 3;
        n += 1;
    }
    if (sea_luck) luck *= sea_luck();
    // Set only around this landing's catches and put back to 1 below; otherwise the workers'
    // catches, which also go through _catch, would find the player's boost still in place.
    g.luck_boost = luck;
    last_luck = luck;
    const int64_t cap = g.carry_cap();
    for (int i = 0; i < n; ++i) {
        // Each catch lengthens the cargo, so room is checked before every fish and those beyond
        // the cap are not caught at all. Only the first one jumps.
        if (int64_t(cargo().size()) >= cap) break;
        _catch(*h_.player(), i == 0);
    }
    g.luck_boost = 1.0;
    // Comes after the catches, which raise p_catches, so the cast following the very first fish
    // already has the normal length.
    start_cast();
}

// With neither the player nor a list to fill, the item is only returned and announced. Weighing
// and its rewards are for the player alone.
std::string HandFishing::_catch(Actor& who, bool jump, qm::Json* into) {
    Game& g = h_.game();
    Game::CatchResult c = g.catch_fish();
    const bool player = &who == h_.player();
    if (player) {
        cargo().push_back(c.item);
        // Counted before anyone hears of it: the rod's outfits wait for the fourth catch by hand.
        g.add_stat("p_catches", 1);
    } else if (into) {
        into->push_back(c.item);
    }
    if (c.new_species) h_.hud().toast(g.t("newSpecies", {g.fname(c.fish)}), "gold");
    if (jump) fish_jump(who, c.item, c.fish);

    const vec3 at = who.position() + vec3(0, 1.8f, 0);
    World* w = h_.world();
    // Must stand before the variant branches below: a worker's golden or rainbow fish gets a
    // floating text, and only the player's own brings up the banner.
    if (!player && (c.variant == "golden" || c.variant == "rainbow")) {
        const bool gold = c.variant == "golden";
        h_.hud().float_text(at, g.t(c.variant), qm::ui::Color::hex(gold ? 0xFFC83D : 0xFF5DCF), 40);
        if (w) w->burst(at, {col(0xFFC83D), col(0xFFE27A)}, 20);
        sfx("ting");
    } else if (c.variant == "shiny") {
        h_.hud().float_text(at, g.t("shiny"), qm::ui::Color::hex(0xE8F6FF));
        if (w) w->burst(at, {col(0xBFE8FF), col(0xE8F6FF)}, 16);
        sfx("ting");
    } else if (c.variant == "golden") {
        h_.hud().show_banner(g.t("golden"), g.t("goldenSub"), Hud::C_GOLD);
        g.buzz(60);
        if (w) w->burst(at, {col(0xFFC83D), col(0xFFE27A), col(0xFFFFFF)}, 34);
        sfx("fanfare");
    } else if (c.variant == "rainbow") {
        h_.hud().show_banner(g.t("rainbow"), g.t("rainbowSub"), qm::ui::Color::hex(0xFF5DCF));
        g.buzz(120);
        if (w)
            w->burst(at,
                     {col(0xFF5D5D), col(0xFFC83D), col(0x7CF07C), col(0x37C3FF), col(0xA35BE6)},
                     48);
        sfx("fanfare");
    } else if (player) {
        sfx("plop");
    }
    if (player) {
        weigh(c.fish, c.variant, who.position());
        // The fish of the week is worth four festival points by hand, any other fish one.
        h_.events.festival.emit(c.fish == g.fest_featured() ? 4 : 1);
    }
    h_.events.caught.emit(Caught{&who, player, c.item});
    // The item is a member of c, which a plain return would copy; it may be moved because the
    // listeners above are done with it.
    return std::move(c.item);
}

// Shows one result per fish, the giant before the record. Festival points come on top of those
// from _catch: a giant that is also the fish of the week brings 4 + 8 = 12.
void HandFishing::weigh(const std::string& fish, const std::string& variant, const vec3& pos) {
    Game& g = h_.game();
    const Records::Weighing wt = Records::weigh(g, fish, variant);
    const std::string kg = Records::fmt_kg(wt.kg);
    const vec3 at = pos + vec3(0, 1.8f + 0.6f, 0);
    qm::Json rewards = Records::catch_rewards(g, wt);
    if (wt.giant) {
        h_.hud().show_banner("🐳 " + g.L("DEV BALIK!", "GIANT FISH!"), g.fname(fish) + "  ·  " + kg,
                             qm::ui::Color::hex(0x7FD8FF));
        sfx("fanfare");
    } else if (wt.record) {
        h_.hud().float_text(at, "🏆 " + g.L("Rekor!", "Record!") + " " + kg, Hud::C_GOLD, 40);
        sfx("ting");
    } else {
        h_.hud().float_text(at, kg, qm::ui::Color::hex(0xE8F6FF), 30);
    }
    if (rewards.is_array() && !rewards.empty()) g.grant(rewards);
    // A giant is its own feat; a record that is no giant earns the smaller share.
    if (wt.giant)
        h_.events.festival.emit(8);
    else if (wt.record)
        h_.events.festival.emit(3);
}

void HandFishing::fish_jump(Actor& who, const std::string& item, const std::string& fish) {
    qm::Scene& sc = h_.scene();
    const float yaw = who.yaw();
    const vec3 base = who.position();
    const vec3 start = base + vec3(2.8f * std::sin(yaw), -0.3f, 2.8f * std::cos(yaw));
    qm::Node* obj = StackView::make_fish(sc, fish);
    sc.root()->add_child(obj);
    StackView::style(obj, item);
    obj->set_yaw(yaw + float(M_PI) / 2);
    Flights::Flight f;
    f.node = obj->handle();
    f.from = start;
    f.to = base + vec3(0, 1.4f, 0);
    f.duration = 0.5;
    f.arc = 2.4;
    f.roll = 8.0;
    flights.add(std::move(f));
    if (h_.world()) h_.world()->splash_ring({start.x, -0.3f, start.z});
}

void HandFishing::spawn_school() {
    Game& g = h_.game();
    const std::vector<SchoolSpot> spots = _school_spots();
    // The timer stays at or below zero, so the next step tries again.
    if (spots.empty()) return;
    const SchoolSpot& s = spots[size_t(g.rng.index(int64_t(spots.size())))];
    qm::Scene& sc = h_.scene();
    School sch;
    sch.stand = s.stand;
    sch.water = s.water;
    sch.until = h_.clock() + SCHOOL_LIFE;

    qm::Node* group = sc.create("School");
    group->set_position({float(s.water.x), -0.25f, float(s.water.z)});
    sch.group = group->handle();
    qm::Node* swirl = sc.create("Swirl", group);
    sch.swirl = swirl->handle();
    const Data::Region& reg = Data::region(js::str(g.s, "cur", "r1"));
    for (int i = 0; i < 6; ++i) {
        const int tier = int(g.rng.index(3));
        const auto pool = Data::pool_tier(reg, tier);
        // A region may have no fish in the drawn tier; a fixed species then stands in, since
        // drawing from an empty pool would index nothing.
        const std::string fish = pool.empty()
                                     ? std::string("istavrit")
                                     : std::string(pool[size_t(g.rng.index(int64_t(pool.size())))]);
        qm::Node* f = StackView::make_fish(sc, fish);
        swirl->add_child(f);
        StackView::style(f, "raw|" + fish + "|normal");
        const float a = float(i) * float(M_PI) / 3;
        f->set_position({1.1f * std::sin(a), 0, 1.1f * std::cos(a)});
        // Each swims along the circle, head first.
        f->set_yaw(a + float(M_PI) / 2);
        f->set_scale(f->scale() * 1.4f);
    }
    qm::Node* sparkle = sc.create("Sparkles", group);
    sparkle->set_position({0, 0.25f, 0});
    qm::ParticleEmitter& pe = sparkle->add_particles();
    pe.amount = 24;
    pe.lifetime = 1.2f;
    pe.emit_radius = 1.3f;
    pe.direction = {0, 1, 0};
    pe.spread_deg = 10;
    pe.speed_min = 0.8f;
    pe.speed_max = 1.6f;
    pe.gravity = {0, 0, 0};
    pe.size_min = 0.06f;
    pe.size_max = 0.12f;
    pe.ramp = {col(0xFFF3A0), col(0xFFC83D)};

    // Not a child of the group: it marks where to stand, not the water, and so has to be freed on
    // its own in end_school.
    qm::Node* ring = sc.create("SchoolRing");
    ring->set_position({float(s.stand.x), 0.06f, float(s.stand.z)});
    ring->set_mesh(qm::mesh::flat_ring(1.2f, 1.5f, 48), qm::make_additive(col(0x7CF07C)));
    ring->mesh->cast_shadow = false;
    ring->mark("no_toon");
    sch.ring = ring->handle();
    sch.label = Label3D(sc, ring, {0, 3.0f, 0}, 70);
    sch.label.set_colors(col(0xFFE27A), col(0x10304A));
    school = std::move(sch);
    // Fills in the label before the first frame. The school must be stored by now: without one,
    // this call would take the countdown branch and spawn again without end.
    update_school(0);

    h_.hud().toast(g.t("school"), "gold");
    sfx("ting");
    g.buzz(30);
}

// Does nothing without a school, so the destructor may call it at any time. The fish and sparkles
// hang under the group; the handles are weak, so they are looked up by the scene.
void HandFishing::end_school() {
    if (!school) return;
    h_.scene().queue_free(school->group);
    h_.scene().queue_free(school->ring);
    school.reset();
}

void HandFishing::update_school(double dt) {
    if (!school) {
        // The countdown stands still, rather than starting over, while the camera is steered or
        // the player has fewer than six catches.
        if (h_.game().stat("p_catches") < SCHOOL_AFTER || h_.camera_steered()) return;
        school_next -= dt;
        if (school_next <= 0) spawn_school();
        return;
    }
    const double left = std::max(0.0, school->until - h_.clock());
    // Rounded up, so the label shows 1 during the last second and not 0.
    school->label.set_text(h_.game().t("schoolLbl") + "  " + std::to_string(int(std::ceil(left))));
    school->spin += 0.9 * dt;
    if (qm::Node* sw = h_.scene().get(school->swirl)) sw->set_yaw(float(school->spin));
    if (h_.clock() > school->until) {
        end_school();
        // Drawn at the end of a school, so the pause counts from its disappearance. The school is
        // already reset here and must not be read any more.
        school_next = h_.game().rng.range(110.0, 170.0);
    }
}
