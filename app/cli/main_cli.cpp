// hexmerge-cli: the game without a window, driven by commands on standard input.
#include "CliSession.h"

int main(int argc, char** argv) {
    return hexmerge::cli::RunFromCommandLine(argc, argv, "hexmerge-cli", false);
}
