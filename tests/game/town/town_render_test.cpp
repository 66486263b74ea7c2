// Pictures of the town through the real renderer (offscreen, software GL): the pads before
// anything is bought, the built town from above, and each business close up while it works.
// QM_SHOT_DIR keeps the pictures for a look.
#include <gtest/gtest.h>

#include "game/harbour/harbour_shot.h"
#include "town_fixture.h"

namespace shot = harbour_shot;
using qm::Json;

namespace {

// A busy town: stores full, workers, diners and a truck at work.
void busy(Json& s) {
    // Starts from the fixture's town with all three plots built, then raises a few upgrades and
    // stocks the stores, so that there is work to show from the first frame.
    TownFixture::built(s);
    for (auto [id, lv] : {std::pair{"canWorker", 2},
                          {"canSlots", 2},
                          {"tables", 6},
                          {"canBatch", 3},
                          {"truckLoad", 2},
                          {"fisher", 1}})
        s["up"][id] = lv;
    // Replaces a store with n items. Every third one, counting from index 0, is b and the rest are
    // a: a crate of 40 gets 14 shiny istavrit and 26 hamsi.
    auto fill = [&](const char* key, const char* a, const char* b, int n) {
        s[key] = Json::array();
        for (int i = 0; i < n; ++i) s[key].push_back(i % 3 ? a : b);
    };
    fill("crate", "raw|hamsi|normal", "raw|istavrit|shiny", 40);
    fill("shelf", "pack|hamsi|normal", "pack|istavrit|golden", 30);
    fill("can_out", "can|hamsi|normal", "can|sardalya|golden", 26);
    fill("can_in", "raw|hamsi|normal", "raw|sardalya|normal", 12);
    // A stored order has the truck parked at once, where a first order would take twelve seconds
    // to come. It still needs 21 cans, which the 26 in can_out cover, and its 95 seconds outlast
    // the longest settle time, 24.
    s["order"] = Json{{"kind", "can"}, {"need", 27},     {"have", 6},
                      {"left", 95.0},  {"value", 150.0}, {"hand", Json::array()}};
}

// One picture to take. An eye of all zeros keeps the game's own camera, and `at` is then unused.
struct View {
    const char* name;
    qm::vec3 eye, at;
    double settle;  // seconds of play before the picture
    bool hud;
};

// Builds a town from `shape`, plays it for the settle time and draws it into `img`. False means no
// platform or no picture, so callers look at `img` only on true.
bool shoot(const std::function<void(Json&)>& shape, const View& v, qm::Image& img,
           std::string& error, const std::function<void(TownFixture&)>& before = {}) {
    // Opened before the fixture and so destroyed after it: the scene never outlives the platform.
    auto platform = shot::open(error);
    if (!platform) return false;
    TownFixture h(shape);
    if (before) before(h);
    h.run(v.settle);
    if (!v.hud || v.eye != qm::vec3(0)) {
        h.main->cam_override = v.eye != qm::vec3(0);
        if (h.main->cam_override) {
            h.scene->camera.position = v.eye;
            h.scene->camera.look_at(v.at);
        }
    }
    shot::Run run;
    run.frames = 12;
    run.hud = v.hud;
    if (!shot::shoot(*platform, h, run, img)) return false;
    shot::keep(img, v.name);
    return true;
}

}  // namespace

TEST(TownRender, PadsBeforeAnythingIsBought) {
    qm::Image img;
    std::string error;
    const View v{"town_pads", {2, 17, 24}, {-2, 0, 6}, 0.5, false};
    if (!shoot(
            [](Json& s) {
                TownFixture::late(s);
                s["up"]["light"] = 3;
                s["stats"]["sold"] = 60;
                // With 1500 asked for the cannery, 900 coins fill its pad to 0.6, while the other
                // two plots stay locked.
                s["coins"] = 900;
            },
            v, img, error))
        GTEST_SKIP() << "no GL here: " << error;
    EXPECT_GT(shot::colours(img), 150u);
}

TEST(TownRender, TheBuiltTownFromAbove) {
    qm::Image img;
    std::string error;
    const View v{"town_overview", {-27, 27, 25}, {-0.5f, 0, 5.0f}, 8.0, false};
    if (!shoot(busy, v, img, error)) GTEST_SKIP() << "no GL here: " << error;
    EXPECT_GT(shot::colours(img), 200u);
}

TEST(TownRender, EachBusinessCloseUp) {
    const View views[] = {
        {"town_cannery", {-3.5, 8.5, 13.5}, {-10.2, 1.2, 4.4}, 14.0, false},
        {"town_restaurant", {-3.0, 8.0, 20.0}, {-8.4, 0.8, 10.6}, 24.0, false},
        {"town_trucks", {4.0, 8.0, 15.5}, {11.0, 1.0, 6.0}, 6.0, false},
        {"town_player", {0, 0, 0}, {0, 0, 0}, 3.0, true},
        {"town_loader", {0, 0, 0}, {0, 0, 0}, 5.5, true},
        {"town_diners", {0, 0, 0}, {0, 0, 0}, 16.0, true},
    };
    for (const View& v : views) {
        qm::Image img;
        std::string error;
        // Runs before the settle time, so the player already stands by the business while it
        // plays.
        const bool ok = shoot(busy, v, img, error, [&](TownFixture& h) {
            const std::string name = v.name;
            if (name == "town_player") h.put(-7.5, 7.0);
            if (name == "town_loader") h.put(8.5, 9.0);
            if (name == "town_diners") h.put(-4.0, 10.8);
        });
        // The skip returns from the test, so the remaining views are not tried.
        if (!ok) GTEST_SKIP() << "no GL here: " << error;
        EXPECT_GT(shot::colours(img), 200u) << v.name;
    }
}
