#pragma once

#include <memory>
#include <string>

#include "engine/prefs/Preferences.h"

namespace engine::web {

// The preferences store of the page: the whole store as one value of the browser's local storage
// under `key`, written at once by every commit. A value that cannot be read is copied to another
// key and the store starts empty (`setAside` says so); a write the browser refuses (a full quota,
// storage turned off) is an error in the log, and the next commit tries again.
std::unique_ptr<PreferencesStore> OpenBrowserPreferences(const std::string& key,
                                                         std::string* setAside);

}  // namespace engine::web
