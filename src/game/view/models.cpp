#include "game/view/models.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/mesh/builders.h"
#include "engine/mesh/model_registry.h"

namespace models {

// There is no gamma step here: 0x2F5D8C gives red 47 / 255 = 0.184, still sRGB, and kit_material()
// marks vertex colours as such. Bits above the low 24 are dropped.
qm::Color col(uint32_t rgb) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, 1.0f};
}

const qm::MaterialRef& kit_material() {
    static qm::MaterialRef m = [] {
        auto mat = qm::make_material({1, 1, 1, 1}, 0.9f);
        mat->vertex_colors = true;
        mat->vertex_colors_srgb = true;
        return mat;
    }();
    return m;
}

// A point is scaled first, then turned, then moved, so `scale` acts along the shape's own axes.
qm::mat4 place(const qm::vec3& pos, const qm::vec3& rot, const qm::vec3& scale) {
    qm::mat4 m = glm::translate(qm::mat4(1.0f), pos);
    m = m * glm::mat4_cast(qm::euler_yxz(rot));
    return glm::scale(m, scale);
}

Kit::Kit() : mesh(std::make_shared<qm::Mesh>()) {}

int Kit::sides(float r, int full, int least, float turn) const {
    // std::clamp needs its low bound no higher than its high one, so a caller asking for fewer
    // sides than `least` gets what it asked for.
    least = std::min(least, full);
    const float rp = r * px_per_unit;
    if (px_per_unit <= 0 || !(rp > 0)) return full;
    // Also keeps acos in its domain: below 0.375 px its argument would drop under -1.
    if (rp <= TOLERANCE_PX) return least;
    // A chord of angle a leaves the arc by at most r (1 - cos a/2).
    const float step = 2.0f * std::acos(1.0f - TOLERANCE_PX / rp);
    // A radius of 3 px gives acos(0.75) = 0.723, a step of 1.445 and 4.35 steps in a full turn, so
    // 5 sides. The small subtraction stops rounding noise on a whole quotient from adding a side.
    return std::clamp(int(std::ceil(turn / step - 1e-3f)), least, full);
}

// `build` runs five times, so it must give the same model each time and keep no state between
// runs.
qm::MeshRef build_levels(const std::function<void(Kit&)>& build, const std::string& name) {
    Kit full;
    build(full);
    if (!name.empty()) full.mesh->name = name;
    const float extent = full.mesh->bounds().largest_extent();
    // An empty mesh has no size to divide by and goes without levels.
    if (!(extent > 0)) return full.mesh;
    for (float px : LEVEL_PX) {
        Kit k;
        // A model 2 units long at the 64 px level gets 32 pixels per unit.
        k.px_per_unit = px / extent;
        build(k);
        k.mesh->name = full.mesh->name;
        full.mesh->add_level(k.mesh, px);
    }
    Kit stand_in;
    stand_in.px_per_unit = CASTER_PX / extent;
    stand_in.caster = true;
    build(stand_in);
    stand_in.mesh->name = full.mesh->name;
    full.mesh->set_caster(stand_in.mesh, CASTER_PX);
    return full.mesh;
}

Kit& Kit::add(const qm::Mesh& m, const qm::mat4& xf, const qm::Color& c) {
    mesh->append(m, xf, qm::pack_color(c));
    return *this;
}

Kit& Kit::box(const qm::vec3& size, const qm::vec3& pos, const qm::Color& c, const qm::vec3& rot) {
    static qm::MeshRef unit = qm::mesh::box(qm::vec3(1));
    return add(*unit, place(pos, rot, size), c);
}

Kit& Kit::rbox(const qm::vec3& size, float radius, const qm::vec3& pos, const qm::Color& c,
               const qm::vec3& rot) {
    // A box's corner stands 0.41 r off the rounding; a bevel's middle 0.08 r.
    const float rp =
        std::min(radius, 0.5f * std::min(size.x, std::min(size.y, size.z))) * px_per_unit;
    // The plain box serves up to a radius of about 1.8 px (0.75 / 0.415), one bevel up to about
    // 9.7 px (0.75 / 0.077).
    if (px_per_unit > 0 && rp * 0.415f <= TOLERANCE_PX) return box(size, pos, c, rot);
    if (px_per_unit > 0 && rp * 0.077f <= TOLERANCE_PX)
        return add(*qm::mesh::fitted_rounded_box(size, radius, 1), place(pos, rot), c);
    // Built at its real size, since scaling a unit shape would stretch the rounding too.
    return add(*qm::mesh::rounded_box(size, radius, 2), place(pos, rot), c);
}

Kit& Kit::cyl(float top_r, float bottom_r, float h, const qm::vec3& pos, const qm::Color& c,
              int seg, const qm::vec3& rot) {
    seg = sides(std::max(top_r, bottom_r), seg, 4, qm::TAU);
    return add(*qm::mesh::cylinder(top_r, bottom_r, h, seg), place(pos, rot), c);
}

Kit& Kit::ball(float r, const qm::vec3& pos, const qm::Color& c, const qm::vec3& scale, int seg,
               int rings) {
    // Segments go round the y axis; rings from pole to pole.
    const float around = r * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float across = std::max(around, r * std::fabs(scale.y));
    seg = sides(around, seg, 4, qm::TAU);
    // Pole to pole is half a turn, hence PI.
    rings = sides(across, rings, 2, qm::PI);
    return add(*qm::mesh::sphere(r, seg, rings), place(pos, qm::vec3(0), scale), c);
}

Kit& Kit::torus(float inner, float outer, const qm::vec3& pos, const qm::Color& c,
                const qm::vec3& rot, int rings, int seg) {
    rings = sides(outer, rings, 6, qm::TAU);
    // The tube's radius is half the gap between the two radii.
    seg = sides(0.5f * std::fabs(outer - inner), seg, 3, qm::TAU);
    return add(*qm::mesh::torus(inner, outer, rings, seg), place(pos, rot), c);
}

qm::Node* make_node(qm::Scene& scene, qm::Node* parent, std::string_view name) {
    return parent ? scene.create(name, parent) : scene.create_detached(name);
}

qm::Node* kit_node(qm::Scene& scene, const qm::MeshRef& mesh, qm::Node* parent,
                   std::string_view name) {
    qm::Node* n = make_node(scene, parent, name);
    n->set_mesh(mesh, kit_material());
    return n;
}

void register_builder(std::string path, Builder b) {
    qm::models().add_builder(std::move(path), std::move(b));
}

void register_mesh(std::string path, std::function<void(Kit&)> build) {
    // Copies of the builder share this one slot, so the mesh is built once whichever copy runs.
    auto cache = std::make_shared<qm::MeshRef>();
    std::string name = path;
    register_builder(std::move(path), [cache, build, name](qm::Scene& s, qm::Node* parent) {
        if (!*cache) {
            *cache = build_levels(build, name);
        }
        return kit_node(s, *cache, parent, name);
    });
}

// Registers first, so the answer does not depend on whether a model was requested earlier.
bool has_builtin(std::string_view path) {
    register_all();
    return qm::models().has_builder(path);
}

qm::Node* instance(qm::Scene& scene, std::string_view path, qm::Node* parent) {
    register_all();
    qm::ModelRegistry& r = qm::models();
    // A file at the path wins over the built-in version. Files are instanced under a parent,
    // so a detached request gets a detached holder to carry the file's nodes.
    if (!parent && r.has_file(path)) {
        qm::Node* holder = scene.create_detached(std::string(path));
        if (r.instance(scene, path, holder)) return holder;
        scene.queue_free(holder);
        return nullptr;
    }
    return r.instance(scene, path, parent);
}

}  // namespace models
