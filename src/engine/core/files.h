#pragma once
// Checked file steps. Every write, read, rename, copy and delete reports whether it happened, so a
// caller (the save above all) can stop at the first failure and leave the last good file alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::files {

bool exists(const std::string& path);
bool is_dir(const std::string& path);
// Whole file into `out`; false (and `out` untouched) when it cannot be read. Only a regular file
// is read (a device never ends, a FIFO would wait for a writer), and only up to `max_bytes`: a
// longer file is refused without reading the rest.
bool read(const std::string& path, std::string& out, size_t max_bytes = SIZE_MAX);
// Whether a write waits until the data is on the disk (fsync) before it reports success.
enum class Sync { No, Yes };
// Writes the whole text and closes; false when any step fails. A failed write removes the
// partial file. With Sync::Yes the data is on the disk when this returns true, so a power cut
// after a later rename cannot leave an empty file under the new name.
bool write(const std::string& path, std::string_view data, Sync sync = Sync::No);
// Atomic on POSIX when both paths are on one file system; replaces an existing `to`.
bool rename(const std::string& from, const std::string& to);
// Streams a regular file into `to`, however large it is.
bool copy(const std::string& from, const std::string& to);
// Puts the directory's entries (names created, renamed or removed in it) on the disk.
bool sync_dir(const std::string& dir);
// A directory a file can be created in (tried, not guessed from the permission bits: /proc and
// read-only mounts say little through them).
bool writable_dir(const std::string& dir);
// The directory part of `path` ("." when it has none).
std::string dir_of(const std::string& path);
// True when the file is gone afterwards (also when it never existed).
bool remove(const std::string& path);
// Creates the directory and its parents; true when it exists afterwards.
bool make_dirs(const std::string& path);
// `dir` + "/" + `name` without doubling the separator.
std::string join(std::string_view dir, std::string_view name);

// A name safe to use as one path component: letters, digits, '_', '-', '.', not starting with
// '.', at most 64 bytes. Text from a file, the command line or the network goes through this
// before it names a file.
bool safe_component(std::string_view name);

}  // namespace qm::files

namespace qm::paths {

// The per-user data directory (saves, downloaded packages). Set once at start-up from
// --data-dir or the platform default; created on first use.
void set_user_dir(const std::string& dir);
const std::string& user_dir();
// The platform default: $XDG_DATA_HOME/quaymora, else ~/.local/share/quaymora, else ./userdata.
std::string default_user_dir();

// The game's own resources (i18n/, legal/, assets/, shaders/). Looked up beside the executable,
// then in the source tree the build was made from; QUAYMORA_RES overrides both.
void set_resource_dir(const std::string& dir);
const std::string& resource_dir();
// resource_dir() + "/" + relative; `relative` is a path the game itself wrote, never user text.
std::string resource(std::string_view relative);

// Directory of the running executable ("" when unknown).
std::string exe_dir();

}  // namespace qm::paths
