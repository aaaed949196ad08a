#pragma once

#include "engine/scene/Component.h"

namespace hexmerge {

// The one host of every timed routine of the game (tweens, the step clock), so that a restart
// can end them all in one call.
class RoutineHost : public engine::ComponentOf<RoutineHost> {
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = default;
    ~RoutineHost() override;

    // Creates the host object on first use, and again after its scene was destroyed.
    static RoutineHost* Instance();

    // Ends every routine hosted here; none of them resumes or calls back again.
    void StopAllCoroutines();

    static inline RoutineHost* s_instance = nullptr;
};

}  // namespace hexmerge
