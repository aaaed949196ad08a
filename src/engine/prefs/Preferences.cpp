#include "engine/prefs/Preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<PreferencesStore>& InstalledStore() {
    static std::unique_ptr<PreferencesStore> s_store;
    return s_store;
}

fs::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    // A session started without HOME (a service, a bare `env -i`) still has a passwd entry.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

// The XDG base directory rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
fs::path DataHome() {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return xdgDataHome;
    }
    return HomeDirectory() / ".local" / "share";
}

}  // namespace

PreferencesStore& Preferences::Instance() {
    auto& store = InstalledStore();
    if (!store) {
        store = MakeMemoryPreferences();
    }
    return *store;
}

void Preferences::Install(std::unique_ptr<PreferencesStore> store) {
    InstalledStore() = std::move(store);
}

fs::path Preferences::DefaultFile() {
    return DataHome() / "hexmerge" / "prefs.sqlite3";
}

}  // namespace engine
