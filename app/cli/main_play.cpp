// hexmerge: the player's game. Until the window front-end exists it is played in the terminal,
// with the board shown after every command.
#include "CliSession.h"

int main(int argc, char** argv) {
    return hexmerge::cli::RunFromCommandLine(argc, argv, "hexmerge", true);
}
