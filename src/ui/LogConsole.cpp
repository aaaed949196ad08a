// The developer console: the engine log's messages in their colours, behind a toggle button.
#include "ui/LogConsole.h"

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr const char* kToggleSprite = "Texture_Game/UI/Console";
constexpr engine::Color kToggleColor{1, 1, 1, 0.8f};
constexpr engine::Color kPanelColor{0, 0, 0, 0.75f};
constexpr engine::Vec2 kTogglePosition{-470, 890};
constexpr engine::Vec2 kToggleSize{110, 110};
constexpr engine::Vec2 kPanelPosition{0, 120};
constexpr engine::Vec2 kPanelSize{1040, 1400};
constexpr int kConsoleFontSize = 24;
}  // namespace

// The log token is not copied: with it, the copy's destructor would remove the source's
// subscription. The copy subscribes for itself in Awake.
LogConsole::LogConsole(const LogConsole& other)
    : engine::ComponentOf<LogConsole>(other),
      m_logContent(other.m_logContent),
      m_contentText(other.m_contentText),
      m_button(other.m_button) {}

LogConsole::~LogConsole() {
    // Token 0 means Awake never subscribed. Otherwise the handler has to go, since it captures
    // `this` and the log would call into a destroyed console.
    if (m_logToken != 0) {
        engine::Log::Instance().OnMessage.Remove(m_logToken);
    }
}

// Only the panel is hidden, not the console, so messages are collected while it is closed and are
// there when it opens.
void LogConsole::Awake() {
    m_logContent->SetActive(false);
    m_logToken = engine::Log::Instance().OnMessage.Add(
        [this](const std::string& message, engine::LogKind type) {
            HandleLog(message, std::string(), type);
        });
}

// The toggle button sits beside the panel under the root, so it stays on screen when the panel is
// hidden.
void LogConsole::Start() {
    m_button->onClick.Add([this] { m_logContent->SetActive(!m_logContent->activeSelf()); });
}

const char* LogConsole::OpeningTag(engine::LogKind type) {
    switch (type) {
        case engine::LogKind::Info:
            return "\n<color=#ffffff>";
        case engine::LogKind::Error:
            return "\n<color=#ff0000>";
        // Every kind other than Info and Error is shown in yellow.
        default:
            return "\n<color=#ffff00>";
    }
}

void LogConsole::HandleLog(const std::string& message, const std::string& /*stackTrace*/,
                           engine::LogKind type) {
    ++m_logCount;
    std::string& text = m_contentText->text;
    text += OpeningTag(type);
    text += message;
    text += "</color>";
    // m_logCount counts all messages and never goes down, so from the 101st on each message cuts
    // once. The text begins with a line break, so the 101st cut removes just that character; the
    // 102nd removes the first message. That is why 101 stay, not 100. The cut goes by line: a
    // message with line breaks of its own takes several cuts to disappear.
    if (m_logCount > kKeptMessages) {
        const std::size_t lineBreak = text.find('\n');
        if (lineBreak != std::string::npos) {
            text.erase(0, lineBreak + 1);
        }
    }
}

void LogConsole::RemapReferences(const engine::CloneMap& map) {
    m_logContent = map.Map(m_logContent);
    m_contentText = map.Map(m_contentText);
    m_button = map.Map(m_button);
}

LogConsole* BuildLogConsole(engine::GameObject* parent, bool enabled) {
    auto* root = engine::GameObject::Create("VarnDebug", parent);
    // Switched off before LogConsole is added at the end, so with `enabled` false its Awake does
    // not run and nothing subscribes to the log.
    root->SetActive(enabled);
    root->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    engine::Resources& resources = engine::Resources::Instance();

    auto* logContent = engine::GameObject::Create("LogContent", root);
    logContent->SetAnchoredPosition(kPanelPosition);
    logContent->SetSize(kPanelSize);
    auto* panelImage = logContent->AddComponent<engine::Image>();
    panelImage->sprite = resources.LoadSprite(WidgetStyle::kPanelSprite);
    panelImage->color = kPanelColor;
    auto* textObject = engine::GameObject::Create("Content_txt", logContent);
    // Leaves a margin inside the panel: 1000 by 1360 within 1040 by 1400.
    textObject->SetSize({kPanelSize.x - 40, kPanelSize.y - 40});
    auto* text = textObject->AddComponent<engine::Text>();
    text->fontSize = kConsoleFontSize;
    text->color = {1, 1, 1, 1};
    text->align = engine::Text::Align::Left;

    // After the panel, so the button stays on top of it.
    auto* toggle = engine::GameObject::Create("Btn", root);
    toggle->SetAnchoredPosition(kTogglePosition);
    toggle->SetSize(kToggleSize);
    auto* toggleImage = toggle->AddComponent<engine::Image>();
    toggleImage->sprite = resources.LoadSprite(kToggleSprite);
    toggleImage->color = kToggleColor;
    auto* button = toggle->AddComponent<engine::Button>();

    // Added last, so the console's Awake finds its widgets complete.
    return root->AddComponent<LogConsole>(logContent, text, button);
}

}  // namespace hexmerge
