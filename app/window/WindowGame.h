#pragma once

#include "WindowCommandLine.h"

namespace hexmerge::app {

// The window game from its command line: opens the saved game, the window and the sound, boots
// the game and runs its frames until the window closes. Exit status 0, or 1 (with the reason on
// standard error) when something it needs is missing.
int RunWindowGame(const WindowCommandLine& line);

}  // namespace hexmerge::app
