#include "CliOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hexmerge::cli {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T* value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, *value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseSeconds(const std::string& text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(*value);
}

bool SplitKeyValue(const std::string& text, std::string* key, std::string* value) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    *key = text.substr(0, eq);
    *value = text.substr(eq + 1);
    return true;
}

}  // namespace

std::string CliUsage(const std::string& program) {
    return "usage: " + program +
           " [options] < commands\n"
           "options:\n"
           "  --resources DIR     resource root (default: the game's own)\n"
           "  --prefs FILE        preferences database; :memory: for a throw-away store\n"
           "                      (default: the player's own saved game)\n"
           "  --seed N            random seed (default: from the system)\n"
           "  --dt SECONDS        frame time of every frame (default 1/60)\n"
           "  --now SECONDS       wall clock at start, local seconds since 1970-01-01 00:00:00;\n"
           "                      the clock then moves only with frames and wait\n"
           "  --language N        the scene's language id (default 1)\n"
           "  --pref KEY=TEXT     store a string preference before start-up (repeatable)\n"
           "  --pref-int KEY=N    store an integer preference before start-up (repeatable)\n"
           "  --help              this text\n"
           "commands (one a line; blank lines and lines starting with # are skipped):\n"
           "  tap TAG | press NAME | frames N | settle | wait SECONDS | dump | show | prefs | "
           "quit\n";
}

std::optional<CliOptions> ParseCliOptions(int argc, char** argv, std::string* error) {
    CliOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= argc) {
            *error = option.rfind("--", 0) == 0 ? option + " needs a value"
                                                : "unknown argument " + option;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (option == "--resources") {
            options.resources = value;
        } else if (option == "--prefs") {
            options.prefs = value;
        } else if (option == "--seed") {
            std::uint32_t seed = 0;
            if (!ParseNumber(value, &seed)) {
                *error = "--seed takes a whole number from 0 to 4294967295, not " + value;
                return std::nullopt;
            }
            options.seed = seed;
        } else if (option == "--dt") {
            double dt = 0;
            if (!ParseSeconds(value, &dt) || dt <= 0 || dt > 10) {
                *error = "--dt takes seconds above 0 and at most 10, not " + value;
                return std::nullopt;
            }
            options.dt = static_cast<float>(dt);
        } else if (option == "--now") {
            double now = 0;
            if (!ParseSeconds(value, &now)) {
                *error = "--now takes seconds since 1970-01-01 00:00:00, not " + value;
                return std::nullopt;
            }
            options.now = now;
        } else if (option == "--language") {
            if (!ParseNumber(value, &options.languageId)) {
                *error = "--language takes a whole number, not " + value;
                return std::nullopt;
            }
        } else if (option == "--pref" || option == "--pref-int") {
            CliOptions::Pref pref;
            std::string text;
            if (!SplitKeyValue(value, &pref.key, &text)) {
                *error = option + " takes KEY=VALUE, not " + value;
                return std::nullopt;
            }
            pref.isInt = option == "--pref-int";
            if (pref.isInt && !ParseNumber(text, &pref.intValue)) {
                *error = "--pref-int " + pref.key + " needs a whole number, not " + text;
                return std::nullopt;
            }
            pref.text = text;
            options.prefsToStore.push_back(std::move(pref));
        } else {
            *error = "unknown option " + option;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace hexmerge::cli
