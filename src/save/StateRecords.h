#pragma once

#include <cstdint>
#include <string>

#include "model/PlayState.h"

namespace hexmerge {

// The saved game's records of one game state, as the save store writes them, byte for byte: what
// the game keeps of a model state between runs.
struct StateRecords {
    std::string baseData;          // "BaseData": score, watch and the item library
    std::string currentAndStored;  // "NewAndSavePiece"
    std::string board;             // "Checkerboard"
    std::int32_t step = 0;         // "Step"
    std::string addStepTime;       // "AddStepTime"
    std::string advert;            // "Advert": the rescue and the refilled items
    std::string statistics;        // "Statis"
};

StateRecords FormatStateRecords(const model::PlayState& state);

}  // namespace hexmerge
