#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace hexmerge {

// The developer console: every message of the engine log, in its kind's colour, the last 101
// of them kept. A button shows and hides the console panel.
class LogConsole : public engine::ComponentOf<LogConsole> {
public:
    // Messages beyond this many each push the oldest line out.
    static constexpr int kKeptMessages = 100;

    LogConsole(engine::GameObject* logContent, engine::Text* content, engine::Button* btn)
        : m_logContent(logContent), m_contentText(content), m_button(btn) {}
    LogConsole(const LogConsole& other);
    ~LogConsole() override;

    engine::GameObject* m_logContent;
    engine::Text* m_contentText;
    engine::Button* m_button;
    int m_logCount = 0;

    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogKind type);

    // The opening colour tag of a message of that kind, with its leading line break.
    static const char* OpeningTag(engine::LogKind type);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;

private:
    using LogEvent = engine::Event<const std::string&, engine::LogKind>;
    LogEvent::Token m_logToken = 0;
};

// Builds the console under `parent`: its toggle button in the top left corner and the panel
// it opens. With `enabled` false the whole console is hidden and listens to nothing.
LogConsole* BuildLogConsole(engine::GameObject* parent, bool enabled);

}  // namespace hexmerge
