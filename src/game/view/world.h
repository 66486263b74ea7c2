#pragma once
// The harbour's scenery, built once at every start of the harbour scene and coloured by the
// current harbour: sky, light and fog, the sea, the generated island with its shore rocks, the
// pier and its hidden extension, the props of the production chain, each harbour's own
// decorations, the beach toys, the decorations that grow with the lighthouse level, and the
// lighthouse. It also owns the small construction helpers and the puff, splash and burst
// effects the harbour's other parts use.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "game/state/layout.h"
#include "game/view/island.h"
#include "game/view/label3d.h"

class Game;
namespace qm {
class Scene;
}

class World {
public:
    World(qm::Scene& scene, Game& game);

    // The whole scenery, in the order the harbour builds it.
    void build();
    void build_environment();
    void build_sea();
    void build_island();
    void build_pier();
    void build_props();
    void build_decor();
    void build_lighthouse();
    // Rebuilt whenever the lighthouse level rises.
    void build_growth(int light_level);

    // Once per frame (the effects animate themselves; kept for the scenery that will move).
    void update(double dt);

    // ---- construction helpers -------------------------------------------------------------
    qm::Node* model(std::string_view path, const qm::vec3& pos, const qm::vec3& scale = qm::vec3(1),
                    float yaw = 0, qm::Node* parent = nullptr);
    // A moored boat: a model that bobs and joins `boats`. The builder says which models are
    // boats, so a renamed or missing model (its placeholder stands in) is still one.
    qm::Node* boat(std::string_view path, const qm::vec3& pos, float yaw);
    qm::Node* meshy(std::string_view path, const qm::vec3& pos, const qm::vec3& size, float yaw = 0,
                    qm::Node* parent = nullptr, bool stretch = false);
    // The fitted loader for any model path under assets/models/ ("buildings/cannery.glb"); a
    // missing model leaves an empty placeholder and a warning.
    qm::Node* fit_model(std::string_view full_path, const qm::vec3& pos, const qm::vec3& size,
                        float yaw = 0, qm::Node* parent = nullptr, bool stretch = false);
    qm::MaterialRef mat(const qm::Color& c, float roughness = 0.9f);
    qm::Node* box(const qm::vec3& size, const qm::vec3& pos, const qm::Color& c,
                  qm::Node* parent = nullptr);
    qm::Node* cyl(qm::Node* parent, float top_r, float bottom_r, float h, const qm::vec3& pos,
                  const qm::Color& c, int seg = 12);
    Label3D label3d(std::string_view text, const qm::vec3& pos, int size = 48,
                    qm::Node* parent = nullptr);
    void puff(const qm::vec3& pos, const qm::Color& c, float size);
    void splash_ring(const qm::vec3& pos);
    void burst(const qm::vec3& pos, const std::vector<qm::Color>& colors, int count);

    // ---- what the harbour and later parts read ----------------------------------------------
    int index = 0;  // the harbour's place in the catalogue, 0..4
    std::vector<harbour::Obstacle> decor_obst;
    std::vector<qm::NodeHandle> boats;  // the moored boats, in placing order (storms tie them)
    std::vector<island::Point> outline;
    qm::Node* dock_ext = nullptr;
    qm::Node* machine = nullptr;  // wobbles while a run is going
    qm::Node* lamp = nullptr;
    qm::Node* lighthouse = nullptr;  // the tower (the fog's target)
    qm::Node* growth = nullptr;
    qm::Node* sea = nullptr;
    int growth_level = -1;
    int missing_models = 0;  // paths that had neither a file nor a built-in version

private:
    void tray_table(const qm::vec3& pos, float w, float d, const qm::Color& apron);
    void palms();
    void beach_toys();
    void sandcastle(float x, float z);
    void umbrella(float x, float z, const qm::Color& c);
    void per_harbour();

    qm::Scene& scene_;
    Game& g_;
    size_t fixed_obst_ = 0;
    qm::Rng rng_;
    std::unordered_map<uint64_t, qm::MaterialRef> mats_;
    // Splash rings that have played, hidden and kept: eight fishers splash several times a
    // second, and each ring is nine nodes.
    std::vector<qm::NodeHandle> rings_;
};
