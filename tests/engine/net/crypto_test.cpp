/*
 * Checks the hash, hex and Ed25519 helpers against fixed answers and against each other, then the
 * signed JSON envelope that is opened with such keys. Fixed vectors are written as hex and turned
 * into raw bytes, the form in which keys and signatures are passed. Many refusal cases change one
 * thing in an input that was accepted just before, so a failure points at a single cause.
 */
#include "engine/net/crypto.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/net/signed_json.h"
#include "support/temp_dir.h"

using namespace qm::net;

namespace {
// Uses EXPECT because ASSERT returns without a value and can't stand in a function that returns a
// string. Bad hex is reported, and the test carries on.
std::string unhex(std::string_view h) {
    std::string out;
    EXPECT_TRUE(from_hex(h, out)) << h;
    return out;
}
}  // namespace

TEST(Crypto, Sha256KnownAnswersWholeAndInPieces) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    Sha256 h;
    h.update("a");
    // An empty piece in the middle must leave the running hash unchanged.
    h.update("");
    h.update("bc");
    EXPECT_EQ(to_hex(h.digest()), sha256_hex("abc"));
    EXPECT_EQ(h.digest(), "") << "a finished hash gives nothing more";

    TempDir d;
    ASSERT_TRUE(qm::files::write(d.file("f"), "abc"));
    std::string hex;
    ASSERT_TRUE(sha256_file_hex(d.file("f"), hex));
    EXPECT_EQ(hex, sha256_hex("abc"));
    EXPECT_FALSE(sha256_file_hex(d.file("missing"), hex));
}

TEST(Crypto, HexRejectsWhatIsNotHex) {
    // A marker value: a refused input must leave the output as it was. "12 4" has an even length,
    // so it is the space that makes it fail, not the count.
    std::string out = "kept";
    for (const char* bad : {"a", "zz", "0g", "12 4"}) EXPECT_FALSE(from_hex(bad, out)) << bad;
    EXPECT_EQ(out, "kept");
    ASSERT_TRUE(from_hex("00FFa0", out));
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    EXPECT_EQ(out, std::string("\x00\xff\xa0", 3));
    EXPECT_EQ(to_hex(out), "00ffa0");
}

// The first test vector of RFC 8032 (the empty message).
TEST(Crypto, Ed25519MatchesTheStandardVectorAndRefusesAnythingElse) {
    const std::string priv =
        unhex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const std::string pub =
        unhex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const std::string want = unhex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39"
        "701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    std::string sig, derived;
    // Ed25519 signing uses no random input, so the same key and message give the same 64 bytes and
    // can be compared with a fixed answer.
    ASSERT_TRUE(ed25519_sign(priv, "", sig));
    EXPECT_EQ(sig, want);
    ASSERT_TRUE(ed25519_public(priv, derived));
    EXPECT_EQ(derived, pub);
    EXPECT_TRUE(ed25519_verify(pub, "", sig));

    EXPECT_FALSE(ed25519_verify(pub, "x", sig)) << "another message";
    std::string flipped = sig;
    flipped[10] ^= 1;
    EXPECT_FALSE(ed25519_verify(pub, "", flipped));
    std::string other_priv, other_pub;
    ASSERT_TRUE(ed25519_keygen(other_priv, other_pub));
    EXPECT_NE(other_pub, pub);
    EXPECT_FALSE(ed25519_verify(other_pub, "", sig)) << "another key";
    EXPECT_FALSE(ed25519_verify(pub.substr(1), "", sig)) << "a short key";
    EXPECT_FALSE(ed25519_verify(pub, "", sig.substr(1))) << "a short signature";
    EXPECT_FALSE(ed25519_verify("", "", "")) << "nothing at all";
    EXPECT_FALSE(ed25519_sign(priv.substr(2), "", sig));
}

// The kind is bound into the signature: an envelope made for "version" does not open as "events",
// even with the right key.
TEST(SignedJson, OpensOnlyWhatTheKeySignedForThatKind) {
    std::string priv, pub, other_priv, other_pub;
    ASSERT_TRUE(ed25519_keygen(priv, pub));
    ASSERT_TRUE(ed25519_keygen(other_priv, other_pub));
    const std::string text = R"({"build": 7, "apk_build": 2, "pck_sha256": "ab"})";
    const std::string env = make_signed_json("version", text, priv);
    ASSERT_FALSE(env.empty());

    qm::Json out;
    std::string why;
    ASSERT_TRUE(open_signed_json(env, "version", pub, out, why)) << why;
    EXPECT_EQ(qm::js::i64(out, "build", 0), 7);

    struct Case {
        const char* what;
        std::string body, kind, key;
    };
    // Replaces the signed text but keeps the old signature, so the envelope stays well formed and
    // only the match between the two is broken.
    qm::Json tampered = qm::js::parse(env);
    tampered["signed"] = R"({"build": 8, "apk_build": 2, "pck_sha256": "ab"})";
    // In the last row 128 hex digits make 64 bytes, the right length for a signature, so that row
    // is not refused for its shape.
    const Case cases[] = {
        {"another kind", env, "events", pub},
        {"another key", env, "version", other_pub},
        {"a changed text", tampered.dump(), "version", pub},
        {"plain unsigned JSON", text, "version", pub},
        {"not JSON", "<html>", "version", pub},
        {"a signature that is not hex", R"({"signed": "{}", "sig": "zz"})", "version", pub},
        {"a signed text that is no JSON",
         qm::Json{{"signed", "nope"}, {"sig", std::string(128, '0')}}.dump(), "version", pub},
    };
    for (const Case& c : cases) {
        // Made anew for each case, to show that a refused envelope writes nothing to the output.
        qm::Json kept = "kept";
        EXPECT_FALSE(open_signed_json(c.body, c.kind, c.key, kept, why)) << c.what;
        EXPECT_EQ(kept, "kept") << c.what;
    }
    // Text that does not parse is never signed; the empty result is the only sign of failure here.
    EXPECT_EQ(make_signed_json("version", "{not json", priv), "");
}
