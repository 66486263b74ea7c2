// glTF 2.0 (.gltf with its buffers, or .glb) through tinygltf. What the game's models use is
// read: node tree with names and transforms, triangle meshes with normals, UVs and vertex
// colours, one material per primitive (base colour and texture, alpha mode, double-sided,
// emission, roughness and metalness), and node animations as named clips. Skinning is not
// applied: characters are rigid-part rigs whose bones are nodes, so a skinned mesh shows in its
// bind pose.
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/mesh/gltf_model.h"
#include "engine/mesh/model_registry.h"
#include "engine/scene/scene.h"

namespace qm {

namespace {

// Reads accessor element `i`, component `c`, as float (normalised integers to 0..1).
struct Reader {
    // The reader copies nothing: it holds this reference, a pointer to the accessor and a pointer
    // into the buffer bytes. The model must therefore outlive the reader, and its accessor and
    // buffer lists must not be resized meanwhile.
    const tinygltf::Model& m;
    const tinygltf::Accessor* a = nullptr;
    const unsigned char* base = nullptr;
    size_t stride = 0;
    int comps = 1;

    // Follows the chain accessor, buffer view, buffer and returns early at the first bad index or
    // size. Passing -1 is the normal way to ask for an absent attribute and simply leaves the
    // reader not ok.
    Reader(const tinygltf::Model& model, int index) : m(model) {
        if (index < 0 || index >= int(m.accessors.size())) return;
        const auto& acc = m.accessors[size_t(index)];
        if (acc.bufferView < 0 || acc.bufferView >= int(m.bufferViews.size())) return;
        const auto& view = m.bufferViews[size_t(acc.bufferView)];
        if (view.buffer < 0 || view.buffer >= int(m.buffers.size())) return;
        const auto& buf = m.buffers[size_t(view.buffer)];
        comps = tinygltf::GetNumComponentsInType(uint32_t(acc.type));
        int csize = tinygltf::GetComponentSizeInBytes(uint32_t(acc.componentType));
        if (comps <= 0 || csize <= 0) return;
        stride = size_t(acc.ByteStride(view));
        if (stride == 0) stride = size_t(comps * csize);
        // The last element needs only its own bytes, not a whole stride. Three float positions
        // interleaved at stride 24 end at start + 24 * 2 + 12 = start + 60. The count is tested
        // for zero first because count - 1 would wrap around.
        size_t start = view.byteOffset + acc.byteOffset;
        // The whole range must lie inside the buffer: a broken file must not read past it.
        if (acc.count == 0 ||
            start + stride * (acc.count - 1) + size_t(comps * csize) > buf.data.size())
            return;
        base = buf.data.data() + start;
        // Set last, after the checks above, so ok() can use this pointer alone as the sign that
        // the range was accepted.
        a = &acc;
    }
    bool ok() const { return a != nullptr; }
    size_t count() const { return a ? a->count : 0; }
    // Checks neither ok() nor the ranges of i and c, so callers test ok(), count() and comps
    // first. Multi-byte values go through memcpy because their place in the buffer need not be
    // aligned for the type.
    float get(size_t i, int c) const {
        const unsigned char* p = base + stride * i;
        switch (a->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + 4 * c, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                float v = float(p[c]);
                return a->normalized ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                float v = float(int8_t(p[c]));
                // The signed range has one more negative value than positive: -128 / 127 is about
                // -1.008, so it is clamped to -1. The 16-bit case below does the same for -32768.
                return a->normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p + 2 * c, 2);
                return a->normalized ? float(u) / 65535.0f : float(u);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                return a->normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p + 4 * c, 4);
                return float(u);
            }
            default:
                return 0.0f;
        }
    }
    // Kept apart from get() because a float holds whole numbers exactly only up to 2^24, and
    // larger vertex indices would be rounded. Like get(), it needs an ok reader and i below
    // count(). Types other than the three unsigned ones give 0.
    uint32_t index(size_t i) const {
        const unsigned char* p = base + stride * i;
        switch (a->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[0];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p, 2);
                return u;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p, 4);
                return u;
            }
            default:
                return 0;
        }
    }
};

Color factor_color(const std::vector<double>& f) {
    // glTF factors are linear; our colours are sRGB.
    auto enc = [](double v) { return float(std::pow(std::clamp(v, 0.0, 1.0), 1.0 / 2.2)); };
    if (f.size() < 3) return {1, 1, 1, 1};
    return {enc(f[0]), enc(f[1]), enc(f[2]), f.size() > 3 ? float(f[3]) : 1.0f};
}

// A bad material index yields a default Material, never null. The images list must line up with
// the model's image list, since textures are looked up in it by position.
MaterialRef convert_material(const tinygltf::Model& m, int index, std::vector<ImageRef>& images) {
    auto mat = std::make_shared<Material>();
    if (index < 0 || index >= int(m.materials.size())) return mat;
    const auto& src = m.materials[size_t(index)];
    const auto& pbr = src.pbrMetallicRoughness;
    mat->color = factor_color(pbr.baseColorFactor);
    mat->roughness = float(pbr.roughnessFactor);
    mat->metallic = float(pbr.metallicFactor);
    mat->double_sided = src.doubleSided;
    if (src.alphaMode == "BLEND") {
        mat->blend = Blend::Alpha;
        // A see-through surface that wrote depth would hide what is drawn behind it later.
        mat->depth_write = false;
        mat->casts_shadow = false;
    }
    Color e = factor_color(src.emissiveFactor);
    // glTF's default emissive factor is black; skipping near-black leaves the emission fields at
    // the Material defaults.
    if (e.r + e.g + e.b > 0.001f) {
        mat->emission = e;
        mat->emission_energy = 1.0f;
    }
    // A texture names its image through source, so there are two lookups, each of which may be -1.
    // The image entry itself may be null when its pixel format was not accepted, and the material
    // then has no texture.
    int tex = pbr.baseColorTexture.index;
    if (tex >= 0 && tex < int(m.textures.size())) {
        int src_img = m.textures[size_t(tex)].source;
        if (src_img >= 0 && src_img < int(images.size())) mat->texture = images[size_t(src_img)];
    }
    return mat;
}

// Merges the triangle primitives of one glTF mesh into a single vertex and index list, with one
// Surface per primitive marking its index range and material. Materials are converted on first use
// and cached in the list passed in, so primitives and meshes that name the same one share it.
// Returns null when no triangle was produced.
MeshRef convert_mesh(const tinygltf::Model& m, const tinygltf::Mesh& gm,
                     std::vector<MaterialRef>& materials, std::vector<ImageRef>& images) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gm.name;
    for (const auto& prim : gm.primitives) {
        // Points, lines, strips and fans are skipped. -1 is tinygltf's value for a mode that was
        // not set, and glTF's default is triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return Reader(m, it == prim.attributes.end() ? -1 : it->second);
        };
        Reader pos = attr("POSITION"), nrm = attr("NORMAL"), uv = attr("TEXCOORD_0"),
               col = attr("COLOR_0");
        if (!pos.ok() || pos.comps != 3) continue;
        // Indices in the file count from the primitive's own first vertex, while the mesh holds
        // the vertices of all primitives together. If 24 vertices are already stored, index 0 of
        // this primitive becomes 24.
        uint32_t base = uint32_t(mesh->verts.size());
        for (size_t i = 0; i < pos.count(); ++i) {
            MeshVertex v;
            v.pos = {pos.get(i, 0), pos.get(i, 1), pos.get(i, 2)};
            // Positions decide the vertex count. An attribute that is missing, shorter or of
            // another width leaves the MeshVertex default in place for the vertices it does not
            // cover.
            if (nrm.ok() && i < nrm.count() && nrm.comps == 3)
                v.normal = {nrm.get(i, 0), nrm.get(i, 1), nrm.get(i, 2)};
            if (uv.ok() && i < uv.count() && uv.comps == 2) v.uv = {uv.get(i, 0), uv.get(i, 1)};
            if (col.ok() && i < col.count() && col.comps >= 3)
                v.color = pack_color({col.get(i, 0), col.get(i, 1), col.get(i, 2),
                                      col.comps == 4 ? col.get(i, 3) : 1.0f});
            mesh->verts.push_back(v);
        }
        Surface s;
        s.first_index = uint32_t(mesh->indices.size());
        Reader idx(m, prim.indices);
        size_t nverts = pos.count();
        if (idx.ok()) {
            // The condition i + 2 < count drops an incomplete triangle at the end: 7 indices give
            // two triangles, and the seventh is ignored.
            for (size_t i = 0; i + 2 < idx.count(); i += 3) {
                uint32_t a = idx.index(i), b = idx.index(i + 1), c = idx.index(i + 2);
                if (a >= nverts || b >= nverts || c >= nverts) continue;  // broken index
                mesh->add_triangle(base + a, base + b, base + c);
            }
        } else {
            // Without usable indices, consecutive vertices form the triangles: (0, 1, 2), then (3,
            // 4, 5).
            for (uint32_t i = 0; i + 2 < nverts; i += 3)
                mesh->add_triangle(base + i, base + i + 1, base + i + 2);
        }
        s.index_count = uint32_t(mesh->indices.size()) - s.first_index;
        if (prim.material >= 0 && prim.material < int(materials.size())) {
            // The slots start out null, so a null slot means not converted yet.
            if (!materials[size_t(prim.material)])
                materials[size_t(prim.material)] = convert_material(m, prim.material, images);
            s.material = materials[size_t(prim.material)];
            if (col.ok()) {
                // A coloured-vertex model gets its own copy that reads the colours.
                s.material = s.material->clone();
                // These flags are set on the clone because the cached material may also serve
                // primitives without vertex colours. The colours are marked as not sRGB because
                // glTF stores COLOR_0 as linear values.
                s.material->vertex_colors = true;
                s.material->vertex_colors_srgb = false;
            }
        } else if (col.ok()) {
            s.material = std::make_shared<Material>();
            s.material->vertex_colors = true;
            s.material->vertex_colors_srgb = false;
        }
        if (!nrm.ok()) {
            // Flat-ish normals from the faces of this primitive only.
            for (uint32_t t = s.first_index; t + 2 < s.first_index + s.index_count; t += 3) {
                auto& a = mesh->verts[mesh->indices[t]];
                auto& b = mesh->verts[mesh->indices[t + 1]];
                auto& c = mesh->verts[mesh->indices[t + 2]];
                // The cross product is left unnormalised: its length is twice the triangle's area,
                // so larger faces weigh more where triangles share a vertex.
                vec3 n = glm::cross(b.pos - a.pos, c.pos - a.pos);
                a.normal += n, b.normal += n, c.normal += n;
            }
            for (size_t i = base; i < mesh->verts.size(); ++i) {
                float l = glm::length(mesh->verts[i].normal);
                // Where the sum is practically zero, as when opposite faces cancel out, dividing
                // by its length would give useless values, so the normal points up instead.
                mesh->verts[i].normal = l > 1e-12f ? mesh->verts[i].normal / l : vec3(0, 1, 0);
            }
        }
        // A primitive with no triangles left adds no surface, though its vertices stay in the
        // list.
        if (s.index_count > 0) mesh->surfaces.push_back(s);
    }
    mesh->touch();
    if (mesh->indices.empty()) return nullptr;
    return mesh;
}

}  // namespace

namespace {
// Declared ahead because both loaders below call it before its definition. Unnamed namespaces in
// one source file are the same namespace, so this and the later definition are one function.
std::shared_ptr<ModelData> convert_model(tinygltf::Model& m);
}  // namespace

std::shared_ptr<ModelData> load_gltf(const std::string& file, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    // The length test comes first because file.size() - 4 would wrap around for shorter names.
    // Only these two spellings select the binary reader; other names are parsed as JSON text.
    bool glb = file.size() >= 4 && (file.compare(file.size() - 4, 4, ".glb") == 0 ||
                                    file.compare(file.size() - 4, 4, ".GLB") == 0);
    bool ok = glb ? loader.LoadBinaryFromFile(&m, &err, &warn, file)
                  : loader.LoadASCIIFromFile(&m, &err, &warn, file);
    if (!ok) {
        error = err.empty() ? "cannot read the model" : err;
        return nullptr;
    }
    return convert_model(m);
}

// Reads the binary form only. The size limit is tested before the loader runs because the length
// is passed as an unsigned int; too many bytes fail with the generic message, as err is still
// empty then.
std::shared_ptr<ModelData> load_glb_bytes(const std::string& bytes, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    // No base directory: a packed model may not reach for files beside it.
    bool ok = bytes.size() <= 0x7fffffffu &&
              loader.LoadBinaryFromMemory(&m, &err, &warn,
                                          reinterpret_cast<const unsigned char*>(bytes.data()),
                                          unsigned(bytes.size()), "");
    if (!ok) {
        error = err.empty() ? "cannot read the model" : err;
        return nullptr;
    }
    return convert_model(m);
}

namespace {
// Works in dependency order: images, then meshes, which convert materials as they need them, then
// nodes, which refer to meshes, and last clips, which need the node table to find their targets.
std::shared_ptr<ModelData> convert_model(tinygltf::Model& m) {
    auto data = std::make_shared<ModelData>();

    std::vector<ImageRef> images;
    for (const auto& gi : m.images) {
        if (gi.width <= 0 || gi.height <= 0 || gi.bits != 8 || gi.component < 1 ||
            gi.image.size() < size_t(gi.width) * gi.height * gi.component) {
            // A null placeholder keeps later images at their own index, which the textures rely
            // on.
            images.push_back(nullptr);
            continue;
        }
        auto img = std::make_shared<Image>(gi.width, gi.height);
        for (size_t p = 0; p < size_t(gi.width) * gi.height; ++p)
            for (int c = 0; c < 4; ++c) {
                // Spreads the source channels over RGBA. A one-channel image repeats channel 0 in
                // red, green and blue; with one or three channels alpha has no source (-1) and
                // becomes 255.
                int sc = c < gi.component ? c : (c == 3 ? -1 : gi.component - 1);
                img->rgba[p * 4 + c] = sc < 0 ? 255 : gi.image[p * gi.component + sc];
            }
        images.push_back(img);
    }
    std::vector<MaterialRef> materials(m.materials.size());
    std::vector<MeshRef> meshes;
    for (const auto& gm : m.meshes) meshes.push_back(convert_mesh(m, gm, materials, images));

    // Nodes of the default scene (or all roots), parents before children.
    std::vector<int> roots;
    // Without a default scene the first one is used. With no scene at all, the roots are the nodes
    // that no other node lists as a child.
    int scene_index = m.defaultScene >= 0 ? m.defaultScene : (m.scenes.empty() ? -1 : 0);
    if (scene_index >= 0 && scene_index < int(m.scenes.size())) {
        roots = m.scenes[size_t(scene_index)].nodes;
    } else {
        std::vector<bool> child(m.nodes.size());
        for (const auto& n : m.nodes)
            for (int c : n.children)
                if (c >= 0 && c < int(child.size())) child[size_t(c)] = true;
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (!child[i]) roots.push_back(int(i));
    }
    // Maps a glTF node index to its place in data->nodes, with -1 for a node not placed. If glTF
    // node 5 is reached first, desc_of[5] is 0.
    std::vector<int> desc_of(m.nodes.size(), -1);
    std::vector<std::pair<int, int>> todo;  // glTF node, parent desc
    for (int r : roots) todo.push_back({r, -1});
    for (size_t k = 0; k < todo.size(); ++k) {
        // The pair is copied, not referenced, because the push_back at the end of the loop can
        // reallocate the list.
        auto [gi, parent] = todo[k];
        // A node already placed is skipped, so a node listed twice keeps its first parent and a
        // cycle in the file cannot keep the loop running.
        if (gi < 0 || gi >= int(m.nodes.size()) || desc_of[size_t(gi)] >= 0) continue;
        const auto& gn = m.nodes[size_t(gi)];
        ModelData::NodeDesc d;
        // Animation tracks are looked up by node name, so an unnamed node needs one too: glTF node
        // 7 becomes "node7".
        d.name = gn.name.empty() ? "node" + std::to_string(gi) : gn.name;
        d.parent = parent;
        if (gn.matrix.size() == 16) {
            mat4 mm;
            // Both glTF and glm store matrices by column, so i / 4 is the column and i % 4 the
            // row: elements 12 to 14 land in mm[3], the translation.
            for (int i = 0; i < 16; ++i) mm[i / 4][i % 4] = float(gn.matrix[size_t(i)]);
            vec3 skew;
            vec4 persp;
            glm::decompose(mm, d.scale, d.rot, d.pos, skew, persp);
        } else {
            if (gn.translation.size() == 3)
                d.pos = {float(gn.translation[0]), float(gn.translation[1]),
                         float(gn.translation[2])};
            if (gn.rotation.size() == 4)
                d.rot = quat(float(gn.rotation[3]), float(gn.rotation[0]), float(gn.rotation[1]),
                             float(gn.rotation[2]));
            if (gn.scale.size() == 3)
                d.scale = {float(gn.scale[0]), float(gn.scale[1]), float(gn.scale[2])};
        }
        if (gn.mesh >= 0 && gn.mesh < int(meshes.size())) d.mesh = meshes[size_t(gn.mesh)];
        desc_of[size_t(gi)] = int(data->nodes.size());
        data->nodes.push_back(std::move(d));
        // Children go to the end of the queue, after their parent has its place, so a parent's
        // index is always lower than its child's. instantiate() depends on this order.
        for (int c : gn.children) todo.push_back({c, desc_of[size_t(gi)]});
    }

    for (const auto& ga : m.animations) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = ga.name.empty() ? "anim" + std::to_string(data->clips.size()) : ga.name;
        clip->length = 0;
        for (const auto& ch : ga.channels) {
            // Channels aimed at a node outside the chosen scene are dropped, since no track name
            // exists for them.
            if (ch.target_node < 0 || ch.target_node >= int(desc_of.size()) ||
                desc_of[size_t(ch.target_node)] < 0 || ch.sampler < 0 ||
                ch.sampler >= int(ga.samplers.size()))
                continue;
            const auto& smp = ga.samplers[size_t(ch.sampler)];
            Reader in(m, smp.input), out(m, smp.output);
            if (!in.ok() || !out.ok()) continue;
            bool cubic = smp.interpolation == "CUBICSPLINE";
            size_t n = in.count();
            // A cubic spline stores three outputs per key: in-tangent, value, out-tangent. Only
            // the value is kept, so key 2 reads element 2 * 3 + 1 = 7.
            if (out.count() < n * (cubic ? 3 : 1)) continue;
            BoneTrack& tr = clip->track(data->nodes[size_t(desc_of[size_t(ch.target_node)])].name);
            for (size_t i = 0; i < n; ++i) {
                float t = in.get(i, 0);
                // The length is the latest key time over the channels read. It grows before the
                // path is tested, so a channel that adds no keys here, such as morph weights, can
                // still lengthen the clip.
                clip->length = std::max(clip->length, t);
                size_t o = cubic ? i * 3 + 1 : i;  // the value between the two tangents
                if (ch.target_path == "translation" && out.comps == 3)
                    tr.position.add(t, {out.get(o, 0), out.get(o, 1), out.get(o, 2)});
                else if (ch.target_path == "scale" && out.comps == 3)
                    tr.scale.add(t, {out.get(o, 0), out.get(o, 1), out.get(o, 2)});
                else if (ch.target_path == "rotation" && out.comps == 4)
                    tr.rotation.add(t, glm::normalize(quat(out.get(o, 3), out.get(o, 0),
                                                           out.get(o, 1), out.get(o, 2))));
            }
        }
        data->clips.push_back(clip);
    }
    return data;
}
}  // namespace

// Builds the node tree in one pass, giving nodes the names the clip tracks use. The new root joins
// the scene last, once its children and player are in place; a null parent means the scene's own
// root.
Node* instantiate(const ModelData& data, Scene& scene, Node* parent, std::string_view name) {
    // One root above the file's own roots, so a model is always a single node to place.
    Node* root = scene.create_detached(name);
    std::vector<Node*> made(data.nodes.size(), nullptr);
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const auto& d = data.nodes[i];
        Node* n = scene.create_detached(d.name);
        n->set_position(d.pos);
        n->set_rotation(d.rot);
        n->set_scale(d.scale);
        if (d.mesh) n->set_mesh(d.mesh);
        made[i] = n;
        // The parent is already in made because data.nodes lists parents before children; another
        // order would give a null pointer here.
        Node* p = d.parent >= 0 ? made[size_t(d.parent)] : root;
        p->add_child(n);
    }
    if (!data.clips.empty()) {
        AnimationPlayer& player = root->add_animation_player();
        for (const auto& c : data.clips) player.add(c);
    }
    (parent ? parent : scene.root())->add_child(root);
    return root;
}

}  // namespace qm
