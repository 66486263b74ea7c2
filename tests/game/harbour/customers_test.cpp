// Customers through the harbour scene: serving, special customers, arrivals and the queue,
// the stall at an empty shelf, hand-overs to customers who may have gone, and the till.
#include <gtest/gtest.h>

#include <cmath>

#include "game/harbour/chain_fixture.h"

namespace {
// The tests drive Customers inside a harbour scene, either by calling spawn() and serve() directly
// or by stepping frames, and then read the game record. A sale moves packs from the end of "shelf"
// to a customer and adds their price to "register"; the money reaches "coins" only when the player
// stands in the till zone. A customer goes from "queue" to "leave" in one step, or through "take"
// when a cashier has to hand the packs over. Tests that need a scene build their own fixture, so
// no shelf, till or queue carries over between them.
constexpr const char* PACK = "pack|istavrit|normal";

// A customer standing at the head of the queue, ready to be served.
Customers::Customer& head(ChainFixture& h, const std::string& kind = "", bool lucky = false) {
    Customers& st = *h.m().find<Customers>();
    Customers::Customer& c = st.spawn();
    c.kind = kind;
    c.lucky = lucky;
    // Only the position changes. The customer is still listed behind those spawned earlier, so
    // callers pass the reference to serve() instead of relying on its place in the queue.
    c.a->set_position({float(harbour::QUEUE0.x), 0, float(harbour::QUEUE0.z)});
    return c;
}
}  // namespace

TEST(Customers, ServingTakesBulkNewestFirstAndPaysIntoTheTill) {
    ChainFixture h;
    h.up("bulk", 2);  // 3 packs per customer
    // The last entry is the newest. Two packs against a limit of 3 also show that a short shelf
    // sells what it has.
    h.s()["shelf"] = qm::Json::array({"pack|istavrit|normal", "pack|istavrit|shiny"});
    const int64_t p_normal = h.game->price_of("pack|istavrit|normal");
    const int64_t p_shiny = h.game->price_of("pack|istavrit|shiny");
    Customers::Customer& c = head(h);
    ASSERT_TRUE(h.m().find<Customers>()->serve(c));
    EXPECT_EQ(h.count("shelf"), 0u);
    EXPECT_EQ(h.stat("sold"), 2);
    EXPECT_EQ(qm::js::i64(h.s(), "register", 0), p_normal + p_shiny);
    EXPECT_EQ(h.stat("earned"), p_normal + p_shiny);
    // No cashier is set here, so the packs are in the customer's hands when serve() returns, with
    // no "take" state between.
    EXPECT_EQ(c.state, "leave");
    ASSERT_EQ(c.carry.size(), 2u);
    EXPECT_EQ(c.carry[0], "pack|istavrit|shiny");  // the newest first
    EXPECT_TRUE(h.has_float("+" + h.game->money(double(p_normal + p_shiny))));
    // An empty shelf serves nothing.
    Customers::Customer& d = head(h);
    EXPECT_FALSE(h.m().find<Customers>()->serve(d));
    // A failed serve leaves the customer queueing, so it can be tried again once stock arrives.
    EXPECT_EQ(d.state, "queue");
}

TEST(Customers, VipFindsItsSpeciesAtTripleOrPaysPlainPrices) {
    ChainFixture h;
    // The wanted pack is the oldest. Taking the newest would pick the last entry, so a hamsi sale
    // proves the search by species.
    h.s()["shelf"] = qm::Json::array({"pack|hamsi|normal", "pack|istavrit|normal", PACK});
    Customers::Customer& v = head(h, "vip");
    v.want = "hamsi";
    ASSERT_TRUE(h.m().find<Customers>()->serve(v));  // bulk 1
    EXPECT_EQ(qm::js::i64(h.s(), "register", 0), 3 * h.game->price_of("pack|hamsi|normal"));
    ASSERT_EQ(v.carry.size(), 1u);
    EXPECT_EQ(v.carry[0], "pack|hamsi|normal");
    EXPECT_EQ(h.count("shelf"), 2u);
    EXPECT_TRUE(h.has_float("⭐ JUST WHAT I WANTED!"));
    // Missing species: the newest pack at its plain price, no text.
    h.s()["register"] = 0;
    // No frame runs between the two sales, so the first sale's texts may still be listed. Counting
    // them shows that just one was added, where a search by text could find the old one.
    const size_t floats = h.m().hud().floats().size();
    Customers::Customer& w = head(h, "vip");
    w.want = "hamsi";
    ASSERT_TRUE(h.m().find<Customers>()->serve(w));
    EXPECT_EQ(qm::js::i64(h.s(), "register", 0), h.game->price_of(PACK));
    EXPECT_EQ(h.m().hud().floats().size(), floats + 1);  // only the "+" over the till
}

TEST(Customers, TippersAndLuckyCustomers) {
    ChainFixture h;
    // A tipper pays half again, rounded down: an odd total shows the rounding.
    h.up("quality", 1);
    const int64_t p = h.game->price_of("pack|hamsi|normal");
    // An even price would hide the rounding: 8 gives 12 exactly, while 7 gives 21 / 2 = 10.
    ASSERT_EQ(p % 2, 1) << "the case needs an odd price";
    h.s()["shelf"] = qm::Json::array({"pack|hamsi|normal"});
    Customers::Customer& t = head(h, "tip");
    h.m().find<Customers>()->serve(t);
    EXPECT_EQ(qm::js::i64(h.s(), "register", 0), (3 * p) / 2);
    EXPECT_TRUE(h.has_float("💵 TIP!"));
    h.up("quality", 0);
    h.s()["register"] = 0;
    h.fill("shelf", PACK, 3);
    Customers::Customer& l = head(h, "", true);
    h.m().find<Customers>()->serve(l);
    // Three packs at the plain price would make the same total, so this proves the tripling only
    // while one pack is sold per customer.
    EXPECT_EQ(qm::js::i64(h.s(), "register", 0), 3 * h.game->price_of(PACK));  // bulk 1
    EXPECT_TRUE(h.has_float("×3"));
}

TEST(Customers, SpecialCustomersAppearOnlyPastTheirSalesThresholds) {
    ChainFixture h;
    Customers& st = *h.m().find<Customers>();
    auto census = [&](int64_t sold) {
        h.stat("sold", sold);
        int lucky = 0, tip = 0, vip = 0;
        // Calling spawn() directly is not held back by the queue limit. With 400 draws, a count of
        // zero points to a barred kind and not to bad luck.
        for (int i = 0; i < 400; ++i) {
            Customers::Customer& c = st.spawn();
            lucky += c.lucky;
            tip += c.kind == "tip";
            if (c.kind == "vip") {
                ++vip;
                const auto pool = h.game->unlocked_fish();
                EXPECT_NE(std::find(pool.begin(), pool.end(), c.want), pool.end());
            }
        }
        st.customers.clear();
        return std::array<int, 3>{lucky, tip, vip};
    };
    // Each threshold is tried one sale below and exactly on it: 14 and 15 for lucky customers, 24
    // and 25 for tippers, 59 and 60 for VIPs.
    EXPECT_EQ(census(14), (std::array<int, 3>{0, 0, 0}));
    auto a = census(15);
    EXPECT_GT(a[0], 0);
    EXPECT_EQ(a[1] + a[2], 0);
    auto b = census(24);
    EXPECT_EQ(b[1] + b[2], 0);
    auto c = census(25);
    EXPECT_GT(c[1], 0);
    EXPECT_EQ(c[2], 0);
    auto d = census(59);
    EXPECT_EQ(d[2], 0);
    auto e = census(60);
    EXPECT_GT(e[2], 0);
}

TEST(Customers, WalkingSpeedRisesWithSales) {
    EXPECT_DOUBLE_EQ(Customers::walk_speed(0), 4.0);
    // The values fit 4 + sold / 600 with a ceiling of 6.5: 150 sales add 0.25, and 1500 add 2.5
    // and just reach the ceiling. A negative count is treated as 0.
    EXPECT_DOUBLE_EQ(Customers::walk_speed(150), 4.25);
    EXPECT_DOUBLE_EQ(Customers::walk_speed(1500), 6.5);
    EXPECT_DOUBLE_EQ(Customers::walk_speed(90000), 6.5);
    EXPECT_DOUBLE_EQ(Customers::walk_speed(-5), 4.0);
}

TEST(Customers, AFullQueueSkipsTheArrivalAndRestartsTheTimer) {
    for (int dock : {0, 1}) {
        ChainFixture h;
        h.up("dock", dock);
        Customers& st = *h.m().find<Customers>();
        const int limit = dock ? 10 : 8;
        EXPECT_EQ(st.queue_limit(), limit);
        for (int i = 0; i < limit; ++i) st.spawn();
        // Less than one frame is left, so the next frame makes the arrival due.
        st.spawn_t = 0.01;
        h.frame();
        EXPECT_EQ(int(st.customers.size()), limit);
        EXPECT_EQ(st.skipped, 1);
        const double di = h.game->demand_interval();
        // The new wait is spread 20% either side of the demand interval; the lower bound allows
        // for one frame already taken off.
        EXPECT_GE(st.spawn_t, di * 0.8 - ChainFixture::DT);
        EXPECT_LE(st.spawn_t, di * 1.2);
        // One fewer in the queue: the next arrival comes in.
        st.customers.back().state = "leave";
        st.spawn_t = 0.01;
        h.frame();
        // The leaver is still in the list but no longer counts as queueing. With a limit of 8 that
        // makes 7 waiting, 1 leaving and 1 new: 9 entries.
        EXPECT_EQ(int(st.customers.size()), limit + 1);
    }
}

TEST(Customers, ArrivalsWalkUpAndTheHeadStallsAtAnEmptyShelfThenRestartsServing) {
    ChainFixture h;
    Customers& st = *h.m().find<Customers>();
    st.spawn_t = Customers::FIRST_ARRIVAL;
    h.run(2.0 - ChainFixture::DT, ChainFixture::DT);
    EXPECT_TRUE(st.customers.empty());
    h.frame();
    ASSERT_EQ(st.customers.size(), 1u);
    Customers::Customer& c = st.customers[0];
    EXPECT_NEAR(c.a->position().x, 14.0, 0.2);
    // Keeps further arrivals out, so the one customer stays alone in the list while it is watched.
    st.spawn_t = 1e9;
    h.run(6.0);  // 12 units away at 4 per second
    EXPECT_NEAR(c.a->position().x, harbour::QUEUE0.x, 0.07);
    EXPECT_NEAR(c.a->position().z, harbour::QUEUE0.z, 0.07);
    EXPECT_TRUE(h.m().find<Customers>()->no_stock);
    EXPECT_EQ(c.a->bubble.text(), "NO STOCK");
    // Serving time does not build up while the shelf is empty; otherwise the first pack would be
    // sold at once.
    EXPECT_DOUBLE_EQ(c.t, 0.0);
    EXPECT_EQ(h.m().find<Stores>()->lbl_shelf.text().rfind("⚠ ", 0), 0u);
    // A pack arrives: the full serving time runs from 0.
    h.fill("shelf", PACK, 1);
    const double serve = h.game->serve_dur_at(0);
    // Rounded up to the first frame that reaches the serving time: 1.0 s would take 16 frames of
    // 0.0625 s, with the customer still queueing after 15.
    const int frames = int(std::ceil(serve / ChainFixture::DT));
    h.steps(frames - 1);
    EXPECT_EQ(c.state, "queue");
    EXPECT_FALSE(h.m().find<Customers>()->no_stock);
    EXPECT_EQ(c.a->bubble.text(), "");
    h.steps(1);
    EXPECT_EQ(c.state, "leave");
    EXPECT_EQ(h.stat("sold"), 1);
    // It walks off and is removed.
    h.run(8.0);
    EXPECT_TRUE(st.customers.empty());
}

TEST(Customers, QueueBadgesAndPlaces) {
    ChainFixture h;
    Customers& st = *h.m().find<Customers>();
    Customers::Customer& a = st.spawn();
    Customers::Customer& b = st.spawn();
    b.lucky = true;
    (void)a;
    Customers::Customer& v = st.spawn();
    v.kind = "vip";
    v.want = "istavrit";
    h.run(8.0);
    ASSERT_EQ(st.customers.size(), 3u);
    EXPECT_NEAR(st.customers[1].a->position().z, harbour::QUEUE0.z + harbour::QSTEP, 0.07);
    EXPECT_NEAR(st.customers[2].a->position().z, harbour::QUEUE0.z + 2 * harbour::QSTEP, 0.07);
    // The badges are read behind the head, whose bubble shows the stock notice while the shelf is
    // empty.
    EXPECT_EQ(st.customers[1].a->bubble.text(), "👑");
    EXPECT_EQ(st.customers[2].a->bubble.text(), h.game->fname("istavrit") + "?");
}

TEST(Customers, HandOverReachesOnlyACustomerStillThere) {
    ChainFixture h;
    Customers& st = *h.m().find<Customers>();
    Actor collector(h.m().scene());
    collector.setup("e");
    collector.set_position({float(harbour::REG_POST.x), 0, float(harbour::REG_POST.z)});
    double posed = -99;
    st.cashier = [&] { return &collector; };
    st.hand_pose = [&](Actor&, double face) { posed = face; };
    h.fill("shelf", PACK, 2);
    h.up("bulk", 2);
    Customers::Customer& c = head(h);
    // The id is kept because a customer can be removed while a pack is in the air; find() then
    // gives null.
    const uint64_t id = c.id;
    ASSERT_TRUE(st.serve(c));
    EXPECT_EQ(c.state, "take");
    EXPECT_DOUBLE_EQ(c.t, Customers::TAKE_WAIT);
    EXPECT_TRUE(c.carry.empty());
    EXPECT_NE(posed, -99);
    // Both packs travel in a single flight.
    EXPECT_EQ(st.flights.count(), 1u);
    h.steps(9);  // 0.5625 s: the pack has landed (0.12 + 0.38)
    ASSERT_NE(st.find(id), nullptr);
    EXPECT_EQ(st.find(id)->carry.size(), 2u);
    // The wait outlasts the flight, so the customer turns away at 0.625 s with the packs already
    // in hand.
    h.steps(1);
    EXPECT_EQ(st.find(id)->state, "leave");

    // A customer who is gone before the pack lands gets nothing, and nothing breaks.
    h.fill("shelf", PACK, 2);
    Customers::Customer& d = head(h);
    const uint64_t gone = d.id;
    ASSERT_TRUE(st.serve(d));
    d.state = "dead";
    // One frame is enough to remove the customer, long before the flight lands.
    h.frame();
    EXPECT_EQ(st.find(gone), nullptr);
    h.steps(10);
    EXPECT_EQ(st.flights.count(), 0u);
    collector.remove();
}

TEST(Customers, CollectingTheTillFliesCoinsToTheWallet) {
    struct Case {
        int64_t amount;
        // The number of coins grows far more slowly than the amount and stops at 8.
        int coins;
    } cases[] = {{1, 3}, {3, 4}, {255, 8}, {100000, 8}};
    for (const Case& k : cases) {
        ChainFixture h;
        h.s()["coins"] = 5;
        h.s()["register"] = k.amount;
        const size_t before = h.m().hud().coins().size();
        h.put(6.6, -1.8);  // in the till zone
        h.frame();
        // The default of -1 makes a missing entry fail instead of passing for an emptied till.
        EXPECT_EQ(qm::js::i64(h.s(), "register", -1), 0);
        EXPECT_EQ(qm::js::i64(h.s(), "coins", 0), 5 + k.amount);
        EXPECT_EQ(h.stat("collects"), 1);
        EXPECT_EQ(h.m().hud().coins().size() - before, size_t(k.coins)) << k.amount;
        // Nothing in the till: nothing happens.
        h.frame();
        EXPECT_EQ(h.stat("collects"), 1);
    }
}

TEST(Customers, AReloadWithCustomersAndAHandOverUnderWayIsQuiet) {
    ChainFixture h;
    Customers& st = *h.m().find<Customers>();
    Actor collector(h.m().scene());
    collector.setup("e");
    st.cashier = [&] { return &collector; };
    h.fill("shelf", PACK, 3);
    for (int i = 0; i < 3; ++i) st.spawn();
    Customers::Customer& c = head(h);
    ASSERT_TRUE(st.serve(c));
    ASSERT_EQ(st.flights.count(), 1u);
    // The reload frees every node first; the old harbour then goes and a new one starts.
    h.scene->clear();
    // This destroys the old harbour, so st and c must not be used from here on; Customers is
    // looked up again below.
    h.start();
    h.hold_customers();
    EXPECT_TRUE(h.m().find<Customers>()->customers.empty());
    h.steps(20);
    // The sale took its pack from the shelf when serve() ran, so 3 - 1 = 2 remain, and the
    // interrupted hand-over neither returns a pack nor takes another.
    EXPECT_EQ(h.count("shelf"), 2u);
}
