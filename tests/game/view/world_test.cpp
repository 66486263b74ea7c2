// The scenery of each harbour: every model it names exists, the per-harbour rules hold, and the
// decorations that block the player are obstacles.
#include "game/view/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/render_queue.h"
#include "engine/scene/scene.h"
#include "game/state/game_fixture.h"
#include "game/view/style.h"

namespace {
struct WorldFixture : GameFixture {
    qm::Scene scene;
    ~WorldFixture() { Style::get().detach(scene); }
    std::unique_ptr<World> build(const char* rid) {
        game->s["cur"] = rid;
        auto w = std::make_unique<World>(scene, *game);
        w->build();
        return w;
    }
    int count(std::string_view name) {
        int n = 0;
        scene.each_node([&](qm::Node& x) { n += x.name == name ? 1 : 0; });
        return n;
    }
};
}  // namespace

TEST(World, EveryHarbourBuildsWithEveryModelItNames) {
    for (const char* rid : {"r1", "r2", "r3", "r4", "r5"}) {
        WorldFixture f;
        auto w = f.build(rid);
        EXPECT_EQ(w->missing_models, 0) << rid;
        // The storm needs at least one boat to tie up.
        EXPECT_FALSE(w->boats.empty()) << rid;
        ASSERT_NE(w->dock_ext, nullptr);
        EXPECT_FALSE(w->dock_ext->visible);
        ASSERT_NE(w->lamp, nullptr);
        EXPECT_TRUE(w->lamp->has_mark("no_toon"));
    }
}

TEST(World, ArcticHasNoPalmsNorBeachToys) {
    WorldFixture arctic;
    arctic.build("r4");
    EXPECT_EQ(arctic.count("Sandcastle"), 0);
    EXPECT_EQ(arctic.count("pirate/palm-detailed-bend.glb") +
                  arctic.count("pirate/palm-detailed-straight.glb"),
              0);
    WorldFixture first;
    auto w = first.build("r1");
    EXPECT_EQ(first.count("Sandcastle"), 4);
    EXPECT_EQ(first.count("Umbrella"), 3);
    EXPECT_EQ(first.count("pirate/palm-detailed-bend.glb") +
                  first.count("pirate/palm-detailed-straight.glb"),
              6);
    // Four sandcastles and six loungers block the way (and the lighthouse's foot).
    int castles = 0, loungers = 0;
    for (const auto& o : w->decor_obst) {
        castles += o.r == 0.62 ? 1 : 0;
        loungers += o.r == 0.4 ? 1 : 0;
    }
    EXPECT_EQ(castles, 4);
    EXPECT_EQ(loungers, 6);
}

TEST(World, LampsFromLightLevelFiveBlockThePlayer) {
    WorldFixture f;
    auto w = f.build("r1");
    const size_t base = w->decor_obst.size();
    w->build_growth(3);
    EXPECT_EQ(w->decor_obst.size(), base);
    w->build_growth(5);
    ASSERT_EQ(w->decor_obst.size(), base + 3);
    // Rebuilding after another rise does not pile the lamps up twice.
    w->build_growth(7);
    EXPECT_EQ(w->decor_obst.size(), base + 3);
    double x = 4.6 + 0.3, z = -3.2;
    harbour::push_out(x, z, w->decor_obst);
    // The lamps stand at float positions.
    EXPECT_NEAR(std::hypot(x - 4.6, z + 3.2), 0.15 + harbour::CLEARANCE, 1e-5);
}

// The sea is tiles of one mesh: one water draw of the tiles in view, and together, edge to edge
// with no gap, the whole square it was.
TEST(World, TheSeaDrawsOnlyTheTilesInView) {
    WorldFixture f;
    auto w = f.build("r1");
    ASSERT_NE(w->sea, nullptr);
    qm::Aabb all;
    std::vector<qm::Aabb> tiles;
    f.scene.update_transforms();
    for (qm::Node* t : w->sea->children()) {
        ASSERT_TRUE(t->mesh && t->mesh->mesh);
        tiles.push_back(t->mesh->mesh->bounds().transformed(t->world()));
        all.add(tiles.back().min);
        all.add(tiles.back().max);
    }
    EXPECT_FLOAT_EQ(all.min.x, -120.0f);
    EXPECT_FLOAT_EQ(all.max.x, 120.0f);
    EXPECT_FLOAT_EQ(all.min.z, -150.0f);
    EXPECT_FLOAT_EQ(all.max.z, 90.0f);
    float area = 0;
    for (const qm::Aabb& b : tiles) area += b.size().x * b.size().z;
    EXPECT_FLOAT_EQ(area, 240.0f * 240.0f) << "no overlap, no gap";
    for (const qm::Aabb& a : tiles)
        for (const qm::Aabb& b : tiles)
            if (a.max.x > b.min.x - 1 && a.max.x < b.min.x + 1 && a.min.z == b.min.z) {
                EXPECT_EQ(a.max.x, b.min.x) << "neighbours meet exactly";
            }

    qm::RenderQueue q;
    q.build(f.scene, 450.0f / 975.0f, false);
    ASSERT_EQ(q.group(qm::DrawGroup::Water).size(), 1u);
    const qm::Batch& sea = q.group(qm::DrawGroup::Water)[0];
    EXPECT_GE(sea.instance_count, 1u);
    EXPECT_LT(sea.instance_count * 2, uint32_t(tiles.size())) << "most of the sea is out of view";
}
