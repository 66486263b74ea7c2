#pragma once
// SHA-256 and Ed25519 signatures through OpenSSL's libcrypto, behind a small header so no
// OpenSSL type reaches the rest of the code. Keys and signatures travel as raw bytes in
// std::string (32-byte keys, 64-byte signatures) and as lower-case hexadecimal in files.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qm::net {

// Incremental SHA-256: feed the bytes as they arrive, read the digest once at the end.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void update(std::string_view bytes);
    // The 32-byte digest; the hash is finished afterwards (update does nothing more).
    std::string digest();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::string sha256(std::string_view bytes);      // 32 raw bytes
std::string sha256_hex(std::string_view bytes);  // 64 lower-case hex digits
// SHA-256 of a whole file in lower-case hex; false when it cannot be read to the end.
bool sha256_file_hex(const std::string& path, std::string& out);

std::string to_hex(std::string_view bytes);
// Lower- or upper-case hex of an even length; false (and `out` untouched) on anything else.
bool from_hex(std::string_view hex, std::string& out);

constexpr size_t ED25519_KEY = 32;
constexpr size_t ED25519_SIG = 64;

// True only for a well-formed 32-byte public key and 64-byte signature that match `message`.
bool ed25519_verify(std::string_view public_key, std::string_view message,
                    std::string_view signature);
// Signs with a 32-byte private key (the seed); false when the key is malformed.
bool ed25519_sign(std::string_view private_key, std::string_view message, std::string& signature);
// A fresh key pair from the system's random source.
bool ed25519_keygen(std::string& private_key, std::string& public_key);
// The public half of a private key.
bool ed25519_public(std::string_view private_key, std::string& public_key);

}  // namespace qm::net
