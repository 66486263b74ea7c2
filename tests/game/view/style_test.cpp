// The restyling rules: which materials turn toon, outlines by size and marks, the cache.
#include "game/view/style.h"

#include <gtest/gtest.h>

#include "engine/mesh/builders.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace {
struct StyleFixture : ::testing::Test {
    qm::Scene scene;
    // Style is one shared object whose graphics setting outlives a test, so each test starts from
    // high graphics before its scene is attached.
    StyleFixture() {
        Style::get().set_gfx_low(false);
        Style::get().attach(scene);
    }
    ~StyleFixture() override { Style::get().detach(scene); }
    qm::Node* box(float size, qm::MaterialRef m, qm::Node* parent = nullptr) {
        qm::Node* n = scene.create("box", parent);
        n->set_mesh(qm::mesh::box(qm::vec3(size)), std::move(m));
        return n;
    }
};
}  // namespace

TEST_F(StyleFixture, SizeDecidesOutlineAndShadow) {
    // The two sizes lie on either side of the 0.5 limit: 0.4 gets neither outline nor shadow, 0.6
    // gets both.
    qm::Node* small = box(0.4f, qm::make_material(qm::hex("FF0000")));
    qm::Node* big = box(0.6f, qm::make_material(qm::hex("00FF00")));
    Style::get().flush();
    ASSERT_EQ(small->mesh->material->shading, qm::Shading::Toon);
    EXPECT_EQ(small->mesh->material->next_pass, nullptr);
    EXPECT_FALSE(small->mesh->cast_shadow);
    ASSERT_EQ(big->mesh->material->shading, qm::Shading::Toon);
    ASSERT_NE(big->mesh->material->next_pass, nullptr);
    EXPECT_EQ(big->mesh->material->next_pass->shading, qm::Shading::Outline);
    EXPECT_FLOAT_EQ(big->mesh->material->next_pass->outline_width, Style::OUTLINE_WIDTH);
    EXPECT_TRUE(big->mesh->cast_shadow);
}

TEST_F(StyleFixture, MarksAndSpecialMaterialsAreLeftAlone) {
    qm::Node* parent = scene.create("fx");
    // The mark sits on the parent only, so the box below it shows that no_toon reaches down to
    // descendants.
    parent->mark("no_toon");
    qm::Node* under = box(1, qm::make_material(qm::hex("FFFFFF")), parent);
    qm::Node* flat = box(1, qm::make_material(qm::hex("FFFFFF")));
    flat->mark("no_outline");
    // These refs are kept to compare identity afterwards: the node must still hold the very same
    // material object, not a restyled copy.
    qm::MaterialRef kinds[] = {
        qm::make_translucent(qm::hex("FFFFFF", 0.5f)), qm::make_unlit(qm::hex("FFFFFF")),
        qm::make_emissive(qm::hex("FFE27A")), qm::make_additive(qm::hex("7CF07C"))};
    std::vector<qm::Node*> kept;
    for (auto& m : kinds) kept.push_back(box(1, m));
    Style::get().flush();
    EXPECT_EQ(under->mesh->material->shading, qm::Shading::Standard);
    EXPECT_EQ(flat->mesh->material->shading, qm::Shading::Toon);
    EXPECT_EQ(flat->mesh->material->next_pass, nullptr);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i]->mesh->material, kinds[i]) << i;
}

TEST_F(StyleFixture, SharedMaterialsConvertOnceAndLowGraphicsDropsOutlines) {
    auto shared = qm::make_material(qm::hex("3D8BFF"));
    qm::Node* a = box(1, shared);
    qm::Node* b = box(1, shared);
    Style::get().flush();
    EXPECT_EQ(a->mesh->material, b->mesh->material);
    // Changing the setting empties the cache, because converted materials carry the outline choice
    // in next_pass. Without that, c would get the outlined material made for a and b.
    Style::get().set_gfx_low(true);
    EXPECT_EQ(Style::get().cache_size(), 0u);
    qm::Node* c = box(1, shared);
    Style::get().flush();
    EXPECT_NE(c->mesh->material, a->mesh->material);
    EXPECT_EQ(c->mesh->material->next_pass, nullptr);
    Style::get().set_gfx_low(false);
    qm::Node* d = box(1, shared);
    Style::get().flush();
    EXPECT_NE(d->mesh->material->next_pass, nullptr);
}

TEST_F(StyleFixture, CacheForgetsMaterialsThatDied) {
    Style::get().clear_cache();
    for (int round = 0; round < 6; ++round) {
        std::vector<qm::Node*> made;
        for (int i = 0; i < 100; ++i) made.push_back(box(1, qm::make_material(qm::hex("808080"))));
        Style::get().flush();
        // queue_free only defers the removal; flush_deferred carries it out, and with the nodes go
        // the last references to that round's source materials.
        for (qm::Node* n : made) scene.queue_free(n);
        scene.flush_deferred();
    }
    // 600 materials came and went; the cache holds at most a few hundred entries at once.
    EXPECT_LE(Style::get().cache_size(), 300u);
}

TEST(StyleRules, OutlineColourIsADarkerMoreSaturatedShade) {
    const qm::Color c = Style::outline_color({1.0f, 0.5f, 0.0f, 1.0f});
    // 30 %: (0.3, 0.15, 0); l = 0.1785; l + 1.5 (c - l).
    EXPECT_NEAR(c.r, 0.1785f + 1.5f * (0.3f - 0.1785f), 1e-5);
    // Green lies below the grey level and is pushed further down: 0.1785 - 1.5 * 0.0285 = 0.13575,
    // while red rises to 0.36075.
    EXPECT_NEAR(c.g, 0.1785f + 1.5f * (0.15f - 0.1785f), 1e-5);
    // Unclamped, blue would be 0.1785 - 1.5 * 0.1785 = -0.08925.
    EXPECT_NEAR(c.b, 0.012f, 1e-6);  // never below 0.012
    // For white every channel equals the grey level, so the saturation step changes nothing and
    // only the darkening to 30 % remains.
    const qm::Color w = Style::outline_color({1, 1, 1, 1});
    EXPECT_NEAR(w.r, 0.3f, 1e-5);
}

TEST_F(StyleFixture, GeneratedShapesAreLightened) {
    qm::Node* s = scene.create("ball");
    // The unlit material is left as it is, yet the mesh changes: 32 segments and 16 rings are both
    // halved.
    s->set_mesh(qm::mesh::sphere(1, 32, 16), qm::make_unlit(qm::hex("FFFFFF")));
    Style::get().flush();
    EXPECT_EQ(s->mesh->mesh->shape.segments, 16);
    EXPECT_EQ(s->mesh->mesh->shape.rings, 8);
}

TEST_F(StyleFixture, PartsOfAGroupAreMeasuredAsTheGroup) {
    qm::Node* figure = scene.create("figure");
    figure->mark("style_group");
    qm::Node* head = box(0.3f, qm::make_material(qm::hex("F2C29B")), figure);
    qm::Node* body = box(0.4f, qm::make_material(qm::hex("FFC83D")), figure);
    // Offsets are set before the flush, since the group's extent depends on where its parts sit;
    // alone, boxes of 0.3 and 0.4 would get no outline.
    body->set_position({0, 0.5f, 0});
    head->set_position({0, 0.9f, 0});
    Style::get().flush();
    // Each part is under 0.5, the figure is over 1: outlined and casting shadows.
    EXPECT_NE(head->mesh->material->next_pass, nullptr);
    EXPECT_TRUE(head->mesh->cast_shadow);
    EXPECT_NE(body->mesh->material->next_pass, nullptr);
}

TEST(StyleRules, LowGraphicsSwitchesOffTheRenderersDearestSteps) {
    qm::RenderSettings s;
    // The same settings object goes through both calls, so the second must write each value back
    // rather than rely on defaults.
    Style::apply_graphics(s, true);
    EXPECT_FLOAT_EQ(s.render_scale, 0.6f);
    EXPECT_FALSE(s.shadows);
    EXPECT_FALSE(s.edge_aa);
    Style::apply_graphics(s, false);
    EXPECT_FLOAT_EQ(s.render_scale, 1.0f);
    EXPECT_TRUE(s.shadows);
    EXPECT_TRUE(s.edge_aa) << "back to high, every switch comes back";
}
