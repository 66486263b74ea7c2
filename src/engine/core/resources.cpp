/*
 * Looks a resource path up in the mounted set first and on disk second, once safe_path has
 * accepted it. read and exists follow the same order, so a change to one belongs in the other. One
 * shared pointer holds the mounted set, and mounted() hands out a raw pointer that does not keep
 * the set alive.
 */
#include "engine/core/resources.h"

#include "engine/core/files.h"

namespace qm::res {

namespace {
std::shared_ptr<const FileSet>& current() {
    static std::shared_ptr<const FileSet> set;
    return set;
}

// The allowed list also shuts out backslashes and colons, so a drive prefix cannot get through.
bool part_ok(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

bool FileSet::has(std::string_view relative) const {
    return find(relative) != nullptr;
}

const std::string* FileSet::find(std::string_view relative) const {
    // The map is keyed by std::string, so a key is built for the lookup. The returned pointer is
    // good only while this set lives.
    auto it = files.find(std::string(relative));
    return it == files.end() ? nullptr : &it->second;
}

void mount(std::shared_ptr<const FileSet> files) {
    current() = std::move(files);
}
void unmount() {
    current().reset();
}
const FileSet* mounted() {
    return current().get();
}

bool safe_path(std::string_view p) {
    if (p.empty() || p.size() > 200) return false;
    size_t start = 0;
    while (true) {
        // "i18n/de.json" is checked as "i18n", then "de.json". A leading, doubled or trailing
        // slash yields an empty part, which part_ok refuses.
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        if (!part_ok(p.substr(start, end - start))) return false;
        if (end == p.size()) return true;
        start = end + 1;
    }
}

bool read(std::string_view relative, std::string& out, std::string_view dir) {
    if (!safe_path(relative)) return false;
    if (const FileSet* set = mounted())
        if (const std::string* data = set->find(relative)) {
            // Copied, so the caller's text outlives an unmount.
            out = *data;
            return true;
        }
    const std::string base = dir.empty() ? paths::resource_dir() : std::string(dir);
    const std::string path = files::join(base, relative);
    return !files::is_dir(path) && files::read(path, out);
}

bool exists(std::string_view relative, std::string_view dir) {
    if (!safe_path(relative)) return false;
    if (const FileSet* set = mounted(); set && set->has(relative)) return true;
    const std::string base = dir.empty() ? paths::resource_dir() : std::string(dir);
    const std::string path = files::join(base, relative);
    return files::exists(path) && !files::is_dir(path);
}

}  // namespace qm::res
