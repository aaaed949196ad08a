#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/RandomSource.h"
#include "model/BoardShape.h"
#include "model/CountList.h"

namespace hexmerge::model {

// A buff on a cell: it stays when the piece changes or leaves.
struct BuffState {
    int id = 0;
    // How often the buff has been triggered; a seed that never grew turns into a stone.
    int triggerCount = 0;
    friend bool operator==(const BuffState&, const BuffState&) = default;
};

struct CellState {
    int pieceId = 0;  // 0: empty
    // The running number of the placement that put the piece here (0 for a creature that moved
    // and for a piece grown or swapped in place); creatures move most recent first.
    int stamp = 0;
    int coefficient = 100;  // the cell's score factor in percent
    std::vector<BuffState> buffs;

    bool IsEmpty() const { return pieceId == 0; }
    bool HasBuff(int buffId) const;
    friend bool operator==(const CellState&, const CellState&) = default;
};

struct Statistics {
    std::int32_t rewardViews = 0;
    std::int32_t stepsUsed = 0;
    std::int32_t mergeCount = 0;
    CountList drawnPieces;
    CountList piecesMade;
    CountList skillUses;
    friend bool operator==(const Statistics&, const Statistics&) = default;
};

// The question a message puts to the player; the next answer is given to it.
enum class Question : int {
    None = 0,
    CollectReward,       // a full board with a piece to collect: "ok"
    UseLibraryItem,      // a full board and a bomb or refresh in the bar: "ok"
    RescueUsedAllItems,  // nothing left to try: "ok" ends the game
    RescueUsed,          // "yes" keeps looking, "no" ends the game
    RescueOffer,         // "yes" empties five cells, "no" ends the game
    NoSteps,             // "yes" adds steps
    RefillOffer,         // "yes" refills the empty bar item `questionItem`
    AlreadyRefilled,     // "ok"
};

// The whole game in play as a plain value: copy it to try a move, compare two games, keep one
// for later. Nothing in it points anywhere; pieces are named by id (0 for none).
struct PlayState {
    std::array<CellState, BoardShape::kCellCount> cells;
    int currentPiece = 0;
    int storedPiece = 0;
    int chosenItem = 0;  // the library item chosen for the next tap
    int readyPiece = 0;  // a piece lifted off the board that must be placed again
    std::vector<std::pair<int, std::int32_t>> library;  // (item id, count) in bar order
    std::int32_t score = 0;
    std::int32_t step = 0;
    std::int32_t watch = 0;
    std::int64_t lastAddStepTime = 0;
    bool rescueUsed = false;
    std::vector<int> refilledItems;
    Statistics statistics;

    int turnNumber = 1;
    int nextStamp = 1;
    // False while a turn's chain runs; a tap then does nothing.
    bool inputEnabled = true;
    Question question = Question::None;
    int questionItem = 0;
    // The end-of-game panel is shown: the game is over until it restarts.
    bool gameOver = false;
    // A new game stops the step clock until the program starts again.
    bool stepClockStopped = false;

    engine::RandomSource random;

    CellState& Cell(int tag) { return cells[tag - 1]; }
    const CellState& Cell(int tag) const { return cells[tag - 1]; }
    std::int32_t LibraryCount(int itemId) const;

    friend bool operator==(const PlayState&, const PlayState&) = default;
};

}  // namespace hexmerge::model
