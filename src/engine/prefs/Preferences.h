#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why a commit did not reach the file, in the terms a player can act on.
enum class WriteFault { None, DiskFull, ReadOnly, DiskError, Other };

// The outcome of one commit: the fault and the store's own words for it.
struct CommitOutcome {
    WriteFault fault = WriteFault::None;
    std::string detail;
    bool Failed() const { return fault != WriteFault::None; }
};

// A key-value store of integers and strings under string keys. A key holds one kind of value;
// reading it as the other kind answers the default. Every write is durable when it returns,
// unless it is inside a batch, which commits all its writes at once when the outermost batch
// ends. A batch is all or nothing: once one of its writes fails, the rest are not made and
// the batch is rolled back, so the file holds what it held before the batch.
class PreferencesStore {
public:
    struct Entry {
        std::string key;
        bool isInt = false;
        int intValue = 0;
        std::string text;
    };

    virtual ~PreferencesStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    // An integer as it is stored, also one that a foreign writer made wider than `int`.
    virtual std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const {
        return GetInt(key, static_cast<int>(defaultValue));
    }
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every stored entry, ordered by key.
    virtual std::vector<Entry> Entries() const = 0;

    // Batches nest; only the outermost EndBatch commits.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;

    // The outcome of the last commit: a write outside a batch, or the end of the outermost
    // batch.
    virtual CommitOutcome LastCommit() const { return {}; }

    // The file that holds the entries; empty for a store that keeps none.
    virtual std::filesystem::path File() const { return {}; }
    // Writes a consistent copy of every committed entry to the new file `copy`, durable when it
    // returns; not inside a batch. False, with `error` set, when no copy was made (a store that
    // keeps no file makes none).
    virtual bool BackupTo(const std::filesystem::path& copy, std::string* error);
    // Where the store keeps its entries, for messages ("local storage key hexmerge.prefs");
    // empty for a store that keeps them only in memory.
    virtual std::string Describe() const { return File().string(); }
    // Keeps a copy of every committed entry where a person can find it, before the store is
    // cleared: the name of the copy, or nothing (with `error` set) when none could be made. A
    // store kept in a file copies it to DamagedCopyName(File()).
    virtual std::optional<std::string> KeepCopy(std::string* error);
};

// Groups the writes of its lifetime into one commit.
class PreferencesBatch {
public:
    explicit PreferencesBatch(PreferencesStore& store) : m_store(store) { m_store.BeginBatch(); }
    ~PreferencesBatch() { m_store.EndBatch(); }
    PreferencesBatch(const PreferencesBatch&) = delete;
    PreferencesBatch& operator=(const PreferencesBatch&) = delete;

private:
    PreferencesStore& m_store;
};

// A throw-away store for tests and `--prefs :memory:`.
std::unique_ptr<PreferencesStore> MakeMemoryPreferences();
// A throw-away store holding a copy of every entry of `original`.
std::unique_ptr<PreferencesStore> MakeMemoryCopy(const PreferencesStore& original);

// A store kept in a file that outlives the process, created with its directories when absent:
// an SQLite database in the native builds, a text file in the web build's driver (which has no
// SQLite). Fails (nullptr, with `error` set to a sentence naming the file) when the file cannot
// be opened, is not a store of this kind, or is in use by another running process.
std::unique_ptr<PreferencesStore> OpenDurablePreferences(const std::filesystem::path& file,
                                                         std::string* error);

// Like OpenDurablePreferences, except for a file that is there but cannot be used (not a store of
// this kind, or damaged): that file and its journal are moved to
// DamagedCopyName(file), keeping them for a person to look at, a fresh store is made in its
// place, and `setAside` is set to the sentence that says why and where the old file went. The
// file stays locked throughout, so a running copy of the game never sees it moved.
std::unique_ptr<PreferencesStore> OpenDurablePreferencesSettingAside(
    const std::filesystem::path& file, std::string* error, std::string* setAside);

// A free name beside `file` for keeping a damaged copy of it: "<file>.damaged-YYYYMMDD-HHMMSS"
// in local time, with "-2", "-3", ... appended when that name is taken.
std::filesystem::path DamagedCopyName(const std::filesystem::path& file);

// The process-wide store.
class Preferences {
public:
    // The installed store; an in-memory one when none was installed.
    static PreferencesStore& Instance();
    static void Install(std::unique_ptr<PreferencesStore> store);
    // Installs an in-memory store holding a copy of every entry of the installed one, which
    // stays open, and so keeps its file locked, but is never written again in this process.
    static void SwitchToThrowAwayCopy();
    // Whether the installed store is such a copy.
    static bool IsThrowAwayCopy();
    // $XDG_DATA_HOME/hexmerge/prefs.sqlite3, else ~/.local/share/hexmerge/prefs.sqlite3.
    static std::filesystem::path DefaultFile();
};

}  // namespace engine
