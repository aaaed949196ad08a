#pragma once

#include <memory>
#include <string>

#include "audio/AudioPool.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioPlayer;
}

namespace hexmerge {

// The one player of the game: looping music on one voice, interface sounds and effects on another,
// so a new sound cuts off the one still sounding. Music and sound each have an on/off switch kept
// in the preferences store outside the saved game, so new games and save resets keep them.
class AudioManager : public engine::ComponentOf<AudioManager> {
public:
    static constexpr const char* kMusicSwitchKey = "MusicSwitch";
    static constexpr const char* kSoundSwitchKey = "SoundSwitch";
    // The names of the two voices; the headless driver tells music from effects by them.
    static constexpr const char* kMusicPlayer = "music";
    static constexpr const char* kSoundPlayer = "sound";

    AudioManager();
    // A copy gets players of its own: two managers never share a voice.
    AudioManager(const AudioManager& other);
    ~AudioManager() override;

    // The manager, created on first use (and again after its scene was reset) on a new scene
    // object named "AudioManager".
    static AudioManager* Instance();

    // Sets the music clip; it plays, from the start and looping, only while music is on.
    void PlayMusic(const std::string& path);
    // While sound is on: plays the clip once, replacing any sound still playing. While it is off
    // nothing is loaded.
    void PlayUISound(const std::string& path);
    void PlayEffectSound(const std::string& path);

    bool MusicSwitch() const;
    // Stores the switch; on restarts the music clip from its beginning, off stops it.
    void SetMusicSwitch(bool value);
    bool SoundSwitch() const;
    // Stores the switch; off stops a sound still playing.
    void SetSoundSwitch(bool value);

    static inline AudioManager* _instance = nullptr;

    std::unique_ptr<engine::AudioPlayer> m_musicPlayer;
    std::unique_ptr<engine::AudioPlayer> m_soundPlayer;
    AudioPool m_audioPool;

private:
    void CreatePlayers();
    void PlaySound(AudioType audioType, const std::string& path);
};

}  // namespace hexmerge
