// The town's plots in the real harbour: the pads with their texts, fill and glow, the card and
// the purchase by the card's button or a tap, the business raised with its ceremony, the
// businesses a save already holds, the houses in the player's way and the plots the goal card
// reads.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/harbour/stations.h"
#include "game/state/data.h"
#include "game/state/data_guide.h"
#include "town_fixture.h"

using qm::Json;

namespace {

void lighthouse3(Json& s) {
    TownFixture::late(s);
    s["up"]["light"] = 2;
    s["stats"]["sold"] = 0;
}

// The cannery for sale: lighthouse 4, 60 packs sold.
void cannery_open(Json& s) {
    TownFixture::late(s);
    s["up"]["light"] = 3;
    s["stats"]["sold"] = 60;
}

const Data::Plot& plot(const char* id) {
    return Data::plot(id);
}

}  // namespace

TEST(TownPads, EveryUnbuiltPlotHasAPadWithItsLock) {
    TownFixture h(lighthouse3);
    h.s()["coins"] = 1000000;
    h.frame();
    Town& t = h.town();
    ASSERT_EQ(t.pads.size(), 3u);
    EXPECT_TRUE(t.buildings.empty());
    EXPECT_EQ(t.pad("cannery")->label.text(), "🥫 Cannery\n🔒 Opens at lighthouse level 4");
    EXPECT_EQ(t.pad("trucks")->label.text(), "🚚 Truck Depot\n🔒 Opens at lighthouse level 6");
    EXPECT_EQ(t.pad("cannery")->label.outline_color(), qm::hex("5F6870"));
    // Locked: no fill whatever the wallet, and the pale grey glow.
    const qm::Node* disc = h.scene->get(t.pad("cannery")->disc);
    EXPECT_FLOAT_EQ(disc->scale().x, 0.001f);
    EXPECT_GT(t.pad("cannery")->ring_mat->color.b, 1.0f);
    // The tap points, raised over the pads.
    const auto points = t.pad_points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].first, "cannery");
    EXPECT_FLOAT_EQ(points[0].second.y, 0.6f);
    EXPECT_FLOAT_EQ(points[0].second.x, float(plot("cannery").x));
    // The lock lifts by itself as the lighthouse rises and the sales come in.
    h.s()["up"]["light"] = 3;
    h.frame();
    EXPECT_EQ(t.pad("cannery")->label.text(), "🥫 Cannery\n🔒 Opens after selling 60 packs");
    h.s()["stats"]["sold"] = 60;
    h.frame();
    EXPECT_EQ(t.pad("cannery")->label.text(), "🥫 Cannery\n" + h.game->money(1500));
    EXPECT_FLOAT_EQ(h.scene->get(t.pad("cannery")->disc)->scale().x, 1.0f);
    EXPECT_EQ(t.pad("trucks")->label.text(), "🚚 Truck Depot\n🔒 Opens at lighthouse level 6");
}

TEST(TownPads, ThePriceAndTheFillTowardIt) {
    TownFixture h(cannery_open);
    h.s()["coins"] = 750;
    h.frame();
    Town& t = h.town();
    EXPECT_EQ(t.pad("cannery")->label.text(), "🥫 Cannery\n" + h.game->money(1500));
    EXPECT_EQ(t.pad("cannery")->label.outline_color(), qm::hex("9A5A0B"));
    EXPECT_FLOAT_EQ(h.scene->get(t.pad("cannery")->disc)->scale().x, 0.5f);
    // Gold while for sale.
    EXPECT_FLOAT_EQ(t.pad("cannery")->ring_mat->color.r, 1.6f);
    // A stored amount paid lowers the price and the fill's denominator alike.
    h.s()["plots"]["cannery"] = 500;
    h.frame();
    EXPECT_EQ(t.price_left("cannery"), 1000);
    EXPECT_FLOAT_EQ(h.scene->get(t.pad("cannery")->disc)->scale().x, 0.75f);
    EXPECT_EQ(t.pad("cannery")->label.text(), "🥫 Cannery\n" + h.game->money(1000));
    // Enough coins: a full disc and the brighter, wider pulse.
    h.s()["coins"] = 5000;
    h.frame();
    EXPECT_FLOAT_EQ(h.scene->get(t.pad("cannery")->disc)->scale().x, 1.0f);
    EXPECT_GE(t.pad("cannery")->ring_mat->color.a, 0.25f);
}

TEST(TownPads, StandingOnAPadShowsTheCardAndItsButtonBuys) {
    TownFixture h(cannery_open);
    h.listen();
    h.s()["coins"] = 1500;
    h.s()["stats"]["spent"] = 0;
    h.put(plot("cannery").x + 1.0, plot("cannery").z);
    h.frame();
    Town& t = h.town();
    EXPECT_EQ(t.near_plot, "cannery");
    const Hud::CardView& card = h.hud().card();
    EXPECT_TRUE(card.visible);
    EXPECT_EQ(card.title, "Cannery");
    EXPECT_EQ(card.sub, "PLOT FOR SALE  ·  " + h.game->money(1500));
    // A step off the pad and the card goes.
    h.put(plot("cannery").x + 1.4, plot("cannery").z);
    h.frame();
    EXPECT_EQ(t.near_plot, "");
    h.put(plot("cannery").x, plot("cannery").z);
    h.frame();
    h.hud().action_pressed.emit();
    // Bought with exactly the price: nothing left, the pad gone, the cannery standing.
    EXPECT_EQ(h.s()["coins"], 0);
    EXPECT_EQ(h.game->stat("spent"), 1500);
    EXPECT_TRUE(h.game->plot_built("cannery"));
    EXPECT_EQ(t.pad("cannery"), nullptr);
    ASSERT_NE(t.building("cannery"), nullptr);
    EXPECT_EQ(t.near_plot, "");
    EXPECT_TRUE(h.hud().banner().visible);
    EXPECT_EQ(h.hud().banner().title, "🥫 CANNERY");
    EXPECT_EQ(h.hud().banner().sub, "built!");
    EXPECT_TRUE(h.heard("buy"));
    EXPECT_TRUE(h.heard("fanfare"));
    // It grows in from a twentieth of its size, and the purchase is on disk at once.
    EXPECT_LT(t.building("cannery")->scale().x, 0.2f);
    EXPECT_EQ(h.on_disk()["plots"]["cannery"], -1.0);
    h.run(1.0);
    EXPECT_NEAR(t.building("cannery")->scale().x, 1.0f, 1e-4);
    // Its station opens: the five upgrades are on sale there now.
    Stations& st = *h.main->find<Stations>();
    EXPECT_TRUE(st.marker("cannery")->node->visible);
    EXPECT_EQ(h.game->upgrade_lock("canWorker"), "");
    st._open_station("cannery");
    EXPECT_EQ(h.hud().panel_open, "st:cannery");
    int rows = 0;
    for (const auto& r : h.hud().panel().rows)
        if (r.title == "Cannery Worker" || r.title == "Filling Speed" ||
            r.title == "Filling Line" || r.title == "Batch Size" || r.title == "Can Storage")
            ++rows;
    EXPECT_EQ(rows, 5);
}

TEST(TownPads, RefusalsTellWhy) {
    TownFixture h(cannery_open);
    h.listen();
    h.s()["coins"] = 1499;
    Town& t = h.town();
    EXPECT_FALSE(t.try_buy("cannery"));
    EXPECT_TRUE(h.toasted(h.game->money(1) + " short"));
    EXPECT_TRUE(h.heard("deny"));
    EXPECT_EQ(h.s()["coins"], 1499);
    ASSERT_NE(t.pad("cannery"), nullptr);
    // Locked: the depot needs the cannery first and lighthouse 6.
    h.s()["coins"] = 1000000;
    EXPECT_FALSE(t.try_buy("trucks"));
    EXPECT_TRUE(h.toasted("🔒 Opens at lighthouse level 6"));
    // Built or no plot at all: quietly nothing.
    EXPECT_TRUE(t.try_buy("cannery"));
    h.sounds.clear();
    EXPECT_FALSE(t.try_buy("cannery"));
    EXPECT_FALSE(t.try_buy("garden"));
    EXPECT_TRUE(h.sounds.empty());
}

TEST(TownPads, ALockedPlotOnTheCardOffersNothing) {
    TownFixture h(lighthouse3);
    h.s()["coins"] = 1000000;
    h.put(plot("restaurant").x, plot("restaurant").z);
    h.frame();
    const Hud::CardView& card = h.hud().card();
    EXPECT_TRUE(card.visible);
    EXPECT_EQ(card.sub, "🔒 Opens at lighthouse level 7");
    h.hud().action_pressed.emit();
    EXPECT_FALSE(h.game->plot_built("restaurant"));
    EXPECT_TRUE(h.toasted("🔒 Opens at lighthouse level 7"));
}

TEST(TownPads, ATapNearAPadBuysIt) {
    TownFixture h(cannery_open);
    h.s()["coins"] = 2000;
    h.put(plot("cannery").x + 3, plot("cannery").z - 3);
    h.frame();
    glm::vec2 at;
    ASSERT_TRUE(
        h.main->to_screen(qm::vec3(float(plot("cannery").x), 0.6f, float(plot("cannery").z)), at));
    // Far from every pad the tap goes on to the till and the rest.
    EXPECT_FALSE(h.town().tap(at + glm::vec2(200, 0)));
    EXPECT_FALSE(h.game->plot_built("cannery"));
    h.main->tap(at + glm::vec2(30, -20));
    EXPECT_TRUE(h.game->plot_built("cannery"));
    EXPECT_EQ(h.s()["coins"], 500);
}

TEST(TownPads, ASavedTownStandsAtOnceWithoutCeremony) {
    TownFixture h(TownFixture::built);
    Town& t = h.town();
    EXPECT_TRUE(t.pads.empty());
    ASSERT_EQ(t.buildings.size(), 3u);
    for (const char* id : {"cannery", "trucks", "restaurant"}) {
        ASSERT_NE(t.building(id), nullptr) << id;
        EXPECT_FLOAT_EQ(t.building(id)->scale().x, 1.0f) << id;
    }
    EXPECT_FALSE(h.hud().banner().visible);
    // The cannery's hall and the depot stand in the player's way.
    ASSERT_EQ(t.obstacles.size(), 2u);
    EXPECT_DOUBLE_EQ(t.obstacles[0].r, 1.7);
    EXPECT_DOUBLE_EQ(t.obstacles[1].x0, 14.5);
    h.put(-10.0, 4.0);
    h.hud().joy_vec = {-1.0f, 0.0f};
    h.run(1.0);
    const qm::vec3 p = h.pos();
    const double d = std::hypot(p.z - 4.0, p.x - std::clamp(double(p.x), -12.5, -11.3));
    EXPECT_GE(d, 1.7 + 0.32 - 1e-3);
}

TEST(TownPads, TheGoalCardReadsThePlots) {
    TownFixture h([](Json& s) {
        cannery_open(s);
        s["guide"] = Data::GUIDE_STEPS;
        s["coins"] = 600;
    });
    h.run(1.0);
    // The cannery for sale: the card asks for it, its bar the coins toward its price.
    EXPECT_EQ(h.hud().goal().text, "🏗 Buy the Cannery plot");
    EXPECT_DOUBLE_EQ(h.hud().goal().bar_value, 600);
    EXPECT_DOUBLE_EQ(h.hud().goal().bar_max, 1500);
    const auto plots = h.town().plots();
    ASSERT_EQ(plots.size(), 3u);
    EXPECT_FALSE(plots[0].locked);
    EXPECT_TRUE(plots[1].locked);
    EXPECT_EQ(plots[1].light, 6);
    EXPECT_EQ(plots[2].price, 4000);
    EXPECT_EQ(h.town().next_plot().id, "cannery");
    // Bought: the depot and the restaurant wait for the lighthouse, and the card says so.
    h.s()["coins"] = 1500;
    ASSERT_TRUE(h.town().try_buy("cannery"));
    h.run(1.0);
    EXPECT_TRUE(h.town().plots()[0].built);
    EXPECT_EQ(h.hud().goal().text, "🗼 Raise the lighthouse to level 6");
    EXPECT_FALSE(h.town().next_plot().valid());
}
