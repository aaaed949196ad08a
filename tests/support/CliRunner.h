/*
 * Runs the command line program once to its end on a prepared script and hands back its exit code
 * and both output streams. RunCli writes the script to a temporary directory, builds a shell
 * command from quoted parts with all three streams redirected to files there, and reads the
 * results into a CliRun. The tests then look at the output as lines or as parsed JSON.
 */
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/TempDir.h"

namespace hexmerge::testing {

// Runs hexmerge-cli on a script, as a player's shell would, and keeps what it printed.
struct CliRun {
    // Stays -1 when the shell did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Every line of standard output that is a JSON object, parsed.
    std::vector<nlohmann::json> Json() const {
        std::vector<nlohmann::json> objects;
        for (const std::string& line : OutLines()) {
            // The empty check must come first, as front() needs at least one character. A line
            // that starts with a brace but is malformed makes parse throw.
            if (!line.empty() && line.front() == '{') {
                objects.push_back(nlohmann::json::parse(line));
            }
        }
        return objects;
    }
};

// Nothing can be escaped inside single quotes, so each quote in the text closes the string, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline CliRun RunCli(const std::vector<std::string>& args, const std::string& script) {
    engine_test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the shell opens it.
    std::ofstream(dir / "in") << script;
    std::string command = Quote(HEXMERGE_CLI_PATH);
    for (const std::string& arg : args) {
        command += " " + Quote(arg);
    }
    command += " < " + Quote((dir / "in").string()) + " > " + Quote((dir / "out").string()) +
               " 2> " + Quote((dir / "err").string());
    const int status = std::system(command.c_str());
    CliRun run;
    // std::system returns a wait status and not the exit code itself, so the code has to be
    // extracted.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream out;
    out << std::ifstream(dir / "out").rdbuf();
    run.out = out.str();
    std::stringstream err;
    err << std::ifstream(dir / "err").rdbuf();
    run.err = err.str();
    return run;
}

// The options every scripted test starts from: the test tables, a throw-away store, fixed seed.
inline std::vector<std::string> TestArgs(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{
        "--resources", HEXMERGE_TEST_RESOURCES, "--prefs", ":memory:", "--seed", "11", "--now",
        "1800000000"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace hexmerge::testing
