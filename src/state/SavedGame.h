#pragma once

#include <cstdint>
#include <functional>

namespace hexmerge {

// What the state store needs of the saved game. The save store implements it and start-up
// installs it, so the state never reaches up to the code that formats the records.
class SavedGame {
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

    // The saved game in use: what the installed provider answers, or null (nothing is saved).
    static SavedGame* Current();
    // `provider` is asked anew on every use, so a store made again after a reset is found.
    static void Install(std::function<SavedGame*()> provider);
};

}  // namespace hexmerge
