#pragma once

#include <functional>
#include <optional>
#include <string>

namespace hexmerge {

// Exporting the game in progress to a file and importing one, from the menu. How a file is kept
// or chosen is the front end's (a download and a file chooser in the browser, a folder and a
// dropped file on the desktop): it installs a Platform; without one, the menu's entries do
// nothing.
class GameTransfer {
public:
    struct Platform {
        // Keeps `text` as a file, named `suggestedName` where the front end names it: the name a
        // player finds it by, or nothing, with `error` set, when it could not be kept.
        std::function<std::optional<std::string>(const std::string& suggestedName,
                                                 const std::string& text, std::string* error)>
            keepFile;
        // Lets the player choose a file, whose text the front end hands to OfferImport.
        std::function<void()> chooseFile;
    };
    static void SetPlatform(Platform platform);

    // The game file of the saved game, as the last closed turn left it.
    static std::string ExportText();
    // "hexmerge-game-YYYYMMDD-HHMMSS.hexmerge" at the game's clock.
    static std::string SuggestedName();

    // The menu's entries.
    static void Export();
    static void ChooseImport();
    // A file the player chose: a damaged or foreign one is refused with a message; otherwise
    // the player is asked before it replaces the game in progress, and told once it has.
    static void OfferImport(const std::string& text);
    // A chosen file that could not be read at all.
    static void RefuseUnreadableFile(const std::string& why);
};

}  // namespace hexmerge
