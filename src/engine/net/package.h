#pragma once
// The data package: files that replace the game's own resource files of the same path, in one
// signed file. Data only: translation tables, legal texts, models, sounds, pictures and event
// lists under i18n/, legal/ and assets/, never code, shaders or the app's version record.
//
// Layout (integers little-endian):
//
//     "QMPK"  u8 format (1)  3 zero bytes  u32 manifest length
//     manifest: JSON {"format": 1, "build": B, "apk_build": A,
//                     "files": [{"path": "i18n/de.json", "size": N}, ...]}
//     the files' bytes, one after another in manifest order
//     "QMSG"  64-byte Ed25519 signature
//
// The signature covers "quaymora-package-1\n" followed by the SHA-256 of every byte before
// "QMSG". It is checked before the manifest is even parsed, so nothing unsigned is interpreted.
// `build` and `apk_build` are inside the signed part: a package names the content build it
// brings and the installer build it was made for, and nobody can relabel it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace qm::net::package {

constexpr uint8_t FORMAT = 1;
constexpr size_t MAX_FILES = 4096;
constexpr size_t MAX_MANIFEST = 1u << 20;
constexpr size_t MAX_SIZE = size_t(64) << 20;  // the whole package

// A path a package may carry: a safe relative path under i18n/ (.json), legal/ (.txt, .md,
// .json) or assets/ (.json, .txt, .png, .glb, .wav, .ogg).
bool allowed_path(std::string_view path);

struct Contents {
    int64_t build = 0;
    int64_t apk_build = 0;
    std::shared_ptr<res::FileSet> files;
};

// Builds and signs a package of `files` (relative path -> bytes). False with `error` when a
// path is not allowed, the package would be too large or the key is malformed.
bool build(const std::vector<std::pair<std::string, std::string>>& files, int64_t build_no,
           int64_t apk_build, std::string_view private_key, std::string& out, std::string& error);

// Checks the signature with `public_key`, then the manifest and the sizes, and unpacks. False
// with a short reason in `error` for an unsigned, tampered, truncated or malformed package.
bool open(std::string_view bytes, std::string_view public_key, Contents& out, std::string& error);

}  // namespace qm::net::package
