// Plays the interface sound on every tap of the button on the same object.
#include "audio/ButtonSound.h"

#include "audio/AudioManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace hexmerge {

void ButtonSound::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (button == nullptr) {
        return;
    }
    button->onClick.Add([this] { AudioManager::Instance()->PlayUISound(m_soundPath); });
}

}  // namespace hexmerge
