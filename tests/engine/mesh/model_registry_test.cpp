/*
 * Writes small model files into a temporary folder and asks ModelRegistry for instances, to pin
 * down when a file is used, when a registered builder stands in for it, and when nothing comes
 * back. The model is made in memory: raw numbers are appended to a byte buffer, the buffer becomes
 * base64 text, and the text is embedded in glTF JSON as a data URI. The offsets in that JSON have
 * to match the order and sizes of the appended values. The registry needs its root folder set
 * first, because model paths are resolved against it.
 */
#include "engine/mesh/model_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/mesh/builders.h"
#include "engine/mesh/rig.h"
#include "engine/scene/scene.h"
#include "support/temp_dir.h"

using namespace qm;

namespace {

// Packs three bytes into a 24-bit number and cuts it into four 6-bit indices into the table. A
// missing second or third byte counts as zero and its character becomes '='. The 76 bytes of
// tiny_gltf make 25 full groups and one lone byte, so 104 characters ending in "==".
std::string base64(const std::vector<uint8_t>& d) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < d.size(); i += 3) {
        uint32_t v = uint32_t(d[i]) << 16 | (i + 1 < d.size() ? uint32_t(d[i + 1]) << 8 : 0) |
                     (i + 2 < d.size() ? d[i + 2] : 0);
        out += t[v >> 18 & 63];
        out += t[v >> 12 & 63];
        out += i + 1 < d.size() ? t[v >> 6 & 63] : '=';
        out += i + 2 < d.size() ? t[v & 63] : '=';
    }
    return out;
}

// Copies each value's bytes in the machine's own order, which fits glTF's little-endian buffers on
// a little-endian host. Callers name T themselves: left to deduction, {0, 1, 2, 0} would be
// written as ints, not 16-bit indices.
template <class T>
void put(std::vector<uint8_t>& b, std::initializer_list<T> vals) {
    for (T v : vals) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        b.insert(b.end(), raw, raw + sizeof(T));
    }
}

// A two-node model: a red triangle "body" with a child "head" that bobs in a clip "bob".
std::string tiny_gltf() {
    std::vector<uint8_t> b;
    put<float>(b, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // 36 bytes of positions
    // The fourth index is never drawn. It fills 6 bytes up to 8, so the floats after it start at
    // 36 + 8 = 44, a multiple of four as glTF asks.
    put<uint16_t>(b, {0, 1, 2, 0});              // 8 bytes of indices (padded)
    put<float>(b, {0, 1});                       // 8 bytes of key times
    put<float>(b, {0, 1, 0, 0, 2, 0});           // 24 bytes of translations
    // The views below cut the buffer at 0, 36, 44 and 52, and 52 + 24 gives the byteLength of 76.
    // Changing a put call above means changing these numbers too.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
 "nodes":[{"name":"body","mesh":0,"children":[1]},{"name":"head","translation":[0,1,0]}],
 "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
 "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1]}}],
 "animations":[{"name":"bob","channels":[{"sampler":0,"target":{"node":1,"path":"translation"}}],
   "samplers":[{"input":2,"output":3}]}],
 "buffers":[{"byteLength":76,"uri":"data:application/octet-stream;base64,)" +
           base64(b) + R"("}],
 "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6},
   {"buffer":0,"byteOffset":44,"byteLength":8},{"buffer":0,"byteOffset":52,"byteLength":24}],
 "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"},
   {"bufferView":2,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},
   {"bufferView":3,"componentType":5126,"count":2,"type":"VEC3"}]})";
}

}  // namespace

TEST(Models, AFileWinsOverTheBuilderOfTheSamePath) {
    TempDir d;
    ASSERT_TRUE(files::make_dirs(d.file("props")));
    ASSERT_TRUE(files::write(d.file("props/buoy.gltf"), tiny_gltf()));
    ModelRegistry reg;
    reg.set_root(d.path());
    int built = 0;
    // Counts its calls through the captured reference, which is how the test tells a built model
    // from a loaded one.
    auto builder = [&](Scene& s, Node* parent) {
        ++built;
        Node* n = s.create("", parent);
        n->set_mesh(mesh::sphere(0.5f), make_toon(hex("FF5A5F")));
        return n;
    };
    reg.add_builder("props/buoy.gltf", builder);
    reg.add_builder("props/crate.glb", builder);

    Scene s;
    Node* buoy = reg.instance(s, "props/buoy.gltf");
    ASSERT_NE(buoy, nullptr) << reg.last_error();
    EXPECT_EQ(built, 0);
    // The name comes from the path without folder and extension. The file's own root node, "body",
    // sits below this node.
    EXPECT_EQ(buoy->name, "buoy");
    Node* body = buoy->find("body");
    Node* head = buoy->find("head");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->parent(), body);
    ASSERT_TRUE(body->mesh);
    EXPECT_EQ(body->mesh->mesh->triangle_count(), 1u);
    ASSERT_EQ(body->mesh->mesh->surfaces.size(), 1u);
    const MaterialRef& mat = body->mesh->material_for(0);
    ASSERT_TRUE(mat);
    EXPECT_NEAR(mat->color.r, 1.0f, 1e-4);
    EXPECT_NEAR(mat->color.g, 0.0f, 1e-4);
    Aabb box = buoy->subtree_bounds(buoy);
    EXPECT_NEAR(box.max.x, 1.0f, 1e-5);

    // The file's clip plays on its nodes.
    AnimationPlayer* player = buoy->find_animation_player();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->has("bob"));
    player->set_loop("bob", true);
    player->play("bob", 0);
    // Half a second lies midway between the key at 0 (y = 1) and the key at 1 (y = 2), so the head
    // stands at 1.5.
    s.update(0.5);
    EXPECT_NEAR(head->position().y, 1.5f, 1e-4);

    // Two instances share the parsed meshes.
    Node* again = reg.instance(s, "props/buoy.gltf", buoy);
    EXPECT_EQ(again->find("body")->mesh->mesh, body->mesh->mesh);
    EXPECT_EQ(again->parent(), buoy);

    // No file: the builder of the same name.
    Node* crate = reg.instance(s, "props/crate.glb");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(built, 1);
    // The builder never mentions "crate", so this name too is taken from the path.
    EXPECT_EQ(crate->name, "crate");
}

TEST(Models, UnsafeMissingAndBrokenPaths) {
    TempDir d;
    ASSERT_TRUE(files::write(d.file("broken.glb"), "not a model"));
    ASSERT_TRUE(files::write(d.file("secret.gltf"), tiny_gltf()));
    ModelRegistry reg;
    ASSERT_TRUE(files::make_dirs(d.file("models")));
    // The root is a subfolder, and secret.gltf really exists one level above it. A null for
    // "../secret.gltf" therefore can't be put down to a missing file.
    reg.set_root(d.file("models"));
    Scene s;
    for (const char* p : {"../secret.gltf", "/etc/passwd", "a//b.glb", "./x.glb", "", "dir/"})
        EXPECT_EQ(reg.file_for(p), "") << p;
    EXPECT_EQ(reg.instance(s, "../secret.gltf"), nullptr);
    EXPECT_EQ(reg.instance(s, "nothing/here.glb"), nullptr);
    // A broken file falls back to the builder, and says why.
    reg.set_root(d.path());
    reg.add_builder("broken.glb",
                    [](Scene& sc, Node* parent) { return sc.create("made", parent); });
    Node* n = reg.instance(s, "broken.glb");
    ASSERT_NE(n, nullptr);
    // A name given by the builder stays; it is not replaced by "broken" from the path.
    EXPECT_EQ(n->name, "made");
    EXPECT_FALSE(reg.last_error().empty());
}
