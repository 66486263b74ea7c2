// The update client against a real HTTPS server on the loopback address: a certificate made for
// the test is the client's only trusted root, and the server offers good and bad packages and
// records. Every refused package leaves the previous one in place and mounted after a restart.
#include "game/startup/updater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/resources.h"
#include "engine/net/crypto.h"
#include "engine/net/package.h"
#include "engine/net/signed_json.h"
#include "game/startup/update_events.h"
#include "game/state/game_state.h"
#include "support/https_server.h"
#include "support/temp_dir.h"

using qm::Json;
namespace net = qm::net;

namespace {

// A fresh pair is generated for each object, so the fixture's two Keys members never share a key:
// a signature made with one does not verify under the other.
struct Keys {
    std::string priv, pub;
    Keys() { EXPECT_TRUE(net::ed25519_keygen(priv, pub)); }
};

struct UpdaterTest : testing::Test {
    // Order matters here: certs must be declared before server, whose initialiser takes its path.
    // Members are destroyed in reverse, so the server is gone before its directory is.
    TempDir res, data, certs;
    HttpsServer server{certs.path()};
    // config() trusts only the public half of key. What other signs must be refused.
    Keys key, other;
    std::vector<std::string> lines;
    // The installer build last written to version.json. package() and version() fall back to it,
    // so a test that changes it must do so through set_app_version() before building its packages.
    int64_t app_apk = 1;

    // The installed state is content build 1 on installer build 1, with "STEG" as the shipped
    // text. A mounted package shows itself by giving a different text for PIER.
    void SetUp() override {
        ASSERT_TRUE(server.ok()) << server.error();
        set_app_version(1, 1);
        ASSERT_TRUE(qm::files::make_dirs(res.file("i18n")));
        ASSERT_TRUE(qm::files::write(res.file("i18n/de.json"), R"({"PIER": "STEG"})"));
    }
    // The mount belongs to the process, not to an Updater, so without this a package mounted by
    // one test would still answer lookups in the next.
    void TearDown() override { qm::res::unmount(); }

    void set_app_version(int64_t build, int64_t apk) {
        app_apk = apk;
        ASSERT_TRUE(qm::files::write(res.file("version.json"),
                                     Json{{"build", build}, {"apk_build", apk}}.dump()));
    }

    // The default argument carries the switch that enables the client. Passing a list replaces it
    // whole, so a test with its own switches must repeat "--updater".
    Updater::Config config(std::vector<std::string> argv = {"--updater"}) {
        Updater::Config c;
        c.argv = std::move(argv);
        c.data_dir = data.path();
        c.resource_dir = res.path();
        c.server = server.base();
        c.public_key_hex = net::to_hex(key.pub);
        c.ca_file = server.ca_file();
        c.check_timeout = 3;
        // A stalled download has to fail by this limit, before run() gives up polling after ten
        // seconds; otherwise the test would see an unfinished state instead of "failed".
        c.stall_timeout = 1;
        c.log = [this](const std::string& l) { lines.push_back(l); };
        return c;
    }

    // Builds a signed package holding one German text. A negative apk means the current app_apk
    // and a null priv means the trusted key, so a test spells out only the part it wants wrong.
    std::string package(int64_t build, std::string de = "MOLE", int64_t apk = -1,
                        const std::string* priv = nullptr) {
        std::string out, why;
        EXPECT_TRUE(net::package::build({{"i18n/de.json", Json{{"PIER", de}}.dump()}}, build,
                                        apk < 0 ? app_apk : apk, priv ? *priv : key.priv, out, why))
            << why;
        return out;
    }
    // Signs a record for the bytes in pck. Those need not be the bytes served, which is how a test
    // makes record and package disagree. Without with_size the record has no length, leaving the
    // digest to expose a short body.
    std::string version(int64_t build, const std::string& pck, int64_t apk = -1,
                        bool with_size = true) {
        Json v{{"build", build},
               {"apk_build", apk < 0 ? app_apk : apk},
               {"pck_sha256", net::sha256_hex(pck)}};
        if (with_size) v["pck_size"] = pck.size();
        return net::make_signed_json("version", v.dump(), key.priv);
    }
    // The server offers `pck` as content build `build`.
    void offer(int64_t build, const std::string& pck) {
        server.set("/version.json", 200, version(build, pck));
        server.set("/game.pck", 200, pck);
    }

    // Checks and polls until the updater has nothing left to wait for.
    void run(Updater& u, Game* g = nullptr) {
        u.check(g);
        // The deadline keeps a hanging updater from blocking the suite. Running into it is not
        // reported here: the caller's check of state() is what fails.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (u.busy() && std::chrono::steady_clock::now() < until) {
            // The updater is driven by polling from this thread, so the loop must keep calling it;
            // the short sleep only avoids spinning.
            u.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The device language is German, so texts are looked up in the i18n/de.json that the packages
    // replace. Nothing is loaded from a save.
    std::unique_ptr<Game> game() {
        GameEnv env;
        env.data_dir = data.path();
        env.resource_dir = res.path();
        env.device_lang = "de";
        env.load = false;
        env.has_seed = true;
        return std::make_unique<Game>(env);
    }
    // Builds a new Game on each call, so the answer reflects what is mounted at this moment and
    // not texts an earlier Game had read.
    std::string pier() { return game()->tx("PIER"); }
    std::string file(const std::string& name) {
        std::string t;
        qm::files::read(data.file("update/" + name), t);
        return t;
    }
};

}  // namespace

TEST_F(UpdaterTest, AGoodPackageIsReadyAndReadThroughTheLookupAfterARestart) {
    const std::string pck = package(2);
    offer(2, pck);
    {
        // The block ends this updater before the next one is built, which stands for closing the
        // program and starting it again.
        Updater u(config());
        EXPECT_EQ(u.state(), "off");
        std::vector<std::string> seen;
        u.changed.connect([&](const std::string& s) { seen.push_back(s); });
        run(u);
        EXPECT_EQ(u.state(), "ready");
        EXPECT_DOUBLE_EQ(u.progress(), 1.0);
        // "off" is missing because the listener was connected after construction; the list holds
        // only the changes that check() and poll() caused.
        EXPECT_EQ(seen, (std::vector<std::string>{"checking", "downloading", "ready"}));
        EXPECT_EQ(qm::js::i64(u.remote(), "build", 0), 2);
        EXPECT_EQ(pier(), "STEG") << "a package takes effect only at the next start";
    }
    EXPECT_EQ(file("game.pck"), pck);
    Json info = qm::js::parse(file("info.json"));
    EXPECT_EQ(qm::js::i64(info, "build", 0), 2);
    EXPECT_EQ(qm::js::i64(info, "apk_build", 0), 1);
    EXPECT_FALSE(qm::files::exists(data.file("update/game.tmp")));

    // No run() is needed: the constructor itself finds the stored package and mounts it.
    Updater again(config());
    EXPECT_TRUE(again.mounted());
    EXPECT_EQ(again.build(), 2);
    EXPECT_EQ(pier(), "MOLE");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "UPDATER patch mounted: build 2"), lines.end());
}

// Build 2 with the text "ALT" is installed first. Each case then offers something wrong, expects
// "failed", and checks both the files on disk and a fresh start for that same build 2.
TEST_F(UpdaterTest, EveryBadAnswerFailsAndKeepsTheOldPackage) {
    const std::string old = package(2, "ALT");
    offer(2, old);
    {
        Updater u(config());
        run(u);
        ASSERT_EQ(u.state(), "ready");
    }
    qm::res::unmount();

    const std::string good = package(3);
    std::string tampered = good;
    // One flipped bit in the middle. offer() computes the digest from these altered bytes, so the
    // record matches and the refusal has to come from checking the package itself.
    tampered[tampered.size() / 2] ^= 0x10;
    const std::string foreign = package(3, "MOLE", -1, &other.priv);
    // The end of the file is cut off, but offer() describes the shortened bytes, so neither size
    // nor digest gives it away.
    const std::string unsigned_pck = good.substr(0, good.size() - 68);
    // Only the package names installer build 2. The record that offer() makes still says 1, so the
    // mismatch shows up only once the package has been fetched.
    const std::string other_apk = package(3, "MOLE", 2);

    struct Case {
        const char* what;
        std::function<void()> serve;
    };
    // Serves a record and a package that need not belong together, unlike offer(), which derives
    // one from the other.
    auto plain = [&](const std::string& version_body, const std::string& pck) {
        server.set("/version.json", 200, version_body);
        server.set("/game.pck", 200, pck);
    };
    const Case cases[] = {
        {"tampered package", [&] { offer(3, tampered); }},
        {"truncated package",
         [&] { plain(version(3, good, -1, false), good.substr(0, good.size() - 100)); }},
        {"wrong digest", [&] { plain(version(3, package(3, "OTHER")), good); }},
        {"unsigned package", [&] { offer(3, unsigned_pck); }},
        {"signed by another key", [&] { offer(3, foreign); }},
        {"made for another installer build", [&] { offer(3, other_apk); }},
        {"relabelled build (record says 4)", [&] { plain(version(4, good), good); }},
        {"version record is no object",
         [&] { plain(net::make_signed_json("version", "[1, 2]", key.priv), good); }},
        {"version record unsigned",
         [&] {
             // The fields are right but sent as bare JSON, without the signed wrapper that
             // make_signed_json() adds.
             plain(
                 Json{{"build", 3}, {"apk_build", 1}, {"pck_sha256", net::sha256_hex(good)}}.dump(),
                 good);
         }},
        {"version record signed by another key",
         [&] {
             plain(net::make_signed_json(
                       "version",
                       Json{{"build", 3}, {"apk_build", 1}, {"pck_sha256", net::sha256_hex(good)}}
                           .dump(),
                       other.priv),
                   good);
         }},
        {"record without a digest",
         [&] {
             plain(net::make_signed_json("version", Json{{"build", 3}, {"apk_build", 1}}.dump(),
                                         key.priv),
                   good);
         }},
        {"server stalls mid-body",
         [&] {
             server.set("/version.json", 200, version(3, good));
             HttpsServer::Route r;
             r.body = good;
             // The server stops after half of the body, so the client has to end the transfer by
             // its own stall limit.
             r.stall_after = long(good.size() / 2);
             server.set("/game.pck", r);
         }},
        {"500 for the package",
         [&] {
             server.set("/version.json", 200, version(3, good));
             // The body is the good package, so only the status code can cause the failure.
             server.set("/game.pck", 500, good);
         }},
        {"500 for the record", [&] { plain("", good), server.set("/version.json", 500, ""); }},
        {"oversized body", [&] { plain(version(3, good), good + std::string(5000, 'x')); }},
    };
    for (const Case& c : cases) {
        c.serve();
        lines.clear();
        {
            // The old package is mounted while the bad one is being fetched, as it would be in a
            // running game.
            Updater u(config());
            EXPECT_TRUE(u.mounted()) << c.what;
            run(u);
            EXPECT_EQ(u.state(), "failed") << c.what;
            EXPECT_NE(u.state(), "ready") << c.what;
        }
        EXPECT_EQ(file("game.pck"), old) << c.what;
        EXPECT_EQ(qm::js::i64(qm::js::parse(file("info.json")), "build", 0), 2) << c.what;
        EXPECT_FALSE(qm::files::exists(data.file("update/game.tmp"))) << c.what;
        // Clears the mount left by the updater above. Otherwise the lookup below could succeed
        // from that one, without proving that the files on disk still mount.
        qm::res::unmount();
        Updater after(config());
        EXPECT_TRUE(after.mounted()) << c.what;
        EXPECT_EQ(after.build(), 2) << c.what;
        EXPECT_EQ(pier(), "ALT") << c.what;
        qm::res::unmount();
    }
}

TEST_F(UpdaterTest, APackageDamagedOnDiskIsRefusedAtMountAndRemoved) {
    offer(2, package(2));
    {
        Updater u(config());
        run(u);
        ASSERT_EQ(u.state(), "ready");
    }
    std::string bytes = file("game.pck");
    // Changes a single bit after a successful download, so the check made at mounting time is what
    // must notice it.
    bytes[bytes.size() / 3] ^= 1;
    ASSERT_TRUE(qm::files::write(data.file("update/game.pck"), bytes));
    Updater u(config());
    EXPECT_FALSE(u.mounted());
    // With the package refused, the build number is again the 1 from version.json.
    EXPECT_EQ(u.build(), 1);
    EXPECT_FALSE(qm::files::exists(data.file("update/game.pck")));
    EXPECT_EQ(pier(), "STEG");
}

TEST_F(UpdaterTest, APackageForAnOlderInstallerIsNotMountedByTheNewOne) {
    // Must come before offer(), so that the package and its record are made for installer build 5.
    set_app_version(1, 5);
    offer(2, package(2));
    {
        Updater u(config());
        run(u);
        ASSERT_EQ(u.state(), "ready");
    }
    // Content build 1 is still older than the package's 2; only the installer build has moved from
    // 5 to 6, so that alone must prevent the mount.
    set_app_version(1, 6);
    Updater u(config());
    EXPECT_FALSE(u.mounted());
    EXPECT_EQ(pier(), "STEG");
    EXPECT_TRUE(qm::files::exists(data.file("update/game.pck"))) << "stale, kept until replaced";
}

TEST_F(UpdaterTest, ATestOrShotRunAsksNothing) {
    // A real update is on offer, so the zero hits at the end show that nobody asked, not that
    // there was nothing to find.
    offer(2, package(2));
    for (const char* arg : {"--autotest", "--introshot", "--playtest", "--rodshot", "--storeshots",
                            "--ftue", "--econ", "--pacetable", "--journey"}) {
        Updater u(config({"--updater", arg}));
        EXPECT_FALSE(u.enabled()) << arg;
        run(u);
        EXPECT_EQ(u.state(), "off") << arg;
        EXPECT_EQ(u.requests(), 0) << arg;
    }
    // An empty argument list, not the default one: without "--updater" the client is not enabled.
    Updater plain(config({}));
    EXPECT_FALSE(plain.enabled()) << "ordinary builds stay off";
    EXPECT_EQ(server.hits(), 0);
}

TEST_F(UpdaterTest, ANewerInstallerOnADesktopIsNothingToDo) {
    const std::string pck = package(5);
    // The record asks for installer build 2 while the installed one is 1. Content cannot bridge
    // that, so the package must not even be fetched.
    server.set("/version.json", 200, version(5, pck, 2));
    server.set("/game.pck", 200, pck);
    Updater u(config());
    run(u);
    EXPECT_EQ(u.state(), "none");
    EXPECT_EQ(server.hits("/game.pck"), 0);

    Updater::Config phone = config();
    phone.android = true;
    phone.store_url = "https://store.example/quaymora";
    Updater a(phone);
    std::string opened;
    // Replaces the opening of a browser, so the address can be compared and nothing leaves the
    // test.
    a.open_url = [&](const std::string& url) {
        opened = url;
        return true;
    };
    run(a);
    EXPECT_EQ(a.state(), "apk");
    a.open_apk();
    EXPECT_EQ(opened, "https://store.example/quaymora") << "the store, not the update server";
}

TEST_F(UpdaterTest, TheSameBuildIsNothingToDoAndNoServerIsAFailure) {
    // The offered build 1 equals the installed one.
    offer(1, package(1));
    Updater u(config());
    run(u);
    EXPECT_EQ(u.state(), "none");
    Updater::Config none = config();
    none.server = "";
    Updater n(none);
    run(n);
    EXPECT_EQ(n.state(), "failed");
    Updater::Config plain_http = config();
    plain_http.server = "http://updates.example/";
    Updater h(plain_http);
    run(h);
    EXPECT_EQ(h.state(), "failed");
    // No request was counted, so the plain http address was turned down before any connection.
    EXPECT_EQ(h.requests(), 0);
}

TEST_F(UpdaterTest, AnotherServerWorksOnlyInDevelopmentBuildsAndIsNeverMountedLater) {
    const std::string pck = package(2, "DEV");
    offer(2, pck);
    // The switch names a working server that has a valid update, so a build that honoured it would
    // end in "ready".
    Updater::Config release = config({"--updater", "--server=" + server.base()});
    release.server = "";  // the build's own server is unset: only the switch names this one
    {
        Updater u(release);
        EXPECT_EQ(u.base(), "");
        run(u);
        EXPECT_EQ(u.state(), "failed");
        EXPECT_EQ(server.hits(), 0);
    }
    Updater::Config dev = release;
    dev.development = true;
    {
        Updater u(dev);
        EXPECT_EQ(u.base(), server.base());
        run(u);
        EXPECT_EQ(u.state(), "ready");
    }
    // What came from the switch's server is stored in a directory of its own, apart from the
    // package a normal start looks for.
    EXPECT_TRUE(qm::files::exists(data.file("update/dev/game.pck")));
    EXPECT_FALSE(qm::files::exists(data.file("update/game.pck")));
    Updater::Config normal = config();
    // Still a development build, so the missing --server= switch is what makes the difference.
    normal.development = true;
    Updater later(normal);
    EXPECT_FALSE(later.mounted()) << "a normal start ignores what --server= fetched";
    EXPECT_EQ(pier(), "STEG");
}

TEST_F(UpdaterTest, EventsArriveSignedAndCleanOrNotAtAll) {
    // The same build as installed, so the run is about the events and no package is downloaded.
    offer(1, package(1));
    // Of three entries one survives: the text is not an object, and the last one ends at 5 before
    // it starts at 10. In the survivor 1e9 is cut to the allowed maximum, the absent "town" reads
    // as 1 and the unknown key is dropped. One time has a Z and the other does not; both count as
    // UTC.
    const Json events = Json::array({Json{{"id", "spring"},
                                          {"en", "Spring Fair"},
                                          {"start", "2026-03-01T00:00:00"},
                                          {"end", "2026-03-08T12:00:00Z"},
                                          {"luck", 2},
                                          {"price", 1e9},
                                          {"evil", "x"}},
                                     "not an object", Json{{"start", 10}, {"end", 5}}});
    server.set("/events.json", 200, net::make_signed_json("events", events.dump(), key.priv));
    auto g = game();
    g->s["events"] = Json::array({Json{{"id", "kept"}}});
    {
        Updater u(config());
        run(u, g.get());
    }
    const Json& got = g->s["events"];
    ASSERT_EQ(qm::js::len(got), 1);
    EXPECT_EQ(qm::js::i64(got[0], "start", 0), 1772323200);  // 2026-03-01 00:00 UTC
    EXPECT_EQ(qm::js::i64(got[0], "end", 0), 1772323200 + 7 * 86400 + 12 * 3600);
    EXPECT_DOUBLE_EQ(qm::js::num(got[0], "luck", 0), 2.0);
    EXPECT_DOUBLE_EQ(qm::js::num(got[0], "price", 0), update_events::EVENT_FACTOR_MAX);
    EXPECT_DOUBLE_EQ(qm::js::num(got[0], "town", 0), 1.0);
    EXPECT_FALSE(got[0].contains("evil"));

    // Unsigned, or signed but not a list: the saved events stay as they were.
    for (const std::string& body :
         {events.dump(), net::make_signed_json("events", "{\"a\": 1}", key.priv),
          net::make_signed_json("version", events.dump(), key.priv)}) {
        server.set("/events.json", 200, body);
        // Put back before each body, so that a list wrongly accepted in one round cannot hide in
        // the next.
        g->s["events"] = Json::array({Json{{"id", "kept"}}});
        Updater u(config());
        run(u, g.get());
        ASSERT_EQ(qm::js::len(g->s["events"]), 1);
        EXPECT_EQ(qm::js::str(g->s["events"][0], "id", ""), "kept");
    }
}

TEST(UpdateEvents, IsoTimesAreUtcWhateverTheDeviceZone) {
    const char* tz = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid after the setenv below.
    const std::string saved = tz ? tz : "";
    // Tokyo is nine hours ahead of UTC. Read as local time, the first date below would give 86400
    // - 32400 = 54000 instead of 86400.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    double t = 0;
    ASSERT_TRUE(update_events::parse_utc("1970-01-02T00:00:00", t));
    EXPECT_EQ(t, 86400);
    ASSERT_TRUE(update_events::parse_utc("2024-02-29T23:59:59Z", t));
    EXPECT_EQ(t, 1709251199);
    // In order: no leap day in 2023, month 13, a space for the T, hour 24, a one-digit month,
    // nothing at all, and a bare number of seconds.
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01 00:00:00",
                            "2024-01-01T24:00:00", "2024-1-01T00:00:00", "", "1700000000"})
        EXPECT_FALSE(update_events::parse_utc(bad, t)) << bad;
    // A variable that was not set before is removed, since an empty TZ is not the same as none.
    // The tzset() after it makes the C library take up the restored zone for later tests.
    if (tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // A preset value shows that a refused input leaves the output untouched.
    Json out = "kept";
    EXPECT_FALSE(update_events::clean(Json::object(), out));
    EXPECT_EQ(out, "kept");
    // A bad field is repaired and its event kept: a luck that is no number becomes 1, cards of -3
    // rises to the minimum, the path-like id is replaced and the missing name is filled in. A
    // start time that cannot be read costs the whole event.
    ASSERT_TRUE(update_events::clean(
        Json::array({Json{{"start", 0}, {"end", 1}, {"luck", "x"}, {"cards", -3}, {"id", "../x"}},
                     Json{{"start", "nope"}, {"end", 9}}}),
        out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(qm::js::num(out[0], "luck", 0), 1.0);
    EXPECT_DOUBLE_EQ(qm::js::num(out[0], "cards", 0), update_events::EVENT_FACTOR_MIN);
    EXPECT_EQ(qm::js::str(out[0], "id", ""), "event1");
    EXPECT_EQ(qm::js::str(out[0], "en", ""), "Event");
}
