#pragma once

#include <functional>
#include <map>
#include <string>

#include "audio/AudioType.h"

namespace engine {
struct AudioClip;
}

namespace hexmerge {

// Clips by kind and path, each looked up once. A path that does not resolve is kept as an empty
// clip (nullptr) and not looked up again.
class AudioPool {
public:
    using CompleteCallback = std::function<void(const engine::AudioClip*)>;

    const engine::AudioClip* LoadAudioClip(AudioType audioType, const std::string& path);
    const engine::AudioClip* GetAudioClip(AudioType audioType, const std::string& path);
    // Loading is synchronous, so there is nothing to wait for: this neither loads nor calls back.
    void LoadAudioClipAsync(AudioType audioType, const std::string& path,
                            CompleteCallback callback);

    std::map<AudioType, std::map<std::string, const engine::AudioClip*>> m_poolsByKind;
};

}  // namespace hexmerge
