#include "engine/core/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qm::files {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool is_dir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool read(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    // The size up front: a save of half a megabyte is one allocation and one read, not a text
    // grown (and copied) chunk by chunk. Whatever the size said, reading goes on to the end.
    struct stat st;
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        data.resize(size_t(st.st_size));
        data.resize(std::fread(data.data(), 1, data.size(), f));
    }
    char buf[65536];
    size_t n;
    while (!std::ferror(f) && (n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok) out = std::move(data);
    return ok;
}

bool write(const std::string& path, std::string_view data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool copy(const std::string& from, const std::string& to) {
    std::string data;
    return read(from, data) && write(to, data);
}

bool remove(const std::string& path) {
    if (std::remove(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

bool make_dirs(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return is_dir(path);
}

std::string join(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out(dir);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

bool safe_component(std::string_view name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace qm::files

namespace qm::paths {

static std::string& user_dir_ref() {
    static std::string dir;
    return dir;
}
static std::string& res_dir_ref() {
    static std::string dir;
    return dir;
}

void set_user_dir(const std::string& dir) { user_dir_ref() = dir; }

const std::string& user_dir() {
    std::string& d = user_dir_ref();
    if (d.empty()) d = default_user_dir();
    files::make_dirs(d);
    return d;
}

std::string default_user_dir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return files::join(x, "quaymora");
    if (const char* h = std::getenv("HOME"); h && *h)
        return files::join(files::join(h, ".local/share"), "quaymora");
    return "userdata";
}

std::string exe_dir() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = 0;
    std::string p(buf);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "" : p.substr(0, slash);
}

static bool has_resources(const std::string& dir) {
    return !dir.empty() && files::is_dir(files::join(dir, "i18n"));
}

void set_resource_dir(const std::string& dir) { res_dir_ref() = dir; }

const std::string& resource_dir() {
    std::string& d = res_dir_ref();
    if (!d.empty()) return d;
    if (const char* env = std::getenv("QUAYMORA_RES"); env && has_resources(env)) {
        d = env;
        return d;
    }
    std::string exe = exe_dir();
    for (std::string cand : {exe, files::join(exe, "..")})
        if (has_resources(cand)) {
            d = cand;
            return d;
        }
#ifdef QM_RESOURCE_DIR
    d = QM_RESOURCE_DIR;
#else
    d = ".";
#endif
    return d;
}

std::string resource(std::string_view relative) { return files::join(resource_dir(), relative); }

}  // namespace qm::paths
