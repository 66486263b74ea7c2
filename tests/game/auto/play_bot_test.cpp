// The automatic player in the real harbour: what it walks to first, how it reports being stuck,
// and that an open reward reveal takes its whole turn.
#include "game/auto/play_bot.h"

#include <gtest/gtest.h>

#include "game/harbour/harbour_fixture.h"
#include "game/meta/meta.h"
#include "game/state/data.h"

namespace js = qm::js;

namespace {

struct BotHarbour : HarbourFixture {
    BotHarbour() : HarbourFixture(std::vector<std::pair<std::string, std::string>>{{"--playtest", ""}}) {
        bot = main->find<PlayBot>();
        bot->out = [this](const std::string& l) { lines.push_back(l); };
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    PlayBot* bot = nullptr;
    std::vector<std::string> lines;
};

}  // namespace

TEST(PlayBot, ExistsOnlyInTheRunsThatPlay) {
    HarbourFixture plain;
    EXPECT_EQ(plain.main->find<PlayBot>(), nullptr);
    EXPECT_FALSE(plain.main->bot());
    BotHarbour h;
    ASSERT_NE(h.bot, nullptr);
    EXPECT_TRUE(h.main->bot());
}

TEST(PlayBot, WithEnoughCoinsItWalksToTheCheapestUpgradeBeforeAnyChore) {
    BotHarbour h;
    h.frame();
    EXPECT_EQ(h.bot->why, "fish") << "a fresh harbour has nothing to buy";
    // The till collected once and ten packs sold open the first upgrades.
    h.game->s["stats"]["collects"] = 1;
    h.game->s["stats"]["sold"] = 10;
    // The cheapest open upgrade and its station.
    std::string cheapest;
    int64_t cost = 0;
    for (const Data::Upgrade& u : Data::upgrades()) {
        const std::string st = h.game->upgrade_state(u.id);
        if (st != "afford" && st != "poor") continue;
        if (cheapest.empty() || h.game->upgrade_cost(u.id) < cost)
            cheapest = std::string(u.id), cost = h.game->upgrade_cost(u.id);
    }
    ASSERT_FALSE(cheapest.empty());
    h.game->s["coins"] = cost;
    h.game->s["register"] = 50;  // a chore that would come first otherwise
    h.frame();
    EXPECT_EQ(h.bot->why, "buy " + cheapest);
    const Data::Station& st = Data::station(Data::upgrade(cheapest).station);
    ASSERT_TRUE(h.bot->target.has_value());
    EXPECT_DOUBLE_EQ(h.bot->target->x, st.x);
    // Walking there, it buys one level on arrival and logs the purchase.
    h.run(30.0);
    ASSERT_FALSE(h.bot->buys.empty());
    EXPECT_NE(h.bot->buys.front().find(cheapest + "→"), std::string::npos) << h.bot->buys.front();
    EXPECT_TRUE(h.main->hud().panel_open.empty()) << "the station panel is closed again";
}

TEST(PlayBot, AStuckBotPrintsOneLinePerReasonAndPlace) {
    BotHarbour h;
    h.game->s["free_n"] = 0;
    // Held where it stands, as a wall would hold it: it never comes closer to the spot.
    const qm::vec3 start = h.pos();
    int nudges = 0;
    for (int i = 0; i < 60 * 16; ++i) {
        h.frame();
        nudges += h.pos() != start;
        h.main->player()->set_position(start);
    }
    EXPECT_GE(nudges, 4) << "a nudge every 3 s without getting closer";
    EXPECT_EQ(h.count("BOT STUCK"), 1) << "one line for the reason and the place";
    EXPECT_EQ(h.count("BOT STUCK     3s 'fish' at (0.0,-9.5)"), 1);
}

TEST(PlayBot, AnOpenRevealTakesItsWholeTurn) {
    BotHarbour h;
    h.game->s["coins"] = 1'000'000;
    h.main->find<Meta>()->_open_chest("wood");
    ASSERT_TRUE(h.main->hud().rewards_open());
    const qm::vec3 start = h.pos();
    h.frame();
    EXPECT_TRUE(h.bot->buys.empty());
    EXPECT_EQ(h.main->hud().joy_vec, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(h.pos(), start) << "neither buys nor walks";
    // It taps on until the reveal is gone, then goes shopping.
    h.run(20.0);
    EXPECT_FALSE(h.main->hud().rewards_open());
    EXPECT_FALSE(h.bot->why.empty());
}
