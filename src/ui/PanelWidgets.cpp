#include "ui/PanelWidgets.h"

#include "ui/WidgetFactory.h"

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "tables/Texts.h"

namespace hexmerge {
namespace {
constexpr const char* kMaskSprite = "Texture_Game/UI/Mask";
constexpr const char* kWindowSprite = "Texture_Game/UI/Panel";
constexpr const char* kButtonSprite = "Texture_Game/UI/Button";
constexpr const char* kCloseSprite = "Texture_Game/UI/Close";
constexpr engine::Color kMaskColor{0, 0, 0, 0.6f};
constexpr engine::Color kButtonColor{0.25f, 0.62f, 0.35f, 1};
constexpr engine::Vec2 kCloseSize{96, 96};
constexpr float kCloseInset = 70;
constexpr int kCaptionFontSize = 48;

engine::Image* AddSpriteImage(engine::GameObject* object, const char* sprite, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Resources::Instance().LoadSprite(sprite);
    image->color = color;
    return image;
}
}  // namespace

void PanelLabels::Fill() const {
    const Texts& language = Texts::Instance();
    for (const auto& [text, id] : m_labels) {
        text->text = language.GetContent(id);
    }
}

void PanelLabels::Remap(const engine::CloneMap& map) {
    for (auto& label : m_labels) {
        label.first = map.Map(label.first);
    }
}

namespace panel {

engine::GameObject* CreateRoot(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* root = WidgetFactory::CreateHiddenPanel(name.c_str(), parent);
    AddSpriteImage(root, kMaskSprite, kMaskColor);
    return root;
}

engine::GameObject* AddWindow(engine::GameObject* root, engine::Vec2 size) {
    auto* window = engine::GameObject::Create("Window", root);
    window->SetSize(size);
    AddSpriteImage(window, kWindowSprite, kWindowColor);
    return window;
}

engine::Text* AddText(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                      engine::Vec2 size, int fontSize, engine::Color color,
                      engine::Text::Align align) {
    engine::Text* text = WidgetFactory::AddText(parent, name.c_str(), at, size, fontSize, color);
    text->align = align;
    return text;
}

engine::Button* AddCaptionButton(engine::GameObject* parent, const std::string& name,
                                 engine::Vec2 at, engine::Vec2 size, int captionId,
                                 PanelLabels& labels) {
    auto* object = engine::GameObject::Create(name, parent);
    object->SetAnchoredPosition(at);
    object->SetSize(size);
    AddSpriteImage(object, kButtonSprite, kButtonColor);
    auto* button = object->AddComponent<engine::Button>();
    engine::Text* caption = AddText(object, "Text", {0, 0}, size, kCaptionFontSize, kWhite);
    caption->gameObject().AddComponent<engine::Outline>();
    labels.Add(caption, captionId);
    return button;
}

engine::Button* AddCloseButton(engine::GameObject* window) {
    auto* object = engine::GameObject::Create("Close", window);
    const engine::Vec2 windowSize = window->size();
    object->SetAnchoredPosition({windowSize.x / 2 - kCloseInset, windowSize.y / 2 - kCloseInset});
    object->SetSize(kCloseSize);
    AddSpriteImage(object, kCloseSprite, kWhite);
    return object->AddComponent<engine::Button>();
}

void WireHideButton(engine::Button* button, engine::GameObject* panel,
                    const std::function<void()>* action) {
    button->onClick.Add([panel, action] {
        panel->SetActive(false);
        if (action != nullptr && *action) {
            (*action)();
        }
    });
}

}  // namespace panel
}  // namespace hexmerge
