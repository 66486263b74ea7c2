#pragma once
// Every model the game asks for by path (under assets/models/) has a built-in procedural version
// of the same name: low-poly, vertex-coloured, one shared material, so instances of a prop batch
// into one draw. A real model file at the path, when the engine can load it, wins.
//
// Builders put their parts together with a Kit: boxes, cylinders, cones and balls merged into
// one mesh per model (per bone for characters), built once per run and shared by every instance.
#include <functional>
#include <string>
#include <string_view>

#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace models {

// The one white, vertex-coloured material all built-in props share.
const qm::MaterialRef& kit_material();

class Kit {
public:
    Kit();
    qm::MeshRef mesh;
    // 0: the model as it is seen up close. Otherwise the pixels a unit of the model spans at
    // most where this build is drawn: every round shape gets the fewest segments whose outline
    // stays within TOLERANCE_PX of the true curve there (never more than up close).
    float px_per_unit = 0;
    static constexpr float TOLERANCE_PX = 0.75f;
    // Building the stand-in drawn into the shadow map while the model moves: parts that hide
    // inside its outline may be left out.
    bool caster = false;

    // Shapes centred at `pos`, turned by yaw-pitch-roll `rot`, coloured `c`.
    Kit& box(const qm::vec3& size, const qm::vec3& pos, const qm::Color& c,
             const qm::vec3& rot = qm::vec3(0));
    Kit& rbox(const qm::vec3& size, float radius, const qm::vec3& pos, const qm::Color& c,
              const qm::vec3& rot = qm::vec3(0));
    // Cylinder or cone standing on its centre line (height along y before `rot`).
    Kit& cyl(float top_r, float bottom_r, float h, const qm::vec3& pos, const qm::Color& c,
             int seg = 10, const qm::vec3& rot = qm::vec3(0));
    Kit& ball(float r, const qm::vec3& pos, const qm::Color& c, const qm::vec3& scale = qm::vec3(1),
              int seg = 10, int rings = 6);
    Kit& torus(float inner, float outer, const qm::vec3& pos, const qm::Color& c,
               const qm::vec3& rot = qm::vec3(0), int rings = 16, int seg = 6);
    // Any mesh, moved and tinted.
    Kit& add(const qm::Mesh& m, const qm::mat4& xf, const qm::Color& c);

private:
    // Sides for `turn` radians of a curve of radius `r`, between `least` and `full`.
    int sides(float r, int full, int least, float turn) const;
};

qm::mat4 place(const qm::vec3& pos, const qm::vec3& rot = qm::vec3(0),
               const qm::vec3& scale = qm::vec3(1));

// A new empty node under `parent`, or outside the tree when `parent` is nullptr.
qm::Node* make_node(qm::Scene& scene, qm::Node* parent, std::string_view name = {});
// A node showing `mesh` with the kit material under `parent` (detached when nullptr).
qm::Node* kit_node(qm::Scene& scene, const qm::MeshRef& mesh, qm::Node* parent,
                   std::string_view name = {});

// Builds the whole object of one asset under `parent` and returns its root.
using Builder = std::function<qm::Node*(qm::Scene&, qm::Node* parent)>;
// A model built up close and again for each size in LEVEL_PX, the lighter builds its levels
// (qm::MeshLevel), each drawn while the model looks shorter than its size.
inline constexpr float LEVEL_PX[] = {64.0f, 44.0f, 22.0f};
// The size the shadow stand-in is built for (qm::Mesh::set_caster): moving belt items cast
// shadows of about twenty texels, which the filter shows as about ten pixels would look.
inline constexpr float CASTER_PX = 11.0f;
// Every build takes `name` when one is given, else the name the full build gave itself.
qm::MeshRef build_levels(const std::function<void(Kit&)>& build, const std::string& name = {});
// A builder that makes one shared mesh (built on first use) and instances it.
void register_mesh(std::string path, std::function<void(Kit&)> build);
void register_builder(std::string path, Builder b);
// The built-in version is known for `path`.
bool has_builtin(std::string_view path);

// A new object for the asset at `path` under `parent` (detached when nullptr): the file
// when one can be loaded, else the built-in version. nullptr when neither exists: the caller
// decides on a fallback, nothing is logged here.
qm::Node* instance(qm::Scene& scene, std::string_view path, qm::Node* parent = nullptr);

// Registers every built-in model (called once; safe to call again).
void register_all();

// Colour helper for the builders: 0xRRGGBB.
qm::Color col(uint32_t rgb);

}  // namespace models
