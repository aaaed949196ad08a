// The window game's options, read by the command-line parser shared with the driver.
#include "WindowCommandLine.h"

#include <charconv>
#include <string_view>

#include "common/CommandLine.h"

namespace hexmerge::app {
namespace {

using Fault = std::optional<std::string>;

// The returned reader keeps the bare pointer, so the target must outlive every call of it. It
// accepts any text, an empty value included, and a second call overwrites the first.
CommandLine::Reader Into(std::string* target) {
    return [target](const std::string& text) -> Fault {
        *target = text;
        return std::nullopt;
    };
}

// Succeeds only if the whole text is one positive int. from_chars stops at the first character
// that is no digit, so "720p" parses as 720 but leaves `end` short of the text's end and is
// refused. Empty text and numbers too big for an int come back as an error in `ec`. A refused "0"
// or "720p" has still been stored in *value.
bool ReadWhole(std::string_view text, int* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && *value > 0;
}

Fault ReadSize(const std::string& text, int* width, int* height) {
    const std::size_t cross = text.find('x');
    const std::string_view whole(text);
    // For "1280x720" the cross is at 4, giving "1280" and "720"; "1x2x3" fails because the second
    // part is "2x3". The npos test must come first: npos + 1 wraps to 0, so a plain "1280" would
    // otherwise be read as 1280 by 1280.
    if (cross != std::string::npos && ReadWhole(whole.substr(0, cross), width) &&
        ReadWhole(whole.substr(cross + 1), height)) {
        return std::nullopt;
    }
    return "--size takes WIDTHxHEIGHT in pixels, such as 1280x720, not " + text;
}

Fault ReadRenderer(const std::string& text, engine::window::RendererChoice* choice) {
    if (engine::window::ReadRendererChoice(text, choice)) {
        return std::nullopt;
    }
    return "--renderer takes software or accelerated, not " + text;
}

// The handlers hold references to `line` and run only when the command is parsed, so `line` has to
// stay in place until then.
void Declare(CommandLine& command, WindowCommandLine& line) {
    command.AddFlag("--help,-h", [&line] { line.help = true; });
    // Shares its field with --fullscreen, so whichever handler runs last decides.
    command.AddFlag("--windowed", [&line] { line.fullscreen = false; });
    command.AddFlag("--fullscreen", [&line] { line.fullscreen = true; });
    command.AddValue("--resources", Into(&line.resources));
    command.AddValue("--prefs", Into(&line.prefs));
    command.AddValue("--screenshot", Into(&line.screenshot));
    // Appends where the other options assign, so repeated presses are kept in the order they are
    // read. The return type is spelled out because a lone nullopt would not deduce to Fault.
    command.AddValue("--press", [&line](const std::string& text) -> Fault {
        line.presses.push_back(text);
        return std::nullopt;
    });
    // Checks only the form; RunWindowGame raises a size below the window's minimum.
    command.AddValue("--size", [&line](const std::string& text) {
        return ReadSize(text, &line.width, &line.height);
    });
    command.AddValue("--renderer", [&line](const std::string& text) {
        return ReadRenderer(text, &line.renderer);
    });
    command.AddValue("--seed",
                     [&line](const std::string& text) { return ReadSeed(text, &line.seed); });
}

}  // namespace

std::string WindowUsage() {
    return "usage: hexmerge [options]\n"
           "options (a value may also be given as --option=VALUE):\n"
           "  --windowed          play in a window (the default)\n"
           "  --fullscreen        play on the whole screen (F11 switches while playing)\n"
           "  --resources DIR     resource root (default: the game's own)\n"
           "  --prefs FILE        saved-game database; :memory: for a throw-away game\n"
           "                      (default: the player's own saved game)\n"
           "  --seed N            random seed (default: from the system)\n"
           "  --screenshot FILE   draw the screen once it is at rest into a PNG file and exit,\n"
           "                      without opening a window or playing sound\n"
           "  --press NAME        with --screenshot: tap a control (menu, weight, no, ...) or a\n"
           "                      board cell (1 to 37) once the screen is at rest; repeatable\n"
           "  --size WxH          the window's size, or the screenshot's, in pixels (e.g.\n"
           "                      1280x720); no smaller than the window's minimum\n"
           "  --renderer KIND     software or accelerated: how the window draws (default:\n"
           "                      accelerated where the display has a graphics processor)\n"
           "  --help              this text\n"
           "keys: arrows move the highlight, Enter or Space taps it, Tab goes to the next\n"
           "control; S or N exchanges the pieces, 1 to 4 pick an item, M opens the menu,\n"
           "Escape closes what is open; in a message Y answers yes, N no, Enter the default.\n"
           "exit status: 0 when the game ends, 1 when it cannot start, 2 for a bad option\n";
}

std::optional<WindowCommandLine> ParseWindowCommandLine(int argc, char** argv, std::string* error) {
    WindowCommandLine line;
    CommandLine command;
    Declare(command, line);
    // Options read before the fault are dropped with `line`, so a caller never sees a half-filled
    // result. On success `error` is left untouched.
    if (auto fault = command.Parse(argc, argv)) {
        *error = *fault;
        return std::nullopt;
    }
    return line;
}

}  // namespace hexmerge::app
