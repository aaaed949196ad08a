// The widgets' own behaviour: an image's native size, text without tags, a button's tap.
#include "engine/scene/Widgets.h"

#include "engine/scene/GameObject.h"

namespace engine {

// Sizes an object to its sprite, removes colour tags from text and turns a tap into an event.
void Image::SetNativeSize() {
    if (sprite != nullptr && sprite->width > 0 && sprite->height > 0) {
        gameObject().SetSize(
            {static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
    }
}

std::string Text::StripTags(const std::string& rich) {
    std::string plain;
    plain.reserve(rich.size());
    std::size_t i = 0;
    while (i < rich.size()) {
        // Near the end of the string compare sees fewer characters, so a tag cut short does not
        // match.
        if (rich.compare(i, 7, "<color=") == 0 || rich.compare(i, 8, "</color>") == 0) {
            const std::size_t close = rich.find('>', i);
            // An opening tag without '>' stays in the text as it is.
            if (close != std::string::npos) {
                i = close + 1;
                continue;
            }
        }
        plain += rich[i++];
    }
    return plain;
}

bool Button::Tap() {
    if (!isActiveAndEnabled() || !interactable) {
        return false;
    }
    onClick.Fire();
    return true;
}

}  // namespace engine
