#pragma once
// HTTP GET requests driven from the game thread: start one, call poll() once a frame, read the
// answer when it is done. libcurl's multi interface does the work without blocking (its name
// lookups run on its own threads), so no thread of ours ever touches game state.
//
// Every request is checked before it is sent and bounded while it runs:
//   - only https:// addresses, with the peer's certificate and host name verified; plain
//     http:// only to a loopback address, and only when the client allows it (development);
//   - no redirects followed (a redirect is an answer like any other, not a new request);
//   - a connect time-out, a stall time-out (no byte for that long), an optional time-out for the
//     whole request, and a cap on the body (announced or received).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qm::net {

struct RequestOptions {
    double connect_timeout = 4;  // seconds to reach the server and finish the handshake
    double stall_timeout = 4;    // seconds without a byte received (from the start, then the last)
    double timeout = 0;          // the whole request (0: no limit beyond the stall)
    int64_t max_bytes = 1 << 20;
    // Write the body to this file (created or truncated) instead of keeping it in memory; the
    // SHA-256 of what was written is kept either way.
    std::string to_file;
};

struct Response {
    enum class State : uint8_t { Running, Done, Failed };
    State state = State::Running;
    long status = 0;         // the HTTP status once headers arrived
    std::string body;        // the body, unless it went to a file
    int64_t received = 0;    // body bytes so far
    int64_t announced = -1;  // the Content-Length, -1 when the server gave none
    std::string sha256_hex;  // of the whole body, once done
    std::string error;       // why it failed
    // Done with status 200.
    bool ok() const { return state == State::Done && status == 200; }
};

// Whether an address may be asked at all: https, or http to 127.0.0.0/8, ::1 or "localhost"
// when `allow_loopback_http`. `why` says what is wrong otherwise.
bool url_allowed(std::string_view url, bool allow_loopback_http, std::string& why);

class Http {
public:
    struct Config {
        // A PEM file of the only roots to trust (tests hand in their own); "" = the system's.
        std::string ca_file;
        bool allow_loopback_http = false;
        std::string user_agent = "Quaymora";
    };
    explicit Http(Config cfg);
    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts a GET. Returns an id above 0, or 0 with the reason in `why` when the address is
    // refused or the request cannot be set up (nothing is sent then).
    int get(const std::string& url, const RequestOptions& opts, std::string& why);
    // Moves every running request on without waiting.
    void poll();
    // The request's answer so far; null for an unknown id.
    const Response* response(int id) const;
    // Stops a running request (it reads as failed) and forgets a finished one.
    void cancel(int id);
    void forget(int id);
    bool busy() const;
    // Requests started since creation: what tests count to prove that nothing was asked.
    int started() const { return started_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int started_ = 0;
};

}  // namespace qm::net
