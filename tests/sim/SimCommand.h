// Runs the hexmerge-sim program as a designer would and reads what it leaves behind.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hexmerge::sim_test {

struct CommandResult {
    int status = -1;
    std::string out;
};

// Standard error goes to `errors` (a file path), or is dropped.
inline CommandResult RunSim(const std::string& arguments, const std::string& errors = "") {
    std::string command = HEXMERGE_SIM_PATH;
    command.append(" ").append(arguments).append(" 2>");
    command.append(errors.empty() ? std::string("/dev/null") : errors);
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace hexmerge::sim_test
