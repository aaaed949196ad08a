// The driver's session: boots the game headless and carries out the commands read, one a line.
#include "CliSession.h"

#include "SceneDump.h"
#include "common/DesktopTransfer.h"
#include "common/ScreenControls.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesController.h"
#include "save/SaveFile.h"
#include "shell/GameBoot.h"
#include "shell/GameTransfer.h"
#include "shell/Startup.h"
#include "ui/ItemBarIcon.h"
#include "ui/MainScreen.h"

namespace hexmerge::cli {
namespace {

// At the default frame time of 1/60 s this is about 1667 seconds of game time, a bound that ends
// the wait when an animation never finishes.
constexpr long kSettleFrameLimit = 100000;
constexpr long kFramesLimit = 100000000;

// The white space of the "C" locale, which separates words as a stream read would, without the
// cost of a stream for every line.
bool IsSpace(char c) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    // Taking in the carriage return lets input with CRLF line ends work, as getline leaves that
    // character on the line.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// "  tap  7" becomes {"tap", "7"}. There is no quoting, so a file name with a space turns into two
// words and is refused by the argument count in Execute.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSpace(line[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !IsSpace(line[at])) {
            ++at;
        }
        // Trailing white space ends the scan with nothing collected. Skipping it keeps every word
        // non-empty, which Execute relies on when it reads words[0][0].
        if (at > start) {
            words.emplace_back(line, start, at - start);
        }
    }
    return words;
}

// The whole text must be used up: "7x" stops at the x and fails, and so do a leading '+' and a
// number too large for long. `value` may have been written even when the result is false.
bool ParseLong(const std::string& text, long* value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Yields 0 while there is no scene or no rules, so every tag is then out of range for the callers.
std::size_t CellCount() {
    const Startup* main = Startup::Instance;
    return main != nullptr && main->m_rules != nullptr ? main->m_rules->m_cells.size() : 0;
}

// The button of board cell `tag`, or null when there is no such cell.
engine::Button* CellButton(int tag) {
    // Tags start at 1 while the vector starts at 0. The test for tags below 1 comes first, so a
    // negative tag never reaches the cast to an unsigned type.
    if (tag < 1 || static_cast<std::size_t>(tag) > CellCount()) {
        return nullptr;
    }
    const auto& cells = Startup::Instance->m_rules->m_cells;
    return cells[static_cast<std::size_t>(tag - 1)]->gameObject().GetComponent<engine::Button>();
}

// Chooses between a store in memory, the default file for an empty path, and the named file. Start
// takes a null result as failure and prints `error`.
std::unique_ptr<engine::PreferencesStore> OpenStore(const std::string& prefs, std::string* error) {
    if (prefs == ":memory:") {
        return engine::MakeMemoryPreferences();
    }
    const std::filesystem::path file =
        prefs.empty() ? engine::Preferences::DefaultFile() : std::filesystem::path(prefs);
    return SaveFile::Open(file, error);
}

}  // namespace

CliSession::CliSession(CliOptions options) : m_options(std::move(options)) {}

// The listener captures `this` and appends to m_log, so it is removed before the members go away,
// and before the shutdown that might still log.
CliSession::~CliSession() {
    engine::Log::Instance().OnMessage.Remove(m_logToken);
    GameBoot::Shutdown();
}

// The order matters: the log listener comes first so that messages from opening the store and
// booting are collected, and the preferences are written before the boot that takes the store
// over.
bool CliSession::Start(std::ostream& err) {
    m_logToken = engine::Log::Instance().OnMessage.Add(
        [this](const std::string& text, engine::LogKind kind) {
            m_log.push_back({kind == engine::LogKind::Error, text});
        });
    std::string error;
    auto store = OpenStore(m_options.prefs, &error);
    if (!store) {
        err << "hexmerge: " << error << '\n';
        return false;
    }
    for (const auto& pref : m_options.prefsToStore) {
        if (pref.isInt) {
            store->SetInt(pref.key, pref.intValue);
        } else {
            store->SetString(pref.key, pref.text);
        }
    }
    BootOptions boot;
    boot.resources = m_options.resources;
    // Ownership moves to the boot options here, so `store` must not be used below this line.
    boot.prefs = std::move(store);
    boot.seed = m_options.seed;
    boot.dt = m_options.dt;
    boot.now = m_options.now;
    boot.languageId = m_options.languageId;
    Startup* main = GameBoot::Boot(std::move(boot));
    app::DesktopTransfer::Install();
    // Booting can fail in two ways: no scene at all, or a scene that carries an error text. Both
    // end the session with a reason on `err`.
    if (main == nullptr || !main->StartupError().empty()) {
        err << "hexmerge: the game cannot start: "
            << (main != nullptr ? main->StartupError() : std::string("no scene")) << '\n';
        return false;
    }
    return true;
}

int CliSession::Run(std::istream& in, std::ostream& out, std::ostream& err, bool interactive) {
    if (!Start(err)) {
        return 1;
    }
    if (interactive) {
        out << ShowBoard() << "> " << std::flush;
    }
    std::string line;
    // Blank lines and comments are counted as well, so the number in an error message matches the
    // line in the script.
    long lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Execute reports a bad command by throwing LineError. A script stops there with status 2,
        // while an interactive player sees the reason and gets the next prompt.
        try {
            if (!Execute(line, out)) {
                return 0;
            }
        } catch (const LineError& error) {
            err << "line " << lineNumber << ": " << error.reason << '\n';
            if (!interactive) {
                return 2;
            }
        }
        if (interactive) {
            out << ShowBoard() << "> " << std::flush;
        }
        // Flushed after each command so that a program on the other end of a pipe can read the
        // answer before it sends the next line.
        out.flush();
    }
    return 0;
}

// Splits the line and picks the command by its first word. A '#' counts only at the start of the
// first word, so "tap 3 # corner" fails with too many words.
bool CliSession::Execute(const std::string& line, std::ostream& out) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') {
        return true;
    }
    const std::string& command = words[0];
    // Returns a reference into `words`, which lives until Execute returns. The count is checked
    // when a branch calls it, so an unknown command is reported as unknown, whatever follows it.
    auto argument = [&words, &command]() -> const std::string& {
        if (words.size() != 2) {
            throw LineError{Excerpt(command) + " takes one argument"};
        }
        return words[1];
    };
    auto noArgument = [&words, &command] {
        if (words.size() != 1) {
            throw LineError{Excerpt(command) + " takes no argument"};
        }
    };

    if (command == "tap") {
        long tag = 0;
        const std::string& text = argument();
        // The range is checked on the long, before the cast to int below, so a huge number cannot
        // turn into a valid tag.
        if (!ParseLong(text, &tag) || tag < 1 || tag > static_cast<long>(CellCount())) {
            throw LineError{"unknown cell " + Excerpt(text) + " (cells are 1 to 37)"};
        }
        switch (PressButton(CellButton(static_cast<int>(tag)))) {
            case PressResult::Pressed:
                break;
            case PressResult::Hidden:
                throw LineError{"cell " + text + " is not shown"};
            case PressResult::Unanswered:
                throw LineError{"cell " + text + " is shown but nothing answers a tap on it"};
        }
    } else if (command == "press") {
        const std::string& name = argument();
        switch (PressControl(name)) {
            case PressResult::Pressed:
                break;
            case PressResult::Hidden:
                throw LineError{"no control named " + Excerpt(name) + " is shown"};
            case PressResult::Unanswered:
                throw LineError{"control " + name + " is shown but nothing answers a press on it"};
        }
    } else if (command == "frames") {
        long count = 0;
        const std::string& text = argument();
        // 0 is allowed and runs nothing.
        if (!ParseLong(text, &count) || count < 0 || count > kFramesLimit) {
            throw LineError{"frames takes a count from 0 to " + std::to_string(kFramesLimit) +
                            ", not " + Excerpt(text)};
        }
        RunFrames(count);
    } else if (command == "settle") {
        noArgument();
        Settle();
    } else if (command == "wait") {
        const std::string& text = argument();
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        // The end pointer must reach the end of the word, which refuses "2s". The finite test
        // refuses "inf", "nan" and values that overflow.
        if (end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0) {
            throw LineError{"wait takes seconds (0 or more), not " + Excerpt(text)};
        }
        // A manual clock jumps at once; without one the thread really sleeps. The single frame
        // afterwards lets the game act on the new time, and with a manual clock it adds its own
        // dt: "wait 2" at 1/60 moves the clock by about 2.017 s. The frame itself is still given
        // dt, not the whole wait.
        if (engine::ManualClock* clock = GameBoot::Clock()) {
            clock->Advance(seconds);
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
        RunFrames(1);
    } else if (command == "dump") {
        noArgument();
        out << OneLine(DumpState(m_log)) << '\n';
    } else if (command == "show") {
        noArgument();
        out << ShowBoard();
    } else if (command == "prefs") {
        noArgument();
        out << OneLine(DumpPrefs()) << '\n';
    } else if (command == "scene") {
        noArgument();
        out << OneLine(DumpScene()) << '\n';
    } else if (command == "sounds") {
        noArgument();
        // The counter is passed by address and kept in the session, so it carries over from one
        // `sounds` command to the next.
        out << OneLine(DumpSounds(&m_soundsSeen)) << '\n';
    } else if (command == "export") {
        const std::string& file = argument();
        std::string error;
        // A failed write becomes a LineError, which ends a script with status 2.
        if (!app::DesktopTransfer::WriteFile(file, GameTransfer::ExportText(), &error)) {
            throw LineError{"export: " + Excerpt(error)};
        }
    } else if (command == "import") {
        app::DesktopTransfer::ImportFile(argument());
    } else if (command == "quit") {
        noArgument();
        return false;
    } else {
        throw LineError{"unknown command " + Excerpt(command)};
    }
    return true;
}

// The clock is advanced before the frame, and by the same dt, so code that reads the time during a
// frame sees the end of that step.
void CliSession::RunFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (engine::ManualClock* clock = GameBoot::Clock()) {
            clock->Advance(m_options.dt);
        }
        engine::Engine::RunFrame(m_options.dt);
    }
}

// Needs both conditions: the rules accept input and the scheduler has no busy routine. Without a
// scene the input counts as open, which leaves the decision to the routines.
bool CliSession::IsSettled() const {
    const Startup* main = Startup::Instance;
    const bool inputOpen = main == nullptr || main->m_rules->m_inputEnabled;
    return inputOpen && engine::RoutineScheduler::BusyCount() == 0;
}

// Goes through the same PressButton as the `tap` command, but folds a hidden cell and an
// unanswered tap into one false.
bool CliSession::TapCell(int tag) {
    return PressButton(CellButton(tag)) == PressResult::Pressed;
}

bool CliSession::Press(const std::string& name) {
    return PressControl(name) == PressResult::Pressed;
}

// The state is tested before each frame, so a settled game runs none. Up to 100000 frames are run,
// and the state is tested once more after the last of them before giving up.
bool CliSession::TrySettle() {
    for (long frame = 0; !IsSettled(); ++frame) {
        if (frame >= kSettleFrameLimit) {
            return false;
        }
        RunFrames(1);
    }
    return true;
}

// The form for the `settle` command, where a timeout must become a line error.
void CliSession::Settle() {
    if (!TrySettle()) {
        throw LineError{"the game did not settle within " + std::to_string(kSettleFrameLimit) +
                        " frames"};
    }
}

}  // namespace hexmerge::cli

namespace hexmerge::cli {

// Help goes to standard output with status 0, a bad option to standard error with the usage and
// status 2. Both return before a session exists, so the game is not booted for them.
int RunFromCommandLine(int argc, char** argv, const std::string& program, bool interactive) {
    std::string error;
    auto options = ParseCliOptions(argc, argv, &error);
    if (!options) {
        std::cerr << program << ": " << error << "\n" << CliUsage(program);
        return 2;
    }
    if (options->help) {
        std::cout << CliUsage(program);
        return 0;
    }
    if (interactive) {
        std::cout << program << ": tap a cell with \"tap TAG\", \"show\" draws the board, "
                  << "\"quit\" ends.\n";
    }
    // The options are moved out, so `options` must not be read after this. The session is a local,
    // so its destructor shuts the game down once Run has its status.
    CliSession session(std::move(*options));
    return session.Run(std::cin, std::cout, std::cerr, interactive);
}

}  // namespace hexmerge::cli
