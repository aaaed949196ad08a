// The process-wide audio backend: the headless one until another is installed.
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend>& InstalledBackend() {
    static std::unique_ptr<AudioBackend> s_backend;
    return s_backend;
}
}  // namespace

AudioBackend& Audio::Backend() {
    auto& backend = InstalledBackend();
    if (!backend) {
        backend = std::make_unique<HeadlessAudioBackend>();
    }
    return *backend;
}

void Audio::Install(std::unique_ptr<AudioBackend> backend) {
    InstalledBackend() = std::move(backend);
}

}  // namespace engine
