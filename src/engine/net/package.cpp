/*
 * Packs resource files into one signed blob and unpacks such a blob again. Building lays out
 * header, manifest and file bytes, signs a short text derived from all of them and appends the
 * signature block. Opening goes from the outside in: fixed fields, signature, manifest, then the
 * files one by one. Both directions share the same path rule and the same derived text, so a
 * change to either must suit both. On failure both return false with a reason and leave the
 * caller's result as it was.
 */
#include "engine/net/package.h"

#include <set>

#include "engine/core/json.h"
#include "engine/net/crypto.h"

namespace qm::net::package {

namespace {

constexpr std::string_view MAGIC = "QMPK";
constexpr std::string_view SIG_MAGIC = "QMSG";
// Magic 4, format 1, zeros 3, manifest length 4: the length field therefore starts at offset 8.
constexpr size_t HEADER = 12;
constexpr size_t TRAILER = 4 + ED25519_SIG;

// Signer and verifier must derive exactly the same text here, or every signature fails. The fixed
// prefix keeps a signature made for some other purpose from fitting a package.
std::string seal(std::string_view signed_part) {
    return "quaymora-package-1\n" + sha256(signed_part);
}

// Shifting instead of copying memory gives the same bytes on any host: 300 (0x012C) is written as
// 2C 01 00 00.
void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// The caller must make sure that four bytes exist at `at`. The cast through uint8_t stops bytes of
// 0x80 and up from being sign-extended where char is signed.
uint32_t get_u32(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
    return v;
}

bool ends_with(std::string_view s, std::string_view end) {
    // The length test comes first because the subtraction would wrap for a string shorter than the
    // ending.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

bool allowed_path(std::string_view p) {
    if (!res::safe_path(p)) return false;
    const size_t slash = p.find('/');
    // A file outside any folder has no top folder to judge by, so it is refused.
    if (slash == std::string_view::npos) return false;
    const std::string_view top = p.substr(0, slash);
    // The comparison is case-sensitive: "assets/a.png" passes, "assets/a.PNG" does not.
    auto any = [&](std::initializer_list<std::string_view> exts) {
        for (std::string_view e : exts)
            if (ends_with(p, e)) return true;
        return false;
    };
    if (top == "i18n") return any({".json"});
    if (top == "legal") return any({".txt", ".md", ".json"});
    if (top == "assets") return any({".json", ".txt", ".png", ".glb", ".wav", ".ogg"});
    return false;
}

bool build(const std::vector<std::pair<std::string, std::string>>& files, int64_t build_no,
           int64_t apk_build, std::string_view private_key, std::string& out, std::string& error) {
    if (build_no < 1 || apk_build < 0) {
        error = "the build must be 1 or more and the installer build 0 or more";
        return false;
    }
    if (files.size() > MAX_FILES) {
        error = "too many files";
        return false;
    }
    Json manifest = Json::object();
    manifest["format"] = FORMAT;
    manifest["build"] = build_no;
    manifest["apk_build"] = apk_build;
    // A reference into the manifest, so the entries pushed in the loop end up in the dumped text.
    Json& list = manifest["files"] = Json::array();
    std::set<std::string> seen;
    size_t total = 0;
    for (const auto& [path, bytes] : files) {
        if (!allowed_path(path)) {
            error = path + ": not a data path a package may carry";
            return false;
        }
        // open refuses a repeated path, so it has to be caught before signing.
        if (!seen.insert(path).second) {
            error = path + ": listed twice";
            return false;
        }
        total += bytes.size();
        list.push_back(Json{{"path", path}, {"size", bytes.size()}});
    }
    const std::string text = manifest.dump();
    // Capping the manifest at 2^20 bytes also means its length fits the 32-bit header field.
    if (text.size() > MAX_MANIFEST || HEADER + text.size() + total + TRAILER > MAX_SIZE) {
        error = "the package would be too large";
        return false;
    }
    std::string pck;
    pck.reserve(HEADER + text.size() + total + TRAILER);
    pck += MAGIC;
    pck += char(FORMAT);
    pck.append(3, '\0');
    put_u32(pck, uint32_t(text.size()));
    pck += text;
    // No separators are written; open finds each file by adding up the manifest sizes, so this
    // order must match the manifest's.
    for (const auto& f : files) pck += f.second;
    std::string sig;
    // Signed before SIG_MAGIC is appended: the buffer holds at this moment exactly what open cuts
    // out as signed_part.
    if (!ed25519_sign(private_key, seal(pck), sig)) {
        error = "the signing key is malformed";
        return false;
    }
    pck += SIG_MAGIC;
    pck += sig;
    out = std::move(pck);
    return true;
}

bool open(std::string_view bytes, std::string_view public_key, Contents& out, std::string& error) {
    auto fail = [&](const char* why) {
        error = why;
        return false;
    };
    // Makes the fixed-offset reads and the subtraction of TRAILER below valid.
    if (bytes.size() < HEADER + TRAILER) return fail("truncated");
    if (bytes.size() > MAX_SIZE) return fail("too large");
    if (bytes.substr(0, 4) != MAGIC) return fail("not a package");
    if (uint8_t(bytes[4]) != FORMAT) return fail("unknown package format");
    const std::string_view signed_part = bytes.substr(0, bytes.size() - TRAILER);
    if (bytes.substr(signed_part.size(), 4) != SIG_MAGIC) return fail("unsigned or truncated");
    if (!ed25519_verify(public_key, seal(signed_part), bytes.substr(signed_part.size() + 4)))
        return fail("bad signature");

    // Signed from here on; still checked, as a signing mistake must not crash a player's game.
    const size_t mlen = get_u32(bytes, 8);
    // Also guarantees that the first file offset lies within the signed part, which the loop
    // relies on.
    if (mlen > MAX_MANIFEST || HEADER + mlen > signed_part.size()) return fail("bad manifest");
    const Json m = js::parse(bytes.substr(HEADER, mlen));
    if (!m.is_object() || js::i64(m, "format", 0) != FORMAT) return fail("bad manifest");
    const Json& b = js::at(m, "build");
    const Json& a = js::at(m, "apk_build");
    const Json& list = js::at(m, "files");
    if (!b.is_number_integer() || !a.is_number_integer() || !list.is_array() ||
        list.size() > MAX_FILES)
        return fail("bad manifest");
    auto set = std::make_shared<res::FileSet>();
    // Stays at or below signed_part.size() throughout. With a 100-byte manifest and files of 10
    // and 5 bytes it goes 112, 122, 127, and the signed part must then end at 127.
    size_t at = HEADER + mlen;
    for (const Json& f : list) {
        const Json& path = js::at(f, "path");
        const Json& size = js::at(f, "size");
        if (!path.is_string() || !size.is_number_unsigned()) return fail("bad manifest entry");
        const std::string& p = path.get_ref<const std::string&>();
        const uint64_t n = size.get<uint64_t>();
        if (!allowed_path(p)) return fail("a path a package may not carry");
        // Compares with what is left instead of adding n to the offset, since a huge n could
        // overflow the sum.
        if (n > signed_part.size() - at) return fail("sizes exceed the package");
        if (!set->files.emplace(p, std::string(bytes.substr(at, size_t(n)))).second)
            return fail("a path listed twice");
        at += size_t(n);
    }
    // Bytes that no manifest entry accounts for are refused too.
    if (at != signed_part.size()) return fail("sizes do not add up");
    // The result is filled only after the last check, so a failure never leaves it half written.
    out.build = b.get<int64_t>();
    out.apk_build = a.get<int64_t>();
    out.files = std::move(set);
    return true;
}

}  // namespace qm::net::package
