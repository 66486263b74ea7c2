// Pictures of the chain at work through the real renderer (offscreen, software GL): the meter
// over the spot, the machine running with the player at it, a queue at the stall. Each must
// show a scene; QM_SHOT_DIR keeps them for a look.
#include <gtest/gtest.h>

#include <functional>

#include "game/harbour/chain_fixture.h"
#include "game/harbour/harbour_shot.h"

namespace shot = harbour_shot;

namespace {
// Sets the harbour up, runs `frames` frames at 30 a second (calling `each` before every frame),
// draws the last one with the HUD.
bool shoot(const std::function<void(ChainFixture&)>& setup,
           const std::function<void(ChainFixture&)>& each, int frames, qm::Image& img,
           std::string& error) {
    auto platform = shot::open(error);
    if (!platform) return false;
    ChainFixture h;
    setup(h);
    shot::Run run;
    run.frames = frames;
    run.dt = 1.0 / 30;
    run.draw_every = false;
    if (each) run.before = [&] { each(h); };
    return shot::shoot(*platform, h, run, img);
}

size_t colours(const qm::Image& img) {
    return shot::colours(img);
}

void keep(const qm::Image& img, const char* name) {
    shot::keep(img, name);
}
}  // namespace

TEST(ChainShots, MeterAtTheSpot) {
    qm::Image img;
    std::string error;
    const bool ok = shoot(
        [](ChainFixture& h) {
            h.stat("p_catches", 8);
            h.m().find<HandFishing>()->combo = 3;
            h.fill("cargo", "raw|istavrit|shiny", 1);
            h.put(0, -13.2);
        },
        nullptr, 75, img, error);
    if (!ok) GTEST_SKIP() << "no GL here: " << error;
    keep(img, "chain_meter");
    EXPECT_GT(colours(img), 150u);
}

TEST(ChainShots, MachineAtWork) {
    qm::Image img;
    std::string error;
    const bool ok = shoot(
        [](ChainFixture& h) {
            h.up("procSlot", 1);
            h.up("batch", 2);
            h.fill("proc_in", "raw|hamsi|normal", 6);
            h.fill("proc_out", "pack|hamsi|normal", 3);
            h.put(-7.2, 0.8);
        },
        [](ChainFixture& h) { h.m().touch({0.0f, 0.0f}); }, 40, img, error);
    if (!ok) GTEST_SKIP() << "no GL here: " << error;
    keep(img, "chain_machine");
    EXPECT_GT(colours(img), 150u);
}

TEST(ChainShots, QueueAtTheStall) {
    qm::Image img;
    std::string error;
    const bool ok = shoot(
        [](ChainFixture& h) {
            h.stat("sold", 80);
            Customers& st = *h.m().find<Customers>();
            for (int i = 0; i < 8; ++i) {
                Customers::Customer& c = st.spawn();
                c.a->set_position({float(harbour::QUEUE0.x + 0.3 * i), 0,
                                   float(harbour::QUEUE0.z + 1.25 * i + 0.5)});
                if (i == 2) c.lucky = true;
                if (i == 4) c.kind = "tip";
                if (i == 5) {
                    c.kind = "vip";
                    c.want = "istavrit";
                }
            }
            h.fill("shelf", "pack|istavrit|golden", 4);
            h.s()["register"] = 40;
            h.put(4.6, 5.0);
        },
        nullptr, 45, img, error);
    if (!ok) GTEST_SKIP() << "no GL here: " << error;
    keep(img, "chain_queue");
    EXPECT_GT(colours(img), 150u);
}
