/*
 * Builds signed packages, opens them again and checks that damaged, foreign or malformed ones are
 * refused. Packages come from two sources: package::build, which rejects bad input itself, and a
 * hand-made layout that signs whatever it is given. The second is needed to reach the checks in
 * package::open that lie behind a valid signature. Signing takes the private key, opening only the
 * public one.
 */
#include "engine/net/package.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/net/crypto.h"

using namespace qm::net;

namespace {

// Each object is a fresh signer, so two of them in one test have nothing in common. EXPECT is used
// because ASSERT can't return from a constructor.
struct Keys {
    std::string priv, pub;
    Keys() { EXPECT_TRUE(ed25519_keygen(priv, pub)); }
};

// One file for each resource folder. The sound holds zero bytes, so its length of 12 is given;
// without it the string would end after "RIFF" and the test would miss binary content.
const std::vector<std::pair<std::string, std::string>> FILES = {
    {"i18n/de.json", R"({"PIER": "MOLE"})"},
    {"legal/privacy_en.txt", "We keep your save on your device."},
    {"assets/sfx/coin.wav", std::string("RIFF\0\0\0\0WAVE", 12)},
};

// A package laid out by hand, signed with `priv`: what a careless signing step could produce.
std::string hand_made(const qm::Json& manifest, const std::string& bodies,
                      const std::string& priv) {
    // The layout is 4 bytes "QMPK", a byte of 1, three zeros, 4 bytes of manifest length, the
    // manifest, and the file bodies with nothing between them. A trailer of "QMSG" and the 64-byte
    // signature follows.
    const std::string m = manifest.dump();
    std::string p = "QMPK";
    p += char(1);
    p.append(3, '\0');
    // Lowest byte first: a manifest of 300 bytes (0x12C) is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) p += char((m.size() >> (8 * i)) & 0xFF);
    p += m + bodies;
    std::string sig;
    // What is signed is a fixed line of text followed by the SHA-256 of everything before the
    // trailer. A signature over the bare digest would not match.
    EXPECT_TRUE(ed25519_sign(priv, "quaymora-package-1\n" + sha256(p), sig));
    return p + "QMSG" + sig;
}

}  // namespace

TEST(Package, BuildsAndOpensWithEveryFileAndItsBuilds) {
    Keys k;
    std::string pck, why;
    ASSERT_TRUE(package::build(FILES, 12, 3, k.priv, pck, why)) << why;
    package::Contents c;
    ASSERT_TRUE(package::open(pck, k.pub, c, why)) << why;
    EXPECT_EQ(c.build, 12);
    EXPECT_EQ(c.apk_build, 3);
    ASSERT_EQ(c.files->files.size(), FILES.size());
    for (const auto& [path, bytes] : FILES) {
        ASSERT_TRUE(c.files->has(path)) << path;
        EXPECT_EQ(*c.files->find(path), bytes) << path;
    }
    // An empty package is a package too (it replaces nothing).
    ASSERT_TRUE(package::build({}, 1, 0, k.priv, pck, why));
    ASSERT_TRUE(package::open(pck, k.pub, c, why));
    EXPECT_TRUE(c.files->files.empty());
}

TEST(Package, RefusesEveryDamagedOrForeignPackage) {
    Keys k, other;
    std::string good, why;
    ASSERT_TRUE(package::build(FILES, 5, 1, k.priv, good, why));
    std::string foreign;
    ASSERT_TRUE(package::build(FILES, 5, 1, other.priv, foreign, why));

    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    std::string relabelled = good;  // "build":5 -> "build":9 inside the signed manifest
    // The opening quote keeps this from matching "apk_build". The text is 9 characters long, so
    // the digit is at offset 8, and replacing one digit by another leaves the manifest length
    // right.
    const size_t at = relabelled.find("\"build\":5");
    ASSERT_NE(at, std::string::npos);
    relabelled[at + 8] = '9';

    // The first 20 bytes hold the 12-byte header and only the start of the manifest. The trailer
    // is 4 + 64 = 68 bytes, so cutting it leaves exactly the part that was signed.
    const std::pair<const char*, std::string> cases[] = {
        {"tampered body", flipped},
        {"relabelled build", relabelled},
        {"truncated", good.substr(0, good.size() - 10)},
        {"cut to the header", good.substr(0, 20)},
        {"unsigned (no trailer)", good.substr(0, good.size() - 68)},
        {"signed by another key", foreign},
        {"empty", ""},
        {"not a package", std::string(200, 'x')},
        {"bytes appended", good + "extra"},
    };
    for (const auto& [what, bytes] : cases) {
        package::Contents c;
        EXPECT_FALSE(package::open(bytes, k.pub, c, why)) << what;
        // A refused package must leave no file table behind, so a caller can't pick up a half-read
        // one.
        EXPECT_FALSE(c.files) << what;
    }
}

TEST(Package, CarriesOnlyDataUnderTheResourceFolders) {
    for (const char* ok :
         {"i18n/ru.json", "legal/terms_tr.md", "assets/models/boat.glb",
          "assets/sfx/real/snowfall.ogg", "assets/brand/emblem.png", "assets/events/events.json"})
        EXPECT_TRUE(package::allowed_path(ok)) << ok;
    // Folder and ending are judged together: .txt is fine under legal but not under i18n, and
    // models come as .glb, not .gltf. Empty, "." and ".." steps in a path are refused as well.
    for (const char* bad :
         {"version.json", "../i18n/de.json", "/etc/passwd", "i18n/../../x.json", "i18n/de.txt",
          "shaders/toon.glsl", "assets/lib.so", "assets/models/boat.gltf", "assets\\x.png",
          "i18n//de.json", "i18n/./de.json", "assets/run.sh", "node_modules/a/b.json", ""})
        EXPECT_FALSE(package::allowed_path(bad)) << bad;
    Keys k;
    std::string pck, why;
    EXPECT_FALSE(package::build({{"shaders/toon.glsl", "void main(){}"}}, 2, 0, k.priv, pck, why));
    // Each file would pass on its own; it is the repeated path that makes build fail.
    EXPECT_FALSE(
        package::build({{"i18n/de.json", "{}"}, {"i18n/de.json", "{}"}}, 2, 0, k.priv, pck, why));
    EXPECT_FALSE(package::build(FILES, 0, 0, k.priv, pck, why)) << "build 0 is the app's own";
}

// Even a package that carries a valid signature is read defensively: a signing step fed the
// wrong folder must not make the game write outside its resources or read past the end.
TEST(Package, ASignedButMalformedManifestIsStillRefused) {
    Keys k;
    // Fills in valid values for the other fields, so a case built with it is wrong in its file
    // list alone.
    auto manifest = [](qm::Json files) {
        return qm::Json{{"format", 1}, {"build", 3}, {"apk_build", 0}, {"files", files}};
    };
    // The body "{}" is 2 bytes, which the sizes play on: 99 runs past the end and 1 leaves a byte
    // over. The file listed twice takes 1 + 1 bytes and uses up the body exactly, so only the
    // repeated path is wrong there.
    const std::pair<const char*, std::string> cases[] = {
        {"path outside", hand_made(manifest({{{"path", "../x.json"}, {"size", 2}}}), "{}", k.priv)},
        {"code file", hand_made(manifest({{{"path", "assets/a.so"}, {"size", 2}}}), "{}", k.priv)},
        {"size past the end",
         hand_made(manifest({{{"path", "i18n/de.json"}, {"size", 99}}}), "{}", k.priv)},
        {"bytes left over",
         hand_made(manifest({{{"path", "i18n/de.json"}, {"size", 1}}}), "{}", k.priv)},
        {"negative size",
         hand_made(manifest({{{"path", "i18n/de.json"}, {"size", -2}}}), "{}", k.priv)},
        {"listed twice", hand_made(manifest({{{"path", "i18n/de.json"}, {"size", 1}},
                                             {{"path", "i18n/de.json"}, {"size", 1}}}),
                                   "{}", k.priv)},
        {"no build", hand_made(qm::Json{{"format", 1}, {"files", qm::Json::array()}}, "", k.priv)},
        {"other format",
         hand_made(
             qm::Json{{"format", 2}, {"build", 3}, {"apk_build", 0}, {"files", qm::Json::array()}},
             "", k.priv)},
    };
    for (const auto& [what, bytes] : cases) {
        package::Contents c;
        std::string why;
        EXPECT_FALSE(package::open(bytes, k.pub, c, why)) << what;
    }
    package::Contents c;
    std::string why;
    // The counter-check: the same helper with a correct size of 2 opens. Without it, a mistake in
    // hand_made could make all the refusals above pass for the wrong reason.
    EXPECT_TRUE(
        package::open(hand_made(manifest({{{"path", "i18n/de.json"}, {"size", 2}}}), "{}", k.priv),
                      k.pub, c, why))
        << "the hand-made layout itself is right: " << why;
}
