// The built-in models' lighter levels: present where they save triangles, lighter at each step,
// and the same shape to within about a pixel at the largest size each is drawn.
#include "game/view/models.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene.h"

namespace {
void collect(const qm::Node* n, std::vector<const qm::Mesh*>& out) {
    if (n->mesh && n->mesh->mesh) out.push_back(n->mesh->mesh.get());
    for (const qm::Node* c : n->children()) collect(c, out);
}
}  // namespace

TEST(ModelLevels, SmallCopiesKeepTheShapeWithFewerTriangles) {
    struct Case {
        const char* path;
        size_t meshes_with_levels;  // at least
    } cases[] = {
        {"food/fish.glb", 1},
        {"meshy/props/fillet_pack.glb", 1},
        {"meshy/worker_fisher.glb", 7},  // every body part but the hands
        {"mini/character-female-c.glb", 7},
    };
    for (const Case& c : cases) {
        qm::Scene scene;
        qm::Node* root = models::instance(scene, c.path, scene.root());
        ASSERT_NE(root, nullptr) << c.path;
        std::vector<const qm::Mesh*> meshes;
        collect(root, meshes);
        size_t with_levels = 0;
        for (const qm::Mesh* m : meshes) {
            if (m->levels.empty()) continue;
            ++with_levels;
            const qm::Aabb full = m->bounds();
            size_t above = m->triangle_count();
            for (const qm::MeshLevel& l : m->levels) {
                EXPECT_LT(l.mesh->triangle_count(), above) << c.path;
                above = l.mesh->triangle_count();
                // Drawn at most `below_px` long: each side within a pixel and a half of the
                // full build's there.
                const float unit = full.largest_extent() / l.below_px;
                const qm::Aabb b = l.mesh->bounds();
                for (int a = 0; a < 3; ++a) {
                    EXPECT_NEAR(b.min[a], full.min[a], 1.5f * unit) << c.path << " " << l.below_px;
                    EXPECT_NEAR(b.max[a], full.max[a], 1.5f * unit) << c.path << " " << l.below_px;
                }
            }
        }
        EXPECT_GE(with_levels, c.meshes_with_levels) << c.path;
    }
}

TEST(ModelLevels, TheFishOnABeltIsAFractionOfItsCloseUp) {
    qm::Scene scene;
    qm::Node* fish = models::instance(scene, "food/fish.glb", scene.root());
    ASSERT_NE(fish, nullptr);
    ASSERT_TRUE(fish->mesh && fish->mesh->mesh);
    const qm::Mesh& m = *fish->mesh->mesh;
    ASSERT_EQ(m.levels.size(), 3u);
    EXPECT_LT(m.levels[1].mesh->triangle_count() * 4, m.triangle_count() * 3);
    EXPECT_LT(m.lightest().triangle_count() * 2, m.triangle_count());
}
