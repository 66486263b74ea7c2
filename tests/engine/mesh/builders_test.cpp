#include "engine/mesh/builders.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace qm;

namespace {
// Every triangle's winding must face away from the shape's centre (what back-face culling and
// the inverted-hull outline rely on), and the stored normals must agree with it.
void expect_outward(const Mesh& m, const vec3& centre, const char* what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.verts[m.indices[i]];
        const auto& b = m.verts[m.indices[i + 1]];
        const auto& c = m.verts[m.indices[i + 2]];
        vec3 n = glm::cross(b.pos - a.pos, c.pos - a.pos);
        // A collapsed triangle has no direction; its zero dot product would otherwise be counted
        // as bad.
        if (glm::length(n) < 1e-9f) continue;
        // Centroid seen from the centre. This only works for shapes whose faces all look away from
        // one inner point, which is why the torus has a check of its own.
        vec3 mid = (a.pos + b.pos + c.pos) / 3.0f - centre;
        if (glm::dot(n, mid) <= 0 || glm::dot(a.normal, n) <= 0) ++bad;
    }
    EXPECT_EQ(bad, 0) << what;
}
}  // namespace

TEST(Builders, ClosedShapesFaceOutwardWithTheRightSize) {
    struct Case {
        const char* name;
        MeshRef mesh;
        vec3 size;
    } cases[] = {
        {"box", mesh::box({1, 2, 3}), {1, 2, 3}},
        {"rounded box", mesh::rounded_box({1, 0.6f, 0.8f}, 0.1f), {1, 0.6f, 0.8f}},
        {"fitted rounded box", mesh::fitted_rounded_box({1, 0.6f, 0.8f}, 0.1f, 2), {1, 0.6f, 0.8f}},
        {"bevelled box", mesh::fitted_rounded_box({1, 0.6f, 0.8f}, 0.2f, 1), {1, 0.6f, 0.8f}},
        {"cylinder", mesh::cylinder(0.5f, 0.5f, 2, 12), {1, 2, 1}},
        {"cone", mesh::cylinder(0, 0.5f, 1, 16), {1, 1, 1}},
        {"sphere", mesh::sphere(0.5f, 16, 8), {1, 1, 1}},
    };
    for (auto& c : cases) {
        expect_outward(*c.mesh, vec3(0), c.name);
        vec3 s = c.mesh->bounds().size();
        // Sizes are full extents, so a radius of 0.5 has to measure 1 across.
        EXPECT_NEAR(s.x, c.size.x, 0.02) << c.name;
        EXPECT_NEAR(s.y, c.size.y, 0.02) << c.name;
        EXPECT_NEAR(s.z, c.size.z, 0.02) << c.name;
    }
}

TEST(Builders, TorusFacesAwayFromItsTube) {
    auto t = mesh::torus(1.15f, 1.45f, 36, 8);
    vec3 s = t->bounds().size();
    // The arguments act as inner and outer radius: 2 * 1.45 = 2.9 across, and 1.45 - 1.15 = 0.3
    // for the tube's height.
    EXPECT_NEAR(s.x, 2.9f, 0.01);
    EXPECT_NEAR(s.y, 0.3f, 0.01);
    int bad = 0;
    for (size_t i = 0; i + 2 < t->indices.size(); i += 3) {
        vec3 a = t->verts[t->indices[i]].pos, b = t->verts[t->indices[i + 1]].pos,
             c = t->verts[t->indices[i + 2]].pos;
        vec3 mid = (a + b + c) / 3.0f;
        // Dropping y and scaling to (1.15 + 1.45) / 2 = 1.3 gives the nearest point inside the
        // tube. Outward is measured from there, since faces around the hole look towards the
        // torus's own centre.
        vec3 ring = glm::normalize(vec3(mid.x, 0, mid.z)) * 1.3f;  // the tube's centre line
        if (glm::dot(glm::cross(b - a, c - a), mid - ring) <= 0) ++bad;
    }
    EXPECT_EQ(bad, 0);
}

TEST(Builders, FlatShapesFaceUp) {
    for (MeshRef m : {mesh::plane(4, 2, 3, 5), mesh::flat_ring(1.15f, 1.45f), mesh::disc(1)}) {
        ASSERT_FALSE(m->indices.empty());
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            vec3 a = m->verts[m->indices[i]].pos, b = m->verts[m->indices[i + 1]].pos,
                 c = m->verts[m->indices[i + 2]].pos;
            EXPECT_GT(glm::cross(b - a, c - a).y, 0) << m->name;
        }
    }
    // 3 by 5 cells with two triangles each make 30.
    EXPECT_EQ(mesh::plane(4, 2, 3, 5)->triangle_count(), 30u);
}

TEST(Polygons, OffsetMovesOutwardForEitherWindingAndTriangulates) {
    // Side 2, area 4. With sharp corners an offset of 0.5 gives 3 * 3 = 9 outward and 1 * 1 = 1
    // inward.
    std::vector<vec2> ccw{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<vec2> cw(ccw.rbegin(), ccw.rend());
    EXPECT_GT(mesh::signed_area(ccw), 0);
    EXPECT_LT(mesh::signed_area(cw), 0);
    for (const auto& poly : {ccw, cw}) {
        auto out = mesh::offset_polygon(poly, 0.5f);
        auto in = mesh::offset_polygon(poly, -0.5f);
        // The clockwise copy has a negative area, so only the magnitude tells whether the outline
        // grew.
        EXPECT_GT(std::fabs(mesh::signed_area(out)), 4.0f);
        EXPECT_LT(std::fabs(mesh::signed_area(in)), 4.0f);
    }
    // An L shape has a reflex corner; ear clipping must still give n - 2 triangles.
    std::vector<vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Six corners give four triangles, and the result is a flat index list: 4 * 3 = 12.
    EXPECT_EQ(mesh::triangulate(ell).size(), 12u);
    auto prism = mesh::extrude(ell, 0.5f);
    Aabb b = prism->bounds();
    EXPECT_NEAR(b.size().y, 0.5f, 1e-5);
    // The centre is raised to half the extruded height, so that it lies inside the prism and not
    // on its bottom face.
    expect_outward(*mesh::extrude(ccw, 1.0f), vec3(0, 0.5f, 0), "extruded square");
}

TEST(Builders, RibbonAndTubeFollowTheirPoints) {
    std::vector<vec3> pts{{0, 1, 0}, {1, 0.8f, 0}, {2, 1, 0}};
    auto r = mesh::ribbon(pts, 0.1f);
    // Two vertices for each of the three points, and two triangles for each of the two stretches
    // between them.
    EXPECT_EQ(r->verts.size(), 6u);
    EXPECT_EQ(r->triangle_count(), 4u);
    auto t = mesh::tube(pts, 0.01f, 4);
    // The lowest point is at 0.8, less the tube's radius of 0.01.
    EXPECT_NEAR(t->bounds().min.y, 0.79f, 0.005);
    // Refills the same mesh in place: two points with three sides leave 6 vertices, with nothing
    // kept from the longer tube.
    mesh::set_tube(*t, {{0, 0, 0}, {0, 0, 1}}, 0.01f, 3);
    EXPECT_EQ(t->verts.size(), 6u);
    mesh::set_tube(*t, {}, 0.01f);
    EXPECT_TRUE(t->verts.empty()) << "too few points leave an empty mesh, never a crash";
}

TEST(Builders, CapSegmentsRebuildsOnlyGeneratedShapesOverTheCap) {
    auto s = mesh::sphere(0.5f, 32, 16);
    uint32_t v = s->version;
    EXPECT_TRUE(mesh::cap_segments(*s, 16, 8));
    EXPECT_EQ(s->shape.segments, 16);
    EXPECT_EQ(s->shape.rings, 8);
    // The mesh is rebuilt in place, so a raised version is what tells a holder of the old geometry
    // that it has changed.
    EXPECT_GT(s->version, v);
    EXPECT_FALSE(mesh::cap_segments(*s, 16, 8)) << "already within the caps";
    auto c = mesh::cylinder(0.3f, 0.3f, 1, 12);
    // 12 segments are already under 16, and the zero ring cap must not force a rebuild of a
    // cylinder.
    EXPECT_FALSE(mesh::cap_segments(*c, 16, 0));
    EXPECT_FALSE(mesh::cap_segments(*mesh::box({1, 1, 1}), 1, 1));
}

TEST(Mesh, AppendMergesTransformedCopies) {
    Mesh merged;
    auto plank = mesh::box({1, 0.1f, 0.3f});
    for (int i = 0; i < 4; ++i) {
        mat4 m(1.0f);
        // glm stores columns, so m[3] is the translation: the planks sit at z 0, 0.4, 0.8 and 1.2.
        m[3] = vec4(0, 0, float(i) * 0.4f, 1);
        merged.append(*plank, m, 0xFF0000FFu);
    }
    EXPECT_EQ(merged.verts.size(), plank->verts.size() * 4);
    EXPECT_EQ(merged.indices.size(), plank->indices.size() * 4);
    // The last plank's offset of 1.2 plus half its depth of 0.3.
    EXPECT_NEAR(merged.bounds().max.z, 1.2f + 0.15f, 1e-5);
    EXPECT_EQ(merged.verts[0].color, 0xFF0000FFu);
    // A mirrored copy keeps facing outward.
    Mesh mirrored;
    mat4 flip(1.0f);
    // Negating one axis reverses the winding of the copied triangles, so append has to turn their
    // order back.
    flip[0][0] = -1;
    mirrored.append(*plank, flip);
    expect_outward(mirrored, vec3(0), "mirrored box");
}

// The fitted grid puts every vertex on the rounded surface, spends one quad on each flat middle,
// and makes no slivers where a side is all rounding or there is no rounding at all.
TEST(Builders, FittedRoundedBoxLiesOnTheRoundingWithoutSlivers) {
    struct Case {
        const char* what;
        vec3 size;
        float radius;
        int steps;
        // Each face is a grid with one strip per step at either edge and one flat middle: 3 * 3 =
        // 9 quads for one step, 5 * 5 = 25 for two. In the third case the height of 0.2 is twice
        // the radius, so the middle vanishes that way and the four sides have 3 * 2 = 6 quads.
        size_t triangles;
    } cases[] = {
        {"bevel", {0.36f, 0.36f, 0.34f}, 0.12f, 1, 6 * 9 * 2},
        {"two steps", {0.46f, 0.5f, 0.3f}, 0.1f, 2, 6 * 25 * 2},
        {"all rounding across one side", {0.4f, 0.2f, 0.4f}, 0.1f, 1, 2 * 9 * 2 + 4 * 6 * 2},
        {"no rounding: a box", {0.3f, 0.2f, 0.1f}, 0.0f, 1, 12},
    };
    for (const Case& c : cases) {
        MeshRef m = mesh::fitted_rounded_box(c.size, c.radius, c.steps);
        EXPECT_EQ(m->triangle_count(), c.triangles) << c.what;
        expect_outward(*m, vec3(0), c.what);
        // Half extents of the core box left after taking the radius off, 0.06, 0.06 and 0.05 for
        // the bevel. Clamping a vertex to it finds the nearest core point, which must be exactly
        // one radius away.
        const vec3 inner = c.size * 0.5f - vec3(c.radius);
        for (const MeshVertex& v : m->verts) {
            const vec3 d = v.pos - glm::clamp(v.pos, -inner, inner);
            if (c.radius > 0) {
                ASSERT_NEAR(glm::length(d), c.radius, 1e-4f) << c.what;
            }
        }
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const vec3 a = m->verts[m->indices[i]].pos, b = m->verts[m->indices[i + 1]].pos,
                       d = m->verts[m->indices[i + 2]].pos;
            // expect_outward skips collapsed triangles, so they have to be caught here.
            ASSERT_GT(glm::length(glm::cross(b - a, d - a)), 1e-7f) << c.what << ": a sliver";
        }
    }
}

TEST(Mesh, LevelsAreLighterBuildsPickedBySize) {
    auto full = mesh::sphere(0.5f, 16, 8);
    auto mid = mesh::sphere(0.5f, 10, 5), low = mesh::sphere(0.5f, 6, 3);
    // The number is a pixel size: the level is drawn below it. The smaller limit goes in first to
    // show that the list is sorted with the larger limit in front.
    EXPECT_TRUE(full->add_level(low, 20));
    EXPECT_TRUE(full->add_level(mid, 40)) << "kept in order whatever order they come in";
    ASSERT_EQ(full->levels.size(), 2u);
    EXPECT_EQ(full->levels[0].mesh, mid);

    auto two_parts = mesh::sphere(0.5f, 6, 3);
    // The same triangles split into two surfaces, which no longer match the full mesh's surfaces.
    two_parts->surfaces = {{0, 30, nullptr}, {30, uint32_t(two_parts->indices.size()) - 30, nullptr}};
    auto lines = mesh::sphere(0.5f, 6, 3);
    lines->primitive = Primitive::Lines;
    // The first two are offered at 30 px, between mid at 40 and low at 20, so their triangle
    // counts would have to lie between those two as well.
    const struct {
        const char* what;
        MeshRef mesh;
        float below_px;
    } refused[] = {
        {"heavier than the level above it", mesh::sphere(0.5f, 12, 6), 30},
        {"lighter than the level below it is not", mesh::sphere(0.5f, 4, 2), 30},
        {"the same size as another", mesh::sphere(0.5f, 8, 4), 40},
        {"other surfaces", two_parts, 10},
        {"lines", lines, 10},
        {"empty", std::make_shared<Mesh>(), 10},
        {"no size", mesh::sphere(0.5f, 4, 2), 0},
        {"itself", full, 10},
    };
    for (const auto& r : refused) EXPECT_FALSE(full->add_level(r.mesh, r.below_px)) << r.what;
    EXPECT_EQ(full->levels.size(), 2u);

    // The limits are exclusive: at exactly 40 px the full mesh is still drawn, and at exactly 20
    // px still mid.
    const struct {
        float px;
        const Mesh* drawn;
    } sizes[] = {{400, full.get()}, {40, full.get()}, {39, mid.get()},
                 {20, mid.get()},   {19, low.get()},  {0.5f, low.get()}};
    for (const auto& s : sizes) EXPECT_EQ(&full->level_for(s.px), s.drawn) << s.px << " px";
    EXPECT_EQ(&full->lightest(), low.get());
    EXPECT_EQ(&low->lightest(), low.get());

    // Changed after its levels were made: they no longer show it, so it is drawn itself.
    full->verts[0].pos.y += 0.1f;
    // The vertex was edited directly, so touch() has to announce the change before the old levels
    // count as stale.
    full->touch();
    EXPECT_EQ(&full->level_for(1), full.get());
    EXPECT_EQ(&full->lightest(), full.get());
    EXPECT_TRUE(full->add_level(mesh::sphere(0.5f, 6, 3), 20)) << "new levels for what it is";
    // Adding to a changed mesh drops the two stale levels first, so one remains and not three.
    EXPECT_EQ(full->levels.size(), 1u);
    EXPECT_NE(&full->level_for(1), full.get());
}

TEST(Mesh, ShadowStandInIsLighterThanEveryLevelAndOnlyForSmallShadows) {
    auto full = mesh::sphere(0.5f, 16, 8);
    ASSERT_TRUE(full->add_level(mesh::sphere(0.5f, 8, 4), 20));
    auto lines = mesh::sphere(0.5f, 4, 2);
    lines->primitive = Primitive::Lines;
    // A caster has to be lighter than the lightest level, here the 8 by 4 sphere, so an equal one
    // is refused too.
    const struct {
        const char* what;
        MeshRef mesh;
        float below_px;
    } refused[] = {
        {"as heavy as the lightest level", mesh::sphere(0.5f, 8, 4), 10},
        {"lines", lines, 10},
        {"empty", std::make_shared<Mesh>(), 10},
        {"no size", mesh::sphere(0.5f, 4, 2), 0},
        {"itself", full, 10},
    };
    for (const auto& r : refused) EXPECT_FALSE(full->set_caster(r.mesh, r.below_px)) << r.what;
    EXPECT_EQ(full->caster_ref(1), nullptr);

    auto stand_in = mesh::sphere(0.5f, 4, 2);
    ASSERT_TRUE(full->set_caster(stand_in, 10));
    ASSERT_NE(full->caster_ref(9.9f), nullptr);
    // caster_ref returns a pointer to the held reference, null when no caster applies, so check it
    // before dereferencing.
    EXPECT_EQ(*full->caster_ref(9.9f), stand_in);
    EXPECT_EQ(full->caster_ref(10), nullptr) << "a larger shadow shows more than it holds";

    // Changed after it was made, it no longer stands for the mesh.
    full->touch();
    EXPECT_EQ(full->caster_ref(1), nullptr);
}
