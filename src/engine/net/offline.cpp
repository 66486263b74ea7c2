// The network client and the cryptography for a build without libcurl and OpenSSL (the browser
// build): nothing is ever sent, and nothing verifies, so the update client stays harmless even
// when a switch turns it on. Every answer is a plain refusal, never a success.
#include "engine/net/crypto.h"
#include "engine/net/http.h"

namespace qm::net {

namespace {
constexpr const char* NO_NETWORK = "this build has no network client";
}

bool url_allowed(std::string_view, bool, std::string& why) {
    why = NO_NETWORK;
    return false;
}

struct Http::Impl {};

Http::Http(Config) : impl_(std::make_unique<Impl>()) {}
Http::Http() : Http(Config{}) {}
Http::~Http() = default;

int Http::get(const std::string&, const RequestOptions&, std::string& why) {
    why = NO_NETWORK;
    return 0;
}
void Http::poll() {}
const Response* Http::response(int) const {
    return nullptr;
}
void Http::cancel(int) {}
void Http::forget(int) {}
bool Http::busy() const {
    return false;
}

struct Sha256::Impl {};
Sha256::Sha256() : impl_(std::make_unique<Impl>()) {}
Sha256::~Sha256() = default;
void Sha256::update(std::string_view) {}
// An empty digest never equals a real one, so no download or package can ever match.
std::string Sha256::digest() {
    return "";
}

std::string sha256(std::string_view) {
    return "";
}
std::string sha256_hex(std::string_view) {
    return "";
}
bool sha256_file_hex(const std::string&, std::string&) {
    return false;
}

bool ed25519_verify(std::string_view, std::string_view, std::string_view) {
    return false;
}
bool ed25519_sign(std::string_view, std::string_view, std::string&) {
    return false;
}
bool ed25519_keygen(std::string&, std::string&) {
    return false;
}
bool ed25519_public(std::string_view, std::string&) {
    return false;
}

}  // namespace qm::net
