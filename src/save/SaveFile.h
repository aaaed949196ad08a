#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class PreferencesStore;
}

namespace hexmerge {

// Opens the file that holds the player's saved game, for the executables.
class SaveFile {
public:
    // A file that is there but is not a usable database (damaged, or not a database at all) is
    // neither a reason to stop nor overwritten: it is moved aside with its journal, an error
    // line says where to, and the game starts on a fresh file. Null, with `error` set, when the
    // file cannot be used at all: another running copy of the game holds it, or it cannot be
    // created.
    static std::unique_ptr<engine::PreferencesStore> Open(const std::filesystem::path& file,
                                                          std::string* error);
};

}  // namespace hexmerge
