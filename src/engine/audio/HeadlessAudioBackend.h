#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// What a player was asked to do.
struct AudioEvent {
    enum class Kind { Play, Stop };
    std::string player;
    Kind kind = Kind::Play;
    std::string clip;  // resource path; empty when the player had no clip
    bool loop = false;

    // "play Sound/BGM loop", "play Sound/Btn_default once", "play <none> once", "stop".
    std::string Describe() const;
};

// Produces no sound but keeps every play and stop of its players, in call order, so a test or
// the headless driver can tell what would have been heard. Without a clock of its own, a clip
// started once keeps "playing" until its player stops or starts another.
class HeadlessAudioBackend : public AudioBackend {
public:
    HeadlessAudioBackend();

    std::unique_ptr<AudioPlayer> CreatePlayer(std::string name) override;

    const std::vector<AudioEvent>& Events() const { return *m_events; }
    // The descriptions of one player's events, in order.
    std::vector<std::string> EventsOf(const std::string& player) const;
    void ClearEvents() { m_events->clear(); }

    // The installed backend when it is a headless one, else null.
    static HeadlessAudioBackend* Installed();

private:
    // Shared with the players, which may outlive the backend.
    std::shared_ptr<std::vector<AudioEvent>> m_events;
};

}  // namespace engine
