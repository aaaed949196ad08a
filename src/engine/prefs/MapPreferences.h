// The entries of a preferences store held in a map in memory, for the stores that keep them so.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace engine {

// Reads and writes entries in a map; what a store does beyond that (committing somewhere, its
// batches) is the subclass's. Every change of the entries calls Changed().
class MapPreferences : public PreferencesStore {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Entries() const override;

    // Puts in entries that are already where the store keeps them, so not a change.
    void Load(std::vector<Entry> entries);

protected:
    // After a write or a delete that changed the entries (DeleteAll: always).
    virtual void Changed() {}

private:
    const Entry* Find(std::string_view key) const;
    void Put(Entry entry);

    // std::less<> orders by byte value like std::string, and lets string_views look keys up.
    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace engine
