#include "game/view/models.h"

#include "engine/core/files.h"
#include "engine/mesh/builders.h"
#include "engine/mesh/model_registry.h"

namespace models {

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

qm::mat4 place(const qm::vec3& pos, const qm::vec3& rot, const qm::vec3& scale) {
    qm::mat4 m = glm::translate(qm::mat4(1.0f), pos);
    m = m * glm::mat4_cast(qm::euler_yxz(rot));
    return glm::scale(m, scale);
}

Kit::Kit() : mesh(std::make_shared<qm::Mesh>()) {}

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
    return add(*qm::mesh::rounded_box(size, radius, 2), place(pos, rot), c);
}

Kit& Kit::cyl(float top_r, float bottom_r, float h, const qm::vec3& pos, const qm::Color& c,
              int seg, const qm::vec3& rot) {
    return add(*qm::mesh::cylinder(top_r, bottom_r, h, seg), place(pos, rot), c);
}

Kit& Kit::ball(float r, const qm::vec3& pos, const qm::Color& c, const qm::vec3& scale, int seg,
               int rings) {
    return add(*qm::mesh::sphere(r, seg, rings), place(pos, qm::vec3(0), scale), c);
}

Kit& Kit::torus(float inner, float outer, const qm::vec3& pos, const qm::Color& c,
                const qm::vec3& rot, int rings, int seg) {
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
    auto cache = std::make_shared<qm::MeshRef>();
    std::string name = path;
    register_builder(std::move(path), [cache, build, name](qm::Scene& s, qm::Node* parent) {
        if (!*cache) {
            Kit k;
            build(k);
            k.mesh->name = name;
            *cache = k.mesh;
        }
        return kit_node(s, *cache, parent, name);
    });
}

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
