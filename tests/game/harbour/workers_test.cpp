// Workers in the running harbour: bags and portions, carriers and their reservations,
// experience and speed, the belt taking over, the collector, and records from old saves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/harbour/automation_fixture.h"
#include "game/view/actor.h"

namespace js = qm::js;
using qm::Json;

namespace {
// The record carries no "lv" or "xp", so loading has to supply them. `fish` loads the bag in
// advance, which lets a test start partway through a round.
Json fisher_rec(int slot, int fish = 0) {
    Json r{{"role", "fisher"}, {"slot", slot}, {"cargo", Json::array()}, {"nm", "Ali"}};
    for (int i = 0; i < fish; ++i) r["cargo"].push_back("raw|hamsi|normal");
    return r;
}
}  // namespace

// Follows one whole round, from empty bag to first experience point. Three catches of 2 fill the
// bag, three portions of 2 empty it, and the fisher then heads back to its slot.
TEST(Workers, ANetOfTwoFillsABagOfSixAndDropsItInThreePortions) {
    AutoFixture h;
    h.up()["net"] = 1;  // 2 fish a cycle
    ASSERT_EQ(h.game->net_count(), 2);
    h.game->s["workers"] = Json::array({fisher_rec(0)});
    h.start();
    Workers::WorkerEntry* w = h.worker("fisher");
    ASSERT_NE(w, nullptr);
    int drop_sounds = 0;
    h.main->hud().play_sound = [&](const std::string& name) { drop_sounds += name == "drop"; };
    const double dt = 0.01;
    std::vector<int64_t> loads;
    std::vector<std::pair<double, int64_t>> drops;
    int64_t crate = h.size("crate");
    // The experience point marks the end of the round. The condition is checked before the next
    // frame, so the frame that earns the point is still recorded. The limit of 6000 frames, 60 s
    // of game time, keeps a stuck fisher from looping forever.
    for (int i = 1; i <= 6000 && js::i64(w->d, "xp", 0) == 0; ++i) {
        h.frame(dt);
        const int64_t n = int64_t(w->d["cargo"].size());
        // Only changes are stored, so the expected list gives the order of loads and does not
        // depend on how many frames each one lasted.
        if (loads.empty() || loads.back() != n) loads.push_back(n);
        if (h.size("crate") != crate) {
            // The portion size is the crate's growth since the last change. Moving the baseline
            // afterwards keeps portions from adding up.
            drops.push_back({i * dt, h.size("crate") - crate});
            crate = h.size("crate");
        }
    }
    EXPECT_EQ(loads, (std::vector<int64_t>{0, 2, 4, 6, 4, 2, 0}));
    ASSERT_EQ(drops.size(), 3u);
    for (auto [t, k] : drops) EXPECT_EQ(k, 2);
    EXPECT_EQ(drop_sounds, 3) << "each portion is heard going down";
    // Drops are seen only at frame ends, so a 0.12 s gap can measure up to one frame longer or
    // shorter.
    EXPECT_NEAR(drops[1].first - drops[0].first, 0.12, dt + 1e-9);
    EXPECT_NEAR(drops[2].first - drops[1].first, 0.12, dt + 1e-9);
    EXPECT_EQ(js::i64(w->d, "xp", 0), 1);
    EXPECT_EQ(w->state, "to_slot");
}

// A partial unloading earns nothing: the fisher starts with 6, puts down 1, keeps 5 and stays at 0
// experience. The point comes only once the bag has been emptied.
TEST(Workers, ACrateWithRoomForOneTakesOneAndTheFisherKeepsTheRest) {
    AutoFixture h;
    h.up()["net"] = 1;
    h.fill("crate", h.game->crate_cap() - 1);
    h.game->s["workers"] = Json::array({fisher_rec(1, 6)});
    h.start();
    Workers::WorkerEntry* w = h.worker("fisher");
    h.run(4.0, 0.02);
    EXPECT_EQ(h.size("crate"), h.game->crate_cap());
    EXPECT_EQ(w->d["cargo"].size(), 5u);
    // The default of -1 separates a stored 0 from a missing field, which would also read as 0 with
    // the usual default.
    EXPECT_EQ(js::i64(w->d, "xp", -1), 0);
    // Back at the slot it refills the bag, then waits for room with the crate-full words.
    h.run(12.0, 0.05);
    // The bag held 5 and a catch is 2, so the catch is cut to fit the limit of 6 rather than
    // overfilling it.
    EXPECT_EQ(w->d["cargo"].size(), 6u);
    EXPECT_EQ(w->state, "fish");
    EXPECT_EQ(w->actor->bubble.text(), h.game->t("crateFull"));
    h.fill("crate", 0);
    h.run(8.0, 0.05);
    EXPECT_EQ(w->d["cargo"].size(), 0u);
    EXPECT_EQ(h.size("crate"), 6);
    EXPECT_EQ(js::i64(w->d, "xp", -1), 1);
}

// The carrier reserves input space for its whole load when it picks up, then gives the reservation
// back portion by portion as the fish reach the table.
TEST(Workers, ACarrierOfTwelvePutsDownTwoAtATimeAndReleasesItsReservation) {
    AutoFixture h;
    h.up()["carrierCap"] = 3;
    // At level 0 the input holds 6, too few for a load of 12. Level 1 raises the limit to 15, so
    // the whole load can be reserved and put down.
    h.up()["procCap"] = 1;
    ASSERT_EQ(h.game->carrier_load(), 12);
    h.fill("crate", 20);
    h.game->s["workers"] = Json::array({Json{{"role", "raw"}}});
    h.start();
    Workers::WorkerEntry* w = h.worker("raw");
    h.frame(0.01);
    h.frame(0.01);
    ASSERT_EQ(w->state, "to_dst");
    EXPECT_EQ(w->d["cargo"].size(), 12u);
    EXPECT_EQ(w->res, 12);
    EXPECT_EQ(h.main->find<Transfer>()->res_proc_in, 12);
    EXPECT_EQ(h.size("crate"), 8);
    // Both lists are sampled at the same moments, so they match only if each portion of 2 releases
    // 2 reserved places in the same frame. A late release would count those fish twice against the
    // input limit, once as stored and once as reserved.
    std::vector<int64_t> loads, res;
    for (int i = 0; i < 400 && w->state != "to_src"; ++i) {
        h.frame(0.01);
        const int64_t n = int64_t(w->d["cargo"].size());
        if (loads.empty() || loads.back() != n) {
            loads.push_back(n);
            res.push_back(h.main->find<Transfer>()->res_proc_in);
        }
    }
    EXPECT_EQ(loads, (std::vector<int64_t>{12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(res, (std::vector<int64_t>{12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(w->res, 0);
    EXPECT_EQ(js::i64(w->d, "xp", 0), 1);
}

// Two carriers alike except for level are compared over the same time, so the base speed cancels
// out and the ratio of distances is the ratio of speed factors.
TEST(Workers, SixHundredSeventyFiveExperienceMakesLevelTenAndFortyFivePercentFaster) {
    AutoFixture h;
    h.game->s["workers"] = Json::array({Json{{"role", "pack"},
                                             {"nm", "Ali"},
                                             {"lv", 1},
                                             {"xp", 0},
                                             {"cargo", Json::array({"pack|hamsi|normal"})}},
                                        Json{{"role", "pack"},
                                             {"nm", "Can"},
                                             {"lv", 10},
                                             {"xp", 0},
                                             {"cargo", Json::array({"pack|hamsi|normal"})}}});
    h.start();
    Workers::WorkerEntry* a = h.worker("pack", 0);
    Workers::WorkerEntry* b = h.worker("pack", 1);
    // Both start at the output table with a load and walk to the shelf.
    const qm::vec3 a0 = a->actor->position(), b0 = b->actor->position();
    h.run(0.5, 0.01);
    const float da = glm::length(a->actor->position() - a0);
    const float db = glm::length(b->actor->position() - b0);
    EXPECT_NEAR(db / da, 1.45, 0.01);
    EXPECT_DOUBLE_EQ(Workers::speed_factor(10), 1.45);

    // Experience is counted within the level and restarts at 0 on each rise. After 674 points the
    // worker has 134 in level 9, so 540 went into the earlier levels and level 10 needs 135: one
    // more point.
    for (int i = 0; i < 674; ++i) h.crew()._worker_xp(*a);
    EXPECT_EQ(js::i64(a->d, "lv", 0), 9);
    EXPECT_EQ(js::i64(a->d, "xp", 0), 134);
    h.crew()._worker_xp(*a);
    EXPECT_EQ(js::i64(a->d, "lv", 0), 10);
    EXPECT_EQ(js::i64(a->d, "xp", 0), 0);
    EXPECT_EQ(a->actor->bubble.text(), "⬆ " + h.game->t("lvShort", {10}));
    EXPECT_EQ(a->tag.text(), "Ali · " + h.game->t("lvShort", {10}));
    // Level 10 is the top: a further point is discarded instead of piling up in the record.
    h.crew()._worker_xp(*a);
    EXPECT_EQ(js::i64(a->d, "lv", 0), 10);
    EXPECT_EQ(js::i64(a->d, "xp", 0), 0);
}

// Buying the belt while fishers hold fish must neither lose nor duplicate any. The bag being
// carried goes over on the next frame, the one at the slot with its next catch.
TEST(Workers, TheFishingBeltTakesTheFishersLoadsWithoutLosingAny) {
    AutoFixture h;
    js::obj(h.game->s, "stats")["sold"] = 100;
    h.up()["fisher"] = 2;
    h.coins(1'000'000'000);
    // One fisher at its slot with 2 fish, one on its way to the crate with a full bag.
    h.game->s["workers"] = Json::array({fisher_rec(0, 2), fisher_rec(1, 3)});
    h.start();
    h.run(0.5, 0.05);
    Workers::WorkerEntry* a = h.worker("fisher", 0);
    Workers::WorkerEntry* b = h.worker("fisher", 1);
    ASSERT_EQ(a->state, "fish");
    // Forced by hand so that the purchase catches this fisher between slot and crate.
    b->state = "to_crate";
    const int64_t crate0 = h.size("crate");
    ASSERT_TRUE(h.st()._buy("belt"));
    ASSERT_NE(h.belts().fish_belt, nullptr);
    EXPECT_EQ(h.main->hud().banner().title, h.game->t("u_belt"));
    // Counts fish waiting, fish moving and fish already delivered. A fish passing from one place
    // to the next leaves the sum unchanged, so the total holds whenever it is read.
    auto on_belt = [&] {
        return h.size("belt_q") + h.belts().fish_belt->in_transit() + h.size("crate") - crate0;
    };
    h.frame(0.01);
    EXPECT_EQ(b->d["cargo"].size(), 0u);
    EXPECT_EQ(b->state, "to_slot");
    EXPECT_EQ(on_belt(), 3);
    // The one at its slot adds its 2 to the queue with its next catch.
    a->ft = h.game->fisher_dur_at(0) - 0.005;
    // The timer was set 0.005 s short of a full cycle, so this single 0.01 s frame completes the
    // catch.
    h.frame(0.01);
    EXPECT_EQ(a->d["cargo"].size(), 0u);
    EXPECT_EQ(on_belt(), 3 + 2 + h.game->net_count());
    EXPECT_EQ(js::i64(a->d, "xp", 0), 1);
    // The belt brings it all to the crate.
    h.run(6.0, 0.05);
    EXPECT_EQ(h.size("crate") - crate0, 3 + 2 + h.game->net_count());
}

TEST(Workers, AFullBeltQueueSkipsTheCatchWithTheCrateFullWords) {
    AutoFixture h;
    h.up()["fisher"] = 1;
    h.up()["belt"] = 1;
    h.fill("belt_q", int(h.game->belt_max()));
    h.game->s["workers"] = Json::array({fisher_rec(0)});
    h.start();
    h.run(0.3, 0.05);
    Workers::WorkerEntry* w = h.worker("fisher");
    // The belt drains a few a second; refill to the brim before the cycle ends.
    h.fill("belt_q", int(h.game->belt_max()));
    // With the cycle 0.005 s from its end, the catch falls due in the next frame, before the belt
    // has made room in the queue.
    w->ft = h.game->fisher_dur_at(0) - 0.005;
    h.frame(0.01);
    EXPECT_EQ(w->actor->bubble.text(), h.game->t("beltFull"));
    EXPECT_EQ(h.size("belt_q"), h.game->belt_max());
    // A skipped catch earns no experience, and the queue stays exactly at its limit.
    EXPECT_EQ(js::i64(w->d, "xp", 0), 0);
}

TEST(Workers, TheCollectorFacesTheQueueAndCollectsWithinFourTenths) {
    AutoFixture h;
    h.game->s["workers"] = Json::array({Json{{"role", "collector"}}});
    h.start();
    h.run(2.0, 0.02);
    Workers::WorkerEntry* w = h.worker("collector");
    ASSERT_EQ(w->state, "wait");
    EXPECT_EQ(w->actor->face, 0.0f);
    // `cashier` is a callback that may be unset, so it is tested before the call; an unset one
    // then fails the comparison.
    EXPECT_EQ(h.main->find<Customers>()->cashier ? h.main->find<Customers>()->cashier() : nullptr,
              w->actor.get());
    const int64_t coins = js::i64(h.game->s, "coins", 0);
    h.game->s["register"] = 30;
    double t = 0;
    // The 1 s bound ends the loop if nothing is collected, and the time check below then fails.
    while (js::i64(h.game->s, "register", 0) > 0 && t < 1) {
        h.frame(0.02);
        t += 0.02;
    }
    // The small margin absorbs the rounding error of adding 0.02 repeatedly.
    EXPECT_LE(t, 0.4 + 1e-9);
    EXPECT_EQ(js::i64(h.game->s, "coins", 0), coins + 30);
    // One point for the collection, however many coins were in the till.
    EXPECT_EQ(js::i64(w->d, "xp", 0), 1);
    // A second sale right after waits out the 0.4 s.
    h.game->s["register"] = 5;
    h.frame(0.02);
    EXPECT_EQ(js::i64(h.game->s, "register", 0), 5);
    h.run(0.4, 0.02);
    EXPECT_EQ(js::i64(h.game->s, "register", 0), 0);
    // The hand-over pose turns it toward the customer for 0.7 s.
    h.crew().hand_pose(*w->actor, 1.0);
    // After 0.1 s the pose still holds; the 0.7 s that follow bring it to 0.8 s, past its end, and
    // the collector faces the queue again.
    h.frame(0.1);
    EXPECT_EQ(w->actor->action_anim, "holding-right");
    EXPECT_FLOAT_EQ(w->actor->face, 1.0f);
    h.run(0.7, 0.1);
    EXPECT_EQ(w->actor->action_anim, "");
    EXPECT_EQ(w->actor->face, 0.0f);
}

TEST(Workers, RecordsFromOldOrDamagedSavesAreRepairedOrDropped) {
    AutoFixture h;
    h.game->s["workers"] =
        Json::array({Json{{"role", "raw"}, {"lv", 7}, {"xp", 40}},
                     Json{{"role", "fisher"}, {"nm", "Ahmet"}, {"lv", 5}, {"xp", 3}, {"slot", 12}},
                     Json{{"role", "fisher"}, {"nm", "Ada"}, {"lv", 3}, {"slot", -4}},
                     Json{{"role", "cook"}, {"nm", "Ayşe"}}, "junk",
                     Json{{"role", "pack"},
                          {"nm", "Cem"},
                          {"lv", 99},
                          {"cargo", Json::array({"pack|hamsi|normal", 4})}}});
    h.start();
    // Six entries go in. The unknown role and the bare string are dropped, and the four left keep
    // their order, which the indexes below rely on.
    ASSERT_EQ(h.main->find<Workers>()->workers.size(), 4u);
    const Json& raw = h.main->find<Workers>()->workers[0].d;
    const auto& f = Workers::WORKER_NAMES_F;
    EXPECT_NE(std::find(f.begin(), f.end(), js::str(raw, "nm", "")), f.end());
    // A carrier saved without a name gets one from the list and starts over: level 7 with 40
    // experience becomes level 1 with 0.
    EXPECT_EQ(js::i64(raw, "lv", 0), 1);
    EXPECT_EQ(js::i64(raw, "xp", -1), 0);
    const Json& ahmet = h.main->find<Workers>()->workers[1].d;
    EXPECT_EQ(js::str(ahmet, "nm", ""), "Ahmet");
    // Slots are clamped to 0..7: 12 becomes 7 here, and -4 becomes 0 below.
    EXPECT_EQ(js::i64(ahmet, "slot", -1), 7);
    EXPECT_EQ(js::i64(ahmet, "lv", 0), 5);
    const Json& ada = h.main->find<Workers>()->workers[2].d;
    const auto& m = Workers::WORKER_NAMES_M;
    EXPECT_NE(std::find(m.begin(), m.end(), js::str(ada, "nm", "")), m.end());
    EXPECT_EQ(js::i64(ada, "slot", -1), 0);
    // Unlike the nameless carrier, this fisher keeps its level even though its name has to come
    // from the list.
    EXPECT_EQ(js::i64(ada, "lv", 0), 3);
    const Json& cem = h.main->find<Workers>()->workers[3].d;
    // Level 99 is cut to the top level, 10, and the number among the cargo is removed while the
    // valid pack stays.
    EXPECT_EQ(js::i64(cem, "lv", 0), 10);
    EXPECT_EQ(cem["cargo"], Json::array({"pack|hamsi|normal"}));
    // With a load still in hand the carrier resumes on its way to the shelf instead of going to
    // fetch more.
    EXPECT_EQ(h.main->find<Workers>()->workers[3].state, "to_dst");
    // The repaired records are what the next save writes.
    h.main->save();
    EXPECT_EQ(h.on_disk()["workers"].size(), 4u);
}
