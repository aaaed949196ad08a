#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The process-wide audio backend; the headless one until another is installed.
class Audio {
public:
    static AudioBackend& Backend();
    // Null goes back to a fresh headless backend on next use.
    static void Install(std::unique_ptr<AudioBackend> backend);
    static void Reset() { Install(nullptr); }
};

}  // namespace engine
