#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine::window {

class MixerDevice;

// Sound through SDL2_mixer. A player named "music" plays on the mixer's one music stream (so
// the last music player started is the one heard); every other player gets a mixer channel of
// its own, on which a new clip halts the previous one. Clips are decoded from their files once
// and kept until the backend goes. Destroying the backend closes the audio device; players
// still alive then fall silent.
class MixerAudioBackend : public AudioBackend {
public:
    static constexpr const char* kMusicPlayerName = "music";

    // Opens the default audio device; null when there is none, the reason in `error` if given.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::unique_ptr<AudioPlayer> CreatePlayer(std::string name) override;

private:
    explicit MixerAudioBackend(std::shared_ptr<MixerDevice> device);

    std::shared_ptr<MixerDevice> m_device;
};

// Installs the mixer as the process's audio backend, or the silent headless one (with a warning
// in the log) when no audio device can be opened. Reset the audio (engine::Audio::Reset) before
// shutting SDL down, so the device closes first.
void InstallMixerAudio();

}  // namespace engine::window
