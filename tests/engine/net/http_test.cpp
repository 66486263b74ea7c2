/*
 * Runs the Http client against a local HTTPS server and checks bodies, status, limits, time-outs,
 * downloads and refusals. A get either returns a positive id or refuses at once with 0 and a
 * reason. An accepted request is then polled until its response leaves the Running state. The
 * fixture starts the server and hands its CA file to the client, so the two can talk without the
 * machine's own roots.
 */
#include "engine/net/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/files.h"
#include "engine/net/crypto.h"
#include "support/https_server.h"
#include "support/temp_dir.h"

using namespace qm::net;

namespace {

// Polls until the request ends (bounded: a hung test fails rather than waits for ever).
const Response& wait(Http& http, int id, double limit = 10) {
    // A steady clock keeps the limit right if the system time is changed. When the limit passes,
    // the response is returned still Running, so a caller expecting Done or Failed sees the test
    // fail.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (http.response(id)->state == Response::State::Running &&
           std::chrono::steady_clock::now() < until) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return *http.response(id);
}

// The order of the members matters: the server needs the folder, and the client needs the server's
// CA file. They are destroyed in reverse, so the client goes first and the folder last.
struct Net : testing::Test {
    TempDir dir;
    HttpsServer server{dir.path()};
    Http http{Http::Config{server.ca_file(), false, "test"}};
    // The check sits here because ASSERT can't be used in a constructor. A fatal failure in SetUp
    // also keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(server.ok()) << server.error(); }
};

}  // namespace

// The flag opens plain http for loopback hosts only; a public http address is refused even with it
// set, while https passes without it.
TEST(Url, OnlyHttpsOrLoopbackHttpWhenAllowed) {
    std::string why;
    EXPECT_TRUE(url_allowed("https://updates.example/q/version.json", false, why));
    EXPECT_FALSE(url_allowed("http://updates.example/version.json", true, why));
    EXPECT_FALSE(url_allowed("http://127.0.0.1:8000/v.json", false, why));
    for (const char* local : {"http://127.0.0.1:8000/v.json", "http://localhost/v.json",
                              "http://[::1]:9/v.json", "http://127.2.3.4/x"})
        EXPECT_TRUE(url_allowed(local, true, why)) << local;
    for (const char* bad :
         {"ftp://127.0.0.1/x", "file:///etc/passwd", "", "not a url",
          "http://127.0.0.1.evil.example/x", "http://1270.0.0.1/x", "gopher://localhost/"})
        EXPECT_FALSE(url_allowed(bad, true, why)) << bad;
}

TEST_F(Net, GetsABodyAndItsStatus) {
    server.set("/hello", 200, "hi there");
    server.set("/boom", 500, "broken");
    std::string why;
    const int a = http.get(server.base() + "hello?t=1", {}, why);
    // Started before the first request is waited for, so the client has to keep two requests apart
    // by id.
    const int b = http.get(server.base() + "boom", {}, why);
    ASSERT_GT(a, 0) << why;
    ASSERT_GT(b, 0) << why;
    const Response& ra = wait(http, a);
    EXPECT_TRUE(ra.ok()) << ra.error;
    EXPECT_EQ(ra.body, "hi there");
    EXPECT_EQ(ra.sha256_hex, sha256_hex("hi there"));
    const Response& rb = wait(http, b);
    // Done means that an answer arrived, whatever its status. Only ok() looks at the status, so a
    // 500 is Done but not ok.
    EXPECT_EQ(rb.state, Response::State::Done);
    EXPECT_EQ(rb.status, 500);
    EXPECT_FALSE(rb.ok());
    EXPECT_EQ(http.started(), 2);
    EXPECT_EQ(server.hits("/hello"), 1);
}

TEST_F(Net, RefusesAServerItDoesNotTrust) {
    server.set("/x", 200, "secret");
    Http system_roots;  // the machine's roots know nothing of the test's certificate
    std::string why;
    const int id = system_roots.get(server.base() + "x", {}, why);
    // The address itself is fine, so get hands out an id. The certificate is refused later, while
    // connecting, and shows up as Failed.
    ASSERT_GT(id, 0) << why;
    const Response& r = wait(system_roots, id);
    EXPECT_EQ(r.state, Response::State::Failed);
    EXPECT_TRUE(r.body.empty());
}

TEST_F(Net, CapsTheBodyAnnouncedOrNot) {
    server.set("/big", 200, std::string(5000, 'a'));
    HttpsServer::Route quiet;
    quiet.body = std::string(5000, 'b');
    quiet.content_length = -2;  // no length: the cap must hold while the bytes arrive
    server.set("/quiet", quiet);
    RequestOptions o;
    o.max_bytes = 1000;
    std::string why;
    for (const char* path : {"big", "quiet"}) {
        const int id = http.get(server.base() + path, o, why);
        ASSERT_GT(id, 0);
        const Response& r = wait(http, id);
        EXPECT_EQ(r.state, Response::State::Failed) << path;
        EXPECT_LE(r.received, 1000) << path;
    }
}

TEST_F(Net, GivesUpOnAServerThatStalls) {
    HttpsServer::Route slow;
    slow.body = std::string(4000, 'c');
    slow.stall_after = 100;
    server.set("/slow", slow);
    RequestOptions o;
    o.stall_timeout = 1;
    std::string why;
    const auto t0 = std::chrono::steady_clock::now();
    const int id = http.get(server.base() + "slow", o, why);
    const Response& r = wait(http, id);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Failed also rules out that wait gave up at its own limit of 10 seconds, since the state
    // would then still be Running.
    EXPECT_EQ(r.state, Response::State::Failed);
    EXPECT_LT(took, 5.0) << "the stall time-out, not the server, ended it";
}

TEST_F(Net, DownloadsToAFileWithItsDigest) {
    // A TLS record holds at most 16384 bytes, so this body needs at least five, and the digest has
    // to be built up over several pieces.
    const std::string body(70000, 'z');
    server.set("/game.pck", 200, body);
    RequestOptions o;
    o.to_file = dir.file("game.tmp");
    o.max_bytes = 1 << 20;
    std::string why;
    const int id = http.get(server.base() + "game.pck?b=3", o, why);
    const Response& r = wait(http, id);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.received, int64_t(body.size()));
    EXPECT_EQ(r.announced, int64_t(body.size()));
    EXPECT_EQ(r.sha256_hex, sha256_hex(body));
    // With to_file set the bytes go to disk and are not kept in memory as well.
    EXPECT_TRUE(r.body.empty());
    std::string on_disk;
    ASSERT_TRUE(qm::files::read(dir.file("game.tmp"), on_disk));
    EXPECT_EQ(on_disk, body);
}

TEST_F(Net, ARefusedAddressSendsNothing) {
    std::string why;
    EXPECT_EQ(http.get("http://" + server.base().substr(8) + "x", {}, why), 0);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(http.get("file:///etc/passwd", {}, why), 0);
    RequestOptions o;
    // The target's folder does not exist. That is found out in get, before a request starts, so
    // both counters below stay at 0.
    o.to_file = dir.file("no/such/dir/f");
    EXPECT_EQ(http.get(server.base() + "x", o, why), 0);
    EXPECT_EQ(http.started(), 0);
    EXPECT_EQ(server.hits(), 0);
}
