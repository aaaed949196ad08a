#include "WindowCommandLine.h"

#include <charconv>

namespace hexmerge::app {

std::string WindowUsage() {
    return "usage: hexmerge [options]\n"
           "options:\n"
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
           "  --help              this text\n"
           "keys: arrows move the highlight, Enter or Space taps it, Tab goes to the next\n"
           "control; S or N exchanges the pieces, 1 to 4 pick an item, M opens the menu,\n"
           "Escape closes what is open; in a message Y answers yes, N no, Enter the default.\n";
}

std::optional<WindowCommandLine> ParseWindowCommandLine(int argc, char** argv, std::string* error) {
    WindowCommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        if (option == "--windowed" || option == "--fullscreen") {
            line.fullscreen = option == "--fullscreen";
            continue;
        }
        if (option != "--resources" && option != "--prefs" && option != "--seed" &&
            option != "--screenshot" && option != "--press") {
            *error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            *error = option + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (value.empty()) {
            *error = option + " needs a value";
            return std::nullopt;
        }
        if (option == "--resources") {
            line.resources = value;
        } else if (option == "--prefs") {
            line.prefs = value;
        } else if (option == "--screenshot") {
            line.screenshot = value;
        } else if (option == "--press") {
            line.presses.push_back(value);
        } else {
            std::uint32_t seed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                *error = "--seed takes a whole number from 0 to 4294967295, not " + value;
                return std::nullopt;
            }
            line.seed = seed;
        }
    }
    return line;
}

}  // namespace hexmerge::app
