// Customer arrivals, the queue, serving, hand-overs.
#include "game/harbour/customers.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "game/harbour/workers.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/stack_view.h"

namespace js = qm::js;

namespace {
// Takes the field between the first and second bar: "a|b|c" and "a|b" both give "b", and text
// without a bar gives an empty view. The result points into `item`, so it must not outlive that
// text.
std::string_view fish_of(std::string_view item) {
    const size_t a = item.find('|');
    if (a == std::string_view::npos) return {};
    const size_t b = item.find('|', a + 1);
    return item.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
}
// The text of a shelf entry without copying it ("" for anything that is not a string).
std::string_view text_of(const qm::Json& v) {
    const auto* s = v.get_ptr<const std::string*>();
    return s ? std::string_view(*s) : std::string_view();
}
// The entry's text taken out of the list's value: a move, not a copy.
std::string take_text(qm::Json& v) {
    // Moving leaves the entry in the list with a spent string, so the caller has to erase it
    // straight after, as both loops in serve do. An entry that is no string gives "".
    auto* s = v.get_ptr<std::string*>();
    return s ? std::move(*s) : std::string();
}
}  // namespace

Customers::Customers(Harbour& h) : flights(h.scene()), h_(h), people_(h.scene()) {}

// Fills only the hooks that are still empty, so ones set beforehand stay. Without a Workers
// controller both remain as they are, and with no cashier serve gives the customer the packs
// directly. The lambdas keep a plain pointer to the crew, which must therefore outlive their use.
void Customers::start() {
    Workers* crew = h_.find<Workers>();
    if (!crew) return;
    if (!cashier) cashier = [crew] { return crew->_cashier(); };
    if (!hand_pose) hand_pose = [crew](Actor& a, double face) { crew->hand_pose(a, face); };
}

Customers::~Customers() {
    // A scene reload frees every node before the harbour goes: only characters still in the
    // scene are removed.
    for (Customer& c : customers)
        if (c.a && h_.scene().alive(c.node)) c.a->remove();
}

// Adds 0.25 for each 150 sold: 600 sold gives 4.0 + 0.25 * 4 = 5.0. The clamp holds negative
// counts at 4.0 and stops the rise at 1500.
double Customers::walk_speed(int64_t sold) {
    const double s = double(std::clamp<int64_t>(sold, 0, 1500));
    return std::min(6.5, 4.0 + 0.25 * s / 150.0);
}

int Customers::queue_limit() const {
    return h_.game().lvl("dock") > 0 ? 10 : 8;
}

int Customers::queueing() const {
    // Customers in "take" or "leave" have given up their place, so they don't count against
    // queue_limit.
    return int(std::count_if(customers.begin(), customers.end(),
                             [](const Customer& c) { return c.state == "queue"; }));
}

// A "dead" customer counts as gone even before step erases it. The pointer holds only until
// `customers` grows or shrinks, which is why the flight callbacks keep the id instead.
Customers::Customer* Customers::find(uint64_t id) {
    for (Customer& c : customers)
        if (c.id == id && c.state != "dead") return &c;
    return nullptr;
}

void Customers::sfx(const char* name) const {
    if (h_.hud().play_sound) h_.hud().play_sound(name);
}

// The returned reference is good only until the next change to `customers`, so step spawns before
// it starts walking the list.
Customers::Customer& Customers::spawn() {
    Game& g = h_.game();
    Customer c;
    c.id = next_id_++;
    const std::string_view letter = CUST_LETTERS[size_t(g.rng.index(int64_t(CUST_LETTERS.size())))];
    c.a = people_.take(letter);
    c.a->set_position({float(ENTER_X), 0, float(ENTER_Z)});
    c.node = c.a->node ? c.a->node->handle() : qm::NodeHandle{};
    const int64_t sold = g.stat("sold");
    if (sold >= 15) c.lucky = g.rng.randf() < 1.0 / 18.0;
    // Lucky customers never get a kind, so the bonuses in serve can't stack. One draw decides:
    // below 0.1 is a tipper, 0.1 to 0.17 a VIP once 60 are sold. At 30 sold a draw of 0.12
    // therefore leaves an ordinary customer.
    if (!c.lucky && sold >= 25) {
        const double r = g.rng.randf();
        if (r < 0.1) {
            c.kind = "tip";
        } else if (r < 0.17 && sold >= 60) {
            // A VIP needs a species to wish for; with none open it stays an ordinary customer.
            const std::vector<std::string> pool = g.unlocked_fish();
            if (!pool.empty()) {
                c.kind = "vip";
                c.want = pool[size_t(g.rng.index(int64_t(pool.size())))];
            }
        }
    }
    customers.push_back(std::move(c));
    return customers.back();
}

bool Customers::serve(Customer& c) {
    Game& g = h_.game();
    qm::Json& shelf = js::arr(g.s, "shelf");
    // A sale is the bulk size or whatever the shelf still holds, if that is less. Leaving here on
    // zero keeps the shelf, the till and the customer untouched.
    const int64_t n = std::min<int64_t>(std::max(0, g.bulk_size()), int64_t(shelf.size()));
    if (n <= 0) return false;
    std::vector<std::string> taken;
    int64_t total = 0;
    bool vip_found = false;
    if (c.kind == "vip") {
        // The search runs from the end and takes one matching pack at triple price. That pack
        // counts towards n: with n = 3, two more follow at the plain price. If nothing matches,
        // the VIP buys like anyone else.
        for (size_t i = shelf.size(); i-- > 0;) {
            if (fish_of(text_of(shelf[i])) != c.want) continue;
            std::string item = take_text(shelf[i]);
            shelf.erase(i);
            total += 3 * g.price_of(item);
            taken.push_back(std::move(item));
            vip_found = true;
            break;
        }
    }
    while (int64_t(taken.size()) < n && !shelf.empty()) {
        std::string item = take_text(shelf.back());
        shelf.erase(shelf.size() - 1);
        total += g.price_of(item);
        taken.push_back(std::move(item));
    }
    // Statistics and the sold event go pack by pack at the plain price; the bonuses below change
    // only the sum paid into the till.
    for (const std::string& item : taken) {
        g.add_stat("sold", 1);
        h_.events.sold.emit(item, g.price_of(item));
    }

    const qm::vec3 head = c.a->position() + qm::vec3(0, 2.8f, 0);
    if (c.lucky) {
        total *= 3;
        h_.hud().float_text(head, "×3", Hud::C_GOLD);
    } else if (c.kind == "tip") {
        // Rounded down to whole money: 15 becomes 22.
        total = int64_t(std::floor(double(total) * 1.5));
        h_.hud().float_text(head, "💵 " + g.t("tip"), qm::ui::Color::hex(0x7CF07C));
    } else if (vip_found) {
        h_.hud().float_text(head, "⭐ " + g.t("vipHappy"), Hud::C_GOLD);
    }

    g.earn_register(total, "sales");

    c.a->say("");
    c.state = "leave";
    // The stack shows at most two packs, however many were bought.
    std::vector<std::string> first_two(taken.begin(),
                                       taken.begin() + std::min<size_t>(2, taken.size()));
    Actor* collector = cashier ? cashier() : nullptr;
    if (collector) {
        // The state is set before the hand-over, and `carry` stays empty until the flying pack
        // lands.
        c.state = "take";
        c.t = TAKE_WAIT;
        _hand_over(*collector, c.id, std::move(first_two));
    } else {
        c.carry = std::move(first_two);
    }
    h_.hud().float_text({6.6f, 2.2f, 0.6f}, "+" + g.money(double(total)), Hud::C_GOLD, 30);
    sfx("coin");
    return true;
}

void Customers::_hand_over(Actor& collector, uint64_t customer_id, std::vector<std::string> items) {
    Customer* c = find(customer_id);
    if (!c || items.empty()) return;
    const qm::vec3 from = collector.position(), to = c->a->position();
    // Angles are measured from +z towards +x, hence atan2(x, z), and sin and cos below turn the
    // angle back into a step forward. For a customer straight along +z, face is 0 and the pack
    // starts 0.5 in front at height 1.6.
    const double face = std::atan2(to.x - from.x, to.z - from.z);
    collector.face = float(face);
    if (hand_pose) hand_pose(collector, face);
    qm::Node* pack = StackView::make_pack(h_.scene());
    h_.scene().root()->add_child(pack);
    StackView::style(pack, items.front());
    pack->set_scale(pack->scale() * 1.8f);
    Flights::Flight f;
    f.node = pack->handle();
    f.from = from + qm::vec3(float(0.5 * std::sin(face)), 1.6f, float(0.5 * std::cos(face)));
    f.to = to + qm::vec3(0, 1.0f, 0);
    // Delay and flight add up to 0.5 s, inside the 0.6 s of TAKE_WAIT, so the pack is due before
    // the customer turns to leave.
    f.delay = 0.12;
    f.duration = 0.38;
    f.arc = 0.3;
    f.alive = [this, customer_id] { return find(customer_id) != nullptr; };
    // The customer is looked up again on landing, because the list may have moved or dropped it
    // during the flight.
    f.land = [this, customer_id, items = std::move(items)] {
        if (Customer* who = find(customer_id)) who->carry = items;
    };
    flights.add(std::move(f));
}

void Customers::step(double dt) {
    Game& g = h_.game();
    // 1. Arrivals.
    spawn_t -= dt;
    if (spawn_t <= 0) {
        // The timer restarts even when the queue is full, so a turned-away arrival is lost, not
        // postponed. It is set afresh, not added to, so one long frame brings at most one arrival.
        spawn_t = g.demand_interval() * g.rng.range(0.8, 1.2);
        if (queueing() < queue_limit())
            spawn();
        else
            ++skipped;
    }
    // 2. Stock flag and the walking pace.
    no_stock = false;
    const int64_t sold = g.stat("sold");
    const double spd = walk_speed(sold);
    const double serve_dur = g.serve_dur_at(g.lvl("counterSpeed"));

    // 3. Each customer in arrival order; q counts the queueing ones met so far.
    int q = 0;
    for (size_t i = 0; i < customers.size(); ++i) {
        Customer& c = customers[i];
        Actor& a = *c.a;
        if (c.state == "queue") {
            // The place follows from the count of queueing customers ahead, so everyone moves up
            // by themselves when the head goes.
            const double tx = harbour::QUEUE0.x, tz = harbour::QUEUE0.z + q * harbour::QSTEP;
            const bool arrived = a.move_to(tx, tz, spd, dt);
            if (arrived) {
                a.face = float(M_PI);
                a.moving = false;
            }
            if (q == 0 && arrived) {
                const qm::Json& shelf = js::at(g.s, "shelf");
                if (!shelf.is_array() || shelf.empty()) {
                    a.say(g.t("noStock"), qm::hex("E5483D"));
                    // An empty shelf resets the serving time; it starts from zero once stock
                    // returns.
                    c.t = 0;
                    no_stock = true;
                } else {
                    a.say("");
                    c.t += dt;
                    if (c.t >= serve_dur) {
                        c.t = 0;
                        serve(c);
                    }
                }
            } else {
                std::string badge;
                if (c.lucky)
                    badge = "👑";
                else if (c.kind == "tip")
                    badge = "💵";
                else if (c.kind == "vip")
                    badge = g.fname(c.want) + "?";
                a.say(badge);
            }
            // serve may just have changed the state. A served customer is then not counted, and
            // the next one heads for the front in this same pass.
            if (c.state == "queue") ++q;
        } else if (c.state == "take") {
            a.moving = false;
            c.t -= dt;
            if (c.t <= 0) c.state = "leave";
        } else if (c.state == "leave") {
            if (a.move_to(EXIT_X, EXIT_Z, spd + 0.3, dt)) c.state = "dead";
        }
        a.stack.sync(c.carry);
        a.tick(dt, !c.carry.empty());
    }
    // 4. The dead go.
    for (size_t i = customers.size(); i-- > 0;) {
        // Going backwards keeps the indices still to be visited valid after an erase. The
        // character returns to the pool first, since erasing would destroy it with the customer.
        if (customers[i].state != "dead") continue;
        people_.give(std::move(customers[i].a));
        customers.erase(customers.begin() + long(i));
    }
    flights.update(dt);
}
