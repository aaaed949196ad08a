// The driver's options, read by the command-line parser shared with the window game.
#include "CliOptions.h"

#include "common/CommandLine.h"

namespace hexmerge::cli {
namespace {

using app::CommandLine;
using Fault = std::optional<std::string>;

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c", and "a=" gives an empty
// value. An empty key is refused, with both outputs left untouched.
bool SplitKeyValue(const std::string& text, std::string* key, std::string* value) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    *key = text.substr(0, eq);
    *value = text.substr(eq + 1);
    return true;
}

// As in the other readers here, an empty Fault means success and a filled one holds the sentence
// for the user. The range is checked on the double before it is narrowed, and `dt` keeps its old
// value on a fault.
Fault ReadDt(const std::string& text, float* dt) {
    double seconds = 0;
    if (!app::ReadFiniteNumber(text, &seconds) || seconds <= 0 || seconds > 10) {
        return "--dt takes seconds above 0 and at most 10, not " + text;
    }
    *dt = static_cast<float>(seconds);
    return std::nullopt;
}

// Any finite number is taken, without a range check. Setting the optional is what tells a given
// time from none.
Fault ReadNow(const std::string& text, std::optional<double>* now) {
    double seconds = 0;
    if (!app::ReadFiniteNumber(text, &seconds)) {
        return "--now takes seconds since 1970-01-01 00:00:00, not " + text;
    }
    *now = seconds;
    return std::nullopt;
}

// Serves both preference options; `option` is there for the wording of the fault. The entry is
// appended after all checks have passed, so a refused one leaves the list as it was.
Fault ReadPref(const std::string& option, const std::string& text, bool isInt,
               std::vector<CliOptions::Pref>* prefs) {
    CliOptions::Pref pref;
    if (!SplitKeyValue(text, &pref.key, &pref.text)) {
        return option + " takes KEY=VALUE, not " + text;
    }
    pref.isInt = isInt;
    // The text is kept next to the number: "level=12" yields text "12" and intValue 12, and
    // `isInt` decides which of the two is stored.
    if (isInt && !app::ReadWholeNumber(pref.text, &pref.intValue)) {
        return option + " " + pref.key + " needs a whole number, not " + pref.text;
    }
    prefs->push_back(std::move(pref));
    return std::nullopt;
}

// The callbacks hold a reference to `options` and write to it while the line is parsed, so
// `options` has to outlive the call to Parse.
void Declare(CommandLine& line, CliOptions& options) {
    line.AddFlag("--help,-h", [&options] { options.help = true; });
    line.AddValue("--resources", [&options](const std::string& text) -> Fault {
        options.resources = text;
        return std::nullopt;
    });
    line.AddValue("--prefs", [&options](const std::string& text) -> Fault {
        options.prefs = text;
        return std::nullopt;
    });
    line.AddValue("--seed", [&options](const std::string& text) {
        return app::ReadSeed(text, &options.seed);
    });
    line.AddValue("--dt",
                  [&options](const std::string& text) { return ReadDt(text, &options.dt); });
    line.AddValue("--now",
                  [&options](const std::string& text) { return ReadNow(text, &options.now); });
    // The return type is spelled out because the two returns, a std::string and std::nullopt, have
    // no common deduced type.
    line.AddValue("--language", [&options](const std::string& text) -> Fault {
        if (!app::ReadWholeNumber(text, &options.languageId)) {
            return "--language takes a whole number, not " + text;
        }
        return std::nullopt;
    });
    // Both preference options append to one list, so their order on the command line is kept
    // across the two kinds; for a repeated key the later one is stored last.
    line.AddValue("--pref", [&options](const std::string& text) {
        return ReadPref("--pref", text, false, &options.prefsToStore);
    });
    line.AddValue("--pref-int", [&options](const std::string& text) {
        return ReadPref("--pref-int", text, true, &options.prefsToStore);
    });
}

}  // namespace

// Printed for --help and after a bad option. The options, defaults and commands are written out by
// hand, so a change in Declare, in the defaults of CliOptions or in CliSession::Execute needs one
// here too.
std::string CliUsage(const std::string& program) {
    return "usage: " + program +
           " [options] < commands\n"
           "options (a value may also be given as --option=VALUE):\n"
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
           "  tap TAG | press NAME | frames N | settle | wait SECONDS | dump | show | prefs |\n"
           "  scene | sounds | export FILE | import FILE | quit\n"
           "exit status: 0 after quit or the end of input, 1 when the game cannot start,\n"
           "2 for a bad option or a command line that cannot be carried out\n";
}

// `error` is written only on failure. Parser and options are both locals of this call, which keeps
// the references taken in Declare valid while parsing runs.
std::optional<CliOptions> ParseCliOptions(int argc, char** argv, std::string* error) {
    CliOptions options;
    CommandLine line;
    Declare(line, options);
    if (auto fault = line.Parse(argc, argv)) {
        *error = *fault;
        return std::nullopt;
    }
    return options;
}

}  // namespace hexmerge::cli
