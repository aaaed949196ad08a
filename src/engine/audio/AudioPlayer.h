#pragma once

#include <string>

namespace engine {

struct AudioClip;

// One voice of the audio backend: it holds a clip, plays it once or looping, and stops. Playing
// while already playing starts over with the clip now assigned, so one player never sounds twice.
// A player without a clip (or with a clip whose file is missing) plays silence.
class AudioPlayer {
public:
    explicit AudioPlayer(std::string name) : m_name(std::move(name)) {}
    virtual ~AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::string& name() const { return m_name; }

    const AudioClip* clip() const { return m_clip; }
    // Takes effect at the next Play; a clip already sounding goes on.
    void SetClip(const AudioClip* clip) { m_clip = clip; }

    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // Starts the assigned clip from its beginning.
    void Play();
    void Stop();
    bool isPlaying() const;
    // The clip that is sounding now, or null.
    const AudioClip* playingClip() const { return isPlaying() ? m_playingClip : nullptr; }

protected:
    // A backend starts `clip` from its beginning (replacing whatever this player was playing),
    // stops, and tells whether the last clip it started is still sounding.
    virtual void StartPlayback(const AudioClip* clip, bool loop) = 0;
    virtual void StopPlayback() = 0;
    virtual bool PlaybackRunning() const = 0;

private:
    std::string m_name;
    const AudioClip* m_clip = nullptr;
    const AudioClip* m_playingClip = nullptr;
    bool m_loop = false;
};

}  // namespace engine
