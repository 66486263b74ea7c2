// In the real harbour a side button shows only once some controller opens its screen: the
// letters, orders, trips and fame buttons wait for the subsystems that answer them.
#include <gtest/gtest.h>

#include "game/guide/guide_fixture.h"

namespace {

TEST(SideButtons, ScreensThatDoNotExistYetShowNoButton) {
    GuideHarbour h;
    h.s()["feat"] = qm::Json::array({"missions", "shop", "free", "map", "lab", "captains"});
    h.restart();
    Hud& hud = h.hud();
    for (const char* shown : {"missions", "shop", "free", "more"}) {
        ASSERT_NE(hud.side(shown), nullptr) << shown;
        EXPECT_TRUE(hud.side(shown)->visible) << shown;
        EXPECT_TRUE(h.main->has_screen(shown) || std::string(shown) == "more") << shown;
    }
    // The fame button sits in the drawer: it is checked below, with the drawer open.
    for (const char* waiting : {"story", "orders", "boat"}) {
        EXPECT_EQ(hud.side(waiting)->visible, h.main->has_screen(waiting)) << waiting;
    }
    // The drawer holds what it opens.
    hud.press_side("more");
    EXPECT_TRUE(hud.side("map")->visible);
    EXPECT_TRUE(hud.side("lab")->visible);
    EXPECT_EQ(hud.side("trophy")->visible, h.main->has_screen("trophy"));
}

}  // namespace
