#pragma once

#include <string>

#include "engine/prefs/SlotPreferences.h"

namespace engine::web {

// The preferences store of the page: the whole store as one value of the browser's local storage
// under `key`, written at once by every commit. A value that cannot be decoded is copied to
// another key before the store starts empty (`setAside` says so); storage that cannot be read, or
// a value that can be neither decoded nor copied, is left alone and the store is a throw-away one
// (`unusable` says so). A write the browser refuses (a full quota, storage turned off) is an
// error in the log, and the next commit tries again.
SlotOpening OpenBrowserPreferences(const std::string& key);

}  // namespace engine::web
