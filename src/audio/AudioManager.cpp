// The game's one sound player: music and effects on two voices, and their saved switches.
#include "audio/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"

namespace hexmerge {
namespace {
constexpr int kSwitchOn = 1;
constexpr int kSwitchOff = 0;

bool ReadSwitch(const char* key) {
    // A key that was never stored falls back to 1, so both switches start on. Zero or a negative
    // stored value reads as off.
    return engine::Preferences::Instance().GetInt(key, kSwitchOn) > 0;
}

void WriteSwitch(const char* key, bool on) {
    engine::Preferences::Instance().SetInt(key, on ? kSwitchOn : kSwitchOff);
}
}  // namespace

AudioManager::AudioManager() {
    CreatePlayers();
}

// The clip pool is not copied either: the new manager starts with an empty one and looks its clips
// up again.
AudioManager::AudioManager(const AudioManager& other) : ComponentOf<AudioManager>(other) {
    CreatePlayers();
}

AudioManager::~AudioManager() {
    // Only the registered manager clears the pointer, so destroying a copy leaves the shared one
    // reachable.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void AudioManager::CreatePlayers() {
    engine::AudioBackend& backend = engine::Audio::Backend();
    m_musicPlayer = backend.CreatePlayer(kMusicPlayer);
    m_musicPlayer->SetLoop(true);
    m_soundPlayer = backend.CreatePlayer(kSoundPlayer);
    m_soundPlayer->SetLoop(false);
}

AudioManager* AudioManager::Instance() {
    if (_instance == nullptr) {
        engine::GameObject* host = engine::GameObject::Create("AudioManager");
        _instance = host->AddComponent<AudioManager>();
    }
    return _instance;
}

void AudioManager::PlayMusic(const std::string& path) {
    // The clip is set even while music is off, so that SetMusicSwitch(true) later starts the most
    // recently requested track.
    m_musicPlayer->SetClip(m_audioPool.GetAudioClip(AudioType::BGM, path));
    if (MusicSwitch()) {
        m_musicPlayer->Play();
    }
}

void AudioManager::PlayUISound(const std::string& path) {
    PlaySound(AudioType::MainScreen, path);
}

void AudioManager::PlayEffectSound(const std::string& path) {
    PlaySound(AudioType::EFFECT, path);
}

// Interface sounds and effects differ only in which clip cache they use; both play on
// m_soundPlayer, which is why either kind replaces the other.
void AudioManager::PlaySound(AudioType audioType, const std::string& path) {
    if (!SoundSwitch()) {
        return;
    }
    m_soundPlayer->SetClip(m_audioPool.GetAudioClip(audioType, path));
    m_soundPlayer->Play();
}

bool AudioManager::MusicSwitch() const {
    return ReadSwitch(kMusicSwitchKey);
}

void AudioManager::SetMusicSwitch(bool value) {
    WriteSwitch(kMusicSwitchKey, value);
    if (value) {
        m_musicPlayer->Play();
    } else {
        m_musicPlayer->Stop();
    }
}

bool AudioManager::SoundSwitch() const {
    return ReadSwitch(kSoundSwitchKey);
}

void AudioManager::SetSoundSwitch(bool value) {
    WriteSwitch(kSoundSwitchKey, value);
    // Turning sound on plays nothing by itself: unlike music, a one-shot sound is not resumed.
    if (!value) {
        m_soundPlayer->Stop();
    }
}

}  // namespace hexmerge
