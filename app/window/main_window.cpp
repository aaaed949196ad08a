// hexmerge: the game in a window, played with the mouse, a touch screen or the keyboard.
#include <iostream>

#include "WindowCommandLine.h"
#include "WindowGame.h"

int main(int argc, char** argv) {
    std::string error;
    const auto line = hexmerge::app::ParseWindowCommandLine(argc, argv, &error);
    if (!line) {
        std::cerr << "hexmerge: " << error << '\n' << hexmerge::app::WindowUsage();
        return 2;
    }
    if (line->help) {
        std::cout << hexmerge::app::WindowUsage();
        return 0;
    }
    return hexmerge::app::RunWindowGame(*line);
}
