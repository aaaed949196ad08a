// Tests of the mixer audio: music and sounds on their players, switches and no device.
#include "engine/window/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/TempDir.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "shell/GameBoot.h"

namespace engine::window {
namespace {

namespace fs = std::filesystem;
using hexmerge::AudioManager;

// MixFor(10 * kShortClip) runs the mixer for half a second, ten times the length of this clip.
constexpr double kShortClip = 0.05;  // seconds; ends long before the mixer has run half a second
constexpr double kLongClip = 10.0;   // still sounding at the end of any case

// Writes the lowest byte first, as WAV requires on any machine: 22050 is 0x5622, so four bytes of
// it are 22 56 00 00.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit PCM WAV file of a quiet tone, `seconds` long.
void WriteWav(const fs::path& file, double seconds) {
    constexpr std::uint32_t kRate = 22050;
    // Rounded down to whole samples: 0.05 seconds gives 1102 samples, which is 2204 bytes of data.
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the format chunk,
    // 8 of the data header, and then the samples. For 1102 samples that is 2240.
    PutLittleEndian(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    PutLittleEndian(out, 16, 4);         // format chunk size
    PutLittleEndian(out, 1, 2);          // PCM
    PutLittleEndian(out, 1, 2);          // mono
    PutLittleEndian(out, kRate, 4);      // sample rate
    PutLittleEndian(out, kRate * 2, 4);  // byte rate
    PutLittleEndian(out, 2, 2);          // block align
    PutLittleEndian(out, 16, 2);         // bits per sample
    out << "data";
    PutLittleEndian(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A square wave that changes sign every 50 samples, so about 220 Hz. 0xFE00 is -512 as a
        // signed 16-bit number, the counterpart of 0x0200, and both are small against the full
        // range of 32767.
        PutLittleEndian(out, (i / 50) % 2 == 0 ? 0x0200 : 0xFE00, 2);
    }
}

// Gives each test its own sound files, preferences held in memory and a mixer on SDL's dummy
// driver, so nothing is audible. Time is measured by the bytes the mixer has produced, not by the
// clock.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Takes down what an earlier test left behind before the new resources, preferences and
        // backend are installed. The driver variable has to be set by the time InstallMixerAudio
        // opens the device.
        hexmerge::GameBoot::Shutdown();
        // BGM and Eff_fangxia are short, to see what happens at a clip's end; the other two are
        // long, so that they can't end by themselves during a check.
        WriteWav(Clip("BGM"), kShortClip);
        WriteWav(Clip("Eff_fangxia"), kShortClip);
        WriteWav(Clip("Btn_default"), kLongClip);
        WriteWav(Clip("Eff_hecheng"), kLongClip);
        Resources::Instance().SetRoot(m_resources.Path());
        Preferences::Install(MakeMemoryPreferences());
        InstallMixerAudio();
        // Without a device, InstallMixerAudio falls back to a silent backend, and the mixer calls
        // of the tests would mean nothing; hence the ASSERT.
        ASSERT_NE(dynamic_cast<MixerAudioBackend*>(&Audio::Backend()), nullptr)
            << "the dummy audio driver always opens";
        // The mixer calls this after each block it mixes, which drives the counter that MixFor
        // waits on.
        Mix_SetPostMix(&MixerAudioTest::CountMixed, &m_mixedBytes);
    }
    void TearDown() override {
        // The callback points into this fixture, so it must be removed before the fixture goes
        // away. A test may already have closed the device, and then there is no mixer left to
        // remove it from.
        if (dynamic_cast<MixerAudioBackend*>(&Audio::Backend()) != nullptr) {
            Mix_SetPostMix(nullptr, nullptr);
        }
        hexmerge::GameBoot::Shutdown();
    }

    // Matches the names used for loading: "Sound/BGM" is the file Sound/BGM.wav under the resource
    // root.
    fs::path Clip(const std::string& name) const {
        return m_resources.Path() / "Sound" / (name + ".wav");
    }
    static AudioManager& Manager() { return *AudioManager::Instance(); }
    static AudioPlayer& Music() { return *Manager().m_musicPlayer; }
    static AudioPlayer& Sound() { return *Manager().m_soundPlayer; }
    // With -1, SDL_mixer counts all channels that are playing. Music isn't among them, as it has
    // its own stream, so the two can be checked separately.
    static int SoundingChannels() { return Mix_Playing(-1); }
    static bool MusicSounding() { return Mix_PlayingMusic() != 0; }

    // Waits until the mixer has produced `seconds` more of output. The dummy driver consumes it
    // at the pace of the real clock; the bound only catches a mixer that stopped mixing.
    bool MixFor(double seconds) const {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        // For example, 44100 Hz in stereo with 16 bits makes 44100 * 2 * 16 / 8 = 176400 bytes a
        // second. The real values are asked from the open device, which may differ from what was
        // requested.
        const double bytesPerSecond =
            static_cast<double>(frequency) * channels * SDL_AUDIO_BITSIZE(format) / 8;
        // Counted from the present total, so a test can wait several times in a row.
        const long long target = m_mixedBytes + static_cast<long long>(seconds * bytesPerSecond);
        const Uint64 giveUp = SDL_GetTicks64() + 30000;
        while (m_mixedBytes < target) {
            if (SDL_GetTicks64() > giveUp) {
                return false;
            }
            SDL_Delay(5);
        }
        return true;
    }

private:
    // Runs on SDL's audio thread while the test reads the total in MixFor, which is why the
    // counter is atomic.
    static void CountMixed(void* counter, Uint8* /*stream*/, int length) {
        *static_cast<std::atomic<long long>*>(counter) += length;
    }

    engine_test::TempDir m_resources;
    std::atomic<long long> m_mixedBytes{0};
};

TEST_F(MixerAudioTest, MusicLoopsWhileASoundPlaysOnceAndEnds) {
    Manager().PlayMusic("Sound/BGM");
    Manager().PlayEffectSound("Sound/Eff_fangxia");
    ASSERT_TRUE(MixFor(10 * kShortClip));

    EXPECT_TRUE(MusicSounding()) << "the music clip is many times over, yet it goes on";
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(SoundingChannels(), 0) << "the effect is over";
    EXPECT_FALSE(Sound().isPlaying());

    // Switching off must silence the mixer itself and also show in the player's own answer.
    Manager().SetMusicSwitch(false);
    EXPECT_FALSE(MusicSounding());
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(MixerAudioTest, AMusicPlayerToldToPlayOnceStopsAtTheEnd) {
    // Made directly from the backend, because the manager's music loops and this test needs a
    // player that doesn't.
    auto music = Audio::Backend().CreatePlayer(MixerAudioBackend::kMusicPlayerName);
    music->SetClip(Resources::Instance().LoadAudio("Sound/BGM"));
    music->SetLoop(false);
    music->Play();
    ASSERT_TRUE(MixFor(10 * kShortClip));
    EXPECT_FALSE(MusicSounding());
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(MixerAudioTest, ANewSoundHaltsTheOneStillPlayingButNotTheMusic) {
    Manager().PlayMusic("Sound/BGM");
    Manager().PlayUISound("Sound/Btn_default");
    EXPECT_EQ(SoundingChannels(), 1);

    // Both sounds go through the manager's one sound player, so the new clip replaces the old one.
    // The count alone can't tell which clip is left, so the playing clip is checked as well.
    Manager().PlayEffectSound("Sound/Eff_hecheng");
    EXPECT_EQ(SoundingChannels(), 1) << "the button sound gave way to the effect";
    EXPECT_TRUE(Sound().isPlaying());
    ASSERT_NE(Sound().playingClip(), nullptr);
    EXPECT_EQ(Sound().playingClip()->path, "Sound/Eff_hecheng");
    EXPECT_TRUE(MusicSounding());

    Manager().SetSoundSwitch(false);
    EXPECT_EQ(SoundingChannels(), 0);
    EXPECT_FALSE(Sound().isPlaying());
    EXPECT_TRUE(MusicSounding()) << "the sound switch leaves the music alone";
}

// Unlike two clips on one player, two players must not cut each other off, even though they were
// created with the same name.
TEST_F(MixerAudioTest, SeparatePlayersSoundTogetherAndFallSilentWhenDestroyed) {
    auto first = Audio::Backend().CreatePlayer("sound");
    auto second = Audio::Backend().CreatePlayer("sound");
    first->SetClip(Resources::Instance().LoadAudio("Sound/Btn_default"));
    second->SetClip(Resources::Instance().LoadAudio("Sound/Eff_hecheng"));
    first->Play();
    second->Play();
    EXPECT_EQ(SoundingChannels(), 2);

    // Destroying the player has to halt its channel; the clip is long, so it can't have ended by
    // itself.
    first.reset();
    EXPECT_EQ(SoundingChannels(), 1);
    EXPECT_TRUE(second->isPlaying());

    auto third = Audio::Backend().CreatePlayer("sound");
    third->SetClip(Resources::Instance().LoadAudio("Sound/Btn_default"));
    third->Play();
    EXPECT_EQ(SoundingChannels(), 2) << "a freed channel is taken again without cutting others";
    EXPECT_TRUE(second->isPlaying());
}

struct SwitchCase {
    bool musicOn;
    bool soundOn;
};

TEST_F(MixerAudioTest, WhatIsSwitchedOffPlaysNothing) {
    const SwitchCase cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const SwitchCase& c : cases) {
        // Both players are stopped first, as the long sound from the previous case would otherwise
        // still be counted.
        Music().Stop();
        Sound().Stop();
        // The switches are written straight into the preferences, so the manager has to respect
        // them at the moment it is asked to play.
        Preferences::Instance().SetInt(AudioManager::kMusicSwitchKey, c.musicOn ? 1 : 0);
        Preferences::Instance().SetInt(AudioManager::kSoundSwitchKey, c.soundOn ? 1 : 0);

        Manager().PlayMusic("Sound/BGM");
        Manager().PlayUISound("Sound/Btn_default");
        EXPECT_EQ(MusicSounding(), c.musicOn) << "music " << c.musicOn << " sound " << c.soundOn;
        EXPECT_EQ(SoundingChannels(), c.soundOn ? 1 : 0)
            << "music " << c.musicOn << " sound " << c.soundOn;
        // The effect takes the place of the button sound, so the count stays at one when sound is
        // on.
        Manager().PlayEffectSound("Sound/Eff_hecheng");
        EXPECT_EQ(SoundingChannels(), c.soundOn ? 1 : 0)
            << "music " << c.musicOn << " sound " << c.soundOn;
    }

    Manager().SetMusicSwitch(true);
    EXPECT_TRUE(MusicSounding()) << "switching music on plays the clip it kept";
}

TEST_F(MixerAudioTest, EachFileIsDecodedOnceAndKeptForTheRun) {
    Manager().PlayMusic("Sound/BGM");
    Manager().PlayUISound("Sound/Btn_default");
    // With the files gone, playing the clips again can only work from the decoded copies in
    // memory.
    fs::remove(Clip("BGM"));
    fs::remove(Clip("Btn_default"));

    Manager().SetMusicSwitch(true);
    Manager().PlayUISound("Sound/Btn_default");
    EXPECT_TRUE(MusicSounding()) << "played from what was decoded before";
    EXPECT_EQ(SoundingChannels(), 1);
}

TEST_F(MixerAudioTest, PlayersKeptAfterTheDeviceClosedAreSilent) {
    Manager().PlayMusic("Sound/BGM");
    // The callback is removed while the device is still open. Reset then closes the device, but
    // the manager keeps its players, and the calls below must do nothing instead of reaching for a
    // closed mixer.
    Mix_SetPostMix(nullptr, nullptr);
    Audio::Reset();

    Manager().PlayUISound("Sound/Btn_default");
    Manager().SetMusicSwitch(true);
    EXPECT_FALSE(Sound().isPlaying());
    EXPECT_FALSE(Music().isPlaying());
    Manager().SetSoundSwitch(false);
    EXPECT_FALSE(Sound().isPlaying());
}

// Stands outside the fixture, whose SetUp insists on a working mixer.
TEST(MixerAudioFallbackTest, WithoutAnAudioDeviceTheGameGoesOnSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    hexmerge::GameBoot::Shutdown();
    std::vector<std::string> warnings;
    Log::Instance().SetMirrorToStderr(false);
    Log::Instance().OnMessage.Add([&warnings](const std::string& text, LogKind kind) {
        if (kind == LogKind::Warning) {
            warnings.push_back(text);
        }
    });

    InstallMixerAudio();
    // Read before Shutdown, which would take the backend away. The driver variable is also
    // restored ahead of the checks, so a failed ASSERT can't leave the wrong driver to later
    // tests.
    const bool silent = HeadlessAudioBackend::Installed() != nullptr;
    hexmerge::GameBoot::Shutdown();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    EXPECT_TRUE(silent);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 tests whether the text starts this way. The reason in the brackets
    // comes from the system and is not compared.
    EXPECT_EQ(warnings.front().rfind("no audio device (", 0), 0u) << warnings.front();
}

}  // namespace
}  // namespace engine::window
