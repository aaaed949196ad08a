#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace hexmerge {

// Plays an effect each time its object is shown, unless `playOnEable` is cleared.
class EffectSound : public engine::ComponentOf<EffectSound> {
public:
    EffectSound() = default;
    explicit EffectSound(std::string soundPath, bool playOnShow = true)
        : m_soundPath(std::move(soundPath)), playOnEable(playOnShow) {}

    std::string m_soundPath;
    bool playOnEable = true;

    void PlayEffectSound();

protected:
    void OnEnable() override;
};

}  // namespace hexmerge
