// hexmerge: the player's game. Until the window front-end exists it is played in the terminal:
// the board is shown after every command.
#include <iostream>

#include "CliOptions.h"
#include "CliSession.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = hexmerge::cli::ParseCliOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "hexmerge: " << error << "\n" << hexmerge::cli::CliUsage("hexmerge");
        return 2;
    }
    if (options->help) {
        std::cout << hexmerge::cli::CliUsage("hexmerge");
        return 0;
    }
    std::cout << "hexmerge: tap a cell with \"tap TAG\", \"show\" draws the board, \"quit\" ends.\n";
    hexmerge::cli::CliSession session(std::move(*options));
    return session.Run(std::cin, std::cout, std::cerr, true);
}
