#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/RendererPick.h"

namespace hexmerge::app {

// The command line of the window game.
struct WindowCommandLine {
    bool help = false;
    bool fullscreen = false;
    std::string resources;   // empty: the game's own
    std::string prefs;       // empty: the player's own saved game; ":memory:" a throw-away one
    std::string screenshot;  // set: draw the screen at rest into this PNG and exit
    // With a screenshot: controls (the driver's names) or board cells (tags) tapped in order,
    // each once the screen is at rest, before the picture is taken.
    std::vector<std::string> presses;
    std::optional<std::uint32_t> seed;
    // The window's (or the screenshot's) size; 0 x 0: the default portrait size.
    int width = 0;
    int height = 0;
    engine::window::RendererChoice renderer = engine::window::RendererChoice::Automatic;
};

// Parses argv; on a bad option answers nothing and sets `error` to a sentence naming it.
std::optional<WindowCommandLine> ParseWindowCommandLine(int argc, char** argv, std::string* error);
std::string WindowUsage();

}  // namespace hexmerge::app
