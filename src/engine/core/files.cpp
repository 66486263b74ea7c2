#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

namespace {

// Closes the descriptor on every way out, keeping errno as the failing step left it.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd < 0) return;
        const int keep = errno;
        ::close(fd);
        errno = keep;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Opens `path` for reading only when it is a regular file. O_NONBLOCK keeps the open of a FIFO
// from waiting for a writer; on a regular file it changes nothing.
int open_regular(const std::string& path, struct stat& st) {
    Fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (f.fd < 0) return -1;
    if (::fstat(f.fd, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = f.fd;
    f.fd = -1;
    return fd;
}

}  // namespace

bool read(const std::string& path, std::string& out, size_t max_bytes) {
    struct stat st;
    Fd f(open_regular(path, st));
    if (f.fd < 0) return false;
    if (st.st_size > 0 && uint64_t(st.st_size) > max_bytes) {
        errno = EFBIG;
        return false;
    }
    // The size up front: a save of half a megabyte is one allocation and one read, not a text
    // grown (and copied) chunk by chunk. The file may still grow while it is read, so reading
    // goes on to the end, and the limit holds for what is actually read.
    std::string data(size_t(st.st_size), '\0');
    size_t got = 0;
    char probe[65536];
    for (;;) {
        char* into = got < data.size() ? data.data() + got : probe;
        const size_t room = got < data.size() ? data.size() - got : sizeof probe;
        const ssize_t n = ::read(f.fd, into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        if (into == probe) data.append(probe, size_t(n));
        got += size_t(n);
        if (got > max_bytes) {
            errno = EFBIG;
            return false;
        }
    }
    data.resize(got);
    out = std::move(data);
    return true;
}

bool write(const std::string& path, std::string_view data, Sync sync) {
    // O_NONBLOCK: a FIFO left at the path fails here instead of waiting for a reader.
    Fd f(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644));
    if (f.fd < 0) return false;
    struct stat st;
    if (::fstat(f.fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    bool ok = write_all(f.fd, data.data(), data.size());
    if (ok && sync == Sync::Yes) ok = ::fsync(f.fd) == 0;
    const int fd = f.fd;
    f.fd = -1;
    // close() reports the errors of a network file system's delayed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        const int keep = errno;
        ::unlink(path.c_str());
        errno = keep;
    }
    return ok;
}

bool rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool copy(const std::string& from, const std::string& to) {
    struct stat st;
    Fd in(open_regular(from, st));
    if (in.fd < 0) return false;
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644));
    if (out.fd < 0) return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!write_all(out.fd, buf, size_t(n))) {
            ok = false;
            break;
        }
    }
    const int fd = out.fd;
    out.fd = -1;
    ok = (::close(fd) == 0) && ok;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

bool sync_dir(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    // In a browser the files live in memory; the page copies them to its persistent store
    // (IndexedDB) in the background, and is asked to after every finished save.
    (void)dir;
    EM_ASM({
        if (Module['qmPersist']) Module['qmPersist']();
    });
    return true;
#else
    Fd f(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return f.fd >= 0 && ::fsync(f.fd) == 0;
#endif
}

bool writable_dir(const std::string& dir) {
    if (!is_dir(dir)) return false;
    const std::string probe = join(dir, ".quaymora-probe-" + std::to_string(::getpid()));
    Fd f(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (f.fd < 0) return false;
    return ::unlink(probe.c_str()) == 0;
}

std::string dir_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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
