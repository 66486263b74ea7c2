#pragma once
// The one lookup for the game's own resource files (i18n/, legal/, assets/): a mounted data
// package first, then the file under the resource directory. Everything the game reads by a
// resource path goes through here, so a package's file replaces the app's file of the same path
// for every reader alike, and a reader never opens a path a package could not also supply.
//
// A package is mounted once, at start-up, before any scene reads a resource; it is held in
// memory as the bytes that were verified, so what is read later is exactly what was checked.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm::res {

// Files by relative path ("i18n/de.json"), read-only once mounted.
struct FileSet {
    std::unordered_map<std::string, std::string> files;
    bool has(std::string_view relative) const;
    const std::string* find(std::string_view relative) const;
};

// Replaces the mounted set (nullptr unmounts). Game thread, before scenes read resources.
void mount(std::shared_ptr<const FileSet> files);
void unmount();
const FileSet* mounted();

// A relative resource path as the game writes them: parts of letters, digits, '_', '-', '.',
// none empty, "." or "..", no leading '/', no backslash.
bool safe_path(std::string_view relative);

// Reads `relative`: from the mounted package when it has the file, else from `dir` (the game's
// resource directory when empty). False, and `out` untouched, when neither has it or the path
// is not a safe relative path.
bool read(std::string_view relative, std::string& out, std::string_view dir = {});
// True when read() would find the file.
bool exists(std::string_view relative, std::string_view dir = {});

}  // namespace qm::res
