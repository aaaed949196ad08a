#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace hexmerge {

class SaveStore;

// A saved game as a file a player keeps or moves to another build of the game: a first line
// naming the format and its version, a line with the CRC-32 of everything after it, and the
// saved records in the store's text form (one line a record). Every build writes and reads the
// same bytes.
class GameFile {
public:
    static constexpr int kFormatVersion = 1;

    enum class Fault {
        None,
        Foreign,  // not a game file at all
        Newer,    // a game file of a later format or save version than this build reads
        Damaged,  // a game file whose bytes or records are not what a game wrote
    };
    struct Reading {
        Fault fault = Fault::None;
        std::string why;  // what is wrong, for the log; empty when nothing is
        std::vector<engine::PreferencesStore::Entry> records;
    };

    // The file's text for `records`.
    static std::string Write(const std::vector<engine::PreferencesStore::Entry>& records);
    // The records of a file's text; `saveVersion` is the save version this build reads.
    static Reading Read(std::string_view text, std::int64_t saveVersion);

    // The saved game in `save`: its version and every record it lists.
    static std::vector<engine::PreferencesStore::Entry> RecordsOf(const SaveStore& save);
    // Replaces the saved game in `save` with `records`, in one commit; the running game is not
    // told (it reads the save again itself).
    static void Replace(SaveStore& save,
                        const std::vector<engine::PreferencesStore::Entry>& records);

    // CRC-32 as zlib and PNG compute it. zlib is not in the browser build's libraries, and the
    // checksum has to be the same in every build.
    static std::uint32_t Crc32(std::string_view bytes);
};

}  // namespace hexmerge
