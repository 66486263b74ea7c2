// The restaurant's deck and tables, arrivals, the diners' states, serving and paying.
#include "game/town/restaurant.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/harbour/customers.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/data_town.h"
#include "game/state/game_state.h"
#include "game/town/town_parts.h"
#include "game/view/actor.h"
#include "game/view/models.h"
#include "game/view/world.h"

namespace js = qm::js;
using qm::Json;
using qm::vec3;

namespace {

// Height of the deck's top face. build() centres the slab at half this height so that its
// underside rests on the ground, and the tables, the plates and every diner standing on the deck
// take their y from it.
constexpr float DECK_TOP = 0.16f;
const qm::Color WISH = qm::hex("9A5A0B");

// The deck's slab, in ground coordinates.
constexpr double DECK_X0 = town::DECK.x - 1.3 - 4.5, DECK_X1 = town::DECK.x - 1.3 + 4.5;
// These limits repeat the slab that build() draws: centre z + 0.1 with a depth of 4.8, so 2.4 to
// each side. Move or resize one and the other has to follow, or diners step up beside the edge.
constexpr double DECK_Z0 = town::DECK.z + 0.1 - 2.4, DECK_Z1 = town::DECK.z + 0.1 + 2.4;

// The edges themselves count as ground, since the comparisons are strict. Height is ignored.
bool on_deck(const vec3& p) {
    return p.x > DECK_X0 && p.x < DECK_X1 && p.z > DECK_Z0 && p.z < DECK_Z1;
}

}  // namespace

Restaurant::Restaurant(Harbour& h) : flights(h.scene()), h_(h), people_(h.scene()) {}

// A diner's node may already have gone with the scene, so the handle is asked first and only a
// living actor is removed.
Restaurant::~Restaurant() {
    for (Diner& d : diners)
        if (d.a && h_.scene().alive(d.node)) d.a->remove();
}

void Restaurant::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

// Ground coordinates, not relative to the root. The index is clamped, so a bad one gives the first
// or last table instead of reading past the array.
vec3 Restaurant::table_pos(int i) const {
    const town::Point& p = town::TABLES[size_t(std::clamp(i, 0, MAX_TABLES - 1))];
    return {float(p.x), DECK_TOP, float(p.z)};
}

// Creates all MAX_TABLES tables at once, hidden. step() only switches their visibility afterwards,
// so a table bought later needs no new nodes.
void Restaurant::build(qm::Node* root) {
    root_ = root;
    qm::Scene& sc = h_.scene();
    World* world = h_.world();
    const vec3 o = root->position();
    // Turns ground x and z into the root's own coordinates, because the children are placed
    // relative to it. The height comes last and is passed through unchanged.
    auto local = [&](double x, double z, float y = 0.0f) {
        return vec3(float(x) - o.x, y, float(z) - o.z);
    };
    const double dx = town::DECK.x, dz = town::DECK.z;
    // Without a World only the deck, the rails and the house are left out; the title and the
    // tables are still made, so diners can be seated.
    if (world) {
        const qm::Color rail = qm::hex("8A5A33");
        world->box({9.0f, DECK_TOP, 4.8f}, local(dx - 1.3, dz + 0.1, DECK_TOP / 2),
                   qm::hex("C99A62"), root);
        for (int i = 0; i < 9; ++i)  // plank seams
            world->box({0.04f, 0.01f, 4.8f}, local(dx - 5.3 + i, dz + 0.1, DECK_TOP + 0.004f),
                       qm::hex("A87A48"), root);
        // The rail along the sea side and the one across the far end, on posts.
        world->box({9.0f, 0.08f, 0.1f}, local(dx - 1.3, dz - 2.3, 0.72f), rail, root);
        world->box({0.1f, 0.08f, 4.8f}, local(dx - 5.8, dz + 0.1, 0.72f), rail, root);
        // Ten posts for nine units of rail, one at each end. A post spans 0.14 to 0.74, so its
        // foot sinks a little into the deck and its head ends inside the rail.
        for (int i = 0; i <= 9; ++i)
            world->box({0.09f, 0.6f, 0.09f}, local(dx - 5.8 + i, dz - 2.3, 0.44f), rail, root);
        // Starts at 1 because the loop above has already put a post in the shared corner; 1.2 * 4
        // = 4.8 reaches the other end.
        for (int i = 1; i <= 4; ++i)
            world->box({0.09f, 0.6f, 0.09f}, local(dx - 5.8, dz - 2.3 + 1.2 * i, 0.44f), rail,
                       root);
        world->fit_model("buildings/restaurant.glb", local(dx + 2.0, dz - 1.8, DECK_TOP),
                         {3.0f, 3.0f, 1.8f}, 0, root);
    }
    Label3D title(sc, root, local(dx + 2.0, dz - 1.6, DECK_TOP + 3.4f), 52, "RestaurantTitle");
    title.set_text("🍽 " + h_.game().t("st_restaurant"));

    // Meshes and materials are static, so all tables share one copy of each.
    static qm::MeshRef plate = qm::mesh::cylinder(0.2f, 0.2f, 0.03f, 16);
    static qm::MeshRef cloth = qm::mesh::cylinder(0.0f, 0.95f, 0.42f, 16);
    static qm::MaterialRef plate_mat = qm::make_material(qm::hex("FFC83D"), 0.5f);
    auto parasol_mat = [](const char* hex) {
        auto m = qm::make_translucent(qm::hex(hex), false);
        m->color.a = 0.75f;
        m->casts_shadow = true;
        return m;
    };
    static qm::MaterialRef red = parasol_mat("E5483D"), blue = parasol_mat("37C3FF");
    for (int i = 0; i < MAX_TABLES; ++i) {
        const vec3 at = table_pos(i);
        qm::Node* t = sc.create("Table", root);
        // table_pos() gives x, y, z while local() takes the height last, hence the swapped order.
        t->set_position(local(at.x, at.z, at.y));
        // If the model cannot be instanced, an empty node stands in under its name, and the
        // parasol and plate still have their table.
        if (!models::instance(sc, "props/cafe_table.glb", t)) sc.create("props/cafe_table.glb", t);
        qm::Node* top = sc.create("Parasol", t);
        top->set_mesh(cloth, i % 2 == 0 ? red : blue);
        top->mesh->cast_shadow = true;
        top->set_position({0, 2.12f, 0});
        qm::Node* p = sc.create("Plate", t);
        p->set_mesh(plate, plate_mat);
        p->set_position({0, 0.765f, 0});
        // _diner() shows the plate when a pack is served and hides it on payment; _reclaim() hides
        // it when the meal is lost.
        p->hide();
        t->hide();
        // Handles are kept rather than pointers, so a later lookup can find out that a node has
        // gone.
        tables[size_t(i)] = {t->handle(), p->handle(), false};
    }
}

// `got` keeps its text while the pack is lent, because _reclaim() needs it to ask for the same
// pack again.
void Restaurant::lend() {
    Json& shelf = js::arr(h_.game().s, "shelf");
    for (Diner& d : diners) {
        // The `lent` flag keeps two saves without a step between them from putting the same pack
        // on the shelf twice.
        if (d.lent || d.got.empty() || d.state != "eat") continue;
        town_parts::lend(shelf, {d.got});
        d.lent = true;
    }
}

// Runs through the diners in the reverse order of lend(), so the pack lent last is asked for
// first. `mine` goes in holding one pack, and coming back empty means that the shelf no longer had
// it.
void Restaurant::_reclaim() {
    qm::Scene& sc = h_.scene();
    for (auto it = diners.rbegin(); it != diners.rend(); ++it) {
        Diner& d = *it;
        if (!d.lent) continue;
        d.lent = false;
        std::vector<std::string> mine{d.got};
        town_parts::reclaim(js::arr(h_.game().s, "shelf"), mine);
        if (!mine.empty()) continue;
        // Sold from the shelf meanwhile: this diner's meal is gone, and it goes without paying.
        d.got.clear();
        if (qm::Node* p = sc.get(tables[size_t(d.table)].plate)) p->hide();
        d.a->action_anim.clear();
        // The table stays busy until the diner reaches the door, as after a paid meal.
        d.state = "leave";
    }
}

// The pointer leads into the `diners` vector, so it holds only until a diner is seated or erased.
// Null for an unknown id or a diner who has gone.
Restaurant::Diner* Restaurant::find(uint64_t id) {
    for (Diner& d : diners)
        if (d.id == id && d.state != "gone") return &d;
    return nullptr;
}

std::string Restaurant::_take_pack(const std::string& want, bool any) {
    Json& shelf = js::arr(h_.game().s, "shelf");
    // Each diner looks every LOOK_EVERY seconds through a shelf that may hold thousands, so the
    // test is made in place ("pack|" + want + "|") rather than on a prefix string built per look,
    // the fish's first letter ruling most packs out before any comparison.
    constexpr std::string_view PACK = "pack|";
    // `at` is where the fish's name starts and `end` where the bar after it must stand. For a wish
    // of "cod" they are 5 and 8, so "pack|cod|..." has 'c' at 5 and '|' at 8.
    const size_t at = PACK.size(), end = PACK.size() + want.size();
    // With an empty wish both positions are 5 and both tests look for the bar, so only "pack||..."
    // would match.
    const char first = want.empty() ? '|' : want[0];
    for (size_t i = shelf.size(); i-- > 0;) {
        auto* item = shelf[i].get_ptr<std::string*>();
        // The size test has to come first: it keeps the reads at `at` and `end` inside the string.
        // Entries that are not strings give a null pointer and are passed over.
        if (!item || item->size() <= end || (*item)[at] != first || (*item)[end] != '|' ||
            !item->starts_with(PACK) || item->compare(at, want.size(), want) != 0)
            continue;
        std::string taken = std::move(*item);
        shelf.erase(i);
        return taken;
    }
    // The fallback does not check for the "pack|" prefix. If the last entry is not a string,
    // nothing is taken and the shelf stays as it was.
    if (!any || shelf.empty() || !shelf.back().is_string()) return "";
    std::string item = std::move(shelf.back().get_ref<std::string&>());
    shelf.erase(shelf.size() - 1);
    return item;
}

// Does not test whether the table is free; step() does that before calling. The reference returned
// is good until `diners` next changes.
Restaurant::Diner& Restaurant::_seat(int i) {
    Game& g = h_.game();
    tables[size_t(i)].busy = true;
    Diner d;
    d.id = next_id_++;
    d.table = i;
    const auto& looks = Customers::CUST_LETTERS;
    d.a = people_.take(looks[size_t(g.rng.index(int64_t(looks.size())))]);
    d.a->set_position({float(harbour::DOOR.x), 0, float(harbour::DOOR.z)});
    d.node = d.a->node ? d.a->node->handle() : qm::NodeHandle{};
    const Json& shelf = js::at(g.s, "shelf");
    // The index is drawn over packs, not kinds, so a fish with many packs on the shelf is wished
    // for more often. An empty shelf, or the other 35 percent of draws, leads to the unlocked
    // fish.
    if (js::len(shelf) > 0 && g.rng.randf() < WISH_SHELF) {
        d.want = std::string(
            town_parts::fish_of(js::str(shelf[size_t(g.rng.index(js::len(shelf)))], "")));
    } else {
        const std::vector<std::string> pool = g.unlocked_fish();
        if (!pool.empty()) d.want = pool[size_t(g.rng.index(int64_t(pool.size())))];
    }
    diners.push_back(std::move(d));
    return diners.back();
}

// Only for show: the pack is already in `got` and the plate already visible, and eating does not
// wait for the box to land.
void Restaurant::_serve_box(const Diner& d) {
    qm::Scene& sc = h_.scene();
    static qm::MeshRef box = qm::mesh::box({0.4f, 0.28f, 0.3f});
    static qm::MaterialRef card = qm::make_material(qm::hex("D9A066"), 0.9f);
    qm::Node* n = sc.create("ServedBox");
    n->set_mesh(box, card);
    Flights::Flight f;
    f.node = n->handle();
    f.from = {float(town::SHELF_POS.x), float(town::SHELF_Y), float(town::SHELF_POS.z)};
    f.to = table_pos(d.table) + vec3(0, 0.9f, 0);
    f.duration = 0.7;
    f.arc = 2.5;
    f.spin = 6.0;
    flights.add(std::move(f));
}

// Moves one diner through walk, order, eat, leave and gone. At most one branch runs per call, so a
// new state first acts on the next step. `t` restarts on entering "order" and "eat", so it
// measures the time within that state.
void Restaurant::_diner(Diner& d, double dt) {
    Game& g = h_.game();
    qm::Scene& sc = h_.scene();
    Actor& a = *d.a;
    const vec3 at = table_pos(d.table);
    if (d.state == "walk") {
        if (a.move_to(at.x, at.z + town::CHAIR_OFFSET, town::DINER_WALK, dt)) {
            d.state = "order";
            d.t = 0;
        }
    } else if (d.state == "order") {
        a.moving = false;
        a.face = qm::PI;
        a.action_anim = "sit";
        d.t += dt;
        // The wish is spoken only while the bubble is empty, which saves building the text again
        // every frame.
        if (a.bubble.text().empty()) a.say("🐟 " + g.fname(d.want), WISH);
        const bool any = d.t > ANY_AFTER;
        // look_t starts at 0, so a diner looks along the shelf in its first step at the table and
        // then every LOOK_EVERY seconds.
        d.look_t -= dt;
        std::string got;
        // Past the wait any pack will do and the first look takes one: nothing is saved then.
        if (any || d.look_t <= 0) {
            d.look_t = LOOK_EVERY;
            got = _take_pack(d.want, any);
        }
        // Serving is tested before giving up, so a pack found in the very step that passes GIVE_UP
        // still feeds the diner.
        if (!got.empty()) {
            d.got = got;
            d.state = "eat";
            d.t = 0;
            a.say("");
            _serve_box(d);
            if (qm::Node* p = sc.get(tables[size_t(d.table)].plate)) p->show();
        } else if (d.t > GIVE_UP) {
            a.say("😞");
            a.action_anim.clear();
            d.state = "leave";
        }
    } else if (d.state == "eat") {
        a.moving = false;
        a.face = qm::PI;
        a.action_anim = "sit";
        d.t += dt;
        if (d.t >= g.eat_time()) {
            // Compares the fish itself, not how the pack was got, so a pack taken after the long
            // wait still earns the bonus if it happens to match. At a price of 100 and a menu
            // factor of 2, a match pays 260 and any other fish 200.
            const bool matched = town_parts::fish_of(d.got) == d.want;
            const int64_t pay = qm::to_i64(double(g.price_of(d.got)) * g.menu_mult() *
                                           (matched ? MATCH_BONUS : 1.0));
            g.earn_register(pay, "restaurant");
            g.add_stat("sold", 1);
            h_.hud().float_text(at + vec3(0, 1.8f, 0),
                                "+" + g.money(double(pay)) + (matched ? " ⭐" : ""), Hud::C_GOLD,
                                30);
            sfx("coin");
            if (qm::Node* p = sc.get(tables[size_t(d.table)].plate)) p->hide();
            a.action_anim.clear();
            d.got.clear();
            d.state = "leave";
        }
    } else if (d.state == "leave") {
        // A diner who ate leaves quietly; one who waited in vain keeps its sad face out.
        if (a.bubble.text() != "😞") a.say("");
        a.action_anim.clear();
        if (a.move_to(harbour::DOOR.x, harbour::DOOR.z, town::DINER_LEAVE, dt)) {
            // Only now can the table be taken again; it has been held since _seat(), through both
            // walks.
            d.state = "gone";
            tables[size_t(d.table)].busy = false;
        }
    }
    // Done after the movement, so the height fits the place just reached: up onto the slab on the
    // way in, down to the ground on the way out.
    vec3 p = a.position();
    const float y = on_deck(p) ? DECK_TOP : 0.0f;
    if (p.y != y) a.set_position({p.x, y, p.z});
    a.tick(dt, false);
}

void Restaurant::step(double dt) {
    if (!root_) return;
    Game& g = h_.game();
    qm::Scene& sc = h_.scene();
    // Must come before the diners run. Otherwise one could finish and pay for a pack whose lent
    // copy still lies on the shelf, or a waiting diner could be served that copy.
    _reclaim();
    // 1. Tables in use.
    const int n = std::clamp(g.table_count(), 0, MAX_TABLES);
    // shown_ starts at -1, so the first step always sets the visibility.
    if (n != shown_) {
        shown_ = n;
        for (int i = 0; i < MAX_TABLES; ++i)
            if (qm::Node* t = sc.get(tables[size_t(i)].node)) t->visible = i < n;
    }
    // 2. Arrivals.
    diner_t -= dt;
    // The timer is drawn anew even when every table is busy, so an arrival that finds no place is
    // dropped, not queued.
    if (diner_t <= 0) {
        diner_t = g.rng.range(ARRIVE_MIN, ARRIVE_MAX);
        for (int i = 0; i < n; ++i)
            if (!tables[size_t(i)].busy) {
                _seat(i);
                break;
            }
    }
    // 3. The diners, then the gone ones leave the scene.
    for (Diner& d : diners) _diner(d, dt);
    // Backwards, so that erasing an entry does not shift those still to be checked.
    for (size_t i = diners.size(); i-- > 0;) {
        if (diners[i].state != "gone") continue;
        // The actor goes back to the pool before its diner is erased, ready for a later _seat() to
        // take.
        people_.give(std::move(diners[i].a));
        diners.erase(diners.begin() + long(i));
    }
    flights.update(dt);
}
