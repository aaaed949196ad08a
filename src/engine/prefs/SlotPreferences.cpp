// A preferences store written whole as one text into one slot: a file or a browser key.
#include "engine/prefs/SlotPreferences.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/MapPreferences.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// DecodePreferences compares the whole first line with this text, so changing it makes every text
// already stored undecodable, and OpenSlotPreferences would set those aside and start empty.
constexpr std::string_view kHeader = "hexmerge-preferences 1";

// Tabs separate the fields of a line and newlines end it, so both are escaped in keys and texts.
std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
                break;
        }
    }
    return escaped;
}

// Undoes Escape. A backslash moves `i` on to the character after it, and the loop then steps past
// both: in the four characters a, backslash, t, b the pair at 1 and 2 becomes one tab, and the
// result has three characters.
std::optional<std::string> Unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape. Escape writes them in pairs, so the
        // text is damaged or foreign.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case '\\':
                plain += '\\';
                break;
            case 't':
                plain += '\t';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'r':
                plain += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return plain;
}

// Splits a line at its first two tabs. For "i", tab, "level", tab, "7" the tabs are at 1 and 7, so
// the key is the 5 characters from 2 and the value starts at 8. The tabs can be searched for
// before unescaping because Escape leaves no raw tab in a key.
std::optional<PreferencesStore::Entry> DecodeLine(std::string_view line) {
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    // The kind is exactly one character, so the first tab must be at index 1; this also makes
    // `line[0]` valid below.
    if (second == std::string_view::npos || first != 1) {
        return std::nullopt;
    }
    auto key = Unescape(line.substr(first + 1, second - first - 1));
    const std::string_view value = line.substr(second + 1);
    if (!key) {
        return std::nullopt;
    }
    PreferencesStore::Entry entry;
    entry.key = std::move(*key);
    if (line[0] == 'i') {
        entry.isInt = true;
        const char* end = value.data() + value.size();
        // from_chars reports a number outside `int` as an error and stops at the first character
        // that is no digit, so "12x" leaves `stop` short of `end`. Both reject the line rather
        // than store a partial value.
        const auto [stop, error] = std::from_chars(value.data(), end, entry.intValue);
        if (value.empty() || error != std::errc() || stop != end) {
            return std::nullopt;
        }
        return entry;
    }
    if (line[0] == 's') {
        auto text = Unescape(value);
        if (!text) {
            return std::nullopt;
        }
        entry.text = std::move(*text);
        return entry;
    }
    return std::nullopt;
}

// The entries live in memory; the slot holds their text form as of the last commit.
class SlotPreferences final : public MapPreferences {
public:
    // Starts with no entries; the caller passes the text that matches what it then puts in with
    // Load.
    SlotPreferences(std::unique_ptr<StorageSlot> slot, std::string committedText)
        : m_slot(std::move(slot)), m_committed(std::move(committedText)) {}

    void BeginBatch() override { ++m_batchDepth; }

    void EndBatch() override {
        if (m_batchDepth == 0) {
            Log::Error("A preferences batch ended that was never begun");
            return;
        }
        if (--m_batchDepth == 0) {
            // `m_pending` also survives a refused write, so a later batch that changes nothing
            // still tries the slot again.
            if (m_pending) {
                Commit();
            } else {
                // Nothing was left to write, so an older outcome must not be reported as this
                // batch's.
                m_lastCommit = {};
            }
        }
    }

    CommitOutcome LastCommit() const override { return m_lastCommit; }

    std::string Describe() const override { return m_slot->Describe(); }

    // What the slot holds, which a failed commit has not changed.
    std::optional<std::string> KeepCopy(std::string* error) override {
        return m_slot->KeepAside(m_committed, error);
    }

private:
    void Changed() override {
        // Set before Commit, which clears it only on success; inside a batch it tells the
        // outermost EndBatch that there is something to write.
        m_pending = true;
        if (m_batchDepth == 0) {
            Commit();
        }
    }

    // Encodes all the entries, not just the changed ones, since the slot is replaced as a unit.
    // When the slot refuses, `m_committed` and `m_pending` keep their values, so KeepCopy still
    // gives the last committed text.
    void Commit() {
        std::string error;
        std::string text = EncodePreferences(Entries());
        if (m_slot->Write(text, &error)) {
            m_committed = std::move(text);
            m_pending = false;
            m_lastCommit = {};
            return;
        }
        Log::Error("Cannot commit the preferences batch to " + m_slot->Describe() + ": " + error);
        m_lastCommit = {FaultOf(error), error};
    }

    // The slots report in their platform's words: a browser's full quota, a file system's
    // "No space left" or "Read-only file system".
    static WriteFault FaultOf(const std::string& error) {
        // The search is case-sensitive, hence both spellings of quota. A message with none of the
        // listed words becomes Other.
        for (const char* full : {"Quota", "quota", "No space left"}) {
            if (error.find(full) != std::string::npos) {
                return WriteFault::DiskFull;
            }
        }
        for (const char* readOnly : {"Read-only", "Permission denied"}) {
            if (error.find(readOnly) != std::string::npos) {
                return WriteFault::ReadOnly;
            }
        }
        return WriteFault::Other;
    }

    std::unique_ptr<StorageSlot> m_slot;
    // The text of the last successful commit, or the one given at construction; it lags behind the
    // entries during a batch and after a refused write.
    std::string m_committed;
    int m_batchDepth = 0;
    bool m_pending = false;  // a change not yet in the slot
    CommitOutcome m_lastCommit;
};

class FileSlot final : public StorageSlot {
public:
    explicit FileSlot(fs::path file) : m_file(std::move(file)) {}

    bool Read(std::optional<std::string>* text, std::string* error) override {
        std::error_code statusError;
        const fs::file_status status = fs::status(m_file, statusError);
        // Tested before `statusError`, which can be set for a missing file too: no file means an
        // empty slot, not a failed read.
        if (status.type() == fs::file_type::not_found) {
            text->reset();
            return true;
        }
        std::ifstream in(m_file, std::ios::binary);
        std::ostringstream contents;
        if (in) {
            contents << in.rdbuf();
        }
        // An empty file passes this check and is returned as an empty string, not as nothing;
        // DecodePreferences then rejects it because it has no header line.
        if (statusError || !in || in.bad()) {
            *error = "cannot read " + m_file.string();
            return false;
        }
        *text = contents.str();
        return true;
    }

    bool Write(const std::string& text, std::string* error) override {
        fs::path fresh = m_file;
        // Beside the target, so the rename stays within one directory. If writing fails, `m_file`
        // has not been touched, and a leftover ".new" file is truncated by the next write.
        fresh += ".new";
        if (!WriteFile(fresh, text, error)) {
            return false;
        }
        std::error_code renameError;
        fs::rename(fresh, m_file, renameError);
        if (renameError) {
            *error = "cannot rename " + fresh.string() + ": " + renameError.message();
            return false;
        }
        return true;
    }

    std::optional<std::string> KeepAside(const std::string& text, std::string* error) override {
        // The name is a free one, so the truncating open in WriteFile does not wipe an earlier
        // copy.
        const fs::path aside = DamagedCopyName(m_file);
        if (!WriteFile(aside, text, error)) {
            return std::nullopt;
        }
        return aside.string();
    }

    std::string Describe() const override { return m_file.string(); }

private:
    static bool WriteFile(const fs::path& file, const std::string& text, std::string* error) {
        // Not examined: if the directory could not be made, opening the file fails and the stream
        // reports it.
        std::error_code directoryError;
        if (!file.parent_path().empty()) {
            fs::create_directories(file.parent_path(), directoryError);
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the check, because buffered bytes may reach the file only here and a
        // failure to write them must count.
        out.close();
        if (!out) {
            *error = "cannot write " + file.string();
            return false;
        }
        return true;
    }

    fs::path m_file;
};

}  // namespace

// Keeps the order of `entries`; the key order comes from the store's Entries(). An integer 7 under
// "level" becomes the line "i", tab, "level", tab, "7".
std::string EncodePreferences(const std::vector<PreferencesStore::Entry>& entries) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& entry : entries) {
        text += entry.isInt ? 'i' : 's';
        text += '\t';
        text += Escape(entry.key);
        text += '\t';
        text += entry.isInt ? std::to_string(entry.intValue) : Escape(entry.text);
        text += '\n';
    }
    return text;
}

std::optional<std::vector<PreferencesStore::Entry>> DecodePreferences(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        return std::nullopt;
    }
    std::vector<PreferencesStore::Entry> entries;
    // getline also hands over a last line without its newline, so a value 12 cut to 1 would decode
    // as 1 here; the check after the loop refuses such a text. One bad line, even a blank one,
    // rejects the whole text.
    while (std::getline(in, line)) {
        auto entry = DecodeLine(line);
        if (!entry) {
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    // Every line ends with a newline; a text cut short in the middle of a write does not.
    if (text.back() != '\n') {
        return std::nullopt;
    }
    return entries;
}

// Sets `store` on every path. Only the last path hands the slot to the store; the two early
// returns give a memory store that has no slot to write to.
SlotOpening OpenSlotPreferences(std::unique_ptr<StorageSlot> slot) {
    SlotOpening opening;
    std::optional<std::string> stored;
    std::string error;
    if (!slot->Read(&stored, &error)) {
        opening.unusable = "The preferences in " + slot->Describe() + " cannot be read (" + error +
                           "); they are left as they are";
        opening.readFailed = true;
        opening.store = MakeMemoryPreferences();
        return opening;
    }
    std::optional<std::vector<PreferencesStore::Entry>> entries;
    if (stored) {
        entries = DecodePreferences(*stored);
    }
    if (stored && !entries) {
        const std::string why = "The preferences in " + slot->Describe() + " cannot be read";
        // Must succeed before a SlotPreferences gets the slot, as its first commit replaces the
        // stored text.
        auto aside = slot->KeepAside(*stored, &error);
        if (!aside) {
            // Starting empty would overwrite the only copy with the next commit.
            opening.unusable = why + ", and they could not be copied aside (" + error +
                               "); they are left as they are";
            // `readFailed` stays false: the slot was read, but its text was unusable.
            opening.store = MakeMemoryPreferences();
            return opening;
        }
        opening.setAside = why + "; they were copied to " + *aside;
    }
    // `slot` is empty after this move, so the messages that use it are built earlier. Without
    // entries the committed text is just the header line, and the slot itself is not written until
    // the first commit.
    auto store = std::make_unique<SlotPreferences>(std::move(slot),
                                                   entries ? *stored : EncodePreferences({}));
    if (entries) {
        store->Load(std::move(*entries));
    }
    opening.store = std::move(store);
    return opening;
}

std::unique_ptr<StorageSlot> MakeFileSlot(fs::path file) {
    return std::make_unique<FileSlot>(std::move(file));
}

}  // namespace engine
