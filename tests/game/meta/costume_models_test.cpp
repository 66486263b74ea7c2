// The costume pieces on the characters' heads: the head space, every item's place in it, and
// characters putting pieces on and taking them off.
#include "game/view/costume_models.h"

#include <gtest/gtest.h>

#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"
#include "game/state/costumes.h"
#include "game/view/actor.h"

namespace {

// The length of the world matrix's y column is how long one local unit of height ends up in the
// world. It takes in the scales of all ancestors, so heads on differently scaled skeletons can be
// compared by one number.
float world_y_scale(const qm::Node* n) {
    return glm::length(qm::vec3(n->world()[1]));
}

}  // namespace

// Checks the node that find_head() hangs under the "Head" bone. Its scale differs per axis, so a
// head unit is wider (0.0567) than it is high (0.041). Asking again, or asking bone_node() for
// "head", must give the same node, or pieces could end up under different parents.
TEST(CostumeModels, HeadSpaceSitsOnTheHeadInHeadUnits) {
    qm::Scene sc;
    Actor a(sc);
    a.setup("a");
    qm::Node* head = Costumes::find_head(a.model);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->parent()->name, "Head");
    EXPECT_NEAR(head->scale().x, 0.0567f, 1e-6f);
    EXPECT_NEAR(head->scale().y, 0.041f, 1e-6f);
    EXPECT_NEAR(head->scale().z, 0.0425f, 1e-6f);
    EXPECT_EQ(Costumes::find_head(a.model), head) << "made once and reused";
    EXPECT_EQ(Costumes::bone_node(a.model, "head"), head);

    // A generic model is scaled up as a whole with its skeleton scaled back down: the head
    // space still comes out in the same world size.
    Actor b(sc);
    b.setup("z");
    qm::Node* hb = Costumes::find_head(b.model);
    ASSERT_NE(hb, nullptr);
    EXPECT_NEAR(world_y_scale(hb), 0.041f, 1e-4f);

    // A node with no head bone beneath it and a null model both give null, so callers have to
    // check the result.
    qm::Node* plain = sc.create("plain");
    EXPECT_EQ(Costumes::find_head(plain), nullptr);
    EXPECT_EQ(Costumes::find_head(nullptr), nullptr);
}

TEST(CostumeModels, ImportedSkeletonsAreMeasuredOrRebased) {
    qm::Scene sc;
    qm::Node* holder = sc.create("character");
    qm::Node* model = sc.create("model", holder);
    model->add_animation_player();
    qm::Node* skel = sc.create("Skeleton", model);
    skel->set_scale(0.01f);
    qm::Node* bone = sc.create("Head", skel);
    // No head_end: re-based against the character, so the head units keep their world size.
    qm::Node* space = Costumes::find_head(model);
    ASSERT_NE(space, nullptr);
    // The skeleton is scaled by 0.01, so the head space needs a local y scale of about 4.1 to come
    // out at 0.041 in the world.
    EXPECT_NEAR(world_y_scale(space), 0.041f, 1e-5f);

    // With a head_end bone the head's own height sets the scale.
    qm::Node* model2 = sc.create("model2", holder);
    model2->add_animation_player();
    qm::Node* head2 = sc.create("head", model2);
    qm::Node* end = sc.create("head_end", head2);
    end->set_position({0, 0.4f, 0});
    qm::Node* space2 = Costumes::find_head(model2);
    ASSERT_NE(space2, nullptr);
    // The head counts as 8 units high over nine tenths of the distance to head_end: 0.4 * 0.9 / 8
    // = 0.045 per unit, in place of the fixed 0.041.
    EXPECT_NEAR(space2->scale().y, 0.4f * 0.9f / 8.0f, 1e-6f);
    (void)bone;
}

TEST(CostumeModels, EveryItemBuildsInItsPlace) {
    qm::Scene sc;
    Actor a(sc);
    a.setup("a");
    qm::Node* head = Costumes::find_head(a.model);
    for (const Costumes::Item& it : Costumes::ITEMS) {
        qm::Node* piece = Costumes::build(it.id, head);
        ASSERT_NE(piece, nullptr) << it.id;
        EXPECT_EQ(piece->name, "costume_" + std::string(it.id));
        EXPECT_EQ(piece->parent(), head);
        // The box is measured relative to the head space, so the limits below are in head units,
        // not world units: a hat's top limit of 16.8 is about 0.69 in the world at 0.041 per unit.
        const qm::Aabb box = piece->subtree_bounds(head);
        ASSERT_TRUE(box.valid()) << it.id;
        if (it.slot == "hat") {
            EXPECT_GE(box.min.y, 3.0f) << it.id << " (visors, hoods and tentacles reach down)";
            EXPECT_LE(box.max.y, 16.8f) << it.id;
            EXPECT_GE(box.max.y, 9.0f) << it.id;
        } else {
            EXPECT_GE(box.min.y, -2.0f) << it.id;
            EXPECT_LE(box.max.y, 13.0f) << it.id;
            EXPECT_GE(box.max.z, 4.5f) << it.id << " sits at the front";
        }
        EXPECT_LE(std::fabs(box.min.x), 8.0f) << it.id;
        EXPECT_LE(std::fabs(box.max.x), 8.0f) << it.id;
        // The removal is queued, and the update with zero time lets it happen before the next item
        // is built, without moving time on.
        sc.queue_free(piece);
        sc.update(0);
    }
    // Glowing parts keep a glowing material; glass is see-through.
    qm::Node* crown = Costumes::build("crown", head);
    bool glows = false;
    crown->scene().each_node([&](qm::Node& n) {
        if (crown->is_ancestor_of(&n) && n.mesh && n.mesh->material &&
            n.mesh->material->is_emissive())
            glows = true;
    });
    EXPECT_TRUE(glows);
    qm::Node* mask = Costumes::build("diving", head);
    bool glass = false;
    // each_node() walks the whole scene, where the crown built above is still standing, so the
    // ancestor test limits the search to the mask's own parts.
    sc.each_node([&](qm::Node& n) {
        if (mask->is_ancestor_of(&n) && n.mesh && n.mesh->material &&
            n.mesh->material->is_transparent())
            glass = true;
    });
    EXPECT_TRUE(glass);

    EXPECT_EQ(Costumes::build("nothing", head), nullptr);
    EXPECT_EQ(Costumes::build("crown", nullptr), nullptr);
}

TEST(CostumeModels, CharactersPutPiecesOnAndTakeThemOff) {
    Costumes::install_builder();
    qm::Scene sc;
    Actor a(sc);
    a.setup("a");
    a.wear(qm::Json{{"hat", "crown"}, {"face", "sunglasses"}});
    EXPECT_EQ(a.costume_builds(), 2);
    qm::Node* head = Costumes::find_head(a.model);
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->find("costume_crown"), nullptr);
    EXPECT_NE(head->find("costume_sunglasses"), nullptr);
    // Only the hat slot differs from the first record. The build count stays at 2, where
    // rebuilding the sunglasses would make it 3.
    a.wear(qm::Json{{"hat", ""}, {"face", "sunglasses"}});
    sc.update(0);
    EXPECT_EQ(head->find("costume_crown"), nullptr);
    EXPECT_NE(head->find("costume_sunglasses"), nullptr);
    EXPECT_EQ(a.costume_builds(), 2) << "an unchanged slot is not rebuilt";
}

TEST(CostumeModels, RodHandIsTurnedAndScaled) {
    qm::Scene sc;
    Actor a(sc);
    a.setup("a");
    qm::Node* hand = Costumes::bone_node(a.model, "arm-right");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->parent()->name, "HandR");
    EXPECT_NEAR(hand->scale().x, 2.65f, 1e-5f);
    // A node's own scale does not affect its own position, so the 0.16 offset has to be multiplied
    // by 2.65 explicitly, giving 0.424.
    EXPECT_NEAR(hand->position().x, 0.16f * 2.65f, 1e-5f);
    const qm::vec3 x = hand->rotation() * qm::vec3(1, 0, 0);
    EXPECT_NEAR(x.y, 1.0f, 1e-5f) << "a quarter turn about the forward axis";
    EXPECT_EQ(Costumes::bone_node(a.model, "arm-right"), hand);
    EXPECT_EQ(Costumes::bone_node(a.model, "tail"), nullptr);
}
