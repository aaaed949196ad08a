// Sound through SDL2_mixer: music on the music stream, each other player on its own channel.
#include "engine/window/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine::window {

namespace {
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough for a tap's sound to feel immediate.
constexpr int kChunkSize = 1024;
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;

void SetError(std::string* error, const char* text) {
    if (error != nullptr) {
        *error = text;
    }
}
}  // namespace

// The open device and what was decoded for it, shared by the backend and its players so that a
// player outliving the backend sees the device closed instead of freed memory.
class MixerDevice {
public:
    ~MixerDevice() { Close(); }

    bool isOpen() const { return m_open; }

    // The decoded clip of `file`, or null when it cannot be decoded (said once in the log).
    Mix_Chunk* Chunk(const std::filesystem::path& file) {
        return Cached(m_chunks, file, [](const char* path) { return Mix_LoadWAV(path); });
    }
    Mix_Music* Music(const std::filesystem::path& file) {
        return Cached(m_music, file, [](const char* path) { return Mix_LoadMUS(path); });
    }

    int TakeChannel() {
        if (!m_freeChannels.empty()) {
            const int channel = m_freeChannels.back();
            m_freeChannels.pop_back();
            return channel;
        }
        const int channel = m_channelCount++;
        Mix_AllocateChannels(m_channelCount);
        return channel;
    }
    void GiveBackChannel(int channel) { m_freeChannels.push_back(channel); }

    // The music stream is one for the whole mixer; a player claims it by starting music on it.
    void ClaimMusic(const void* player) { m_musicOwner = player; }
    bool OwnsMusic(const void* player) const { return m_open && m_musicOwner == player; }

    void Close() {
        if (!m_open) {
            return;
        }
        m_open = false;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : m_chunks) {
            Mix_FreeChunk(chunk);
        }
        for (auto& [file, music] : m_music) {
            Mix_FreeMusic(music);
        }
        m_chunks.clear();
        m_music.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    template <typename Clip, typename Load>
    static Clip* Cached(std::map<std::filesystem::path, Clip*>& cache,
                        const std::filesystem::path& file, Load load) {
        auto found = cache.find(file);
        if (found == cache.end()) {
            Clip* clip = load(file.c_str());
            if (clip == nullptr) {
                Log::Error("cannot play " + file.string() + ": " + Mix_GetError());
            }
            found = cache.emplace(file, clip).first;
        }
        return found->second;
    }

    bool m_open = true;
    const void* m_musicOwner = nullptr;
    int m_channelCount = 0;
    std::vector<int> m_freeChannels;
    std::map<std::filesystem::path, Mix_Chunk*> m_chunks;
    std::map<std::filesystem::path, Mix_Music*> m_music;
};

namespace {

// Plays on one mixer channel of its own, so its clips never overlap each other.
class ChannelPlayer : public AudioPlayer {
public:
    ChannelPlayer(std::string name, std::shared_ptr<MixerDevice> device)
        : AudioPlayer(std::move(name)), m_device(std::move(device)) {
        m_channel = m_device->TakeChannel();
    }
    ~ChannelPlayer() override {
        if (m_device->isOpen()) {
            Mix_HaltChannel(m_channel);
            m_device->GiveBackChannel(m_channel);
        }
    }

protected:
    void StartPlayback(const AudioClip* clip, bool loop) override {
        m_started = nullptr;
        if (!m_device->isOpen()) {
            return;
        }
        Mix_HaltChannel(m_channel);
        Mix_Chunk* chunk = clip != nullptr ? m_device->Chunk(clip->file) : nullptr;
        if (chunk != nullptr &&
            Mix_PlayChannel(m_channel, chunk, loop ? kLoopForever : kPlayOnce) == m_channel) {
            m_started = chunk;
        }
    }
    void StopPlayback() override {
        m_started = nullptr;
        if (m_device->isOpen()) {
            Mix_HaltChannel(m_channel);
        }
    }
    bool PlaybackRunning() const override {
        return m_started != nullptr && m_device->isOpen() && Mix_Playing(m_channel) != 0 &&
               Mix_GetChunk(m_channel) == m_started;
    }

private:
    std::shared_ptr<MixerDevice> m_device;
    int m_channel = 0;
    Mix_Chunk* m_started = nullptr;
};

// Plays on the mixer's single music stream, which the last music player started owns.
class MusicPlayer : public AudioPlayer {
public:
    MusicPlayer(std::string name, std::shared_ptr<MixerDevice> device)
        : AudioPlayer(std::move(name)), m_device(std::move(device)) {}
    ~MusicPlayer() override { Halt(); }

protected:
    void StartPlayback(const AudioClip* clip, bool loop) override {
        Halt();
        if (!m_device->isOpen() || clip == nullptr) {
            return;
        }
        Mix_Music* music = m_device->Music(clip->file);
        if (music != nullptr && Mix_PlayMusic(music, loop ? kLoopForever : kPlayOnce) == 0) {
            m_device->ClaimMusic(this);
        }
    }
    void StopPlayback() override { Halt(); }
    bool PlaybackRunning() const override { return OwnsMusic() && Mix_PlayingMusic() != 0; }

private:
    bool OwnsMusic() const { return m_device->OwnsMusic(this); }
    void Halt() {
        if (OwnsMusic()) {
            Mix_HaltMusic();
            m_device->ClaimMusic(nullptr);
        }
    }

    std::shared_ptr<MixerDevice> m_device;
};

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    // Without the Ogg decoder only WAV clips play; that is no reason to give up on sound.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        SetError(error, Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<MixerAudioBackend>(
        new MixerAudioBackend(std::make_shared<MixerDevice>()));
}

MixerAudioBackend::MixerAudioBackend(std::shared_ptr<MixerDevice> device)
    : m_device(std::move(device)) {}

MixerAudioBackend::~MixerAudioBackend() {
    m_device->Close();
}

std::unique_ptr<AudioPlayer> MixerAudioBackend::CreatePlayer(std::string name) {
    if (name == kMusicPlayerName) {
        return std::make_unique<MusicPlayer>(std::move(name), m_device);
    }
    return std::make_unique<ChannelPlayer>(std::move(name), m_device);
}

void InstallMixerAudio() {
    // The mixer is one per process: a backend installed before must close it before it reopens.
    Audio::Reset();
    std::string error;
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(&error);
    if (mixer == nullptr) {
        Log::Warning("no audio device (" + error + "); the game goes on without sound");
        Audio::Install(std::make_unique<HeadlessAudioBackend>());
        return;
    }
    Audio::Install(std::move(mixer));
}

}  // namespace engine::window
