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
