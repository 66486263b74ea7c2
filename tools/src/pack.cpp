// quaymora_pack: makes the signing key, builds and signs data packages and the records the
// update server hands out, and checks what a server folder holds.
//
//   quaymora_pack keygen SECRET_FILE
//       makes a key pair: the private key goes to SECRET_FILE (readable by you only; keep it out
//       of every repository), the public key is printed for -DQM_UPDATE_PUBLIC_KEY=...
//   quaymora_pack public SECRET_FILE
//       prints the public key of a private key
//   quaymora_pack build FOLDER --build=N --apk-build=M --key=SECRET_FILE --out=DIR
//                 [--events=EVENTS.json]
//       packs every file under FOLDER (paths like i18n/de.json, legal/..., assets/...) into
//       DIR/game.pck, writes the signed DIR/version.json that names it, and with --events the
//       signed DIR/events.json
//   quaymora_pack sign KIND FILE.json --key=SECRET_FILE --out=OUT.json
//       wraps any JSON file as a signed record of KIND ("version" or "events")
//   quaymora_pack verify DIR --public=HEX
//       checks DIR/version.json, DIR/game.pck and DIR/events.json as the game would
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/net/crypto.h"
#include "engine/net/package.h"
#include "engine/net/signed_json.h"

namespace fs = std::filesystem;
namespace net = qm::net;

namespace {

// Hands back exit code 1 so that a caller can report and leave in one statement; usage() gives 2
// for a malformed command line.
int fail(const std::string& why) {
    std::fprintf(stderr, "quaymora_pack: %s\n", why.c_str());
    return 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: quaymora_pack keygen SECRET_FILE\n"
                 "       quaymora_pack public SECRET_FILE\n"
                 "       quaymora_pack build FOLDER --build=N --apk-build=M --key=SECRET_FILE "
                 "--out=DIR [--events=EVENTS.json]\n"
                 "       quaymora_pack sign KIND FILE.json --key=SECRET_FILE --out=OUT.json\n"
                 "       quaymora_pack verify DIR --public=HEX\n");
    return 2;
}

// The first match wins, and a missing flag looks the same as an empty one. The name must start the
// argument and be followed by "=", so "--build" does not pick up "--apk-build=3".
std::string flag(const std::vector<std::string>& args, const std::string& name) {
    for (const std::string& a : args)
        if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
    return "";
}

// Accepts digits alone, so signs, spaces and fractions are refused. Fifteen digits at most stay
// far inside int64_t, which means stoll cannot overflow and throw. `out` is left as it was on
// failure.
bool whole(const std::string& s, int64_t& out) {
    if (s.empty() || s.size() > 15 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoll(s);
    return true;
}

// Expects the format keygen() writes: the key in hex and a newline. Trailing newlines and spaces
// are stripped before decoding, and the decoded length is checked as well, so a shortened key is
// refused here and not at signing.
bool read_key(const std::string& file, std::string& key, std::string& why) {
    std::string text;
    if (!qm::files::read(file, text)) {
        why = "cannot read " + file;
        return false;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!net::from_hex(text, key) || key.size() != net::ED25519_KEY) {
        why = file + " holds no private key (64 hex digits)";
        return false;
    }
    return true;
}

bool write_out(const std::string& path, const std::string& data) {
    if (!qm::files::write(path, data)) return false;
    std::printf("wrote %s (%zu bytes)\n", path.c_str(), data.size());
    return true;
}

int keygen(const std::string& file) {
    // An overwritten private key could not be recovered, so an existing file ends the command
    // before a key is made.
    if (qm::files::exists(file)) return fail(file + " exists; not overwritten");
    std::string priv, pub;
    if (!net::ed25519_keygen(priv, pub)) return fail("cannot make a key");
    // The mask applies while the file is created, so group and others have no access even for a
    // moment. The old mask is put back before the result is looked at, and the chmod further down
    // sets the mode explicitly to owner read and write.
    const mode_t old = ::umask(077);
    const bool ok = qm::files::write(file, net::to_hex(priv) + "\n");
    ::umask(old);
    if (!ok) return fail("cannot write " + file);
    ::chmod(file.c_str(), 0600);
    std::printf("private key: %s (keep it secret, out of every repository)\n", file.c_str());
    std::printf("public key:  %s\n", net::to_hex(pub).c_str());
    return 0;
}

// Checks the arguments, gathers and packs the files in memory, and only then writes anything, so a
// bad flag or a refused file leaves the output directory untouched. The folder has to be the first
// argument after the command; the flags may follow in any order.
int build(const std::vector<std::string>& args) {
    if (args.size() < 3) return usage();
    const fs::path folder = args[2];
    int64_t build_no = 0, apk = 0;
    // Build numbers start at 1, so 0 is refused here, while --apk-build accepts 0.
    if (!whole(flag(args, "--build"), build_no) || build_no < 1)
        return fail("--build= expects a whole number of 1 or more");
    if (!whole(flag(args, "--apk-build"), apk)) return fail("--apk-build= expects a whole number");
    const std::string out = flag(args, "--out");
    if (out.empty()) return fail("--out= expects a directory");
    std::string key, why;
    if (!read_key(flag(args, "--key"), key, why)) return fail(why);

    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return fail(folder.string() + " is not a folder");
    std::vector<std::pair<std::string, std::string>> files;
    // The error_code forms report a failed walk through `ec` instead of throwing. An error ends
    // the loop, and the check after it keeps a partial list from being packed.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Directories get no entry of their own; they survive just as part of their files' paths,
        // so an empty one leaves no trace.
        if (it->is_directory()) continue;
        // Paths in the package are relative to the folder and use forward slashes on every
        // platform, as in "i18n/de.json".
        const std::string rel = fs::relative(it->path(), folder, ec).generic_string();
        if (!it->is_regular_file()) return fail(rel + ": not a plain file");
        // One file outside the allowed set stops the whole build, so nothing is dropped from a
        // package silently.
        if (!net::package::allowed_path(rel))
            return fail(rel +
                        ": a package carries only data under i18n/ (.json), legal/ (.txt, "
                        ".md, .json) and assets/ (.json, .txt, .png, .glb, .wav, .ogg)");
        std::string bytes;
        if (!qm::files::read(it->path().string(), bytes)) return fail("cannot read " + rel);
        files.emplace_back(rel, std::move(bytes));
    }
    if (ec) return fail("cannot walk " + folder.string());
    // Directory order is unspecified, so sorting by path gives the packer the same sequence for
    // the same files whatever the file system.
    std::sort(files.begin(), files.end());
    std::string pck;
    if (!net::package::build(files, build_no, apk, key, pck, why)) return fail(why);
    if (!qm::files::make_dirs(out)) return fail("cannot create " + out);
    // Built after packing because it records the size and digest of the finished package bytes.
    // verify() compares that digest and both build numbers with game.pck.
    const qm::Json version{{"build", build_no},
                           {"apk_build", apk},
                           {"pck_size", pck.size()},
                           {"pck_sha256", net::sha256_hex(pck)}};
    const std::string signed_version = net::make_signed_json("version", version.dump(), key);
    // The package goes first: if it cannot be written, the || stops there and no new version.json
    // announces it.
    if (!write_out(qm::files::join(out, "game.pck"), pck) ||
        !write_out(qm::files::join(out, "version.json"), signed_version))
        return fail("cannot write into " + out);
    if (const std::string ev = flag(args, "--events"); !ev.empty()) {
        std::string text;
        if (!qm::files::read(ev, text)) return fail("cannot read " + ev);
        // Parsed just to check that it is a list; the text signed below is the file's own, not a
        // re-serialised copy.
        if (!qm::js::parse(text).is_array()) return fail(ev + ": the events file is a JSON list");
        if (!write_out(qm::files::join(out, "events.json"),
                       net::make_signed_json("events", text, key)))
            return fail("cannot write into " + out);
    }
    std::printf("package: build %lld for installer build %lld, %zu files\n", (long long)build_no,
                (long long)apk, files.size());
    return 0;
}

// Signs the text of the given file as it was read. Only the kind is checked here, not the fields,
// so a version record made this way has to carry the same names build() writes for verify() to
// accept it.
int sign(const std::vector<std::string>& args) {
    if (args.size() < 4) return usage();
    const std::string kind = args[2];
    if (kind != "version" && kind != "events") return fail("KIND is version or events");
    std::string text, key, why;
    if (!qm::files::read(args[3], text)) return fail("cannot read " + args[3]);
    if (!read_key(flag(args, "--key"), key, why)) return fail(why);
    const std::string out = flag(args, "--out");
    if (out.empty()) return fail("--out= expects a file");
    const std::string env = net::make_signed_json(kind, text, key);
    // An empty result from the signing call is taken to mean that the text did not parse.
    if (env.empty()) return fail(args[3] + " is not JSON");
    return write_out(out, env) ? 0 : fail("cannot write " + out);
}

// Works from the outside in: the signed version record, the digest it gives for game.pck, the
// package itself, and then the build numbers. The first mismatch ends the check with exit code 1.
int verify(const std::vector<std::string>& args) {
    if (args.size() < 3) return usage();
    const std::string dir = args[2];
    std::string pub;
    if (!net::from_hex(flag(args, "--public"), pub) || pub.size() != net::ED25519_KEY)
        return fail("--public= expects the public key (64 hex digits)");
    std::string body, why;
    qm::Json rec;
    // The order matters: the record is opened with the public key and the expected kind before any
    // of its fields are used. `why` can still be empty when the file is missing or the content is
    // not an object, hence the fallback text.
    if (!qm::files::read(qm::files::join(dir, "version.json"), body) ||
        !net::open_signed_json(body, "version", pub, rec, why) || !rec.is_object())
        return fail("version.json: " + (why.empty() ? std::string("missing or no object") : why));
    std::string pck;
    if (!qm::files::read(qm::files::join(dir, "game.pck"), pck)) return fail("game.pck missing");
    if (net::sha256_hex(pck) != qm::js::str(rec, "pck_sha256", ""))
        return fail("game.pck does not match the digest in version.json");
    net::package::Contents c;
    if (!net::package::open(pck, pub, c, why)) return fail("game.pck: " + why);
    // The digest ties the record to these bytes but says nothing about the numbers beside it. A
    // record made with the sign command could carry the right digest and build 8 for a package
    // holding build 7; this comparison catches that.
    if (c.build != qm::js::i64(rec, "build", 0) || c.apk_build != qm::js::i64(rec, "apk_build", 0))
        return fail("game.pck is not the build version.json names");
    std::printf("ok: build %lld for installer build %lld, %zu files\n", (long long)c.build,
                (long long)c.apk_build, c.files->files.size());
    // Events are optional, as in build(): a folder without a readable events.json still passes,
    // but one that is there must open under the same key and be a list.
    if (qm::files::read(qm::files::join(dir, "events.json"), body)) {
        qm::Json ev;
        if (!net::open_signed_json(body, "events", pub, ev, why) || !ev.is_array())
            return fail("events.json: " + (why.empty() ? std::string("not a list") : why));
        std::printf("ok: %zu events\n", ev.size());
    }
    return 0;
}

}  // namespace

// args[0] is the program and args[1] the command, so the commands find their operands from args[2]
// on. keygen and public demand an exact count here; build, sign and verify check their own minimum
// because flags make the count vary.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() < 2) return usage();
    const std::string& cmd = args[1];
    if (cmd == "keygen" && args.size() == 3) return keygen(args[2]);
    if (cmd == "public" && args.size() == 3) {
        std::string key, why, pub;
        if (!read_key(args[2], key, why) || !net::ed25519_public(key, pub)) return fail(why);
        std::printf("%s\n", net::to_hex(pub).c_str());
        return 0;
    }
    if (cmd == "build") return build(args);
    if (cmd == "sign") return sign(args);
    if (cmd == "verify") return verify(args);
    // Reached for an unknown command, and for keygen or public with the wrong number of arguments.
    return usage();
}
