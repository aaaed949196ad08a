#pragma once

#include "WindowCommandLine.h"

namespace engine::window {
class WindowFrontEnd;
}

namespace hexmerge::app {

// The menu's export writes into the download folder, and a file dropped onto `window` is
// offered for import.
void ConnectGameTransfer(engine::window::WindowFrontEnd& window);

// The window game from its command line: opens the saved game, the window and the sound, boots
// the game and runs its frames until the window closes. Exit status 0, or 1 (with the reason on
// standard error) when something it needs is missing.
int RunWindowGame(const WindowCommandLine& line);

}  // namespace hexmerge::app
