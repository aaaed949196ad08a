// Audio clips by kind and path, each looked up once; a missing clip is remembered as empty.
#include "audio/AudioPool.h"

#include "engine/resources/Resources.h"

namespace hexmerge {

const engine::AudioClip* AudioPool::LoadAudioClip(AudioType audioType, const std::string& path) {
    auto& clips = m_poolsByKind[audioType];
    auto found = clips.find(path);
    if (found == clips.end()) {
        found = clips.emplace(path, engine::Resources::Instance().LoadAudio(path)).first;
    }
    return found->second;
}

const engine::AudioClip* AudioPool::GetAudioClip(AudioType audioType, const std::string& path) {
    return LoadAudioClip(audioType, path);
}

void AudioPool::LoadAudioClipAsync(AudioType /*audioType*/, const std::string& /*path*/,
                                   CompleteCallback /*callback*/) {}

}  // namespace hexmerge
