#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace hexmerge {

// Plays an interface sound on every tap of the button on the same object; does nothing without one.
class ButtonSound : public engine::ComponentOf<ButtonSound> {
public:
    static constexpr const char* kDefaultSoundPath = "Sound/Btn_default";

    ButtonSound() = default;
    explicit ButtonSound(std::string soundPath) : m_soundPath(std::move(soundPath)) {}

    std::string m_soundPath = kDefaultSoundPath;

protected:
    void Start() override;
};

}  // namespace hexmerge
