// Opens the file of the player's saved game for the executables.
#include "save/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "save/SaveStore.h"

namespace hexmerge {

std::unique_ptr<engine::PreferencesStore> SaveFile::Open(const std::filesystem::path& file,
                                                         std::string* error) {
    std::string setAside;
    auto store = engine::OpenDurablePreferencesSettingAside(file, error, &setAside);
    // The loss is logged and noted only when a store was opened and `setAside` says what happened
    // to the old file. With a null store nothing is logged here, and `error` is left to the
    // caller.
    if (store && !setAside.empty()) {
        engine::Log::Error("The saved game cannot be read, and a new game starts. " + setAside +
                           ".");
        SaveStore::NoteFileSetAside();
    }
    return store;
}

}  // namespace hexmerge
