#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/Preferences.h"

namespace engine {

// One place that holds a whole text value and is read and replaced as a unit: a key of the
// browser's local storage, or a file.
class StorageSlot {
public:
    virtual ~StorageSlot() = default;
    // Puts the stored text into `text` (nothing when the slot is empty); false, with `error`
    // set, when the slot could not be read at all, which says nothing about what it holds.
    virtual bool Read(std::optional<std::string>* text, std::string* error) = 0;
    // Replaces the stored text; false, with `error` set, when the write was refused.
    virtual bool Write(const std::string& text, std::string* error) = 0;
    // Keeps `text` under a second name beside this slot, for a person to look at; the name used,
    // or nothing (with `error` set) when it could not be kept.
    virtual std::optional<std::string> KeepAside(const std::string& text, std::string* error) = 0;
    // Where the slot is, for log lines ("local storage key hexmerge.prefs", a file name).
    virtual std::string Describe() const = 0;
};

// A preferences store kept as one text in one slot: every write outside a batch, and every
// outermost batch, writes the whole store at once, so what a commit wrote is either all there or
// not at all. A write the slot refuses (a full quota) is logged as an error and the entries stay
// in memory, so the next commit tries again with everything.
//
// A stored text that cannot be decoded is not used: it is kept aside with KeepAside and the store
// starts empty. A slot that cannot be read, or whose text can be neither decoded nor kept aside,
// is never written: the store is then a throw-away one in memory, so the slot keeps what it holds.
struct SlotOpening {
    std::unique_ptr<PreferencesStore> store;
    // The sentence that says why the stored text was not used and where it went; empty when it
    // was used.
    std::string setAside;
    // The sentence that says why the slot is not written; empty when it is.
    std::string unusable;
    // Whether that is because the slot itself could not be read.
    bool readFailed = false;
};
SlotOpening OpenSlotPreferences(std::unique_ptr<StorageSlot> slot);

// The text form of a set of entries: a header line, then one line an entry, ordered by key.
std::string EncodePreferences(const std::vector<PreferencesStore::Entry>& entries);
// The entries of a text made by EncodePreferences; nothing when the text is not one.
std::optional<std::vector<PreferencesStore::Entry>> DecodePreferences(const std::string& text);

// A slot on a file, replaced by writing a new file beside it and renaming it over the old one.
std::unique_ptr<StorageSlot> MakeFileSlot(std::filesystem::path file);

}  // namespace engine
