// The festival in the harbour: the event pill, the points the harbour's deeds bring, the
// festival screen's steps and shop, and the decorations shop.
#include "festival_fixture.h"
#include "game/state/data_chests.h"
#include "game/state/decor.h"

using qm::Json;
namespace js = qm::js;

using FestivalTest = FestivalFixture;

namespace {
// The step rows of the festival screen start after its three text rows.
constexpr size_t FIRST_STEP_ROW = 3;
}  // namespace

TEST_F(FestivalTest, PillWaitsForMissionsThenNamesTheEventAndItsTime) {
    step_all(0.3);
    EXPECT_FALSE(hud->event_visible());
    missions_open();
    step_all(0.3);
    EXPECT_TRUE(hud->event_visible());
    const Game::Event ev = g.event();
    ASSERT_EQ(ev.id, "feast");
    EXPECT_EQ(hud->event_text(), "🍽 Restaurant Festival  ·  " + g.fmt_dur(ev.end - now()));
    // A step to claim puts the gift in front.
    g.fest_add(30);
    step_all(0.3);
    EXPECT_EQ(hud->event_text().rfind("🎁 🍽 Restaurant Festival  ·  ", 0), 0u);

    // After a rebirth the pill shows even before missions open again.
    g.s["feat"] = Json::array();
    g.s["rebirths"] = 1;
    step_all(0.3);
    EXPECT_TRUE(hud->event_visible());
    // The pill opens the festival screen.
    meta->on_action("event");
    EXPECT_EQ(panel().id, "event");
    EXPECT_EQ(panel().title, "🍽 Restaurant Festival");
}

// The pill is built again only when what it shows has changed: a language switch must still
// reach it between two ticks of its clock.
TEST_F(FestivalTest, PillFollowsALanguageSwitch) {
    missions_open();
    step_all(0.3);
    const std::string english = hud->event_text();
    g.s["lang"] = "tr";
    step_all(0.3);
    EXPECT_NE(hud->event_text(), english);
    EXPECT_EQ(hud->event_text(), fest->pill_text());
    g.s["lang"] = "en";
    step_all(0.3);
    EXPECT_EQ(hud->event_text(), english);
}

TEST_F(FestivalTest, HarbourDeedsArriveAsPoints) {
    owner->events.festival.emit(6);
    EXPECT_EQ(g.fest_points(), 0);  // missions are not open yet
    missions_open();
    owner->events.festival.emit(6);
    owner->events.festival.emit(5);
    EXPECT_EQ(g.fest_points(), 11);
    // Opening a chest is one such deed.
    meta->_open_chest("gold");
    EXPECT_EQ(g.fest_points(), 17);
}

TEST_F(FestivalTest, ScreenShowsTheEventThePointsAndTheSteps) {
    missions_open();
    tokens(45);
    g.fest_add(85);
    fest->fill();
    const auto& rows = panel().rows;
    ASSERT_GE(rows.size(), FIRST_STEP_ROW + 7);
    EXPECT_EQ(rows[0].title, "Restaurant and cannery income +50%\n⏱ " +
                                 g.fmt_dur(g.event().end - now()) + " left");
    EXPECT_EQ(rows[0].size, 24);
    EXPECT_EQ(rows[1].title, "🎪 Festival points: 85   ·   🎟 45 tokens");
    EXPECT_EQ(rows[1].size, 28);
    EXPECT_NE(rows[2].title.find("(fish of the week " + g.fname(g.fest_featured()) + ": 4)"),
              std::string::npos);
    EXPECT_EQ(rows[2].size, 20);
    const hud::PanelRow& s1 = rows[FIRST_STEP_ROW];
    EXPECT_EQ(s1.title, "30 points");
    EXPECT_EQ(s1.sub, "🎟 10");
    EXPECT_EQ(s1.state, "ready");
    const hud::PanelRow& s2 = rows[FIRST_STEP_ROW + 1];
    EXPECT_EQ(s2.sub, "🎟 15  ·  Silver Chest");
    EXPECT_EQ(s2.state, "ready");
    const hud::PanelRow& s3 = rows[FIRST_STEP_ROW + 2];
    EXPECT_EQ(s3.state, "open");
    EXPECT_DOUBLE_EQ(s3.bar.value, 85);
    EXPECT_DOUBLE_EQ(s3.bar.max, 160);
    EXPECT_EQ(rows[FIRST_STEP_ROW + 6].title, "1000 points");
    EXPECT_EQ(rows[FIRST_STEP_ROW + 7].title, "🛍 Festival Shop   🎟 45");
}

TEST_F(FestivalTest, StepsAreClaimedInOrderForTokensAndChests) {
    missions_open();
    g.fest_add(85);
    const int saves = owner->saves;
    meta->on_action("event");
    // Step 2 first is refused.
    hud->press_row(FIRST_STEP_ROW + 1);
    EXPECT_EQ(last_toast(), "Take the step before first");
    EXPECT_EQ(hud->toasts().back().kind, "bad");
    EXPECT_EQ(sounds.back(), "deny");
    EXPECT_EQ(js::i64(g.s, "tokens", 0), 0);
    EXPECT_EQ(js::i64(g.fest_state(), "got", -1), 0);
    EXPECT_FALSE(hud->rewards_open());

    // Step 1: its tokens revealed under "Festival", then the screen again.
    hud->press_row(FIRST_STEP_ROW);
    EXPECT_EQ(js::i64(g.s, "tokens", 0), 10);
    EXPECT_EQ(js::i64(g.fest_state(), "got", 0), 1);
    EXPECT_EQ(g.stat("fest_steps"), 1);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "Festival");
    EXPECT_GT(owner->saves, saves);
    finish_reveal();
    EXPECT_EQ(panel().id, "event");
    EXPECT_EQ(panel().rows[FIRST_STEP_ROW].state, "done");

    // Step 2 opens its silver chest at once; its tokens are credited without being shown.
    const int64_t chests = g.stat("chests");
    hud->press_row(FIRST_STEP_ROW + 1);
    EXPECT_EQ(js::i64(g.s, "tokens", 0), 25);
    EXPECT_EQ(g.stat("fest_steps"), 2);
    EXPECT_EQ(g.stat("chests"), chests + 1);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "Silver Chest");
    EXPECT_TRUE(hud->reveal().has_chest);
    finish_reveal();
    // A step whose points are not reached cannot be claimed, even in turn.
    fest->claim(2);
    EXPECT_EQ(js::i64(g.fest_state(), "got", 0), 2);
    fest->claim(99);
    EXPECT_EQ(js::i64(g.fest_state(), "got", 0), 2);
}

TEST_F(FestivalTest, ShopSellsFestivalOutfitsForTokens) {
    g.s["costumes"] = Json{{"fez", 1}};
    tokens(150);
    fest->fill();
    const hud::PanelRow* fez = row("Fez");
    ASSERT_NE(fez, nullptr);
    EXPECT_EQ(fez->icon, "🟥");
    EXPECT_EQ(fez->sub, "Rare  ·  Outfit bonus: +5% earnings");
    EXPECT_EQ(fez->button.text, "✓");
    hud->press_row(row_index("Fez"));
    EXPECT_FALSE(hud->rewards_open());
    EXPECT_EQ(js::i64(g.s, "tokens", 0), 150);
    // Only the festival's own outfits are sold, in catalogue order.
    EXPECT_EQ(row("Ocean Crown"), nullptr);
    EXPECT_LT(row_index("Fez"), row_index("Octopus Hat"));

    const hud::PanelRow* octo = row("Octopus Hat");
    EXPECT_EQ(octo->button.text, "🎟 200");
    EXPECT_EQ(octo->button.bg, Hud::C_GREY);
    hud->press_row(row_index("Octopus Hat"));
    EXPECT_EQ(last_toast(), "Not enough tokens");
    EXPECT_EQ(sounds.back(), "deny");
    EXPECT_EQ(js::i64(js::at(g.s, "costumes"), "octopus", 0), 0);

    tokens(200);
    fest->fill();
    EXPECT_EQ(row("Octopus Hat")->button.bg, Hud::C_GREEN);
    const int dresses = owner->dresses;
    hud->press_row(row_index("Octopus Hat"));
    EXPECT_EQ(js::i64(g.s, "tokens", -1), 0);
    EXPECT_EQ(js::i64(js::at(g.s, "costumes"), "octopus", 0), 1);
    ASSERT_TRUE(hud->rewards_open());
    EXPECT_EQ(hud->reveal().title, "Festival");
    finish_reveal();
    EXPECT_GT(owner->dresses, dresses);
    EXPECT_EQ(panel().id, "event");
    EXPECT_EQ(row("Octopus Hat")->button.text, "✓");
}

TEST_F(FestivalTest, DecorationRowsShowTheirBonusAndRefuseShortBalances) {
    fest->fill_decor();
    EXPECT_EQ(panel().id, "decor");
    EXPECT_EQ(panel().title, "🏮 Harbour Decorations");
    EXPECT_EQ(panel().rows[0].title,
              "Decorations stand in every harbour and raise sales for good. Now: +0%");
    struct Case {
        const char* name;
        const char* sub;
        const char* price;
    };
    const Case cases[] = {
        {"Giant Anchor", "Harbour decoration · all sales +2%", "🦪 140"},
        {"Harbour Bench", "Harbour decoration · all sales +1.5%", "🦪 90"},
        {"Fish Fountain", "Harbour decoration · all sales +2.5%", "🦪 220"},
        {"Lantern Arch", "Harbour decoration · all sales +2%", "🎟 150"},
    };
    for (const Case& c : cases) {
        const hud::PanelRow* r = row(c.name);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->sub, c.sub);
        EXPECT_EQ(r->button.text, c.price);
    }
    EXPECT_EQ(panel().rows.back().title, "BACK");

    tokens(149);
    hud->press_row(row_index("Lantern Arch"));
    EXPECT_EQ(last_toast(), "Not enough tokens");
    EXPECT_EQ(hud->toasts().back().kind, "bad");
    pearls(39);
    hud->press_row(row_index("String of Flags"));
    EXPECT_EQ(last_toast(), "Not enough pearls");
    EXPECT_EQ(sounds.back(), "deny");
    EXPECT_FALSE(Decor::owned(g, "arch"));
    EXPECT_FALSE(Decor::owned(g, "flags"));
    EXPECT_EQ(decor->node("flags"), nullptr);
    EXPECT_EQ(js::i64(g.s, "tokens", 0), 149);
    EXPECT_EQ(js::i64(g.s, "pearls", 0), 39);

    // BACK goes to the shop.
    hud->press_row(panel().rows.size() - 1);
    EXPECT_EQ(panel().id, "shop");

    // Turkish puts the percent sign first and writes its decimals with a comma.
    g.s["lang"] = "tr";
    fest->fill_decor();
    EXPECT_EQ(row("Liman Bankı")->sub, "Liman süsü · bütün satışlar +%1,5");
    EXPECT_EQ(row("Dev Çapa")->sub, "Liman süsü · bütün satışlar +%2");
}

TEST_F(FestivalTest, BuyingADecorationPlacesItAtOnce) {
    pearls(40);
    fest->fill_decor();
    const int saves = owner->saves, refreshes = owner->refreshes;
    hud->press_row(row_index("String of Flags"));
    EXPECT_TRUE(Decor::owned(g, "flags"));
    EXPECT_EQ(js::i64(g.s, "pearls", -1), 0);
    EXPECT_NEAR(Decor::bonus(g), 0.01, 1e-12);
    qm::Node* flags = decor->node("flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->position(), (qm::vec3{0.0f, 0.0f, 13.2f}));
    EXPECT_EQ(decor->obstacles().size(), 2u);
    EXPECT_TRUE(owner->burst_seen());
    EXPECT_EQ(sounds.back(), "fanfare");
    EXPECT_EQ(hud->banner().title, "🎏 String of Flags");
    EXPECT_EQ(hud->banner().sub, "Decoration placed: sales +1%");
    EXPECT_GT(owner->refreshes, refreshes);
    EXPECT_GT(owner->saves, saves);
    // The screen it came from, again: the row is owned and the total has moved.
    EXPECT_EQ(panel().id, "decor");
    EXPECT_EQ(row("String of Flags")->button.text, "✓");
    EXPECT_EQ(panel().rows[0].title,
              "Decorations stand in every harbour and raise sales for good. Now: +1%");
    // A second press on the owned one does nothing.
    hud->press_row(row_index("String of Flags"));
    EXPECT_EQ(decor->obstacles().size(), 2u);

    // The festival shop sells the token decorations and refills itself after a purchase.
    tokens(300);
    fest->fill();
    EXPECT_NE(row("Lantern Arch"), nullptr);
    EXPECT_NE(row("Golden Fish Statue"), nullptr);
    EXPECT_EQ(row("String of Flags"), nullptr);
    hud->press_row(row_index("Golden Fish Statue"));
    EXPECT_EQ(js::i64(g.s, "tokens", 0), 40);
    EXPECT_NE(decor->node("goldfish"), nullptr);
    EXPECT_EQ(panel().id, "event");
    EXPECT_EQ(row("Golden Fish Statue")->button.text, "✓");
}

TEST_F(FestivalTest, PlainEventPanel) {
    meta->fill_event();
    EXPECT_EQ(panel().id, "event");
    EXPECT_EQ(panel().title, "🍽 Restaurant Festival");
    const auto& rows = panel().rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "Restaurant and cannery income +50%");
    EXPECT_EQ(rows[0].size, 30);
    EXPECT_EQ(rows[1].title, "⏱ " + g.fmt_dur(g.event().end - now()) + " left");
    EXPECT_EQ(rows[2].title, "A new event starts every week. Stay tuned!");
    EXPECT_EQ(rows[2].size, 22);
}
