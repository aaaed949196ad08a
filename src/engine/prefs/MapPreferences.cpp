// The map that holds the entries of the in-memory and the slot preferences stores.
#include "engine/prefs/MapPreferences.h"

namespace engine {

bool MapPreferences::HasKey(std::string_view key) const {
    return m_entries.contains(key);
}

int MapPreferences::GetInt(std::string_view key, int defaultValue) const {
    const Entry* entry = Find(key);
    // An entry stored as text is not converted: after SetString(key, "5") this still returns the
    // default.
    return entry != nullptr && entry->isInt ? entry->intValue : defaultValue;
}

std::string MapPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = Find(key);
    return std::string(entry != nullptr && !entry->isInt ? std::string_view(entry->text)
                                                         : defaultValue);
}

void MapPreferences::SetInt(std::string_view key, int value) {
    // Replaces an entry of either type, so an int can take over a text key. Changed() follows once
    // the map holds the new value, even if it equals the old one.
    Put(Entry{std::string(key), true, value, {}});
    Changed();
}

void MapPreferences::SetString(std::string_view key, std::string_view value) {
    Put(Entry{std::string(key), false, 0, std::string(value)});
    Changed();
}

void MapPreferences::DeleteKey(std::string_view key) {
    const auto found = m_entries.find(key);
    // Deleting an absent key does not count as a change, whereas DeleteAll calls Changed() even on
    // an empty map.
    if (found != m_entries.end()) {
        m_entries.erase(found);
        Changed();
    }
}

void MapPreferences::DeleteAll() {
    m_entries.clear();
    Changed();
}

std::vector<PreferencesStore::Entry> MapPreferences::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries) {
        entries.push_back(entry);
    }
    return entries;
}

// Adds to the entries already present instead of clearing them; for equal keys the last one wins.
// Changed() is not called, unlike in the setters.
void MapPreferences::Load(std::vector<Entry> entries) {
    for (Entry& entry : entries) {
        Put(std::move(entry));
    }
}

const PreferencesStore::Entry* MapPreferences::Find(std::string_view key) const {
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

void MapPreferences::Put(Entry entry) {
    // The map key must be a separate copy, because the entry is moved into the map with its own
    // key, which Entries() hands back.
    std::string key = entry.key;
    m_entries.insert_or_assign(std::move(key), std::move(entry));
}

}  // namespace engine
