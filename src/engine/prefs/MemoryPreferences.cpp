// The throw-away preferences store kept in a map, for tests and `--prefs :memory:`.
#include <map>

#include "engine/prefs/Preferences.h"

namespace engine {

namespace {

// Keeps everything in a map; a batch has nothing to commit, so it only tracks nesting.
class MemoryPreferences final : public PreferencesStore {
public:
    bool HasKey(std::string_view key) const override { return m_entries.contains(key); }

    int GetInt(std::string_view key, int defaultValue) const override {
        const Entry* entry = Find(key);
        return entry != nullptr && entry->isInt ? entry->intValue : defaultValue;
    }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        const Entry* entry = Find(key);
        return std::string(entry != nullptr && !entry->isInt ? std::string_view(entry->text)
                                                             : defaultValue);
    }

    void SetInt(std::string_view key, int value) override {
        Store(Entry{std::string(key), true, value, {}});
    }

    void SetString(std::string_view key, std::string_view value) override {
        Store(Entry{std::string(key), false, 0, std::string(value)});
    }

    void DeleteKey(std::string_view key) override {
        const auto found = m_entries.find(key);
        if (found != m_entries.end()) {
            m_entries.erase(found);
        }
    }

    void DeleteAll() override { m_entries.clear(); }

    std::vector<Entry> Entries() const override {
        std::vector<Entry> entries;
        entries.reserve(m_entries.size());
        for (const auto& [key, entry] : m_entries) {
            entries.push_back(entry);
        }
        return entries;
    }

    void BeginBatch() override { ++m_batchDepth; }

    void EndBatch() override {
        if (m_batchDepth > 0) {
            --m_batchDepth;
        }
    }

private:
    const Entry* Find(std::string_view key) const {
        const auto found = m_entries.find(key);
        return found == m_entries.end() ? nullptr : &found->second;
    }

    void Store(Entry entry) {
        std::string key = entry.key;
        m_entries.insert_or_assign(std::move(key), std::move(entry));
    }

    // std::less<> orders by byte value like std::string, and lets string_views look keys up.
    std::map<std::string, Entry, std::less<>> m_entries;
    int m_batchDepth = 0;
};

}  // namespace

std::unique_ptr<PreferencesStore> MakeMemoryPreferences() {
    return std::make_unique<MemoryPreferences>();
}

}  // namespace engine
