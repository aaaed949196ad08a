// What every table fuzzer shares: a quiet engine with the game's own tables behind the one
// table that the fuzzer's input replaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/PieceCatalogue.h"
#include "board/PieceTableReader.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tables/ConfigError.h"

namespace hexmerge::fuzz {

// Once per process: logs stay off standard error (a fuzzer logs millions of faults) and the
// resource root is the game's own, so the tables a reader leans on are the real ones.
inline void SetUpOnce() {
    static const bool done = [] {
        engine::Log::Instance().SetMirrorToStderr(false);
        engine::Resources::Instance().SetRoot(HEXMERGE_SOURCE_RESOURCES);
        return true;
    }();
    (void)done;
}

// SetUpOnce, and the game's own piece table loaded once, for the readers that look pieces up.
inline void LoadPiecesOnce() {
    static const bool done = [] {
        SetUpOnce();
        PieceCatalogue::Instance().Load(PieceTableReader());
        return true;
    }();
    (void)done;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs a reader on `text` as the table at `path`: a ConfigError is the reader's answer to a bad
// table and ends the case; anything else escapes and is the fuzzer's finding.
template <typename Read>
void ReadTable(const char* path, const std::uint8_t* data, std::size_t size, Read read) {
    SetUpOnce();
    engine::Resources::Instance().SetText(path, Text(data, size));
    try {
        read();
    } catch (const ConfigError&) {
    }
}

}  // namespace hexmerge::fuzz
