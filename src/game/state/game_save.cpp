// Saving and loading the state record: write to ".tmp" and put it on the disk, read it back and
// make sure it holds exactly the text written (a text the loader's check accepts), rotate the
// main file to ".bak", rename ".tmp" over the main file, put the directory on the disk. A failure
// at any step stops there, so the last good save on disk is never the one that gets damaged; it
// is reported once per streak of failures, and again when saving works.
//
// One judge decides what a save text is: js::scan_object. The loader builds a document only from
// a text it accepts, and the save's check is write_text's answer, which is the scanner's answer
// for the text written. So a record that saves always loads, and one that loads always saves.
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "game/state/data.h"
#include "game/state/game_state.h"

using qm::Json;
namespace files = qm::files;
namespace js = qm::js;

namespace {

// Does a loaded value have the shape the defaults expect? Numbers of either kind match each
// other; a key of the wrong shape keeps its default, because every reader would treat it as
// the default anyway and the next save should not write the damage back.
bool same_kind(const Json& def, const Json& v) {
    if (def.is_number()) return v.is_number();
    if (def.is_object()) return v.is_object();
    if (def.is_array()) return v.is_array();
    if (def.is_string()) return v.is_string();
    if (def.is_boolean()) return v.is_boolean();
    return true;
}

// Saves from before the automatic processing upgrade: a harbour that already had carriers or the
// pier extension had the machine running on its own.
bool needs_auto_proc(const Json& stored_up) {
    if (!stored_up.is_object() || stored_up.contains("autoProc")) return false;
    return js::num(stored_up, "rawCarrier", 0) > 0 || js::num(stored_up, "dock", 0) > 0;
}

// The check of step 1 of loading, without building the document: parseable, an object, "v" >= 1.
bool record_text_ok(std::string_view text) {
    double v;
    return js::scan_object(text, v) && !std::isnan(v) && v >= 1.0;
}

bool file_is_record(const std::string& path) {
    std::string text;
    return files::read(path, text, Game::MAX_SAVE_BYTES) && record_text_ok(text);
}

// The file holds exactly `text`, byte for byte.
bool file_holds(const std::string& path, const std::string& text) {
    std::string back;
    return files::read(path, back, text.size()) && back == text;
}

// "<what>: <why the system gave>".
std::string failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

void Game::fit_members(Json& map, const Json& keep) {
    if (!map.is_object() || map.size() <= js::MAX_MEMBERS) return;
    std::vector<std::string> extra;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (!keep.is_object() || !keep.contains(it.key())) extra.push_back(it.key());
    while (map.size() > js::MAX_MEMBERS && !extra.empty()) {
        map.erase(extra.back());
        extra.pop_back();
    }
}

bool Game::read_record(const std::string& path, Json& out) const {
    std::string text;
    // At most MAX_SAVE_BYTES, and only from a regular file: a link to an endless device or a
    // FIFO in the save's place reads as no record instead of filling the memory or waiting.
    if (!files::read(path, text, MAX_SAVE_BYTES)) return false;
    // The scanner judges the text before anything is built: a damaged file costs one pass over
    // it, not a document of millions of nodes (or a recursion per nesting level) first.
    if (!record_text_ok(text)) return false;
    Json v = js::parse(text);
    if (!v.is_object() || js::num(v, "v", 0.0) < 1.0) return false;
    out = std::move(v);
    return true;
}

bool Game::save_game() {
    s["last_save"] = now();
    std::string why;
    const bool ok = write_save(why);
    if (ok == save_failing_) {
        // The first failure of a streak is told, and so is the first save that works after it;
        // the saves between retry quietly at every save point.
        save_failing_ = !ok;
        if (ok) {
            qm::err_line("quaymora: saving works again (" + save_path + ")");
            toast.emit(t("saveBack"), "gold");
        } else {
            qm::err_line("quaymora: cannot save the game: " + why +
                         "; the last good save is kept and saving is tried again");
            toast.emit(t("saveFail"), "bad");
        }
    }
    return ok;
}

bool Game::write_save(std::string& why) {
    const std::string tmp = save_path + ".tmp";
    const std::string bak = save_path + ".bak";
    // write_text turns NaN and infinity into null, so the text always parses, and it says what
    // the loader's check would answer for it. The buffer is kept from save to save: a late-game
    // record is half a megabyte of text.
    double v = 0;
    if (!js::write_text(s, save_text_, v)) {
        why = "the record nests deeper than " + std::to_string(js::MAX_DEPTH) +
              " levels or has a map of more than " + std::to_string(js::MAX_MEMBERS) + " entries";
        return false;
    }
    if (std::isnan(v) || v < 1.0) {
        why = "the record has no version";
        return false;
    }
    if (save_text_.size() > MAX_SAVE_BYTES) {
        why = "the record is larger than the " + std::to_string(MAX_SAVE_BYTES >> 20) +
              " MB a save may hold";
        return false;
    }
    // Whatever was left at the temporary name (a partial file, or a link or FIFO put there) is
    // replaced, never written through.
    files::remove(tmp);
    // On the disk before it is renamed: after a power cut the new name never shows an empty or
    // partial file.
    if (!files::write(tmp, save_text_, sync_saves ? files::Sync::Yes : files::Sync::No)) {
        why = failed("cannot write " + tmp);
        return false;
    }
    // Read back, the file must be that very text: then it reads as a record exactly when the
    // text does, without scanning it a second time.
    if (!file_holds(tmp, save_text_)) {
        why = tmp + " does not read back as written";
        return false;
    }
    if (files::exists(save_path)) {
        // A main file that no longer reads as a record is not rotated over a good backup: the
        // backup may be the only readable copy left. Its text goes to ".broken" instead.
        // What the last load or save saw of the main file spares a second parse per save.
        int seen = main_seen_path_ == save_path ? main_state_ : -1;
        bool main_good = seen == 1 || (seen < 0 && file_is_record(save_path));
        if (main_good) {
            if (!files::remove(bak)) {
                why = failed("cannot remove " + bak);
                return false;
            }
            if (!files::rename(save_path, bak)) {
                why = failed("cannot rename " + save_path + " to " + bak);
                return false;
            }
        } else {
            files::copy(save_path, save_path + ".broken");
        }
    }
    if (!files::rename(tmp, save_path)) {
        why = failed("cannot rename " + tmp + " to " + save_path);
        return false;
    }
    main_state_ = 1;
    main_seen_path_ = save_path;
    // The renames themselves on the disk. A file system that cannot sync a directory still has
    // the save in place, so this is no failure.
    if (sync_saves) files::sync_dir(files::dir_of(save_path));
    return true;
}

bool Game::load_game() {
    Json loaded;
    const std::string tmp = save_path + ".tmp";
    const bool main_exists = files::exists(save_path);
    bool main_read = main_exists && read_record(save_path, loaded);
    bool tmp_read = false;
    if (!main_exists && read_record(tmp, loaded)) {
        // A save stopped between its two renames: the main file had become the backup and the
        // temporary file, already written, synced and read back, is the newest save. Finishing
        // the rename puts it where the next save expects it.
        tmp_read = true;
        if (files::rename(tmp, save_path)) {
            main_read = true;
            files::sync_dir(files::dir_of(save_path));
        }
    }
    main_state_ = main_read ? 1 : (files::exists(save_path) ? 0 : -1);
    main_seen_path_ = save_path;
    if (!main_read && !tmp_read && !read_record(save_path + ".bak", loaded)) {
        if (main_exists) files::copy(save_path, save_path + ".broken");
        return false;
    }

    // Version: newer files load unchanged and keep their number.
    int64_t v = loaded.contains("v") ? js::i64(loaded["v"], 1) : 1;
    loaded["v"] = std::max<int64_t>(v, SAVE_VERSION);

    // One-level merge over the defaults.
    const Json defaults = default_state();
    Json st = defaults;
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        const std::string& key = it.key();
        auto d = st.find(key);
        if (d == st.end()) {
            st[key] = it.value();  // unknown keys survive the next save
            continue;
        }
        if (!same_kind(*d, it.value())) continue;
        if (d->is_object()) {
            for (auto e = it.value().begin(); e != it.value().end(); ++e) (*d)[e.key()] = e.value();
        } else {
            *d = it.value();
        }
    }

    // Coercions. Currencies are whole and never below zero (a wallet saved negative by an
    // overflow would block every purchase for good), and so are the lifetime counters.
    for (auto& lv : st["up"]) lv = js::i64(lv, 0);
    for (const char* k : {"coins", "register", "pearls", "tokens", "gifts"})
        st[k] = std::max<int64_t>(0, js::i64(st[k], 0));
    for (auto& n : st["stats"])
        if (n.is_number() && n.get<double>() < 0) n = n.is_number_integer() ? Json(0) : Json(0.0);
    if (!st["regions"].is_object()) st["regions"] = Json::object();
    // Snapshots only of harbours that exist, and never of the current one: no code reaches any
    // other, and each would be counted by the other harbours' income.
    {
        std::vector<std::string> junk;
        const std::string cur = js::str(st, "cur", "r1");
        for (auto it = st["regions"].begin(); it != st["regions"].end(); ++it)
            if (it.key() == cur || Data::region(it.key()).id != it.key()) junk.push_back(it.key());
        for (const std::string& k : junk) st["regions"].erase(k);
    }
    // The file's maps were within the member limit, but merged over the defaults a map holds
    // both: the file's own keys past the limit go, so that a record that loads always saves.
    fit_members(st, defaults);
    for (auto it = st.begin(); it != st.end(); ++it)
        if (it.value().is_object()) fit_members(it.value(), js::at(defaults, it.key()));

    // Fix-up: automatic processing.
    if (needs_auto_proc(js::at(loaded, "up"))) st["up"]["autoProc"] = 1;
    std::vector<Json*> snapshot_ups;
    for (auto& [rid, snap] : st["regions"].items()) {
        (void)rid;
        if (!snap.is_object() || !snap.contains("up") || !snap["up"].is_object()) continue;
        snapshot_ups.push_back(&snap["up"]);
        if (needs_auto_proc(snap["up"])) snap["up"]["autoProc"] = 1;
    }

    // Fix-up: saves from before the lighthouse open every feature and set it to its top level.
    if (!loaded.contains("feat") && js::num(js::at(loaded, "stats"), "sold", 0) > 0) {
        Json feat = Json::array();
        for (const Data::LightUnlock& u : Data::light_unlocks()) feat.push_back(u.feature);
        st["feat"] = std::move(feat);
        st["up"]["light"] = 7;
        for (Json* up : snapshot_ups) (*up)["light"] = 7;
    }

    s = std::move(st);
    sanitize_harbour();
    return true;
}

void Game::reset_game() {
    // The temporary file first: a start finds no main file and takes a temporary one as the
    // newest save, so a reset stopped halfway must not leave one behind without its main file.
    files::remove(save_path + ".tmp");
    files::remove(save_path + ".bak");
    files::remove(save_path);
    main_state_ = -1;
    s = default_state();
}

void Game::switch_region(const std::string& to) {
    const std::string cur = js::str(s, "cur", "r1");
    Json& regions = js::obj(s, "regions");

    Json snap = Json::object();
    for (std::string_view k : REGION_KEYS)
        if (s.contains(k)) snap[std::string(k)] = js::deep_copy(s[std::string(k)]);
    regions[cur] = std::move(snap);

    // The target's snapshot leaves "regions" before anything is installed: a key added to the
    // record moves its members, and with them every reference into "regions".
    Json target;
    if (auto it = regions.find(to); it != regions.end()) {
        target = std::move(*it);
        regions.erase(to);
    }
    const Json fresh = default_state();
    for (std::string_view k : REGION_KEYS) {
        std::string key(k);
        if (target.is_object() && target.contains(key))
            s[key] = target[key];
        else
            s[key] = fresh.contains(key) ? fresh[key] : Json();
    }

    Json up = default_up();
    if (s["up"].is_object())
        for (auto it = s["up"].begin(); it != s["up"].end(); ++it) up[it.key()] = js::i64(it.value(), 0);
    s["up"] = std::move(up);

    s["cur"] = to;
    // A snapshot was written by the game, but may be as damaged as any part of the file.
    sanitize_harbour();
    save_game();
}

Game::RegionSwap::RegionSwap(Game& game, const std::string& rid) : g(game) {
    // Everything taken from the snapshot first: installing may add a key to the record, which
    // moves its members and so the snapshot under a reference.
    const Json& snap = js::at(js::at(g.s, "regions"), rid);
    // The far harbours' income swaps every one of them in each frame of the long play-through:
    // the table of levels starts from one made once, and the snapshot's levels, kept in the
    // table's order, are written in place as long as that order holds.
    static const Json base_up = g.default_up();
    Json tmp_up = base_up;
    const Json& snap_up = js::at(snap, "up");
    if (snap_up.is_object()) {
        auto& rows = tmp_up.get_ref<Json::object_t&>();
        size_t i = 0;
        for (auto it = snap_up.begin(); it != snap_up.end(); ++it, ++i) {
            if (i < rows.size()) {
                auto& row = *(rows.begin() + std::ptrdiff_t(i));
                if (row.first == it.key()) {
                    row.second = js::i64(it.value(), 0);
                    continue;
                }
            }
            tmp_up[it.key()] = js::i64(it.value(), 0);
        }
    }
    Json tmp_plots = js::at(snap, "plots").is_object() ? js::at(snap, "plots") : Json::object();
    // The live harbour's keys are set aside by moving, as they come back by moving.
    Json& live_up = g.s["up"];
    up = std::move(live_up);
    live_up = std::move(tmp_up);
    had_plots = g.s.contains("plots");
    Json& live_plots = g.s["plots"];
    plots = std::move(live_plots);
    live_plots = std::move(tmp_plots);
    Json& live_cur = g.s["cur"];
    cur = std::move(live_cur);
    live_cur = rid;
}

Game::RegionSwap::~RegionSwap() {
    g.s["up"] = std::move(up);
    if (had_plots)
        g.s["plots"] = std::move(plots);
    else
        g.s.erase("plots");
    g.s["cur"] = std::move(cur);
}
