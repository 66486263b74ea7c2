#pragma once
// A small HTTPS server on the loopback address for the network tests: a self-signed
// certificate made for the run (the client gets it as its only trusted root), an ephemeral
// port, and canned answers by path, some of them misbehaving on purpose. Each connection gets
// its own thread; every thread ends when the server is destroyed, so a test never outlives its
// own server.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpsServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        // Send this many body bytes, then hold the connection without a word until the client
        // gives up (or the server stops). -1: send it all.
        long stall_after = -1;
        // Announce a length other than the body's (-1: the real one; -2: none at all).
        long content_length = -1;
    };

    // Makes the key and certificate under `dir` and starts listening; ok() tells whether it did.
    explicit HttpsServer(const std::string& dir);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    bool ok() const { return listen_fd_ >= 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // "https://127.0.0.1:<port>/"
    std::string base() const;
    // The certificate as PEM, for the client's trusted roots.
    const std::string& ca_file() const { return ca_file_; }

    void set(const std::string& path, Route r);
    void set(const std::string& path, int status, std::string body);
    // Requests seen, all paths or one path (without its query).
    int hits() const;
    int hits(const std::string& path) const;

private:
    void serve();
    void handle(int fd);

    std::string error_, ca_file_;
    int listen_fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    void* ctx_ = nullptr;  // SSL_CTX
    mutable std::mutex mu_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};
