// Builds the panels, masks, frames, texts and buttons of the dialogs, in their one shared look.
#include "ui/WidgetFactory.h"

#include "audio/ButtonSound.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/TranslatedText.h"

namespace hexmerge {
namespace {
// AddButton gives its label this name and LabelOf searches for it, so both must keep using the one
// constant.
constexpr const char* kLabelName = "Text";
constexpr engine::Color kLabelOutline{0, 0, 0, 0.45f};
constexpr engine::Vec2 kCloseSize{96, 96};
// Distance from the frame's top and right edges to the centre of the close button. With a button
// 96 wide, half of it is 48, which leaves a gap of 22 to each edge.
constexpr float kCloseInset = 70;
}  // namespace

engine::GameObject* WidgetFactory::CreateHiddenPanel(const char* name, engine::GameObject* parent) {
    auto* panel = engine::GameObject::Create(name, parent);
    // The panel is deactivated before it is returned, so whatever the caller adds to it is added
    // under an inactive root.
    panel->SetActive(false);
    panel->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    return panel;
}

engine::GameObject* WidgetFactory::AddMask(engine::GameObject* panel) {
    engine::Image* mask =
        AddImage(panel, "Mask", {0, 0}, {engine::kLayoutWidth, engine::kLayoutHeight}, nullptr,
                 WidgetStyle::kMaskColor);
    // The button gets no handler here: it exists to take the tap. A caller that wants a tap beside
    // the window to do something can fetch it from the returned object.
    mask->gameObject().AddComponent<engine::Button>();
    return &mask->gameObject();
}

engine::GameObject* WidgetFactory::CreateModalPanel(const char* name, engine::GameObject* parent) {
    engine::GameObject* panel = CreateHiddenPanel(name, parent);
    // The mask is added first and so precedes any frame the caller adds to the panel.
    AddMask(panel);
    return panel;
}

engine::GameObject* WidgetFactory::AddFrame(engine::GameObject* panel, engine::Vec2 at,
                                            engine::Vec2 size) {
    return &AddImage(panel, "Frame", at, size, WidgetStyle::kPanelSprite, WidgetStyle::kPanelColor)
                ->gameObject();
}

engine::Image* WidgetFactory::AddImage(engine::GameObject* parent, const char* name,
                                       engine::Vec2 at, engine::Vec2 size, const char* sprite,
                                       engine::Color color) {
    auto* object = engine::GameObject::Create(name, parent);
    object->SetAnchoredPosition(at);
    object->SetSize(size);
    auto* image = object->AddComponent<engine::Image>();
    // A null name means an image without a picture, drawn from its colour alone, and skips the
    // resource lookup.
    image->sprite = sprite != nullptr ? engine::Resources::Instance().LoadSprite(sprite) : nullptr;
    image->color = color;
    return image;
}

engine::Text* WidgetFactory::AddText(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                     engine::Vec2 size, int fontSize, engine::Color color,
                                     engine::Text::Align align) {
    // The string itself is left unset; the caller or a TranslatedText on the same object supplies
    // it.
    auto* object = engine::GameObject::Create(name, parent);
    object->SetAnchoredPosition(at);
    object->SetSize(size);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->align = align;
    return text;
}

engine::Text* WidgetFactory::AddLabel(engine::GameObject* parent, const char* name, engine::Vec2 at,
                                      engine::Vec2 size, int fontSize, int languageId,
                                      engine::Text::Align align) {
    engine::Text* text = AddText(parent, name, at, size, fontSize, WidgetStyle::kInkColor, align);
    // The component sits on the same object as the text it fills, and the id is fixed at
    // construction.
    text->gameObject().AddComponent<TranslatedText>(languageId);
    return text;
}

engine::Button* WidgetFactory::AddCloseButton(engine::GameObject* frame) {
    // The size is read once, so the frame must have its final size before this call; a later
    // resize would leave the button where it was. A frame of 900 by 1300 puts the centre at 450 -
    // 70 = 380 and 650 - 70 = 580.
    const engine::Vec2 frameSize = frame->size();
    engine::Image* image =
        AddImage(frame, "Close", {frameSize.x / 2 - kCloseInset, frameSize.y / 2 - kCloseInset},
                 kCloseSize, WidgetStyle::kCloseSprite, {1, 1, 1, 1});
    image->gameObject().AddComponent<ButtonSound>();
    return image->gameObject().AddComponent<engine::Button>();
}

engine::Button* WidgetFactory::AddButton(engine::GameObject* parent, const char* name,
                                         engine::Vec2 at, engine::Vec2 size, engine::Color color,
                                         int languageId) {
    engine::Image* image = AddImage(parent, name, at, size, WidgetStyle::kButtonSprite, color);
    engine::GameObject& object = image->gameObject();
    auto* button = object.AddComponent<engine::Button>();
    object.AddComponent<ButtonSound>();

    // The label is centred on the button and has the same size, so its text is laid out over the
    // whole button face.
    engine::Text* label = AddText(&object, kLabelName, {0, 0}, size, WidgetStyle::kLabelFontSize,
                                  WidgetStyle::kLabelColor);
    auto* outline = label->gameObject().AddComponent<engine::Outline>();
    outline->color = kLabelOutline;
    // With an id of 0 or below no translation is attached, and the owner sets the text through
    // LabelOf.
    if (languageId > 0) {
        label->gameObject().AddComponent<TranslatedText>(languageId);
    }
    return button;
}

engine::Text* WidgetFactory::LabelOf(const engine::Button* button) {
    // The search relies on the child's name, so a button without such a child, like the one from
    // AddCloseButton, yields null and callers must allow for it.
    engine::GameObject* label = button->gameObject().FindChild(kLabelName);
    return label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
}

}  // namespace hexmerge
