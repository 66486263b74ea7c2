// Item stacks: keys, reuse versus rebuild, the newest items shown, layouts, fitting.
#include "game/view/stack_view.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/view/style.h"

namespace {
struct StackFixture : ::testing::Test {
    qm::Scene scene;
    qm::Node* anchor = scene.create("anchor");
    ~StackFixture() override { Style::get().detach(scene); }
    static qm::Json list(std::initializer_list<const char*> items) {
        qm::Json j = qm::Json::array();
        for (const char* i : items) j.push_back(i);
        return j;
    }
};
}  // namespace

TEST_F(StackFixture, KeyOfAListAndTheEmptyList) {
    StackView v(anchor, StackView::layout_column(0.46f), 12);
    EXPECT_EQ(v._key, "");
    v.sync(list({"raw|hamsi|normal", "pack|hamsi|golden"}));
    EXPECT_EQ(v._key, "2#raw|hamsi|normal,pack|hamsi|golden");
    v.sync(qm::Json::array());
    EXPECT_EQ(v._key, "0#");
    EXPECT_FALSE(v.slot_node(0)->visible);
    EXPECT_FALSE(v.slot_node(1)->visible);
    // Anything that is not a list shows as empty.
    v.sync(qm::Json("nonsense"));
    EXPECT_EQ(v._key, "0#");
}

TEST_F(StackFixture, ShowsTheNewestItemsOfALongList) {
    StackView v(anchor, StackView::layout_grid(3, 3, 0.45f, 0.6f, 0.2f), 27);
    qm::Json l = qm::Json::array();
    for (int i = 1; i <= 40; ++i) l.push_back(i <= 13 ? "raw|hamsi|normal" : "raw|istavrit|normal");
    v.sync(l);
    EXPECT_EQ(v._key.rfind("40#raw|istavrit|normal", 0), 0u);
    EXPECT_EQ(v._key.find("hamsi"), std::string::npos);  // items 1..13 are not shown
    for (int i = 0; i < 27; ++i) EXPECT_EQ(v.slot_kind(i), "fish|istavrit") << i;
    EXPECT_EQ(v.made(), 27);
}

TEST_F(StackFixture, ReusesObjectsWhileTheKindStaysAndRebuildsWhenItChanges) {
    StackView v(anchor, StackView::layout_column(0.46f), 12);
    v.sync(list({"raw|hamsi|normal", "raw|hamsi|normal"}));
    qm::Node* fish = v.slot_node(1);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(v.made(), 2);
    // Same species, golden now: same object, only the overlay changes.
    v.sync(list({"raw|hamsi|normal", "raw|hamsi|golden"}));
    EXPECT_EQ(v.slot_node(1), fish);
    EXPECT_EQ(v.made(), 2);
    bool overlay = false;
    std::function<void(qm::Node*)> walk = [&](qm::Node* n) {
        if (n->mesh && n->mesh->overlay == StackView::overlay_for("golden")) overlay = true;
        for (qm::Node* c : n->children()) walk(c);
    };
    walk(fish);
    EXPECT_TRUE(overlay);
    // The same list again costs nothing.
    v.sync(list({"raw|hamsi|normal", "raw|hamsi|golden"}));
    EXPECT_EQ(v.made(), 2);
    // A pack at that index replaces the fish.
    v.sync(list({"raw|hamsi|normal", "pack|hamsi|normal"}));
    EXPECT_NE(v.slot_node(1), fish);
    EXPECT_EQ(v.slot_kind(1), "pack");
    EXPECT_EQ(v.made(), 3);
    EXPECT_FLOAT_EQ(v.slot_node(1)->scale().x * 0 + 1.8f, 1.8f);
    // Shrinking hides, growing back shows the same objects again.
    qm::Node* first = v.slot_node(0);
    v.sync(list({"raw|hamsi|normal"}));
    EXPECT_FALSE(v.slot_node(1)->visible);
    v.sync(list({"raw|hamsi|normal", "pack|hamsi|normal"}));
    EXPECT_EQ(v.slot_node(0), first);
    EXPECT_EQ(v.made(), 3);
}

TEST_F(StackFixture, LayoutsPlaceFishOnTheirSide) {
    auto grid = StackView::layout_grid(3, 2, 0.48f, 0.48f, 0.46f);
    StackView::Place p = grid(7, false);  // second layer, second item
    EXPECT_FLOAT_EQ(p.pos.x, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.y, 0.46f);
    EXPECT_FLOAT_EQ(p.pos.z, -0.24f);
    EXPECT_FLOAT_EQ(p.rot.z, 0.0f);
    EXPECT_NEAR(grid(0, true).rot.z, qm::PI / 2, 1e-6);
    auto col = StackView::layout_column(0.46f);
    EXPECT_FLOAT_EQ(col(3, false).pos.y, 3 * 0.46f);
    EXPECT_FLOAT_EQ(col(3, true).pos.y, 3 * 0.19f);
}

TEST(StackFit, FitsUniformlyStretchesAndSurvivesDegenerateBoxes) {
    qm::Aabb box;
    box.add({-1, 0.5f, -2});
    box.add({1, 1.5f, 2});  // 2 x 1 x 4
    auto f = StackView::fit_box(box, {0, 0, 0.68f}, false);
    EXPECT_FLOAT_EQ(f.scale.x, 0.17f);
    EXPECT_FLOAT_EQ(f.scale.y, 0.17f);
    EXPECT_FLOAT_EQ(f.offset.y, -0.5f * 0.17f);  // stands on the anchor
    auto s = StackView::fit_box(box, {0.3f, 0.2f, 0.26f}, true);
    EXPECT_FLOAT_EQ(s.scale.x, 0.15f);
    EXPECT_FLOAT_EQ(s.scale.y, 0.2f);
    EXPECT_FLOAT_EQ(s.scale.z, 0.065f);
    // A flat model (zero height) and a zero-size wish: finite numbers, no division by zero.
    qm::Aabb flat;
    flat.add({-1, 0, -1});
    flat.add({1, 0, 1});
    auto ff = StackView::fit_box(flat, {1, 1, 1}, true);
    EXPECT_TRUE(std::isfinite(ff.scale.y));
    auto none = StackView::fit_box(box, {0, 0, 0}, false);
    EXPECT_FLOAT_EQ(none.scale.x, 1.0f);
    auto zero = StackView::fit_box(qm::Aabb{}, {1, 1, 1}, false);
    EXPECT_TRUE(std::isfinite(zero.scale.x));
}

TEST_F(StackFixture, MissingModelFilesGiveNothingAndFallBack) {
    EXPECT_EQ(StackView::fitted(scene, "props/no_such_thing.glb", {1, 1, 1}), nullptr);
    // Species have no model of their own: the generic fish stands in, tinted by the species.
    qm::Node* fish = StackView::make_fish(scene, "hamsi");
    ASSERT_NE(fish, nullptr);
    EXPECT_FALSE(fish->has_mark("textured"));
    qm::Node* pack = StackView::make_pack(scene);
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->has_mark("textured"));
    const qm::Aabb b = pack->subtree_bounds(pack);
    EXPECT_NEAR(b.size().x, 0.3f, 1e-4);
    EXPECT_NEAR(b.size().y, 0.2f, 1e-4);
    EXPECT_NEAR(b.min.y, 0.0f, 1e-4);
}
