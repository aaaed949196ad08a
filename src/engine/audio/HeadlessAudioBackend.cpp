// The silent audio backend that records the plays and stops of its players for tests.
#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

class HeadlessAudioPlayer : public AudioPlayer {
public:
    HeadlessAudioPlayer(std::string name, std::shared_ptr<AudioRecord> record)
        : AudioPlayer(std::move(name)), m_record(std::move(record)) {}

protected:
    void StartPlayback(const AudioClip* clip, bool loop) override {
        m_record->Add(
            {name(), AudioEvent::Kind::Play, clip != nullptr ? clip->path : std::string(), loop});
        // An absent clip is silence: nothing sounds, so nothing is playing.
        m_running = clip != nullptr;
    }
    void StopPlayback() override {
        // AudioPlayer::Stop calls this unconditionally, so stopping an idle player is recorded
        // too.
        m_record->Add({name(), AudioEvent::Kind::Stop, std::string(), false});
        m_running = false;
    }
    bool PlaybackRunning() const override { return m_running; }

private:
    std::shared_ptr<AudioRecord> m_record;
    bool m_running = false;
};

}  // namespace

std::string AudioEvent::Describe() const {
    if (kind == Kind::Stop) {
        return "stop";
    }
    return "play " + (clip.empty() ? std::string("<none>") : clip) + (loop ? " loop" : " once");
}

void AudioRecord::Add(AudioEvent event) {
    // Makes room before adding, so the record never exceeds kKept. After 1025 adds it holds 1024
    // events, Total() is 1025 and FirstKept() is 1, the number of the oldest event left.
    if (m_kept.size() == kKept) {
        m_kept.pop_front();
    }
    m_kept.push_back(std::move(event));
    ++m_total;
}

HeadlessAudioBackend::HeadlessAudioBackend() : m_record(std::make_shared<AudioRecord>()) {}

std::unique_ptr<AudioPlayer> HeadlessAudioBackend::CreatePlayer(std::string name) {
    return std::make_unique<HeadlessAudioPlayer>(std::move(name), m_record);
}

std::vector<std::string> HeadlessAudioBackend::EventsOf(const std::string& player) const {
    std::vector<std::string> described;
    // Matches by name alone: players created with the same name are reported together, and events
    // already pushed out of the record are absent.
    for (const AudioEvent& event : m_record->Kept()) {
        if (event.player == player) {
            described.push_back(event.Describe());
        }
    }
    return described;
}

HeadlessAudioBackend* HeadlessAudioBackend::Installed() {
    // Audio::Backend() creates a headless backend when none is installed, so the result is null
    // only while a backend of another type is installed.
    return dynamic_cast<HeadlessAudioBackend*>(&Audio::Backend());
}

}  // namespace engine
