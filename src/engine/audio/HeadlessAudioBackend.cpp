#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

class HeadlessAudioPlayer : public AudioPlayer {
public:
    HeadlessAudioPlayer(std::string name, std::shared_ptr<std::vector<AudioEvent>> events)
        : AudioPlayer(std::move(name)), m_events(std::move(events)) {}

protected:
    void StartPlayback(const AudioClip* clip, bool loop) override {
        m_events->push_back(
            {name(), AudioEvent::Kind::Play, clip != nullptr ? clip->path : std::string(), loop});
        // An absent clip is silence: nothing sounds, so nothing is playing.
        m_running = clip != nullptr;
    }
    void StopPlayback() override {
        m_events->push_back({name(), AudioEvent::Kind::Stop, std::string(), false});
        m_running = false;
    }
    bool PlaybackRunning() const override { return m_running; }

private:
    std::shared_ptr<std::vector<AudioEvent>> m_events;
    bool m_running = false;
};

}  // namespace

std::string AudioEvent::Describe() const {
    if (kind == Kind::Stop) {
        return "stop";
    }
    return "play " + (clip.empty() ? std::string("<none>") : clip) + (loop ? " loop" : " once");
}

HeadlessAudioBackend::HeadlessAudioBackend()
    : m_events(std::make_shared<std::vector<AudioEvent>>()) {}

std::unique_ptr<AudioPlayer> HeadlessAudioBackend::CreatePlayer(std::string name) {
    return std::make_unique<HeadlessAudioPlayer>(std::move(name), m_events);
}

std::vector<std::string> HeadlessAudioBackend::EventsOf(const std::string& player) const {
    std::vector<std::string> described;
    for (const AudioEvent& event : *m_events) {
        if (event.player == player) {
            described.push_back(event.Describe());
        }
    }
    return described;
}

HeadlessAudioBackend* HeadlessAudioBackend::Installed() {
    return dynamic_cast<HeadlessAudioBackend*>(&Audio::Backend());
}

}  // namespace engine
