#include "engine/mesh/simplify.h"

#include <gtest/gtest.h>

#include "engine/mesh/builders.h"

using namespace qm;

TEST(Clustered, KeepsTheShapeWithFarFewerTriangles) {
    MeshRef ball = mesh::sphere(0.5f, 48, 24);
    MeshRef coarse = mesh::clustered(*ball, 8);
    EXPECT_LT(coarse->triangle_count() * 4, ball->triangle_count());
    EXPECT_GT(coarse->triangle_count(), 20u) << "still a closed shape, not a few slivers";
    // Every vertex moves by less than a cell (1/8 of the ball), so the silhouette stays.
    const Aabb& a = ball->bounds();
    const Aabb& b = coarse->bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.min[i], b.min[i], 0.125f);
        EXPECT_NEAR(a.max[i], b.max[i], 0.125f);
    }
    for (size_t t = 0; t + 2 < coarse->indices.size(); t += 3) {
        const uint32_t* i = &coarse->indices[t];
        ASSERT_TRUE(i[0] != i[1] && i[1] != i[2] && i[0] != i[2]) << "no collapsed triangle";
        ASSERT_LT(std::max({i[0], i[1], i[2]}), coarse->verts.size());
    }
}

TEST(Clustered, LinesAndEmptyMeshesGiveNothing) {
    Mesh empty;
    EXPECT_TRUE(mesh::clustered(empty, 8)->indices.empty());
    MeshRef lines = mesh::box({1, 1, 1});
    lines->primitive = Primitive::Lines;
    EXPECT_TRUE(mesh::clustered(*lines, 8)->indices.empty());
}

// The copy to be seen keeps every surface as its own range, in order, with its material, and
// lit vertices: unit normals turned the way the faces they came from were.
TEST(ClusteredShaded, KeepsSurfacesColoursAndNormals) {
    MeshRef ball = mesh::sphere(0.5f, 48, 24);
    const uint32_t half = uint32_t(ball->indices.size() / 6) * 3;
    auto red = make_material(hex("E5483D"));
    ball->surfaces = {{0, half, red}, {half, uint32_t(ball->indices.size()) - half, nullptr}};
    for (MeshVertex& v : ball->verts) v.color = v.pos.y > 0 ? 0xFF0000FFu : 0xFFFFFFFFu;
    MeshRef seen = mesh::clustered_shaded(*ball, 8);
    EXPECT_LT(seen->triangle_count() * 2, ball->triangle_count());
    ASSERT_EQ(seen->surfaces.size(), 2u);
    EXPECT_EQ(seen->surfaces[0].first_index, 0u);
    EXPECT_EQ(seen->surfaces[1].first_index, seen->surfaces[0].index_count);
    EXPECT_EQ(seen->surfaces[1].first_index + seen->surfaces[1].index_count, seen->indices.size());
    EXPECT_GT(seen->surfaces[0].index_count, 0u);
    EXPECT_EQ(seen->surfaces[0].material, red);
    for (const MeshVertex& v : seen->verts) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        EXPECT_GT(glm::dot(v.normal, glm::normalize(v.pos)), 0.5f) << "facing out like the ball";
        if (v.pos.y > 0.2f) {
            EXPECT_EQ(v.color, 0xFF0000FFu) << "colours of one side stay";
        }
    }
}

// A model painted from a palette picture: vertices pointing at different swatches are never
// merged, so no part takes its neighbour's colour.
TEST(ClusteredShaded, KeepsThePaletteSwatchesApart) {
    MeshRef ball = mesh::sphere(0.5f, 48, 24);
    for (MeshVertex& v : ball->verts) v.uv = {v.pos.x > 0.05f ? 0.25f : 0.75f, 0.5f};
    auto look = make_material(hex("FFFFFF"));
    auto palette = std::make_shared<Image>(2, 1);
    palette->rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    look->texture = palette;
    MeshRef seen = mesh::clustered_shaded(*ball, 4, look.get());
    EXPECT_LT(seen->triangle_count() * 2, ball->triangle_count());
    for (const MeshVertex& v : seen->verts) {
        if (v.pos.x > 0.15f) {
            EXPECT_LT(v.uv.x, 0.5f) << "the red side";
        }
        if (v.pos.x < -0.05f) {
            EXPECT_GT(v.uv.x, 0.5f) << "the blue side";
        }
    }
    // Without the picture the same coordinates say nothing: the sides may merge.
    EXPECT_LE(mesh::clustered_shaded(*ball, 4)->verts.size(), seen->verts.size());
}
