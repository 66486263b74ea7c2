/*
 * Plays the effects, the sea and the music through one mixer. The constructor fills sounds_ with
 * takes for the names in the table, from files or, where none loads, from sound_recipes, and then
 * starts the device that pulls the samples. play() picks a take at random; update() moves the
 * clock that play() measures repeats by, so it has to run each frame, and it keeps the two looping
 * channels in line with the settings and the region. Button clicks find the live object through
 * g_current_sfx.
 */
#include "game/startup/sfx.h"

#include <algorithm>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/resources.h"
#include "engine/core/json.h"
#include "engine/ui/button.h"
#include "game/auto/run_modes.h"
#include "game/startup/sound_recipes.h"
#include "game/state/game_state.h"

namespace {

Sfx* g_current_sfx = nullptr;

}  // namespace

const std::vector<Sfx::SoundFiles>& Sfx::SOUNDS() {
    static const std::vector<SoundFiles> table = {
        {"plop",
         {"assets/sfx/real/splash0.wav", "assets/sfx/real/splash1.wav",
          "assets/sfx/real/splash2.wav", "assets/sfx/real/splash3.wav"}},
        {"pick", {"assets/sfx/k/impactSoft_medium_001.ogg", "assets/sfx/k/pluck_001.ogg"}},
        {"drop",
         {"assets/sfx/k/impactWood_light_001.ogg", "assets/sfx/k/impactWood_light_003.ogg",
          "assets/sfx/k/impactPlank_medium_000.ogg"}},
        {"coin",
         {"assets/sfx/k/chips-collide-1.ogg", "assets/sfx/k/chips-collide-2.ogg",
          "assets/sfx/k/chips-collide-3.ogg"}},
        {"buy", {"assets/sfx/k/confirmation_002.ogg", "assets/sfx/k/confirmation_003.ogg"}},
        {"ting", {"assets/sfx/k/glass_002.ogg"}},
        {"fanfare",
         {"assets/sfx/k/jingles_STEEL00.ogg", "assets/sfx/k/jingles_STEEL04.ogg",
          "assets/sfx/k/jingles_STEEL09.ogg"}},
        {"deny", {"assets/sfx/k/error_003.ogg"}},
        {"click", {"assets/sfx/k/click_002.ogg"}},
        {"open", {"assets/sfx/k/open_002.ogg"}},
        {"close", {"assets/sfx/k/close_002.ogg"}},
        {"chest", {"assets/sfx/k/cards-pack-open-1.ogg"}},
        {"levelup", {"assets/sfx/k/jingles_PIZZI03.ogg"}},
        {"tin", {"assets/sfx/k/impactTin_medium_002.ogg"}},
    };
    return table;
}

// A name missing from VOL still gets a level, VOL_OTHER, so a new sound needs no entry there.
float Sfx::volume_db(std::string_view name) {
    for (const Volume& v : VOL)
        if (v.name == name) return v.db;
    return VOL_OTHER;
}

bool Sfx::mutes_all(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (runs::is_run_switch(a) || a == "--updater")
            return true;
    return false;
}

Sfx* Sfx::get() {
    return g_current_sfx;
}

Sfx::Sfx(Game& game, std::unique_ptr<qm::audio::AudioDevice> device)
    : Sfx(game, std::move(device), Config{}) {}

Sfx::Sfx(Game& game, std::unique_ptr<qm::audio::AudioDevice> device, Config cfg)
    : g_(game),
      res_dir_(cfg.resource_dir.empty() ? game.resource_dir() : cfg.resource_dir),
      rng_(cfg.seed),
      mixer_(PLAYERS) {
    using namespace qm::audio;
    for (const SoundFiles& row : SOUNDS()) {
        Entry e;
        e.db = volume_db(row.name);
        for (std::string_view f : row.files)
            if (SoundRef s = load(f)) e.takes.push_back(std::move(s));
        // Counted before synthesised takes are added, so files_loaded() gives 0 for a synthesised
        // sound. One file that loads is enough to skip the synthesis: "plop" with one good file of
        // four has a single take.
        e.files = int(e.takes.size());
        // As many synthesised takes as the table has files, so a name keeps its variety.
        if (e.takes.empty())
            for (size_t v = 0; v < row.files.size(); ++v)
                if (SoundRef s = sound_recipes::effect(row.name, int(v), mixer_.rate()))
                    e.takes.push_back(std::move(s));
        sounds_.emplace(std::string(row.name), std::move(e));
    }
    sea_ = load(AMBIENCE);
    amb_file_ = sea_ != nullptr;
    if (!sea_) sea_ = sound_recipes::sea(mixer_.rate());

    music_ = mixer_.open_channel();
    amb_ = mixer_.open_channel();
    // Set before the device starts, so a muted run lets nothing through at first.
    mixer_.set_muted(cfg.muted);

    device_ = std::move(device);
    // A missing device and one that fails to start are treated alike. From here on device_ is not
    // null, which update() and the destructor rely on.
    if (!device_ || !device_->start(mixer_)) {
        device_ = std::make_unique<NullAudioDevice>();
        device_->start(mixer_);
    }

    g_current_sfx = this;
    // Looked up at press time, so a button that outlives this Sfx stays silent, not dangling.
    qm::ui::Button::on_new = [](qm::ui::Button& b) {
        b.pressed.connect([] {
            if (Sfx* s = Sfx::get()) s->play("click");
        });
    };
}

Sfx::~Sfx() {
    // The audio thread reads the mixer: it must be gone before the mixer is.
    device_->stop();
    // A newer Sfx may have taken over the pointer and the button hook; then both are left to it.
    if (g_current_sfx == this) {
        g_current_sfx = nullptr;
        qm::ui::Button::on_new = nullptr;
    }
}

qm::audio::SoundRef Sfx::load(std::string_view relative) const {
    // Through the resource lookup: a mounted package's take replaces the app's file.
    std::string bytes;
    if (!qm::res::read(relative, bytes, res_dir_)) return nullptr;
    return qm::audio::parse_sound(relative, bytes);
}

int Sfx::files_loaded(std::string_view name) const {
    auto it = sounds_.find(std::string(name));
    return it == sounds_.end() ? 0 : it->second.files;
}

// music_sound() sets the flag, so the answer tells something about a track after its first use; a
// track out of range gives false.
bool Sfx::music_from_file(int track) const {
    return track >= 0 && track < int(MUSIC.size()) && music_file_[size_t(track)];
}

// Needs a track inside MUSIC, which update() ensures with its remainder. The sound stays in
// music_tracks_, and the result refers to that slot.
const qm::audio::SoundRef& Sfx::music_sound(int track) {
    qm::audio::SoundRef& s = music_tracks_[size_t(track)];
    if (!s) {
        // Loaded on first use: a track costs seconds of samples, and most runs hear one or two.
        s = load(MUSIC[size_t(track)]);
        music_file_[size_t(track)] = s != nullptr;
        if (!s) s = sound_recipes::music(track, mixer_.rate());
    }
    return s;
}

// Returns 0 when nothing starts: effects off, an unknown name, a repeat too soon or no free voice.
// A refused call leaves _last alone, so it does not lengthen the gap.
qm::audio::VoiceId Sfx::play(std::string_view name) {
    if (!_on) return 0;
    auto it = sounds_.find(std::string(name));
    if (it == sounds_.end() || it->second.takes.empty()) return 0;
    auto last = _last.find(it->first);
    // time_ moves in update(), so two calls with the same name in one frame are 0 s apart and the
    // second is dropped.
    if (last != _last.end() && time_ - last->second < REPEAT_GAP) return 0;
    if (mixer_.busy_voices() >= mixer_.pool_size()) return 0;
    const Entry& e = it->second;
    qm::audio::PlayParams p;
    p.volume_db = e.db;
    const qm::audio::SoundRef& take = e.takes[size_t(rng_.index(int64_t(e.takes.size())))];
    p.pitch = float(rng_.range(PITCH_LO, PITCH_HI));
    const qm::audio::VoiceId v = mixer_.play(take, p);
    if (v == 0) return 0;
    _last[it->first] = time_;
    played.emit(it->first);
    return v;
}

void Sfx::update(double dt) {
    // A negative step would turn time_ back and upset the repeat gap.
    dt = std::max(0.0, dt);
    time_ += dt;
    // Without a sound card nothing pulls samples, yet voices must still end on time.
    if (device_->is_null()) mixer_.advance(dt);

    const bool sound = qm::js::boolean(g_.s, "sound", true);
    if (sound != _on) {
        _on = sound;
        mixer_.set_paused(amb_, !_on);
    }
    // The music follows its own setting alone: a player may want music without effects.
    const bool music = qm::js::boolean(g_.s, "music", true);
    mixer_.set_paused(music_, !music);
    if (!_on) return;

    // A negative region counts as 0 and the remainder wraps the rest: with three tracks, region 4
    // would get track 1.
    const int track = std::max(0, g_.region_index()) % int(MUSIC.size());
    if (track != track_) {
        track_ = track;
        qm::audio::PlayParams p;
        p.volume_db = MUSIC_START_DB;
        p.loop = true;
        mixer_.play_on(music_, music_sound(track), p);
        mixer_.fade_to(music_, MUSIC_DB, MUSIC_FADE);
        // Applied again after play_on, so a track that starts while the music is off is held.
        mixer_.set_paused(music_, !music);
    }
    if (!mixer_.playing(amb_)) {
        qm::audio::PlayParams p;
        p.volume_db = AMB_DB;
        p.loop = true;
        mixer_.play_on(amb_, sea_, p);
    }
}
