// The game's sound over the null device, stepped by explicit frame times: what may play and
// when, the settings, the harbour's music track and its fade, sound files against the
// synthesised stand-ins, the click of every button and the silent runs.
#include "game/startup/sfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound.h"
#include "engine/core/files.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "game/hud/hud.h"
#include "game/startup/sound_recipes.h"
#include "game/state/game_fixture.h"
#include "support/temp_dir.h"

using qm::audio::VoiceId;

namespace {

// A sound card that is never there.
class BrokenDevice final : public qm::audio::AudioDevice {
public:
    bool start(qm::audio::Mixer&) override { return false; }
    void stop() override {}
    bool is_null() const override { return false; }
};

qm::audio::Sound tone_of(double seconds, int channels = 1) {
    qm::audio::Sound s;
    s.channels = channels;
    s.samples.assign(size_t(seconds * s.rate) * size_t(channels), 0.25f);
    return s;
}

}  // namespace

struct SfxTest : ::testing::Test {
    GameFixture gf{false, "en"};
    Game& g = *gf.game;
    TempDir res;  // no sound files at all unless a test writes some
    std::unique_ptr<Sfx> sfx;
    std::vector<std::string> heard;

    SfxTest() { make(); }
    void make(Sfx::Config c = {}) {
        sfx.reset();
        if (c.resource_dir.empty()) c.resource_dir = res.path();
        sfx = std::make_unique<Sfx>(g, std::make_unique<qm::audio::NullAudioDevice>(), c);
        heard.clear();
        sfx->played.connect([this](const std::string& n) { heard.push_back(n); });
    }
    void frames(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) sfx->update(dt);
    }
    qm::audio::Mixer& mx() { return sfx->mixer(); }
    float music_db() { return mx().volume_db(sfx->music_voice()); }
};

TEST_F(SfxTest, OneNameAtMostOncePer60msButDifferentNamesTogether) {
    EXPECT_NE(sfx->play("coin"), 0u);
    EXPECT_NE(sfx->play("drop"), 0u) << "another name in the same frame plays";
    EXPECT_EQ(sfx->play("coin"), 0u);
    sfx->update(0.03);
    EXPECT_EQ(sfx->play("coin"), 0u) << "30 ms after the first";
    sfx->update(0.031);
    EXPECT_NE(sfx->play("coin"), 0u) << "61 ms after the first";
    EXPECT_EQ(heard, (std::vector<std::string>{"coin", "drop", "coin"}));
    // Unknown names are nothing, quietly, and take no voice.
    const int busy = mx().busy_voices();
    EXPECT_EQ(sfx->play("trumpet"), 0u);
    EXPECT_EQ(sfx->play(""), 0u);
    EXPECT_EQ(mx().busy_voices(), busy);
}

TEST_F(SfxTest, TheThirteenthEffectIsDroppedNotQueued) {
    const std::vector<std::string>& names = sound_recipes::effect_names();
    ASSERT_GE(names.size(), 13u);
    // Twelve names in one frame take the twelve players; "click" is the shortest of them.
    std::vector<std::string> twelve = {"click"};
    for (const std::string& n : names)
        if (n != "click" && n != "tin" && twelve.size() < 12) twelve.push_back(n);
    for (const std::string& n : twelve) EXPECT_NE(sfx->play(n), 0u) << n;
    EXPECT_EQ(mx().busy_voices(), 12);
    EXPECT_EQ(sfx->play("tin"), 0u);
    // The click ends; the refused "tin" does not start in its place, and is free to play now
    // (it never sounded, so it is not "played 60 ms ago").
    frames(0.07);
    EXPECT_EQ(mx().busy_voices(), 11);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "tin"), 0);
    EXPECT_NE(sfx->play("tin"), 0u);
    EXPECT_EQ(mx().busy_voices(), 12);
    // Music and the sea never take an effect's player.
    EXPECT_TRUE(mx().playing(sfx->music_voice()));
    EXPECT_TRUE(mx().playing(sfx->ambience_voice()));
}

TEST_F(SfxTest, EveryPlayTakesItsTableVolumeAndAPitchNearOne) {
    float lo = 2, hi = 0;
    for (int i = 0; i < 100; ++i) {
        for (const Sfx::SoundFiles& row : Sfx::SOUNDS()) {
            const VoiceId v = sfx->play(row.name);
            ASSERT_NE(v, 0u) << row.name;
            EXPECT_FLOAT_EQ(mx().volume_db(v), Sfx::volume_db(row.name)) << row.name;
            const float p = mx().pitch(v);
            EXPECT_GE(p, Sfx::PITCH_LO);
            EXPECT_LT(p, Sfx::PITCH_HI);
            lo = std::min(lo, p);
            hi = std::max(hi, p);
            sfx->update(2.0);  // the voice is free again, and so is the name
        }
    }
    // Spread over the whole range, not stuck at one end.
    EXPECT_LT(lo, 0.95f);
    EXPECT_GT(hi, 1.05f);
    EXPECT_FLOAT_EQ(Sfx::volume_db("fanfare"), -9);
    EXPECT_FLOAT_EQ(Sfx::volume_db("click"), -10);
    EXPECT_FLOAT_EQ(Sfx::volume_db("ting"), -6);
}

TEST_F(SfxTest, SoundOffPausesTheSeaAtOnceStopsEffectsAndLeavesTheMusic) {
    frames(0.5);
    const VoiceId sea = sfx->ambience_voice(), music = sfx->music_voice();
    ASSERT_TRUE(mx().playing(sea));
    ASSERT_TRUE(mx().playing(music));
    ASSERT_FALSE(mx().paused(sea));

    g.s["sound"] = false;
    sfx->update(1.0 / 60);
    EXPECT_FALSE(sfx->on());
    EXPECT_TRUE(mx().paused(sea)) << "in the very frame the setting changed";
    EXPECT_EQ(sfx->play("coin"), 0u);
    EXPECT_EQ(mx().busy_voices(), 0);
    EXPECT_TRUE(mx().playing(music));
    EXPECT_FALSE(mx().paused(music)) << "the music has a setting of its own";

    // Music off pauses it with sound off as well as on; back on, it goes on where it was.
    g.s["music"] = false;
    sfx->update(1.0 / 60);
    EXPECT_TRUE(mx().paused(music));
    g.s["sound"] = true;
    sfx->update(1.0 / 60);
    EXPECT_TRUE(mx().paused(music));
    EXPECT_FALSE(mx().paused(sea));
    EXPECT_NE(sfx->play("coin"), 0u);
    g.s["music"] = true;
    sfx->update(1.0 / 60);
    EXPECT_FALSE(mx().paused(music));
    EXPECT_EQ(sfx->track(), 0) << "the track did not restart";
}

TEST_F(SfxTest, WithSoundOffFromTheStartNothingBeginsUntilSoundIsOn) {
    g.s["sound"] = false;
    g.s["music"] = true;
    frames(1.0);
    EXPECT_EQ(sfx->track(), -1);
    EXPECT_FALSE(mx().playing(sfx->music_voice()));
    EXPECT_FALSE(mx().playing(sfx->ambience_voice()));
    g.s["sound"] = true;
    sfx->update(1.0 / 60);
    EXPECT_EQ(sfx->track(), 0);
    EXPECT_TRUE(mx().playing(sfx->music_voice()));
    EXPECT_TRUE(mx().playing(sfx->ambience_voice()));
}

TEST_F(SfxTest, EachHarbourHasItsTrackAndANewTrackFadesInFromMinus40) {
    const struct {
        const char* harbour;
        int track;
    } rows[] = {{"r1", 0}, {"r2", 1}, {"r3", 2}, {"r4", 3}, {"r5", 0}};
    for (const auto& r : rows) {
        g.s["cur"] = r.harbour;
        frames(2.5);
        EXPECT_EQ(sfx->track(), r.track) << r.harbour;
        EXPECT_NEAR(music_db(), Sfx::MUSIC_DB, 0.01f) << r.harbour;
    }
    // From the fourth harbour to the fifth: back to the first track, from -40 dB up to the
    // music's level over two seconds, evenly in decibels.
    g.s["cur"] = "r4";
    frames(2.5);
    g.s["cur"] = "r5";
    sfx->update(0);
    EXPECT_EQ(sfx->track(), 0);
    EXPECT_NEAR(music_db(), Sfx::MUSIC_START_DB, 0.01f);
    frames(1.0);
    EXPECT_NEAR(music_db(), (Sfx::MUSIC_START_DB + Sfx::MUSIC_DB) / 2, 0.5f);
    frames(1.1);
    EXPECT_NEAR(music_db(), Sfx::MUSIC_DB, 0.01f);
    // A harbour with the same track keeps the music going: no restart, no fade.
    g.s["cur"] = "r1";
    sfx->update(1.0 / 60);
    EXPECT_NEAR(music_db(), Sfx::MUSIC_DB, 0.01f);
    // No harbour set yet is the first harbour.
    g.s.erase("cur");
    sfx->update(1.0 / 60);
    EXPECT_EQ(sfx->track(), 0);
}

TEST_F(SfxTest, SoundFilesReplaceTheirSynthesisedNamesAndBrokenFilesFallBack) {
    const std::string real = qm::files::join(res.path(), "assets/sfx/real");
    const std::string k = qm::files::join(res.path(), "assets/sfx/k");
    ASSERT_TRUE(qm::files::make_dirs(real));
    ASSERT_TRUE(qm::files::make_dirs(k));
    // One of the four splashes is a one-second file; another is not a sound at all.
    ASSERT_TRUE(qm::audio::write_wav(real + "/splash0.wav", tone_of(1.0)));
    ASSERT_TRUE(qm::files::write(real + "/splash1.wav", "not a wave file"));
    ASSERT_TRUE(qm::files::write(k + "/click_002.ogg", "OggS but nothing after"));
    ASSERT_TRUE(qm::audio::write_wav(real + "/ambience_sea.wav", tone_of(3.0, 2)));
    ASSERT_TRUE(qm::files::write(real + "/seaside_village.ogg", "OggS broken"));
    make();

    EXPECT_EQ(sfx->files_loaded("plop"), 1);
    EXPECT_EQ(sfx->files_loaded("click"), 0);
    EXPECT_EQ(sfx->files_loaded("coin"), 0);
    EXPECT_TRUE(sfx->ambience_from_file());
    // The file is what plays: it lasts its second (at the voice's pitch), far longer than the
    // synthesised splash.
    const VoiceId v = sfx->play("plop");
    ASSERT_NE(v, 0u);
    const double len = 1.0 / mx().pitch(v);
    frames(len - 0.05, 0.01);
    EXPECT_TRUE(mx().playing(v));
    frames(0.1, 0.01);
    EXPECT_FALSE(mx().playing(v));
    // The broken click and every name without files still sound.
    EXPECT_NE(sfx->play("click"), 0u);
    EXPECT_NE(sfx->play("coin"), 0u);
    // A broken track falls back to its synthesised music.
    g.s["cur"] = "r2";
    frames(0.1);
    EXPECT_EQ(sfx->track(), 1);
    EXPECT_FALSE(sfx->music_from_file(1));
    EXPECT_TRUE(mx().playing(sfx->music_voice()));
}

TEST_F(SfxTest, EveryButtonClicksBesidesItsOwnSound) {
    // A button of no screen in particular.
    auto plain = std::make_shared<qm::ui::Button>("Go");
    plain->pressed.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"click"}));

    // A HUD panel's row whose action has a sound of its own, pressed by touch.
    heard.clear();
    sfx->update(0.1);
    Hud hud(g, HudEnv{1080, 2340});
    hud.play_sound = [this](const std::string& n) { sfx->play(n); };
    hud.open_panel("shop", "Shop");
    int bought = 0;
    hud.add_button_row("Buy", Hud::C_GREEN, Hud::C_GREEN_DK, [&] {
        ++bought;
        hud.play_sound("buy");
    });
    glm::vec2 p;
    ASSERT_TRUE(hud.row_button_center(0, p));
    qm::InputEvent e;
    e.type = qm::InputType::TouchDown;
    e.x = p.x;
    e.y = p.y;
    hud.input(e);
    e.type = qm::InputType::TouchUp;
    hud.input(e);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "buy"}));

    // Gone with its Sfx: old buttons press silently, new ones get no hook.
    sfx.reset();
    EXPECT_EQ(Sfx::get(), nullptr);
    EXPECT_FALSE(qm::ui::Button::on_new);
    plain->pressed.emit();
    auto later = std::make_shared<qm::ui::Button>("Later");
    later->pressed.emit();
}

TEST_F(SfxTest, AutomatedAndDiagnosticRunsAreMuted) {
    const struct {
        std::vector<std::string> args;
        bool muted;
    } rows[] = {
        {{}, false},
        {{"--headless", "--frames=60", "--data-dir=/tmp/q/sfxdata"}, false},
        {{"--autotest"}, true},
        {{"--headless", "--playtest"}, true},
        {{"--rodshot"}, true},
        // Every run switch by name, also those that do not end in "test" or "shot".
        {{"--storeshots"}, true},
        {{"--ftue"}, true},
        {{"--econ"}, true},
        {{"--pacetable"}, true},
        {{"--journey"}, true},
        {{"--introshot"}, true},
        {{"--perf"}, true},
        {{"--updater"}, true},
        {{"--perfx"}, false},
        {{"--server=x", "--updater"}, true},
        {{"--data-dir=/tmp/mytest"}, false},  // a name that only ends like a run's
        {{"--xshot"}, false},
    };
    for (const auto& r : rows) {
        std::string line;
        for (const std::string& a : r.args) line += a + " ";
        EXPECT_EQ(Sfx::mutes_all(r.args), r.muted) << line;
    }
    // Muted is the master output only: effects still take voices and end on time.
    Sfx::Config c;
    c.muted = true;
    make(c);
    EXPECT_TRUE(mx().muted());
    EXPECT_NE(sfx->play("coin"), 0u);
    make();
    EXPECT_FALSE(mx().muted());
}

TEST_F(SfxTest, ADeviceThatCannotStartFallsBackToTheNullOne) {
    Sfx::Config c;
    c.resource_dir = res.path();
    sfx.reset();
    Sfx broken(g, std::make_unique<BrokenDevice>(), c);
    EXPECT_TRUE(broken.device_is_null());
    EXPECT_EQ(Sfx::get(), &broken);
    // The null device's stand-in for the audio thread: voices end on time.
    const VoiceId v = broken.play("click");
    ASSERT_NE(v, 0u);
    broken.update(0.2);
    EXPECT_FALSE(broken.mixer().playing(v));
    // SDL's dummy driver is a real device (the tests run with SDL_AUDIODRIVER=dummy).
    Sfx sdl(g, qm::audio::make_sdl_audio_device(), c);
    EXPECT_FALSE(sdl.device_is_null());
}
