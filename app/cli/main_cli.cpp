// hexmerge-cli: the game without a window, driven by commands on standard input.
#include <iostream>

#include "CliOptions.h"
#include "CliSession.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = hexmerge::cli::ParseCliOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "hexmerge-cli: " << error << "\n" << hexmerge::cli::CliUsage("hexmerge-cli");
        return 2;
    }
    if (options->help) {
        std::cout << hexmerge::cli::CliUsage("hexmerge-cli");
        return 0;
    }
    hexmerge::cli::CliSession session(std::move(*options));
    return session.Run(std::cin, std::cout, std::cerr, false);
}
