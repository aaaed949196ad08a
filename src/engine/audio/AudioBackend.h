#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioPlayer.h"

namespace engine {

// Makes the players of one way of producing sound: silent and recording (headless) or a real
// mixer (a window build). A player may outlive the backend that made it (the scene keeps it
// until it is reset) and must stay safe to call then, silent if need be.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `name` tells the players apart in records and diagnostics ("music", "sound").
    virtual std::unique_ptr<AudioPlayer> CreatePlayer(std::string name) = 0;
};

}  // namespace engine
