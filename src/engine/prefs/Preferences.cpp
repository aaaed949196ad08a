// The installed preferences store, the default save file and names for damaged copies.
#include "engine/prefs/Preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<PreferencesStore>& InstalledStore() {
    static std::unique_ptr<PreferencesStore> s_store;
    return s_store;
}

// The store that a throw-away copy replaced, held only for its lock.
std::unique_ptr<PreferencesStore>& ReplacedStore() {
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

// A copy is taken when the file itself or one of SQLite's journal files beside it exists.
bool NameTaken(const fs::path& file) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path candidate = file;
        candidate += suffix;
        if (fs::exists(candidate, error) || error) {
            return true;
        }
    }
    return false;
}

// The name is for a person looking at the folder, so it uses the real local time even when the
// game runs on a manual clock.
std::string LocalTimeLabel() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char label[32] = {};
    std::strftime(label, sizeof label, "%Y%m%d-%H%M%S", &local);
    return label;
}

}  // namespace

bool PreferencesStore::BackupTo(const fs::path& /*copy*/, std::string* error) {
    if (error != nullptr) {
        *error = "the store keeps no file to copy";
    }
    return false;
}

std::optional<std::string> PreferencesStore::KeepCopy(std::string* error) {
    const fs::path file = File();
    if (file.empty()) {
        *error = "the store keeps no file to copy";
        return std::nullopt;
    }
    const fs::path copy = DamagedCopyName(file);
    if (!BackupTo(copy, error)) {
        return std::nullopt;
    }
    return copy.string();
}

std::unique_ptr<PreferencesStore> MakeMemoryCopy(const PreferencesStore& original) {
    auto copy = MakeMemoryPreferences();
    for (const PreferencesStore::Entry& entry : original.Entries()) {
        if (entry.isInt) {
            copy->SetInt(entry.key, entry.intValue);
        } else {
            copy->SetString(entry.key, entry.text);
        }
    }
    return copy;
}

fs::path DamagedCopyName(const fs::path& file) {
    fs::path base = file;
    base += ".damaged-" + LocalTimeLabel();
    fs::path candidate = base;
    for (int n = 2; NameTaken(candidate); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

PreferencesStore& Preferences::Instance() {
    auto& store = InstalledStore();
    if (!store) {
        store = MakeMemoryPreferences();
    }
    return *store;
}

void Preferences::Install(std::unique_ptr<PreferencesStore> store) {
    InstalledStore() = std::move(store);
    ReplacedStore().reset();
}

void Preferences::SwitchToThrowAwayCopy() {
    auto copy = MakeMemoryCopy(Instance());
    auto replaced = std::move(InstalledStore());
    InstalledStore() = std::move(copy);
    ReplacedStore() = std::move(replaced);
}

bool Preferences::IsThrowAwayCopy() {
    return ReplacedStore() != nullptr;
}

fs::path Preferences::DefaultFile() {
    return DataHome() / "hexmerge" / "prefs.sqlite3";
}

}  // namespace engine
