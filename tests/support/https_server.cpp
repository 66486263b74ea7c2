#include "support/https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

// A P-256 key and a certificate for 127.0.0.1 and localhost, valid for a day.
bool make_cert(const std::string& cert_path, EVP_PKEY*& key_out, X509*& cert_out) {
    // The key stays in memory; the certificate alone is written to disk. The two output pointers
    // are set just on success, and the caller then owns both objects.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!key) return false;
    X509* x = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), long(std::time(nullptr) & 0x7fffffff));
    // Starting an hour in the past keeps the certificate valid when the two ends' clocks differ a
    // little.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Issuer equal to subject makes the certificate its own root, so the same PEM file can serve
    // as the client's trust anchor.
    X509_set_issuer_name(x, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    // Clients match the host they dialled against the alternative names, and base() uses the
    // numeric address, so the IP entry is needed beside the DNS one. CA:TRUE lets the certificate
    // act as a root.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        if (ext) {
            // X509_add_ext stores a copy, so the extension is still ours to free.
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
    bool ok = X509_sign(x, key, EVP_sha256()) > 0;
    FILE* f = ok ? std::fopen(cert_path.c_str(), "wb") : nullptr;
    ok = f && PEM_write_X509(f, x) == 1;
    // Buffered bytes may fail to reach the disk until fclose, so its result counts towards success
    // too.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        X509_free(x);
        EVP_PKEY_free(key);
        return false;
    }
    key_out = key;
    cert_out = x;
    return true;
}

// Reads until the blank line that ends the headers, or until 16384 bytes have come in, and keeps
// just the path. "GET /a?b=1 HTTP/1.1" has spaces at 3 and 10, giving "/a?b=1", which is cut at
// the "?" to "/a".
bool read_request(SSL* ssl, std::string& path) {
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) return false;
        head.append(buf, size_t(n));
    }
    // "GET /path?query HTTP/1.1"
    const size_t sp1 = head.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) return false;
    path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    if (size_t q = path.find('?'); q != std::string::npos) path.resize(q);
    return true;
}

bool write_all(SSL* ssl, const std::string& data) {
    size_t at = 0;
    while (at < data.size()) {
        // SSL_write may take less than it was offered, so the loop goes on from the first unsent
        // byte.
        const int n = SSL_write(ssl, data.data() + at, int(data.size() - at));
        if (n <= 0) return false;
        at += size_t(n);
    }
    return true;
}

}  // namespace

HttpsServer::HttpsServer(const std::string& dir) {
    ca_file_ = dir + "/test_root.pem";
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    if (!make_cert(ca_file_, key, cert)) {
        error_ = "cannot make the test certificate";
        return;
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1) {
        error_ = "cannot set up TLS";
        SSL_CTX_free(ctx);
        X509_free(cert);
        EVP_PKEY_free(key);
        return;
    }
    // The context holds its own references to both objects, so ours can go.
    X509_free(cert);
    EVP_PKEY_free(key);
    ctx_ = ctx;

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 16) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error_ = "cannot listen on the loopback address";
        if (fd >= 0) ::close(fd);
        return;
    }
    // Set last, once every step has worked, because ok() tests this descriptor. The thread starts
    // after it since serve() polls it.
    listen_fd_ = fd;
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { serve(); });
}

HttpsServer::~HttpsServer() {
    stop_ = true;
    // The acceptor must be joined first: it appends to workers_, so the loop below may walk the
    // vector only once that thread has ended. The socket and the TLS context go last because the
    // threads use them.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string HttpsServer::base() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

// May be called while the server runs; a later call for the same path replaces the route. Paths
// start with "/" and carry no query, as read_request() yields them.
void HttpsServer::set(const std::string& path, Route r) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = std::move(r);
}

void HttpsServer::set(const std::string& path, int status, std::string body) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    set(path, std::move(r));
}

// Requests for paths without a route count as well, since handle() counts before it looks the
// route up.
int HttpsServer::hits() const {
    std::lock_guard<std::mutex> lock(mu_);
    int n = 0;
    for (const auto& [p, c] : hits_) n += c;
    return n;
}

int HttpsServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void HttpsServer::serve() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ even when no client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        workers_.emplace_back([this, fd] { handle(fd); });
    }
}

void HttpsServer::handle(int fd) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    std::string path;
    if (SSL_accept(ssl) == 1 && read_request(ssl, path)) {
        Route r;
        bool known = false;
        {
            // The route is copied out so that the lock is not held during the reply, which can
            // stall for up to 20 seconds.
            std::lock_guard<std::mutex> lock(mu_);
            ++hits_[path];
            auto it = routes_.find(path);
            if (it != routes_.end()) r = it->second, known = true;
        }
        if (!known) r.status = 404, r.body = "not here";
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        // With -2 there is no length header, and the client learns the end of the body from the
        // connection closing.
        if (r.content_length != -2)
            head += "Content-Length: " +
                    std::to_string(r.content_length >= 0 ? r.content_length : long(r.body.size())) +
                    "\r\n";
        head += "\r\n";
        if (r.stall_after < 0) {
            write_all(ssl, head + r.body);
        } else {
            // substr stops at the end of the body, so a larger stall_after sends all of it; 0
            // sends the headers alone.
            write_all(ssl, head + r.body.substr(0, size_t(r.stall_after)));
            // Silent until the client hangs up or the test ends (bounded either way).
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!stop_ && std::chrono::steady_clock::now() < until) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0) {
                    char sink[512];
                    if (::recv(fd, sink, sizeof sink, 0) <= 0) break;
                }
            }
        }
        SSL_shutdown(ssl);
    }
    // SSL_set_fd leaves ownership of the socket with the caller, so it needs its own close after
    // the session is freed.
    SSL_free(ssl);
    ::close(fd);
}
