#pragma once

#include <cstdint>
#include "engine/core/InstalledService.h"

namespace hexmerge {

// What the state store needs of the saved game. The save store implements it and start-up
// installs it, so the state never reaches up to the code that formats the records.
class SavedGame : public engine::InstalledService<SavedGame> {
public:
    virtual ~SavedGame() = default;

    // Clears a save of another format version than `version`.
    virtual void DropOtherVersion(std::int32_t version) = 0;
    virtual void Clear() = 0;
    // Reads the saved game into the state store; a store without one gets a fresh game.
    virtual void Read() = 0;
    virtual void WriteAddStepTime() = 0;
    virtual void WriteCurrentAndStored() = 0;
    virtual void WriteStatistics() = 0;
};

}  // namespace hexmerge
