#pragma once

#include "engine/scene/Component.h"

namespace hexmerge {

// The one host of every timed routine of the game (tweens, the step clock), so that a restart
// can end them all in one call.
class CoroutineDriver : public engine::ComponentOf<CoroutineDriver> {
public:
    CoroutineDriver() = default;
    CoroutineDriver(const CoroutineDriver&) = default;
    ~CoroutineDriver() override;

    // Creates the host object on first use, and again after its scene was destroyed.
    static CoroutineDriver* Instance();

    // Ends every routine hosted here; none of them resumes or calls back again.
    void StopAllCoroutines();

    static inline CoroutineDriver* s_instance = nullptr;
};

}  // namespace hexmerge
