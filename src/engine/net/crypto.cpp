/*
 * Hashes bytes with SHA-256 and creates, checks and derives Ed25519 signatures and keys through
 * OpenSSL's EVP interface. The one-shot and file hashes run on the incremental class, whose errors
 * show up as an empty digest instead of an exception. The signature functions each build a key
 * object from raw bytes, use it once and free it on every path after its creation. Their output
 * strings are written only on success.
 */
#include "engine/net/crypto.h"

#include <openssl/evp.h>

#include <cstdio>

namespace qm::net {

// A null context means that OpenSSL failed at some point, and it stays null, so one failed step
// makes the later digest empty. The done flag marks a digest already asked for.
struct Sha256::Impl {
    EVP_MD_CTX* ctx = nullptr;
    bool done = false;
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) {
    impl_->ctx = EVP_MD_CTX_new();
    if (impl_->ctx && EVP_DigestInit_ex(impl_->ctx, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(impl_->ctx);
        impl_->ctx = nullptr;
    }
}

Sha256::~Sha256() {
    // Freeing a null context does nothing, so a failed hash needs no check here.
    EVP_MD_CTX_free(impl_->ctx);
}

void Sha256::update(std::string_view bytes) {
    if (!impl_->ctx || impl_->done || bytes.empty()) return;
    if (EVP_DigestUpdate(impl_->ctx, bytes.data(), bytes.size()) != 1) {
        EVP_MD_CTX_free(impl_->ctx);
        impl_->ctx = nullptr;
    }
}

std::string Sha256::digest() {
    // A context that failed gives an empty digest, which never equals a real one.
    if (!impl_->ctx || impl_->done) return "";
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // Set before the final step because OpenSSL's context takes no more data after it; a second
    // call returns an empty string, not the digest again.
    impl_->done = true;
    if (EVP_DigestFinal_ex(impl_->ctx, md, &n) != 1) return "";
    return std::string(reinterpret_cast<const char*>(md), n);
}

std::string sha256(std::string_view bytes) {
    Sha256 h;
    h.update(bytes);
    return h.digest();
}

std::string sha256_hex(std::string_view bytes) {
    return to_hex(sha256(bytes));
}

bool sha256_file_hex(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    Sha256 h;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) h.update(std::string_view(buf, n));
    // A read of 0 bytes means either the end of the file or an error, and only the error flag
    // tells them apart. Without this check a file cut short by a read error would get a
    // valid-looking hash.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    std::string d = h.digest();
    // A hash that failed midway returns an empty digest, which becomes false here. An empty file
    // still passes, with the digest of no bytes.
    if (d.size() != 32) return false;
    out = to_hex(d);
    return true;
}

namespace {
const unsigned char* u8(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
}  // namespace

bool ed25519_verify(std::string_view public_key, std::string_view message,
                    std::string_view signature) {
    if (public_key.size() != ED25519_KEY || signature.size() != ED25519_SIG) return false;
    EVP_PKEY* key =
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, u8(public_key), public_key.size());
    if (!key) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 hashes the message itself, so no digest is named and the whole message goes in with
    // one call. The comparison with 1 matters: OpenSSL returns 0 for a mismatch and may return a
    // negative value for an error, which would count as true.
    bool ok =
        ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestVerify(ctx, u8(signature), signature.size(), u8(message), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

bool ed25519_sign(std::string_view private_key, std::string_view message, std::string& signature) {
    if (private_key.size() != ED25519_KEY) return false;
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, u8(private_key),
                                                 private_key.size());
    if (!key) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char sig[ED25519_SIG];
    // Goes in as the room in the buffer and comes back as the length written.
    size_t n = sizeof sig;
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
              EVP_DigestSign(ctx, sig, &n, u8(message), message.size()) == 1 && n == ED25519_SIG;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    if (ok) signature.assign(reinterpret_cast<const char*>(sig), n);
    return ok;
}

bool ed25519_keygen(std::string& private_key, std::string& public_key) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key) return false;
    unsigned char priv[ED25519_KEY], pub[ED25519_KEY];
    size_t pn = sizeof priv, un = sizeof pub;
    bool ok = EVP_PKEY_get_raw_private_key(key, priv, &pn) == 1 &&
              EVP_PKEY_get_raw_public_key(key, pub, &un) == 1 && pn == ED25519_KEY &&
              un == ED25519_KEY;
    EVP_PKEY_free(key);
    if (!ok) return false;
    // Both halves are copied out only after both were read, so the caller never gets one without
    // the other.
    private_key.assign(reinterpret_cast<const char*>(priv), pn);
    public_key.assign(reinterpret_cast<const char*>(pub), un);
    return true;
}

bool ed25519_public(std::string_view private_key, std::string& public_key) {
    if (private_key.size() != ED25519_KEY) return false;
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, u8(private_key),
                                                 private_key.size());
    if (!key) return false;
    unsigned char pub[ED25519_KEY];
    size_t n = sizeof pub;
    const bool ok = EVP_PKEY_get_raw_public_key(key, pub, &n) == 1 && n == ED25519_KEY;
    EVP_PKEY_free(key);
    if (ok) public_key.assign(reinterpret_cast<const char*>(pub), n);
    return ok;
}

}  // namespace qm::net
