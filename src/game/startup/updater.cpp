/*
 * Runs the update from the first check to a package ready for the next start. The constructor
 * reads the app's build numbers and mounts a package left by an earlier run; check() then sends
 * the version and events requests, and poll() must be called repeatedly, as answers are handled
 * only there. A newer version record leads through start_download and on_download to install,
 * which leaves the package on disk and does not mount it. A request id of 0 means that no such
 * request is out. Version and download failures end in the state "failed", while events failures
 * leave the state alone. When disabled, http_ stays null and both check() and poll() return at
 * once.
 */
#include "game/startup/updater.h"

#include <algorithm>
#include <chrono>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/resources.h"
#include "engine/net/crypto.h"
#include "engine/net/http.h"
#include "engine/net/package.h"
#include "engine/net/signed_json.h"
#include "game/startup/update_config.h"
#include "game/auto/run_modes.h"
#include "game/startup/update_events.h"
#include "game/state/game_state.h"

namespace {

// Owns nothing: the Updater made last sets it, and only that one clears it again.
Updater* g_updater = nullptr;

int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A whole number of the record, or `def` when it is missing or of another type.
int64_t whole(const qm::Json& obj, std::string_view key, int64_t def) {
    const qm::Json& v = qm::js::at(obj, key);
    return v.is_number_integer() ? v.get<int64_t>() : def;
}

// Lower case only, because digests are compared as plain text; the length test also turns away a
// missing digest, which reads as "".
bool sha_hex_ok(const std::string& s) {
    if (s.size() != 64) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

Updater::Config Updater::build_config(std::vector<std::string> argv) {
    Config c;
    c.argv = std::move(argv);
    c.server = QM_UPDATE_SERVER;
    c.public_key_hex = QM_UPDATE_PUBLIC_KEY;
    c.store_url = QM_STORE_URL;
    c.development = QM_DEVELOPMENT_BUILD != 0;
    c.feature_tag = qm::platform::has_feature("updater");
    c.android = qm::platform::has_feature("android");
    return c;
}

Updater* Updater::get() {
    return g_updater;
}

Updater::Updater(Config cfg) : cfg_(std::move(cfg)) {
    g_updater = this;
    started_us_ = now_us();

    // 1. The app's own version record (a missing or malformed one counts as build 0).
    std::string text;
    qm::Json v =
        qm::res::read("version.json", text, cfg_.resource_dir) ? qm::js::parse(text) : qm::Json();
    // Negative numbers are raised to 0, so the later comparisons can rely on build_ and apk_build_
    // being at least 0.
    build_ = std::max<int64_t>(0, whole(v, "build", 0));
    apk_build_ = std::max<int64_t>(0, whole(v, "apk_build", 0));

    // 2. Enabled by the build's tag or the switch, and never in a test or a shot run.
    bool asked = cfg_.feature_tag;
    std::string server_switch;
    bool has_server_switch = false;
    for (const std::string& a : cfg_.argv) {
        if (a == "--updater") asked = true;
        // The prefix is 9 characters long. When the switch is given twice the last one wins, and
        // an empty value still counts as given, so in a development build it blanks the server.
        if (a.rfind("--server=", 0) == 0) server_switch = a.substr(9), has_server_switch = true;
    }
    // A second loop, so that a run switch turns the updater off wherever it stands relative to
    // "--updater".
    for (const std::string& a : cfg_.argv)
        if (runs::is_run_switch(a)) asked = false;
    enabled_ = asked;
    if (!enabled_) return;

    // 3. The server: the build's setting, or for one run the switch in a development build.
    base_ = cfg_.server;
    std::string data = cfg_.data_dir.empty() ? qm::paths::user_dir() : cfg_.data_dir;
    dir_ = qm::files::join(data, "update");
    if (has_server_switch) {
        if (cfg_.development) {
            base_ = server_switch;
            // Kept apart: what another server gave is never mounted by a normal start.
            dir_ = qm::files::join(dir_, "dev");
        } else {
            say("UPDATER --server= works only in development builds; ignored");
        }
    }
    // File names are appended directly to base_, so it must end in a slash. An empty base_ stays
    // empty, which check() uses to recognise that no server is set.
    if (!base_.empty() && base_.back() != '/') base_ += '/';
    if (!cfg_.public_key_hex.empty() &&
        (!qm::net::from_hex(cfg_.public_key_hex, key_) || key_.size() != qm::net::ED25519_KEY)) {
        say("UPDATER the built-in public key is malformed; nothing can be accepted");
        key_.clear();
    }
    qm::net::Http::Config hc;
    hc.ca_file = cfg_.ca_file;
    hc.allow_loopback_http = cfg_.development;
    http_ = std::make_unique<qm::net::Http>(hc);

    // 4. A package from an earlier download, checked again before it is mounted.
    mount_existing();
}

Updater::~Updater() {
    // If a later Updater has taken over the pointer, destroying this one must not clear it.
    if (g_updater == this) g_updater = nullptr;
}

std::string Updater::path(std::string_view name) const {
    return qm::files::join(dir_, name);
}

void Updater::say(const std::string& line) const {
    if (cfg_.log)
        cfg_.log(line);
    else
        qm::log_line(line);
}

void Updater::set_state(const std::string& s) {
    if (s == state_) return;
    // Stored before the signal goes out, so a listener that calls state() already reads the new
    // value.
    state_ = s;
    changed.emit(state_);
}

int Updater::requests() const {
    return http_ ? http_->started() : 0;
}

void Updater::mount_existing() {
    // A download cut short by a crash is never resumed.
    qm::files::remove(path("game.tmp"));
    qm::files::remove(path("info.tmp"));
    std::string text;
    const qm::Json info =
        qm::files::read(path("info.json"), text) ? qm::js::parse(text) : qm::Json();
    // A missing or malformed info.json gives build 0, which cannot exceed build_, so the package
    // is then ignored by the stale test below.
    const int64_t ibuild = whole(info, "build", 0);
    // Kept as the raw value because whole() would turn a missing entry into 0, which would wrongly
    // match an app whose own apk_build_ is 0.
    const qm::Json& iapk = qm::js::at(info, "apk_build");
    const std::string want = qm::js::str(info, "sha256", "");
    // A crash between the two renames of a replace leaves the previous package as game.old
    // while info.json still describes it: put it back.
    std::string sha;
    // If the crash came after info.json was replaced, game.old no longer matches the recorded
    // digest; it is then only a leftover and is deleted.
    if (qm::files::exists(path("game.old"))) {
        if (qm::net::sha256_file_hex(path("game.old"), sha) && sha == want &&
            !(qm::net::sha256_file_hex(path("game.pck"), sha) && sha == want))
            qm::files::rename(path("game.old"), path("game.pck"));
        qm::files::remove(path("game.old"));
    }
    // Stale (older build) or made for another installer build: ignored, left until replaced.
    if (ibuild <= build_ || !iapk.is_number_integer() || iapk.get<int64_t>() != apk_build_ ||
        !qm::files::exists(path("game.pck")))
        return;

    // An empty why after this chain means the package is accepted. The branch with the lone
    // semicolon therefore depends on package::open having written its reason into why.
    std::string why;
    std::string bytes;
    qm::net::package::Contents c;
    if (key_.empty())
        why = "no signing key in this build";
    else if (!qm::files::read(path("game.pck"), bytes))
        why = "cannot read it";
    else if (!sha_hex_ok(want) || qm::net::sha256_hex(bytes) != want)
        why = "its digest does not match";
    else if (!qm::net::package::open(bytes, key_, c, why))
        ;
    else if (c.build != ibuild || c.apk_build != apk_build_)
        why = "it is not the build it is recorded as";
    if (why.empty()) {
        qm::res::mount(c.files);
        // From here on the server's record is compared with the mounted package, not the installed
        // app: with app build 10 and package build 12, a record naming 12 gives "none" and 13
        // starts a download.
        build_ = c.build;
        mounted_ = true;
        say("UPDATER patch mounted: build " + std::to_string(build_));
        return;
    }
    say("UPDATER patch refused (" + why + "): removed");
    // Both files go, so the next start does not repeat the same refusal and a new download finds
    // no old package to set aside.
    qm::files::remove(path("game.pck"));
    qm::files::remove(path("info.json"));
}

// Microseconds since construction, used to vary the query string so that a cache keyed on the
// whole address does not answer with an old copy.
std::string Updater::stamp() const {
    return std::to_string(now_us() - started_us_);
}

void Updater::check(Game* game) {
    if (!enabled_ || checked_) return;
    // Set before anything can fail, so a failed check is not tried again in this run.
    checked_ = true;
    // Only the pointer is kept, and on_events writes through it later, so the Game must outlive
    // the events request.
    game_ = game;
    set_state("checking");
    if (base_.empty()) {
        say("UPDATER no update server is set");
        set_state("failed");
        return;
    }
    qm::net::RequestOptions o;
    o.timeout = cfg_.check_timeout;
    // Connecting may not take longer than the whole request: with a check_timeout of 2 and a
    // connect_timeout of 4, the limit is 2.
    o.connect_timeout = std::min(cfg_.connect_timeout, cfg_.check_timeout);
    o.stall_timeout = cfg_.check_timeout;
    o.max_bytes = cfg_.max_record;
    std::string why;
    version_req_ = http_->get(base_ + "version.json?t=" + stamp(), o, why);
    if (!version_req_) {
        say("UPDATER cannot ask " + base_ + " (" + why + ")");
        set_state("failed");
    }
    // The events are asked for whatever the version answer will be.
    o.max_bytes = cfg_.max_events;
    // The other options carry over from the version request. A request that cannot be started
    // leaves the id at 0 and is passed over silently, as the game can run without new events.
    events_req_ = http_->get(base_ + "events.json?t=" + stamp(), o, why);
}

void Updater::poll() {
    if (!http_) return;
    http_->poll();
    using State = qm::net::Response::State;
    if (version_req_) {
        const qm::net::Response* r = http_->response(version_req_);
        if (r && r->state != State::Running) {
            // What the handler needs is copied out before forget() gives up the response. The id
            // is cleared before the handler runs, so a listener reacting to the new state does not
            // find this request still counted by busy().
            const std::string body = r->body;
            const long status = r->status;
            const bool ok = r->ok();
            if (!ok && !r->error.empty()) say("UPDATER version request failed: " + r->error);
            http_->forget(version_req_);
            version_req_ = 0;
            on_version(body, status, ok);
        }
    }
    if (events_req_) {
        const qm::net::Response* r = http_->response(events_req_);
        if (r && r->state != State::Running) {
            const std::string body = r->body;
            const bool ok = r->ok();
            http_->forget(events_req_);
            events_req_ = 0;
            on_events(body, ok);
        }
    }
    if (download_req_) {
        const qm::net::Response* r = http_->response(download_req_);
        if (r && r->state == State::Running) {
            const int64_t size = whole(remote_, "pck_size", 0);
            // The signed size is preferred over the announced one, and the floor of 1 avoids
            // dividing by zero. With a pck_size of 2000 and 500 bytes received, progress is 0.25.
            const double total = double(std::max<int64_t>(1, size > 0 ? size : r->announced));
            progress_ = std::clamp(double(r->received) / total, 0.0, 1.0);
        } else if (r) {
            on_download();
        }
    }
}

void Updater::on_version(const std::string& body, long status, bool ok) {
    qm::Json rec;
    std::string why;
    // A status of 0 is not printed here, because poll() has already printed the request's error if
    // there was one.
    if (!ok) {
        if (status != 0) say("UPDATER version request answered " + std::to_string(status));
        set_state("failed");
        return;
    }
    if (!qm::net::open_signed_json(body, "version", key_, rec, why) || !rec.is_object()) {
        say("UPDATER version record refused (" + (why.empty() ? "not an object" : why) + ")");
        set_state("failed");
        return;
    }
    // Stored before any change of state, since listeners may read remote() and the download steps
    // take the digest, size and build from it.
    remote_ = rec;
    // The installer build is tested first. With apk_build_ 3 and build_ 10, a record of installer
    // 4 and build 12 gives "apk" on Android, installer 3 and build 12 starts a download, and
    // installer 3 and build 10 gives "none".
    const int64_t rapk = whole(rec, "apk_build", 0);
    const int64_t rbuild = whole(rec, "build", 0);
    if (rapk > apk_build_) {
        // A package made for an older installer would not mount on the new one anyway.
        set_state(cfg_.android ? "apk" : "none");
    } else if (rbuild > build_) {
        start_download();
    } else {
        set_state("none");
    }
}

void Updater::on_events(const std::string& body, bool ok) {
    // Without a Game there is nowhere to put the list. On this and the refusal below, whatever
    // events the game's record already holds stay in place.
    if (!ok || !game_) return;
    qm::Json list, clean;
    std::string why;
    if (!qm::net::open_signed_json(body, "events", key_, list, why) ||
        !update_events::clean(list, clean)) {
        say("UPDATER events refused (" + (why.empty() ? "not a list" : why) + ")");
        return;
    }
    game_->s["events"] = std::move(clean);
}

void Updater::start_download() {
    const std::string sha = qm::js::str(remote_, "pck_sha256", "");
    const int64_t size = whole(remote_, "pck_size", 0);
    if (!sha_hex_ok(sha)) {
        say("UPDATER the version record names no package digest");
        set_state("failed");
        return;
    }
    // A size of 0 or less, or a missing one, passes this test and is capped by max_package further
    // down instead.
    if (size > cfg_.max_package) {
        say("UPDATER the package is larger than allowed");
        set_state("failed");
        return;
    }
    if (!qm::files::make_dirs(dir_)) {
        say("UPDATER cannot make " + dir_);
        set_state("failed");
        return;
    }
    qm::net::RequestOptions o;
    o.connect_timeout = cfg_.connect_timeout;
    o.stall_timeout = cfg_.stall_timeout;
    // A record that gives the size caps the download at exactly that many bytes.
    o.max_bytes = size > 0 ? size : cfg_.max_package;
    o.to_file = path("game.tmp");
    std::string why;
    download_req_ =
        http_->get(base_ + "game.pck?b=" + std::to_string(whole(remote_, "build", 0)), o, why);
    if (!download_req_) {
        say("UPDATER cannot download the package (" + why + ")");
        qm::files::remove(path("game.tmp"));
        set_state("failed");
        return;
    }
    // Reset before the state changes, so a listener to "downloading" does not see an old value.
    progress_ = 0;
    set_state("downloading");
}

void Updater::on_download() {
    // Copied whole because forget() follows. The pointer is not tested here: poll() calls this
    // only after it has seen a finished response for this id.
    const qm::net::Response r = *http_->response(download_req_);
    http_->forget(download_req_);
    download_req_ = 0;
    std::string why;
    const std::string want = qm::js::str(remote_, "pck_sha256", "");
    std::string bytes;
    qm::net::package::Contents c;
    // Cheap tests come first, and each later one relies on those before it. The file is read back
    // and hashed again so that the bytes opened, and later renamed into place, are the ones that
    // arrived; c is filled by open(), so its build numbers are compared last.
    if (!r.ok())
        why = r.error.empty() ? "answered " + std::to_string(r.status) : r.error;
    else if (r.sha256_hex != want)
        why = "its digest does not match the record";
    else if (!qm::files::read(path("game.tmp"), bytes) || qm::net::sha256_hex(bytes) != want)
        why = "the download on disk is not what arrived";
    else if (!qm::net::package::open(bytes, key_, c, why))
        ;
    else if (c.build != whole(remote_, "build", 0))
        why = "it is not the build the record names";
    else if (c.apk_build != apk_build_)
        why = "it was made for another installer build";
    if (why.empty() && install(want, int64_t(bytes.size()), why)) {
        progress_ = 1;
        say("UPDATER package ready: build " + std::to_string(c.build));
        set_state("ready");
        return;
    }
    say("UPDATER package refused (" + why + ")");
    qm::files::remove(path("game.tmp"));
    set_state("failed");
}

// Expects a verified game.tmp. info.json is replaced last, because until then it describes the old
// package, and mount_existing uses that to decide which file to keep after a crash.
bool Updater::install(const std::string& sha, int64_t size, std::string& why) {
    qm::Json info = qm::Json::object();
    info["build"] = whole(remote_, "build", 0);
    info["apk_build"] = apk_build_;
    info["sha256"] = sha;
    info["size"] = size;
    if (!qm::files::write(path("info.tmp"), info.dump() + "\n")) {
        why = "cannot write info.tmp";
        return false;
    }
    const bool had_old = qm::files::exists(path("game.pck"));
    if (had_old && !qm::files::rename(path("game.pck"), path("game.old"))) {
        qm::files::remove(path("info.tmp"));
        why = "cannot set the old package aside";
        return false;
    }
    // Undoes the first rename. With no earlier package there is nothing to restore and only
    // info.tmp is removed.
    auto put_back = [&] {
        if (had_old) qm::files::rename(path("game.old"), path("game.pck"));
        qm::files::remove(path("info.tmp"));
    };
    if (!qm::files::rename(path("game.tmp"), path("game.pck"))) {
        put_back();
        why = "cannot put the new package in place";
        return false;
    }
    if (!qm::files::rename(path("info.tmp"), path("info.json"))) {
        // put_back() restores nothing when there was no earlier package, so without this the new
        // one would stay behind with no info.json to describe it.
        qm::files::remove(path("game.pck"));
        put_back();
        why = "cannot write info.json";
        return false;
    }
    // Only now is the old package no longer needed, as game.pck and info.json agree on the new
    // one.
    if (had_old) qm::files::remove(path("game.old"));
    return true;
}

void Updater::restart() {
    // Raised before quit() runs, so the code that ends the app can already read
    // restart_requested().
    if (!cfg_.android) restart_ = true;
    if (quit) quit();
}

void Updater::open_apk() {
    std::string why;
    // The reason from url_allowed is not printed; an empty address and a refused one give the same
    // message.
    if (cfg_.store_url.empty() || !qm::net::url_allowed(cfg_.store_url, false, why)) {
        say("UPDATER no store page is set for app updates");
        return;
    }
    if (open_url) open_url(cfg_.store_url);
}
