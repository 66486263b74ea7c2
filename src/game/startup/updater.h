#pragma once
// Updater: the self-update client, one for the whole run, made before Game and before any scene.
// In builds that enable it, it lets the update server deliver a signed data package (translations,
// legal texts, models, sounds, pictures, event lists; never code) that replaces the app's own
// resource files on the next start, and a signed list of timed events for the weekly events. It
// tells the start-up screen what it is doing through `state` and `progress`.
//
// Safety, as the update path meets the network:
//   - https only (plain http to a loopback address in development builds), verified peers, and
//     connect, stall and whole-request time-outs plus a size cap on every request;
//   - the server's version record and events list are signed, and a package is accepted only
//     when its Ed25519 signature (by the key built into the game) and its SHA-256 (from the signed
//     record) both check, at download and again at every mount; it must also be built for this
//     installer build;
//   - the replace is a chain of checked steps (temporary file, verify, rename over, with the old
//     package put back on any failed step); a failure reports "failed", never "ready";
//   - "--server=" works only in development builds and keeps its downloads apart ("update/dev/"),
//     so a normal start never mounts what another server gave;
//   - an app update opens the store's page, never a download from the update server.
//
// Files in the per-user data directory, "update/": "game.pck" (the package), "game.tmp" (a
// download in progress), "game.old" (the previous package while one is replaced), "info.json"
// ({"build", "apk_build", "sha256", "size"} of game.pck).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/signal.h"

class Game;
namespace qm::net {
class Http;
}

// What the start-up screen sees of the update client (a test gives it a stand-in).
class UpdateStatus {
public:
    virtual ~UpdateStatus() = default;
    virtual const std::string& state() const = 0;
    virtual double progress() const = 0;
    virtual const qm::Json& remote() const = 0;
    virtual void check(Game* game) = 0;
    virtual void restart() = 0;
    virtual void open_apk() = 0;
};

class Updater final : public UpdateStatus {
public:
    static constexpr std::string_view APK = "Quaymora.apk";
    static constexpr std::string_view STATES[] = {"off", "checking",    "failed", "none",
                                                  "apk", "downloading", "ready"};

    struct Config {
        // The whole command line (for "--updater", "--server=" and the arguments that turn the
        // updater off).
        std::vector<std::string> argv;
        std::string data_dir;      // "" : the per-user data directory
        std::string resource_dir;  // "" : the game's resource directory (for "version.json")
        // The build's own settings (update_config.h unless a test gives others).
        std::string server;
        std::string public_key_hex;
        std::string store_url;
        bool development = false;
        bool feature_tag = false;  // the build carries the "updater" feature
        bool android = false;
        // Trusted roots for the requests ("" = the system's); tests hand in their own.
        std::string ca_file;
        double check_timeout = 4;  // the version and events requests, whole
        double connect_timeout = 4;
        double stall_timeout = 4;  // a download that receives nothing for this long fails
        int64_t max_package = int64_t(64) << 20;
        int64_t max_record = 64 << 10;   // version.json
        int64_t max_events = 256 << 10;  // events.json
        // Printed lines ("UPDATER ..."); empty: standard output.
        std::function<void(const std::string&)> log;
    };
    // The build's settings with this command line.
    static Config build_config(std::vector<std::string> argv);

    // Reads the app's version record, decides whether it is enabled and mounts a verified
    // package from an earlier download (before any scene reads a resource).
    explicit Updater(Config cfg);
    ~Updater() override;
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // The run's Updater (null before and after it lives).
    static Updater* get();

    bool enabled() const { return enabled_; }
    const std::string& state() const override { return state_; }
    double progress() const override { return progress_; }
    const qm::Json& remote() const override { return remote_; }
    int64_t build() const { return build_; }
    int64_t apk_build() const { return apk_build_; }
    bool mounted() const { return mounted_; }
    const std::string& base() const { return base_; }
    const std::string& update_dir() const { return dir_; }
    // Announced on every change of state.
    qm::Signal<const std::string&> changed;

    // Starts the version request and the events request, once per run; nothing when disabled.
    // The events answer goes into `game`'s record.
    void check(Game* game) override;
    // Once a frame: moves the requests on and handles what came back.
    void poll();
    // Asks for the app to start again with the same command line, then quits (Android: quits).
    void restart() override;
    bool restart_requested() const { return restart_; }
    // Opens the store's page for an app update (never a download from the update server).
    void open_apk() override;

    // Set by the app: how to quit, and how to hand an address to the system.
    std::function<void()> quit;
    std::function<bool(const std::string&)> open_url;

    // Requests sent so far (tests prove that a disabled updater asks nothing).
    int requests() const;
    // A request is still out (the version, the events or the package).
    bool busy() const { return version_req_ || events_req_ || download_req_; }

private:
    void set_state(const std::string& s);
    void say(const std::string& line) const;
    void mount_existing();
    void on_version(const std::string& body, long status, bool ok);
    void on_events(const std::string& body, bool ok);
    void start_download();
    void on_download();
    bool install(const std::string& sha, int64_t size, std::string& why);
    std::string path(std::string_view name) const;
    std::string stamp() const;

    Config cfg_;
    std::string key_;  // raw public key ("" : none built in)
    bool enabled_ = false, checked_ = false, mounted_ = false, restart_ = false;
    std::string state_ = "off";
    double progress_ = 0;
    qm::Json remote_ = qm::Json::object();
    int64_t build_ = 0, apk_build_ = 0;
    std::string base_, dir_;
    Game* game_ = nullptr;
    std::unique_ptr<qm::net::Http> http_;
    int version_req_ = 0, events_req_ = 0, download_req_ = 0;
    int64_t started_us_ = 0;
};
