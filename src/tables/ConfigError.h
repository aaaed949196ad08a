#pragma once

#include <stdexcept>
#include <string>

namespace hexmerge {

// A table resource that is missing or malformed. Start-up stops on it with its message, which
// names the resource and, where one is known, the line: "Configer/Config.xml line 14: piece id
// 101 is used twice" or "Configer/Config: resource not found".
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    ConfigError(const std::string& resourcePath, const std::string& fault)
        : std::runtime_error(resourcePath + ": " + fault) {}

    ConfigError(const std::string& resourcePath, int line, const std::string& fault)
        : std::runtime_error(resourcePath + ".xml line " + std::to_string(line) + ": " + fault) {}
};

}  // namespace hexmerge
