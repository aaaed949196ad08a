#include "audio/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"

namespace hexmerge {
namespace {
constexpr int kSwitchOn = 1;
constexpr int kSwitchOff = 0;

bool ReadSwitch(const char* key) {
    return engine::Preferences::Instance().GetInt(key, kSwitchOn) > 0;
}

void WriteSwitch(const char* key, bool on) {
    engine::Preferences::Instance().SetInt(key, on ? kSwitchOn : kSwitchOff);
}
}  // namespace

AudioManager::AudioManager() {
    CreatePlayers();
}

AudioManager::AudioManager(const AudioManager& other) : ComponentOf<AudioManager>(other) {
    CreatePlayers();
}

AudioManager::~AudioManager() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

void AudioManager::CreatePlayers() {
    engine::AudioBackend& backend = engine::Audio::Backend();
    m_musicAudioSource = backend.CreatePlayer("music");
    m_musicAudioSource->SetLoop(true);
    m_soundAudioSource = backend.CreatePlayer("sound");
    m_soundAudioSource->SetLoop(false);
}

AudioManager* AudioManager::Instance() {
    if (_instance == nullptr) {
        engine::GameObject* host = engine::GameObject::Create("AudioManager");
        _instance = host->AddComponent<AudioManager>();
    }
    return _instance;
}

void AudioManager::PlayBGM(const std::string& path) {
    m_musicAudioSource->SetClip(m_audioPool.GetAudioClip(AudioType::BGM, path));
    if (m_MusicSwitch()) {
        m_musicAudioSource->Play();
    }
}

void AudioManager::PlayUISound(const std::string& path) {
    PlaySound(AudioType::UI, path);
}

void AudioManager::PlayEffectSound(const std::string& path) {
    PlaySound(AudioType::EFFECT, path);
}

void AudioManager::PlaySound(AudioType audioType, const std::string& path) {
    if (!m_SoundSwitch()) {
        return;
    }
    m_soundAudioSource->SetClip(m_audioPool.GetAudioClip(audioType, path));
    m_soundAudioSource->Play();
}

bool AudioManager::m_MusicSwitch() const {
    return ReadSwitch(kMusicSwitchKey);
}

void AudioManager::m_MusicSwitch(bool value) {
    WriteSwitch(kMusicSwitchKey, value);
    if (value) {
        m_musicAudioSource->Play();
    } else {
        m_musicAudioSource->Stop();
    }
}

bool AudioManager::m_SoundSwitch() const {
    return ReadSwitch(kSoundSwitchKey);
}

void AudioManager::m_SoundSwitch(bool value) {
    WriteSwitch(kSoundSwitchKey, value);
    if (!value) {
        m_soundAudioSource->Stop();
    }
}

}  // namespace hexmerge
