#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace hexmerge::testing {

// Collects the engine log's error lines while alive, and keeps them off stderr.
class LoggedErrors {
public:
    LoggedErrors() {
        engine::Log::Instance().SetMirrorToStderr(false);
        engine::Log::Instance().OnMessage.Add(
            [this](const std::string& text, engine::LogKind kind) {
                if (kind == engine::LogKind::Error) {
                    lines.push_back(text);
                }
            });
    }
    ~LoggedErrors() { engine::Log::Instance().Reset(); }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    std::vector<std::string> lines;
};

}  // namespace hexmerge::testing
