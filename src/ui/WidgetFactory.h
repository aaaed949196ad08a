#pragma once

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace hexmerge {

// The look shared by the dialogs and panels built in code: one neutral panel sprite and one
// button sprite, tinted by role, so the art needs few pictures.
namespace WidgetStyle {
inline constexpr const char* kPanelSprite = "Texture_Game/UI/Panel";
inline constexpr const char* kButtonSprite = "Texture_Game/UI/Button";
inline constexpr engine::Color kMaskColor{0, 0, 0, 0.6f};
inline constexpr engine::Color kPanelColor{0.98f, 0.95f, 0.88f, 1};
inline constexpr engine::Color kInkColor{0.35f, 0.24f, 0.15f, 1};
inline constexpr engine::Color kLabelColor{1, 1, 1, 1};
inline constexpr engine::Color kConfirmColor{0.36f, 0.72f, 0.38f, 1};
inline constexpr engine::Color kDeclineColor{0.86f, 0.38f, 0.33f, 1};
inline constexpr engine::Color kNeutralColor{0.30f, 0.56f, 0.85f, 1};
inline constexpr int kTitleFontSize = 60;
inline constexpr int kBodyFontSize = 44;
inline constexpr int kLabelFontSize = 44;
}  // namespace WidgetStyle

// Builds the pieces the dialogs are made of. Positions and sizes are layout units, from the
// parent's centre, y up.
class WidgetFactory {
public:
    // A full-screen root, already hidden, so that nothing below it wakes before it is shown.
    static engine::GameObject* CreateHiddenPanel(const char* name, engine::GameObject* parent);
    // A dim full-screen layer with a button that swallows taps meant for what lies beneath.
    static engine::GameObject* AddMask(engine::GameObject* panel);
    static engine::Image* AddImage(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                   engine::Vec2 size, const char* sprite, engine::Color color);
    static engine::Text* AddText(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                 engine::Vec2 size, int fontSize, engine::Color color);
    // A tinted button that clicks when tapped; `languageId` above 0 gives it a child "Text"
    // filled from the text table, 0 a child "Text" for the owner to fill.
    static engine::Button* AddButton(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                     engine::Vec2 size, engine::Color color, int languageId);
    // The label of a button built by AddButton.
    static engine::Text* LabelOf(const engine::Button* button);
};

}  // namespace hexmerge
