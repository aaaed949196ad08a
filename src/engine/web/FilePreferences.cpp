// The web build has no SQLite. Its driver, run by node with the real file system, keeps a
// preferences file in the text form of SlotPreferences instead, behind the same entry points, so
// the game opens a saved game the same way in every build.
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SlotPreferences.h"

namespace engine {

std::unique_ptr<PreferencesStore> OpenDurablePreferences(const std::filesystem::path& file,
                                                         std::string* error) {
    std::string setAside;
    auto store = OpenDurablePreferencesSettingAside(file, error, &setAside);
    if (!setAside.empty()) {
        *error = setAside;
        return nullptr;
    }
    return store;
}

std::unique_ptr<PreferencesStore> OpenDurablePreferencesSettingAside(
    const std::filesystem::path& file, std::string* /*error*/, std::string* setAside) {
    std::string note;
    auto store = OpenSlotPreferences(MakeFileSlot(file), &note);
    if (setAside != nullptr) {
        *setAside = std::move(note);
    }
    return store;
}

}  // namespace engine
