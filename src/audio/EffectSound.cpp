// Plays an effect each time its object is shown, unless turned off for that object.
#include "audio/EffectSound.h"

#include "audio/AudioManager.h"

namespace hexmerge {

void EffectSound::PlayEffectSound() {
    AudioManager::Instance()->PlayEffectSound(m_soundPath);
}

void EffectSound::OnEnable() {
    if (playOnEable) {
        PlayEffectSound();
    }
}

}  // namespace hexmerge
