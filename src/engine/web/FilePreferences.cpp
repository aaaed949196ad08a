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

// A file that cannot be read, or kept aside when it cannot be decoded, is not a store to write.
std::unique_ptr<PreferencesStore> OpenDurablePreferencesSettingAside(
    const std::filesystem::path& file, std::string* error, std::string* setAside) {
    SlotOpening opening = OpenSlotPreferences(MakeFileSlot(file));
    if (!opening.unusable.empty()) {
        *error = std::move(opening.unusable);
        return nullptr;
    }
    if (setAside != nullptr) {
        *setAside = std::move(opening.setAside);
    }
    return std::move(opening.store);
}

}  // namespace engine
