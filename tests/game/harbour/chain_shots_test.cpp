// Pictures of the chain at work through the real renderer (offscreen, software GL): the meter
// over the spot, the machine running with the player at it, a queue at the stall. Each must
// show a scene; QM_SHOT_DIR keeps them for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "engine/platform/platform.h"
#include "engine/render/draw2d.h"
#include "engine/render/renderer.h"
#include "game/harbour/chain_fixture.h"

namespace {
// Sets the harbour up, runs `frames` frames (calling `each` before every frame), draws the
// last one with the HUD.
bool shoot(const std::function<void(ChainFixture&)>& setup,
           const std::function<void(ChainFixture&)>& each, int frames, qm::Image& img,
           std::string& error) {
    qm::PlatformConfig pc;
    pc.width = 450;
    pc.height = 975;
    pc.fixed_step = true;
    pc.fps_cap = 0;
    auto platform = qm::Platform::create(pc, error);
    if (!platform || !platform->renderer().draws()) return false;
    ChainFixture h;
    setup(h);
    qm::Input input;
    qm::DrawList2D list;
    for (int i = 0; i < frames; ++i) {
        platform->begin_frame(input);
        if (each) each(h);
        h.frame(1.0 / 30);
        if (i + 1 < frames) continue;
        qm::Renderer& r = platform->renderer();
        r.begin_frame(450, 975);
        r.draw_scene(*h.scene);
        list.clear();
        h.main->draw_hud(list);
        r.draw_2d(list);
        r.end_frame();
        if (!r.read_frame(img)) return false;
        platform->present();
    }
    return true;
}

size_t colours(const qm::Image& img) {
    std::set<uint32_t> c;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 5) {
        const uint8_t* p = &img.rgba[i];
        c.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
    }
    return c.size();
}

void keep(const qm::Image& img, const char* name) {
    if (const char* dir = std::getenv("QM_SHOT_DIR"))
        qm::write_png(std::string(dir) + "/" + name + ".png", img);
}
}  // namespace

TEST(ChainShots, MeterAtTheSpot) {
    qm::Image img;
    std::string error;
    const bool ok = shoot(
        [](ChainFixture& h) {
            h.stat("p_catches", 8);
            h.m().hand_fishing->combo = 3;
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
        [](ChainFixture& h) { h.m().hand_fishing->touch(); }, 40, img, error);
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
            Customers& st = *h.m().stall;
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
