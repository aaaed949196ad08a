#pragma once

#include <filesystem>
#include <string>

namespace hexmerge::app {

// Export and import of the game for the window game and the driver. Exporting writes the game
// file into the player's download folder and says where; importing takes a file dropped onto the
// window (in the driver, the file its `import` command names), so the menu's entry tells the
// player to drop one.
class DesktopTransfer {
public:
    static void Install();
    // $XDG_DOWNLOAD_DIR when it is an absolute path, else ~/Downloads when it is there, else ~.
    static std::filesystem::path ExportFolder();
    // Writes `text` to `file` under a temporary name and renames it, so a file of that name is
    // never half written; false, with `error` set, when it cannot.
    static bool WriteFile(const std::filesystem::path& file, const std::string& text,
                          std::string* error);
    // A file the player chose: offered for import, or refused when it cannot be read.
    static void ImportFile(const std::filesystem::path& file);
};

}  // namespace hexmerge::app
