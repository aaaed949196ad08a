#pragma once

#include <cstdint>
#include <deque>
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

// The plays and stops of a backend's players, in call order: the most recent `kKept` of them,
// so a long game does not hold one entry for every sound since the process began.
class AudioRecord {
public:
    static constexpr std::size_t kKept = 1024;

    void Add(AudioEvent event);
    const std::deque<AudioEvent>& Kept() const { return m_kept; }
    // How many events were ever added; the kept ones are the last of them.
    std::uint64_t Total() const { return m_total; }
    // The number of the oldest kept event, counting from 0.
    std::uint64_t FirstKept() const { return m_total - m_kept.size(); }
    void Clear() { m_kept.clear(); }

private:
    std::deque<AudioEvent> m_kept;
    std::uint64_t m_total = 0;
};

// Produces no sound but records what its players were asked to do, so a test or the headless
// driver can tell what would have been heard. Without a clock of its own, a clip started once
// keeps "playing" until its player stops or starts another.
class HeadlessAudioBackend : public AudioBackend {
public:
    HeadlessAudioBackend();

    std::unique_ptr<AudioPlayer> CreatePlayer(std::string name) override;

    const AudioRecord& Record() const { return *m_record; }
    // The descriptions of one player's kept events, in order.
    std::vector<std::string> EventsOf(const std::string& player) const;
    void ClearEvents() { m_record->Clear(); }

    // The installed backend when it is a headless one, else null.
    static HeadlessAudioBackend* Installed();

private:
    // Shared with the players, which may outlive the backend.
    std::shared_ptr<AudioRecord> m_record;
};

}  // namespace engine
