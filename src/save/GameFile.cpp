// The game file: the saved records with a format line and a checksum.
#include "save/GameFile.h"

#include <array>
#include <cstdio>

#include "engine/prefs/SlotPreferences.h"
#include "save/SaveRecords.h"
#include "save/SaveStore.h"

namespace hexmerge {
namespace {

using Entry = engine::PreferencesStore::Entry;

// The trailing space belongs to the name: Read cuts off exactly this many characters and hands the
// rest of the line to the number reader or the checksum comparison.
constexpr std::string_view kFormatName = "hexmerge game ";
constexpr std::string_view kChecksumName = "crc32 ";
constexpr const char* kVersionKey = "Version";
constexpr const char* kKeyListKey = "SetKeyList";

// The text records of the save and their readers; the others hold numbers.
using Reader = bool (*)(std::string_view, std::string*);
// Each lambda captures nothing, so it converts to the plain function pointer `Reader`. It drops
// the parsed value and keeps whether the text could be read. A record whose key is neither here
// nor in `kNumberRecords` passes CheckRecord without a look.
constexpr std::pair<const char*, Reader> kTextRecords[] = {
    {"BaseData", [](std::string_view t,
                    std::string* f) { return SaveRecords::ParseBaseData(t, f).has_value(); }},
    {"NewAndSavePiece",
     [](std::string_view t, std::string* f) {
         return SaveRecords::ParseCurrentAndStored(t, f).has_value();
     }},
    {"Checkerboard",
     [](std::string_view t, std::string* f) { return SaveRecords::ParseBoard(t, f).has_value(); }},
    {"AddStepTime", [](std::string_view t,
                       std::string* f) { return SaveRecords::ParseAddStepTime(t, f).has_value(); }},
    {"Advert",
     [](std::string_view t, std::string* f) { return SaveRecords::ParseAdvert(t, f).has_value(); }},
    {"Statis", [](std::string_view t,
                  std::string* f) { return SaveRecords::ParseStatistics(t, f).has_value(); }},
};
constexpr const char* kNumberRecords[] = {"HasData", "Step"};

// Works out the CRC remainder of each byte value, low bit first, so that Crc32 can take a whole
// byte per step. For n = 128, seven shifts bring the set bit down to 1 and the eighth step gives
// 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

// Pads with zeros to eight lower-case digits, so 0x1F becomes "0000001f". Read compares this text
// and not the number, so padding and letter case are part of the file format.
std::string Hex(std::uint32_t value) {
    char text[9] = {};
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Cuts the first line off `text`; false when there is no complete line.
bool TakeLine(std::string_view* text, std::string_view* line) {
    // Both views are left as they were when there is no newline. A carriage return in front of the
    // newline stays in `line`.
    const std::size_t end = text->find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    *line = text->substr(0, end);
    text->remove_prefix(end + 1);
    return true;
}

// Leaves `records` empty, so a caller never gets part of a refused file.
GameFile::Reading Refused(GameFile::Fault fault, std::string why) {
    GameFile::Reading reading;
    reading.fault = fault;
    reading.why = std::move(why);
    return reading;
}

// A record the save lists but the writers cannot have made, in the words of the log.
std::string CheckRecord(const Entry& entry) {
    for (const auto& [key, reads] : kTextRecords) {
        if (entry.key != key) {
            continue;
        }
        std::string fault;
        if (entry.isInt) {
            return "the record \"" + entry.key + "\" holds a number where text belongs";
        }
        // An empty text passes without its reader, since each of the readers refuses an empty
        // text.
        if (!entry.text.empty() && !reads(entry.text, &fault)) {
            return "the record \"" + entry.key + "\" is damaged (" + fault + ")";
        }
        return {};
    }
    for (const char* key : kNumberRecords) {
        // For the number records the kind of value is checked, not its range.
        if (entry.key == key && !entry.isInt) {
            return "the record \"" + entry.key + "\" holds text where a number belongs";
        }
    }
    return {};
}

}  // namespace

std::uint32_t GameFile::Crc32(std::string_view bytes) {
    // Built on the first call and shared by all later ones.
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The low byte of the running value, mixed with the next byte, picks the table entry. The
        // start value and the last inversion are both all ones, so empty input gives 0, and
        // "123456789" gives cbf43926.
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// The checksum covers the body alone. A changed digit in the format line is therefore not caught
// by it, and Read has to judge that line by itself.
std::string GameFile::Write(const std::vector<Entry>& records) {
    const std::string body = engine::EncodePreferences(records);
    return std::string(kFormatName) + std::to_string(kFormatVersion) + "\n" +
           std::string(kChecksumName) + Hex(Crc32(body)) + "\n" + body;
}

// Checks from the outside in, and the first failure decides the fault: the name, the format, the
// checksum, then the records. The format comes before the checksum, so a file of a later format is
// reported as Newer even when the rest of it is laid out differently.
GameFile::Reading GameFile::Read(std::string_view text, std::int64_t saveVersion) {
    std::string_view rest = text;
    std::string_view line;
    if (!TakeLine(&rest, &line) || !line.starts_with(kFormatName)) {
        return Refused(Fault::Foreign,
                       "it does not start with \"" + std::string(kFormatName) + "<version>\"");
    }
    // ParseInt trims white space, so a carriage return at the end of this line does no harm. On
    // the checksum line it does, because the digits there are compared exactly.
    const auto format = SaveRecords::ParseInt(line.substr(kFormatName.size()));
    if (!format || *format < 1) {
        return Refused(Fault::Damaged, "its format line is damaged");
    }
    if (*format > kFormatVersion) {
        return Refused(Fault::Newer, "it is of format " + std::to_string(*format) +
                                         ", and this game reads format " +
                                         std::to_string(kFormatVersion));
    }
    if (!TakeLine(&rest, &line) || !line.starts_with(kChecksumName)) {
        return Refused(Fault::Damaged, "its checksum line is missing");
    }
    // After the second TakeLine, `rest` starts right behind the newline, which is the same span of
    // bytes that Write passed to Crc32.
    const std::string_view written = line.substr(kChecksumName.size());
    const std::string computed = Hex(Crc32(rest));
    if (written != computed) {
        // Quotes at most eight characters of the stored checksum, so an overlong line does not
        // fill the log.
        return Refused(Fault::Damaged, "its checksum is " + std::string(written.substr(0, 8)) +
                                           " and its contents give " + computed);
    }
    auto records = engine::DecodePreferences(std::string(rest));
    if (!records) {
        return Refused(Fault::Damaged, "its records cannot be read");
    }
    // Points into `*records`, so it must not be used after the records are moved out at the end.
    // If the key occurs more than once, the last entry counts.
    const Entry* version = nullptr;
    for (const Entry& entry : *records) {
        if (entry.key == kVersionKey) {
            version = &entry;
        }
        if (std::string why = CheckRecord(entry); !why.empty()) {
            return Refused(Fault::Damaged, why);
        }
    }
    // CheckRecord does not know the version key, so its kind is checked here, before `intValue` is
    // used.
    if (version == nullptr || !version->isInt) {
        return Refused(Fault::Damaged, "it holds no save version");
    }
    if (version->intValue > saveVersion) {
        return Refused(Fault::Newer,
                       "it holds a game of save version " + std::to_string(version->intValue) +
                           ", and this game reads version " + std::to_string(saveVersion));
    }
    // Only an equal version is accepted. If this build reads version 5, a file with 6 is Newer and
    // one with 4 is Damaged.
    if (version->intValue != saveVersion) {
        return Refused(Fault::Damaged, "it holds a game of save version " +
                                           std::to_string(version->intValue) +
                                           ", which this game cannot read");
    }
    Reading reading;
    reading.records = std::move(*records);
    return reading;
}

// Puts the version first, taken from `save` itself, and then the store's entries in the store's
// order. Entries whose key is not in the save's key list stay out of the file.
std::vector<Entry> GameFile::RecordsOf(const SaveStore& save) {
    std::vector<Entry> records;
    Entry version;
    version.key = kVersionKey;
    version.isInt = true;
    version.intValue = static_cast<int>(save.Version());
    records.push_back(version);
    const engine::PreferencesStore& store = engine::Preferences::Instance();
    for (const Entry& entry : store.Entries()) {
        for (const std::string& key : save.m_keyList) {
            if (entry.key == key) {
                records.push_back(entry);
            }
        }
    }
    return records;
}

// Does not check `records`; they should come from a Read that ended with Fault::None. Clearing
// first keeps old records that the new game lacks from living on beside the new ones.
void GameFile::Replace(SaveStore& save, const std::vector<Entry>& records) {
    save.InOneCommit([&save, &records] {
        save.Clear();
        for (const Entry& entry : records) {
            if (entry.key == kVersionKey) {
                save.SetVersion(entry.intValue);
            } else if (entry.key == kKeyListKey) {
                // The key list that came with the records is passed over, not stored as text.
                continue;
            } else if (entry.isInt) {
                save.SetInt(entry.key, entry.intValue);
            } else {
                save.SetString(entry.key, entry.text);
            }
        }
    });
}

}  // namespace hexmerge
