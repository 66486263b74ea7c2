/*
 * Turns a model path into nodes in a scene, trying a mounted package first, then a file under the
 * root folder, then a registered builder. Parsed data and disk lookups are cached by path,
 * failures included, until set_root() or clear_cache() drops them; builders stay registered
 * through both.
 */
#include "engine/mesh/model_registry.h"

#include "engine/core/files.h"
#include "engine/core/resources.h"
#include "engine/mesh/gltf_model.h"
#include "engine/scene/scene.h"

namespace qm {

ModelRegistry::ModelRegistry() : root_(paths::resource("assets/models")) {}
ModelRegistry::~ModelRegistry() = default;

void ModelRegistry::set_root(std::string dir) {
    root_ = std::move(dir);
    // Both caches are keyed by relative path, so entries from the old folder would otherwise
    // answer for the new one.
    files_.clear();
    found_.clear();
}

void ModelRegistry::add_builder(std::string path, ModelBuilder b) {
    // A later builder for the same path replaces the earlier one.
    builders_[std::move(path)] = std::move(b);
}

bool ModelRegistry::has_builder(std::string_view path) const {
    return builders_.count(std::string(path)) > 0;
}

namespace {
bool safe_relative(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    size_t start = 0;
    // Checks one part between slashes at a time: "a/../b" fails on "..", "a//b" on its empty part.
    // The last part sets `start` to size + 1, which ends the loop.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != part.npos)
            return false;
        start = end + 1;
    }
    return true;
}

std::string stem(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string_view base = slash == path.npos ? path : path.substr(slash + 1);
    // The folder is cut off first, so a dot in a folder name is not taken for the extension:
    // "v1.2/boat" gives "boat", "pirate/palm.old.glb" gives "palm.old".
    size_t dot = base.rfind('.');
    return std::string(dot == base.npos ? base : base.substr(0, dot));
}
}  // namespace

std::string ModelRegistry::file_for(std::string_view path) const {
    if (!safe_relative(path)) return "";
    // The models folder is fixed while the game runs, and every fish in a pile asks again: the
    // answer is kept instead of asking the disk twice per item.
    std::string key(path);
    if (auto it = found_.find(key); it != found_.end()) return it->second;
    std::string f = files::join(root_, path);
    // A missing file is remembered as "" too, so one added later is noticed only after the caches
    // are cleared.
    if (!files::exists(f) || files::is_dir(f)) f.clear();
    found_.emplace(std::move(key), f);
    return f;
}

Node* ModelRegistry::instance(Scene& scene, std::string_view path, Node* parent) {
    std::string key(path);
    // A mounted package's model replaces the file of the same path (packages carry only
    // self-contained .glb files, so nothing else is read beside it).
    const std::string* packed = nullptr;
    if (const res::FileSet* set = res::mounted(); set && safe_relative(path))
        packed = set->find("assets/models/" + key);
    std::string file = packed ? std::string() : file_for(path);
    if (packed || !file.empty()) {
        // Package and disk data share this key: whichever was parsed first is used until the cache
        // is cleared.
        auto it = files_.find(key);
        if (it == files_.end()) {
            std::string err;
            auto data = packed ? load_glb_bytes(*packed, err) : load_gltf(file, err);
            // The null result is stored below as well, so a broken file is parsed and reported
            // once, and each request then falls through to the builder.
            if (!data) error_ = key + ": " + err;
            it = files_.emplace(key, std::move(data)).first;
        }
        if (it->second) return instantiate(*it->second, scene, parent, stem(path));
    }
    auto b = builders_.find(key);
    if (b == builders_.end()) return nullptr;
    Node* n = b->second(scene, parent);
    // A name the builder chose itself is kept.
    if (n && n->name.empty()) n->name = stem(path);
    return n;
}

void ModelRegistry::clear_cache() {
    files_.clear();
    found_.clear();
}

ModelRegistry& models() {
    static ModelRegistry r;
    return r;
}

}  // namespace qm
