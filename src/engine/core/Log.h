#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class LogKind { Info, Warning, Error };

// The engine log: information, warning and error lines. Every message is announced through
// OnMessage and, unless turned off, mirrored to standard error as "[info] text",
// "[warning] text" or "[error] text".
class Log {
public:
    static Log& Instance();

    static void Info(std::string_view text) { Instance().Write(LogKind::Info, text); }
    static void Warning(std::string_view text) { Instance().Write(LogKind::Warning, text); }
    static void Error(std::string_view text) { Instance().Write(LogKind::Error, text); }

    void Write(LogKind kind, std::string_view text);
    void SetMirrorToStderr(bool on) { m_mirror = on; }
    bool MirrorsToStderr() const { return m_mirror; }

    Event<const std::string&, LogKind> OnMessage;

    // Drops every subscriber and restores the default mirroring; used between test cases.
    void Reset();

private:
    bool m_mirror = true;
};

}  // namespace engine
