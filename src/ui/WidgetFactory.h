#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Widgets.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace hexmerge {

// The one look of every dialog and panel built in code: one neutral panel sprite and one
// button sprite, tinted by role, so the art needs few pictures.
namespace WidgetStyle {
inline constexpr const char* kPanelSprite = "Texture_Game/UI/Panel";
inline constexpr const char* kButtonSprite = "Texture_Game/UI/Button";
inline constexpr const char* kCloseSprite = "Texture_Game/UI/Close";
// The hexagon of a board cell; the bomb's flash is drawn with it too.
inline constexpr const char* kCellSprite = "Texture_Game/UI/Cell";
inline constexpr engine::Color kMaskColor{0, 0, 0, 0.6f};
inline constexpr engine::Color kPanelColor{0.98f, 0.95f, 0.88f, 1};
inline constexpr engine::Color kInkColor{0.35f, 0.24f, 0.15f, 1};
// Figures on a panel: the value beside an ink label.
inline constexpr engine::Color kFigureColor{0.72f, 0.36f, 0.06f, 1};
inline constexpr engine::Color kLabelColor{1, 1, 1, 1};
inline constexpr engine::Color kConfirmColor{0.36f, 0.72f, 0.38f, 1};
inline constexpr engine::Color kDeclineColor{0.86f, 0.38f, 0.33f, 1};
inline constexpr engine::Color kNeutralColor{0.30f, 0.56f, 0.85f, 1};
inline constexpr int kTitleFontSize = 60;
inline constexpr int kBodyFontSize = 44;
inline constexpr int kLabelFontSize = 44;
inline constexpr int kFigureFontSize = 60;
}  // namespace WidgetStyle

// Builds the pieces the dialogs are made of. Positions and sizes are layout units, from the
// parent's centre, y up.
class WidgetFactory {
public:
    // A full-screen root, already hidden, so that nothing below it wakes before it is shown.
    static engine::GameObject* CreateHiddenPanel(const char* name, engine::GameObject* parent);
    // A dim full-screen layer with a button that swallows taps meant for what lies beneath.
    static engine::GameObject* AddMask(engine::GameObject* panel);
    // A hidden full-screen root with its mask: the start of every dialog and panel.
    static engine::GameObject* CreateModalPanel(const char* name, engine::GameObject* parent);
    // The opaque window of a dialog or panel, on which its widgets are placed.
    static engine::GameObject* AddFrame(engine::GameObject* panel, engine::Vec2 at,
                                        engine::Vec2 size);
    static engine::Image* AddImage(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                   engine::Vec2 size, const char* sprite, engine::Color color);
    static engine::Text* AddText(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                 engine::Vec2 size, int fontSize, engine::Color color,
                                 engine::Text::Align align = engine::Text::Align::Center);
    // A fixed label in ink, filled from the text table by `languageId`.
    static engine::Text* AddLabel(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                  engine::Vec2 size, int fontSize, int languageId,
                                  engine::Text::Align align = engine::Text::Align::Center);
    // A tinted button that clicks when tapped; `languageId` above 0 gives it a child "Text"
    // filled from the text table, 0 a child "Text" for the owner to fill.
    static engine::Button* AddButton(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                     engine::Vec2 size, engine::Color color, int languageId);
    // The round close button in the top right corner of a frame built by AddFrame.
    static engine::Button* AddCloseButton(engine::GameObject* frame);
    // The label of a button built by AddButton.
    static engine::Text* LabelOf(const engine::Button* button);
};

}  // namespace hexmerge
