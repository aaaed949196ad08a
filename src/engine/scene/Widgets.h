#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"

namespace engine {

// A picture: sprite, colour, material. A tap reaches the buttons of the object only where the
// sprite's alpha is at least `alphaHitTestMinimumThreshold` (0: everywhere in the rectangle).
class Image : public ComponentOf<Image> {
public:
    const Sprite* sprite = nullptr;
    Color color{};
    std::shared_ptr<Material> material;  // null: the default material
    float alphaHitTestMinimumThreshold = 0;
    bool raycastTarget = true;

    // Sizes the object to the sprite's pixel size (one pixel per layout unit).
    void SetNativeSize();
};

// Text with rich-text colour tags (<color=#rrggbb>...</color>, <color=#rrggbbaa>...</color>).
class Text : public ComponentOf<Text> {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    Color color{0, 0, 0, 1};
    int fontSize = 40;
    Align align = Align::Center;
    bool richText = true;
    std::shared_ptr<Material> material;

    // The text without its colour tags.
    static std::string StripTags(const std::string& rich);
};

// An outline drawn around the text of the same object; enabled or not like any component.
class Outline : public ComponentOf<Outline> {
public:
    Color color{0, 0, 0, 0.5f};
    float distance = 2;
};

// A tappable control. `Tap` is a player's tap: it raises `onClick` when the button is active,
// enabled and interactable. Subscriptions are not copied with a template.
class Button : public ComponentOf<Button> {
public:
    Button() = default;
    Button(const Button& other) : ComponentOf<Button>(other), interactable(other.interactable) {}

    Event<> onClick;
    bool interactable = true;

    // Answers whether the tap reached the button.
    bool Tap();
};

// Multiplies the alpha of everything drawn under its object.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
};

}  // namespace engine
