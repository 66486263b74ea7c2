/*
 * Runs HTTP GET requests on one libcurl multi handle that moves forward only when polled. Starting
 * a request checks the address, opens the optional output file, configures a curl handle and
 * stores the request under a new id. Polling lets curl call the body and header callbacks, which
 * fill the response, then closes requests that ended or went quiet. A request counts as running
 * exactly while its curl handle is not null. Its answer stays readable after that until the caller
 * forgets the id.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "engine/net/crypto.h"

namespace qm::net {

namespace {

// curl's global setup must come before its handles are created, and call_once keeps several
// clients, even on different threads, from repeating it.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Accepts the IPv6 loopback with and without brackets, since curl's URL parser returns such hosts
// bracketed. The digit and dot counts turn away names that merely begin like a loopback address,
// such as one with letters after the first dot.
bool loopback_host(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    if (host.substr(0, 4) != "127.") return false;
    int dots = 0, digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++dots, digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 3) return false;
        } else {
            return false;
        }
    }
    return dots == 3 && digits > 0;
}

struct UrlParts {
    std::string scheme, host;
};

// Uses curl's own parser, so the address is judged by the same reading that the transfer will use.
// With no flags set, text without a scheme fails. The strings curl returns belong to the caller,
// and freeing them is harmless when they are still null.
bool split_url(std::string_view url, UrlParts& out) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
         curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        out.scheme = scheme;
        out.host = host;
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}

}  // namespace

bool url_allowed(std::string_view url, bool allow_loopback_http, std::string& why) {
    UrlParts p;
    if (url.size() > 2048 || !split_url(url, p)) {
        why = "not a valid address";
        return false;
    }
    if (p.scheme == "https") return true;
    if (p.scheme == "http" && allow_loopback_http && loopback_host(p.host)) return true;
    why = p.scheme == "http" ? "plain http is refused; use https" : "only https addresses";
    return false;
}

struct Http::Impl {
    // Held through a unique_ptr because curl keeps raw pointers to it and to its error buffer; its
    // address must not move when the map grows.
    struct Req {
        int id = 0;
        CURL* easy = nullptr;
        Response resp;
        RequestOptions opts;
        FILE* file = nullptr;
        Sha256 hash;
        bool over_cap = false, write_failed = false, stalled = false;
        // The last time anything arrived (headers or body): the stall clock. curl's own
        // low-speed check averages over seconds of history, so a server that sends a little
        // and then goes quiet would be waited on far longer than the stall time-out says.
        std::chrono::steady_clock::time_point last_byte = std::chrono::steady_clock::now();
        char errbuf[CURL_ERROR_SIZE] = {0};
    };

    Config cfg;
    CURLM* multi = nullptr;
    std::unordered_map<int, std::unique_ptr<Req>> reqs;
    int next_id = 0;

    static size_t on_body(char* data, size_t size, size_t n, void* user) {
        auto* r = static_cast<Req*>(user);
        const size_t bytes = size * n;
        // Tested before anything is stored: with 1000 bytes received and a cap of 1024, a block of
        // 100 is refused whole. A body of exactly the cap passes.
        if (r->resp.received + int64_t(bytes) > r->opts.max_bytes) {
            r->over_cap = true;
            return 0;  // aborts the transfer
        }
        if (r->file) {
            if (std::fwrite(data, 1, bytes, r->file) != bytes) {
                r->write_failed = true;
                return 0;
            }
        } else {
            r->resp.body.append(data, bytes);
        }
        // Hashed only after the write succeeded, so hash, byte count and stored body cover the
        // same bytes.
        r->hash.update(std::string_view(data, bytes));
        r->resp.received += int64_t(bytes);
        r->last_byte = std::chrono::steady_clock::now();
        return bytes;
    }

    static size_t on_header(char*, size_t size, size_t n, void* user) {
        static_cast<Req*>(user)->last_byte = std::chrono::steady_clock::now();
        return size * n;
    }

    // Closes a request with its result while keeping the response. Done means that a full answer
    // arrived, whatever its HTTP status, so a 404 is Done too.
    void finish(Req& r, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
        r.resp.status = status;
        curl_off_t len = -1;
        if (curl_easy_getinfo(r.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) == CURLE_OK)
            r.resp.announced = len;
        if (r.file) {
            // Closing flushes buffered data, so a full disk may show only here and must still turn
            // the request into a failure.
            if (std::fclose(r.file) != 0) r.write_failed = true;
            r.file = nullptr;
        }
        r.resp.sha256_hex = to_hex(r.hash.digest());
        if (code == CURLE_OK && !r.write_failed && !r.over_cap) {
            r.resp.state = Response::State::Done;
        } else {
            r.resp.state = Response::State::Failed;
            // The flags are read before curl's code because a callback that stops the transfer
            // gives only a general write error. curl's own size code covers a length announced
            // above the cap.
            if (r.over_cap || code == CURLE_FILESIZE_EXCEEDED)
                r.resp.error = "the answer is larger than allowed";
            else if (r.write_failed)
                r.resp.error = "cannot write the download";
            else if (r.stalled)
                r.resp.error = "the server stopped sending";
            else if (code == CURLE_OPERATION_TIMEDOUT && !r.stalled)
                r.resp.error = "timed out";
            else
                r.resp.error = r.errbuf[0] ? r.errbuf : curl_easy_strerror(code);
        }
        curl_multi_remove_handle(multi, r.easy);
        curl_easy_cleanup(r.easy);
        r.easy = nullptr;
    }

    // Releases the handle and the file without touching the response, so a caller that keeps the
    // request must set its state. On a finished request it does nothing.
    void drop(Req& r) {
        if (r.easy) {
            curl_multi_remove_handle(multi, r.easy);
            curl_easy_cleanup(r.easy);
            r.easy = nullptr;
        }
        if (r.file) {
            std::fclose(r.file);
            r.file = nullptr;
        }
    }
};

Http::Http() : Http(Config{}) {}

Http::Http(Config cfg) : impl_(std::make_unique<Impl>()) {
    global_init();
    impl_->cfg = std::move(cfg);
    impl_->multi = curl_multi_init();
}

Http::~Http() {
    // The easy handles leave the multi handle before it is destroyed, as curl requires.
    for (auto& [id, r] : impl_->reqs) impl_->drop(*r);
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

int Http::get(const std::string& url, const RequestOptions& opts, std::string& why) {
    if (!url_allowed(url, impl_->cfg.allow_loopback_http, why)) return 0;
    if (!impl_->multi) {
        why = "the network library could not start";
        return 0;
    }
    auto r = std::make_unique<Impl::Req>();
    r->opts = opts;
    if (!opts.to_file.empty()) {
        r->file = std::fopen(opts.to_file.c_str(), "wb");
        if (!r->file) {
            why = "cannot write " + opts.to_file;
            return 0;
        }
    }
    CURL* e = r->easy = curl_easy_init();
    if (!e) {
        impl_->drop(*r);
        why = "the network library could not start";
        return 0;
    }
    UrlParts parts;
    split_url(url, parts);
    const bool plain = parts.scheme == "http";
    bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https") == CURLE_OK;
    // A redirect ends the request as an ordinary 3xx answer, so its target is never contacted
    // without passing the address check.
    ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!impl_->cfg.ca_file.empty()) {
        ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, impl_->cfg.ca_file.c_str()) == CURLE_OK;
        // Otherwise curl could also accept roots from its default certificate directory next to
        // the given file.
        ok = ok && curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    // Rounds to the nearest millisecond, so 0.25 seconds becomes 250.
    auto ms = [](double s) { return long(s * 1000.0 + 0.5); };
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms(opts.connect_timeout)) == CURLE_OK;
    if (opts.timeout > 0)
        ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms(opts.timeout)) == CURLE_OK;
    // This stops a body whose announced length is too large; the body callback enforces the cap
    // when no length is given.
    ok = ok &&
         curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(opts.max_bytes)) == CURLE_OK;
    // Keeps curl from using signals for time-outs, which do not mix with a program that runs
    // several threads.
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, impl_->cfg.user_agent.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errbuf) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::on_body) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::on_header) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get()) == CURLE_OK;
    // Added last, so the multi handle never drives a half-configured request.
    ok = ok && curl_multi_add_handle(impl_->multi, e) == CURLM_OK;
    if (!ok) {
        impl_->drop(*r);
        if (!opts.to_file.empty()) std::remove(opts.to_file.c_str());
        why = "the request could not be set up";
        return 0;
    }
    // Ids start at 1 and are not reused, which leaves 0 free to mean refusal.
    r->id = ++impl_->next_id;
    ++started_;
    const int id = r->id;
    impl_->reqs.emplace(id, std::move(r));
    return id;
}

void Http::poll() {
    if (!impl_->multi || !busy()) return;
    int running = 0;
    // Runs before the stall check so that data already waiting after a long gap between polls
    // renews the clock first.
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Impl::Req* r = nullptr;
        for (auto& [id, req] : impl_->reqs)
            if (req->easy == m->easy_handle) r = req.get();
        // The result is passed by value because curl's message is no longer valid once the handle
        // is removed.
        if (r) impl_->finish(*r, m->data.result);
    }
    const auto now = std::chrono::steady_clock::now();
    for (auto& [id, r] : impl_->reqs) {
        if (!r->easy) continue;
        curl_off_t len = -1;
        if (curl_easy_getinfo(r->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) == CURLE_OK)
            r->resp.announced = len;
        // The clock starts when the request is created, so time spent connecting counts as quiet
        // too.
        const double quiet = std::chrono::duration<double>(now - r->last_byte).count();
        if (r->opts.stall_timeout > 0 && quiet > r->opts.stall_timeout) {
            r->stalled = true;
            impl_->finish(*r, CURLE_OPERATION_TIMEDOUT);
        }
    }
}

// The pointer stays valid until the id is forgotten, while polling keeps changing what it points
// to.
const Response* Http::response(int id) const {
    auto it = impl_->reqs.find(id);
    return it == impl_->reqs.end() ? nullptr : &it->second->resp;
}

void Http::cancel(int id) {
    auto it = impl_->reqs.find(id);
    if (it == impl_->reqs.end()) return;
    Impl::Req& r = *it->second;
    if (r.easy) {
        impl_->drop(r);
        r.resp.state = Response::State::Failed;
        r.resp.error = "cancelled";
    }
}

void Http::forget(int id) {
    auto it = impl_->reqs.find(id);
    if (it == impl_->reqs.end()) return;
    // Needed first because destroying the request alone would not release its curl handle or file.
    impl_->drop(*it->second);
    impl_->reqs.erase(it);
}

bool Http::busy() const {
    for (const auto& [id, r] : impl_->reqs)
        if (r->easy) return true;
    return false;
}

}  // namespace qm::net
