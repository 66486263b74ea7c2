#pragma once
// Models by path. The game asks for "meshy/fisherman.glb" or "pirate/palm-detailed-bend.glb";
// the registry answers with a real glTF/GLB file from assets/models/ when one exists there, and
// otherwise with the procedural builder registered under the same path, so every path yields a
// real-looking object and the game never has to know which it got.
//
// Loaded files are parsed once per path; instances share their meshes, materials and clips.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/math.h"

namespace qm {

class Node;
class Scene;

// Builds a model under `parent` and returns its root.
using ModelBuilder = std::function<Node*(Scene& scene, Node* parent)>;

struct ModelData;  // a parsed file (model_registry.cpp)

class ModelRegistry {
public:
    ModelRegistry();
    ~ModelRegistry();

    // Where model files are looked up; the game's assets/models/ unless changed (tests).
    void set_root(std::string dir);
    const std::string& root() const { return root_; }

    void add_builder(std::string path, ModelBuilder builder);
    bool has_builder(std::string_view path) const;
    // The file behind a path ("" when there is none, or the path is not a safe relative path:
    // no "..", no leading "/", no empty parts).
    std::string file_for(std::string_view path) const;
    bool has_file(std::string_view path) const { return !file_for(path).empty(); }

    // A new instance under `parent` (the root when nullptr): from the file when it exists and
    // parses, else from the builder; nullptr when neither gives one. The instance's root is
    // named after the file, without folder and extension.
    Node* instance(Scene& scene, std::string_view path, Node* parent = nullptr);

    // Forgets parsed files (they are parsed again on the next request).
    void clear_cache();
    // The last load error, for a warning line.
    const std::string& last_error() const { return error_; }

private:
    std::string root_;
    std::unordered_map<std::string, ModelBuilder> builders_;
    std::unordered_map<std::string, std::shared_ptr<ModelData>> files_;  // nullptr: failed
    mutable std::unordered_map<std::string, std::string> found_;         // path → file or ""

    std::string error_;
};

// The registry of the running game.
ModelRegistry& models();

// Parses a glTF or GLB file into shared model data; nullptr and `error` on failure.
std::shared_ptr<ModelData> load_gltf(const std::string& file, std::string& error);
// The same for a binary GLB held in memory (a model from a mounted package).
std::shared_ptr<ModelData> load_glb_bytes(const std::string& bytes, std::string& error);
// Builds the nodes of parsed data under `parent`.
Node* instantiate(const ModelData& data, Scene& scene, Node* parent, std::string_view name);

}  // namespace qm
