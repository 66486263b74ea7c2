// The decorations in the harbour: built from the record at the start, each at its place with
// its model, and the ground it covers kept from the player.
#include "engine/mesh/model_registry.h"
#include "festival_fixture.h"
#include "game/state/decor.h"
#include "game/view/decor_models.h"
#include "game/view/models.h"
#include "game/view/style.h"

using qm::Json;

using DecorationsTest = FestivalFixture;

namespace {

// Meshes under a node, its own included.
int meshes_under(const qm::Node* n) {
    int count = n->mesh ? 1 : 0;
    for (const qm::Node* c : n->children()) count += meshes_under(c);
    return count;
}

}  // namespace

TEST_F(DecorationsTest, OwnedOnesStandAtTheStartEachOnce) {
    g.s["decor"] = Json::array({"statue", "fountain", "no-such-thing", "statue", 7});
    rebuild();
    ASSERT_NE(decor->node("statue"), nullptr);
    ASSERT_NE(decor->node("fountain"), nullptr);
    EXPECT_EQ(decor->node("flags"), nullptr);
    EXPECT_EQ(decor->node("no-such-thing"), nullptr);
    EXPECT_EQ(decor->obstacles().size(), 2u);
    int statues = 0;
    for (const qm::Node* c : owner->sc.root()->children()) statues += c->name == "decor_statue";
    EXPECT_EQ(statues, 1);
    EXPECT_EQ(decor->node("statue")->position(), (qm::vec3{-12.4f, 0.0f, 12.6f}));
    // Asked again, the one standing is handed back rather than a second one built.
    EXPECT_EQ(decor->build("statue"), decor->node("statue"));
    EXPECT_EQ(decor->build("nothing"), nullptr);
    EXPECT_EQ(decor->obstacles().size(), 2u);
}

TEST_F(DecorationsTest, EveryDecorationHasItsOwnModel) {
    for (const Decor::Item& it : Decor::ITEMS) {
        const std::string path = decor_models::path(it.id);
        EXPECT_TRUE(models::has_builtin(path)) << path;
        qm::Node* n = decor->build(it.id);
        ASSERT_NE(n, nullptr) << it.id;
        EXPECT_EQ(n->name, "decor_" + std::string(it.id));
        EXPECT_FLOAT_EQ(n->position().x, float(it.x));
        EXPECT_FLOAT_EQ(n->position().z, float(it.z));
        EXPECT_GE(meshes_under(n), 1) << it.id;
        // A purchase shows with a pop: it starts small and grows to full size.
        EXPECT_LT(n->scale().x, 1.0f) << it.id;
        // At full size each stands at least knee high on the ground.
        qm::Node* full = decor_models::place(owner->sc, it.id, nullptr);
        const qm::Aabb box = full->subtree_bounds(nullptr);
        ASSERT_TRUE(box.valid()) << it.id;
        EXPECT_NEAR(box.min.y, 0.0f, 0.05f) << it.id;
        EXPECT_GT(box.max.y, 0.9f) << it.id;
        if (it.id == "anchor") {
            EXPECT_NEAR(box.max.y, 3.4f, 0.15f);  // about 3.4 m tall
        }
        owner->sc.queue_free(full);
    }
    // The lanterns and the gold fish glow.
    auto glows = [](const qm::Node* n) {
        bool any = false;
        std::function<void(const qm::Node*)> walk = [&](const qm::Node* m) {
            if (m->mesh && m->mesh->material && m->mesh->material->is_emissive()) any = true;
            for (const qm::Node* c : m->children()) walk(c);
        };
        walk(n);
        return any;
    };
    EXPECT_TRUE(glows(decor->node("arch")));
    EXPECT_TRUE(glows(decor->node("goldfish")));
    EXPECT_FALSE(glows(decor->node("statue")));
    // The fountain's fish is its own part and bobs.
    EXPECT_NE(decor->node("fountain")->find("mover"), nullptr);
    EXPECT_EQ(decor->obstacles().size(), 10u);
}

TEST_F(DecorationsTest, GroundTheyCoverKeepsThePlayerOut) {
    std::vector<harbour::Obstacle> bench;
    decor_models::footprint("bench", bench);
    ASSERT_EQ(bench.size(), 1u);
    // Turned a quarter turn: it runs along z.
    EXPECT_NEAR(bench[0].x0, -12.2, 1e-6);
    EXPECT_NEAR(bench[0].x1, -12.2, 1e-6);
    EXPECT_NEAR(std::abs(bench[0].z1 - bench[0].z0), 2.1, 1e-6);

    std::vector<harbour::Obstacle> fountain;
    decor_models::footprint("fountain", fountain);
    ASSERT_EQ(fountain.size(), 1u);
    double x = -1.6 + 0.5, z = 4.0;
    harbour::push_out(x, z, fountain);
    EXPECT_NEAR(std::hypot(x + 1.6, z - 4.0), fountain[0].r + harbour::CLEARANCE, 1e-6);
    std::vector<harbour::Obstacle> none;
    decor_models::footprint("unknown", none);
    EXPECT_TRUE(none.empty());
}
