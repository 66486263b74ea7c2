#pragma once
// Sfx: the game's sound. One Sfx lives for the whole run, made before the first scene and kept
// across every reload, so the music does not restart on travel unless the harbour's track
// changes. It plays short named effects with a little variety, keeps one music track per harbour
// looping quietly under the game and the sea looping under that, follows the "sound" and "music"
// settings of the record every frame, and gives every button of the app a click.
//
// Sounds are files under the game's resources when they exist; any name (or track, or the sea)
// whose files are missing or unreadable plays the synthesised sound of that name instead, so the
// game is never silent for want of assets.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"

class Game;

class Sfx {
public:
    // One effect name and its files (relative to the resource directory); each play picks one.
    struct SoundFiles {
        std::string_view name;
        std::vector<std::string_view> files;
    };
    static const std::vector<SoundFiles>& SOUNDS();

    struct Volume {
        std::string_view name;
        float db;
    };
    static constexpr Volume VOL[] = {{"fanfare", -9}, {"levelup", -9}, {"click", -10}, {"plop", -6},
                                     {"coin", -7},    {"drop", -8},    {"pick", -10}};
    static constexpr float VOL_OTHER = -6;
    // The table's volume of `name` in decibels.
    static float volume_db(std::string_view name);

    static constexpr std::array<std::string_view, 4> MUSIC = {
        "assets/sfx/real/feel_good_island_loop.ogg", "assets/sfx/real/seaside_village.ogg",
        "assets/sfx/real/merchants_and_sea_salt.ogg", "assets/sfx/real/snowfall.ogg"};
    static constexpr std::string_view AMBIENCE = "assets/sfx/real/ambience_sea.wav";
    static constexpr float MUSIC_DB = -16;
    static constexpr float AMB_DB = -14;
    // A new track comes in from almost nothing instead of cutting in at full volume.
    static constexpr float MUSIC_START_DB = -40;
    static constexpr float MUSIC_FADE = 2;
    static constexpr int PLAYERS = 12;
    // The same name again sooner than this is one sound to the ear: a burst of coins would only
    // get louder and eat the pool.
    static constexpr double REPEAT_GAP = 0.06;
    static constexpr float PITCH_LO = 0.94f, PITCH_HI = 1.06f;

    struct Config {
        std::string resource_dir;  // "" : the game's resource directory
        // Seeds the choice of take and pitch. A source of its own, apart from Game's, so that
        // playing sounds never changes what a game seed replays.
        uint64_t seed = 0x5f3759df;
        bool muted = false;  // master output off for the whole run
    };

    // Loads every sound, opens `device` on the mixer (a device that cannot start, or none,
    // falls back to the null device) and gives every button made from now on its click.
    Sfx(Game& game, std::unique_ptr<qm::audio::AudioDevice> device, Config cfg);
    Sfx(Game& game, std::unique_ptr<qm::audio::AudioDevice> device);
    ~Sfx();
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // The run's Sfx: the one made last, null before it and once it is gone (tests and tools
    // that make none run silent).
    static Sfx* get();

    // Plays one effect, or silently nothing when sound is off, the name is unknown or has no
    // sound, it played less than REPEAT_GAP ago, or every player is busy (dropped, never queued).
    // The voice, 0 for nothing.
    qm::audio::VoiceId play(std::string_view name);

    // Once a frame, with the frame's real time (not the game's capped step: sound runs on while
    // the game is paused).
    void update(double dt);

    // True when the command line asks for a silent run: an automated or diagnostic run.
    static bool mutes_all(const std::vector<std::string>& args);

    // Every effect that sounded, by name (for tools and tests; sound itself needs no listener).
    qm::Signal<const std::string&> played;

    // What is going on, for tests and diagnostics.
    qm::audio::Mixer& mixer() { return mixer_; }
    const qm::audio::Mixer& mixer() const { return mixer_; }
    qm::audio::VoiceId music_voice() const { return music_; }
    qm::audio::VoiceId ambience_voice() const { return amb_; }
    int track() const { return track_; }  // -1 before the first
    bool on() const { return _on; }
    double time() const { return time_; }
    bool device_is_null() const { return device_->is_null(); }
    // How many of the name's files loaded (0: it plays its synthesised takes).
    int files_loaded(std::string_view name) const;
    bool music_from_file(int track) const;
    bool ambience_from_file() const { return amb_file_; }

private:
    struct Entry {
        std::vector<qm::audio::SoundRef> takes;
        int files = 0;
        float db = VOL_OTHER;
    };
    const qm::audio::SoundRef& music_sound(int track);
    qm::audio::SoundRef load(std::string_view relative) const;

    Game& g_;
    std::string res_dir_;
    qm::Rng rng_;
    qm::audio::Mixer mixer_;
    std::unique_ptr<qm::audio::AudioDevice> device_;
    std::unordered_map<std::string, Entry> sounds_;
    std::unordered_map<std::string, double> _last;  // time of the last play per name
    std::array<qm::audio::SoundRef, 4> music_tracks_;
    std::array<bool, 4> music_file_{};
    qm::audio::SoundRef sea_;
    bool amb_file_ = false;
    qm::audio::VoiceId music_ = 0, amb_ = 0;
    int track_ = -1;
    bool _on = true;
    double time_ = 0;
};
