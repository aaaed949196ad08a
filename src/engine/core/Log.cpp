// The engine log: info, warning and error lines, announced and mirrored to standard error.
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

const char* KindLabel(LogKind kind) {
    switch (kind) {
        case LogKind::Warning:
            return "warning";
        case LogKind::Error:
            return "error";
        case LogKind::Info:
            break;
    }
    return "info";
}

}  // namespace

Log& Log::Instance() {
    // Never destroyed: stores and services closing during static destruction may still log.
    static Log* const s_instance = new Log();
    return *s_instance;
}

void Log::Write(LogKind kind, std::string_view text) {
    const std::string line(text);
    if (m_mirror) {
        std::fprintf(stderr, "[%s] %s\n", KindLabel(kind), line.c_str());
        std::fflush(stderr);
    }
    OnMessage.Fire(line, kind);
}

void Log::Reset() {
    OnMessage.Clear();
    m_mirror = true;
}

}  // namespace engine
