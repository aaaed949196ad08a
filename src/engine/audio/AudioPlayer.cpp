// One voice of the audio backend: playing its clip once or looping, and stopping.
#include "engine/audio/AudioPlayer.h"

namespace engine {

void AudioPlayer::Play() {
    m_playingClip = m_clip;
    StartPlayback(m_clip, m_loop);
}

void AudioPlayer::Stop() {
    StopPlayback();
    m_playingClip = nullptr;
}

bool AudioPlayer::isPlaying() const {
    return m_playingClip != nullptr && PlaybackRunning();
}

}  // namespace engine
