// The refresh: shuffles every piece of the board to a random cell, gliding their views.
#include "skills/RefreshSkill.h"

#include <numeric>
#include <utility>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "motion/UniformMove.h"
#include "rules/RulesController.h"

namespace hexmerge {

// Draws a permutation of all cell indices, empty cells included, so no two pieces can get the same
// target. With order {2, 1, 0} the piece of cell 0 goes to cell 2, that of cell 1 stays, and that
// of cell 2 goes to cell 0. Only views move here; Land changes the cells.
void RefreshSkill::Cast(BoardCell* /*cell*/, CompleteCallback callback) {
    const std::vector<BoardCell*>& board = RulesController::Instance->m_cells;
    const int cellCount = static_cast<int>(board.size());
    std::vector<int> indices(board.size());
    std::iota(indices.begin(), indices.end(), 0);
    const std::vector<int> order = Disorder(indices);

    // Shared because the cast returns while the views still glide; the move's handler keeps the
    // flight alive until it lands.
    auto flight = std::make_shared<Flight>();
    bool hasPiece = false;
    for (int i = 0; i < cellCount; ++i) {
        BoardCell* from = board[i];
        if (from->m_pieceData == nullptr) {
            continue;
        }
        hasPiece = true;
        if (order[i] == i) {
            continue;
        }
        // Moving pieces pass over the ones that stay; the first one found is drawn topmost.
        const int moving = static_cast<int>(flight->fromList.size());
        from->gameObject().SetSiblingIndex(cellCount - 1 - moving);
        BoardCell* target = board[order[i]];
        flight->fromList.push_back(from);
        flight->targetList.push_back(target);
        flight->transformList.push_back(from->PieceView());
        flight->startPosList.push_back(from->gameObject().worldPosition());
        flight->endPosList.push_back(target->gameObject().worldPosition());
    }
    if (!hasPiece) {
        Report(callback, false);
        return;
    }
    // Every piece drew its own cell: a valid cast with nothing to glide, so it reports at once and
    // input is never switched off.
    if (flight->fromList.empty()) {
        Report(callback, true);
        return;
    }
    flight->callback = std::move(callback);
    RulesController::Instance->m_inputEnabled = false;
    UniformMove::MoveList(flight->transformList, flight->startPosList, flight->endPosList,
                          [flight](engine::GameObject* /*arrived*/, int surplus) {
                              if (surplus == 0) {
                                  Land(*flight);
                              }
                          });
}

// Reads and empties all source cells before filling any target, because a target can be another
// piece's source; moving them one by one could overwrite a piece not yet read.
void RefreshSkill::Land(const Flight& flight) {
    std::vector<const PieceData*> pieces;
    pieces.reserve(flight.fromList.size());
    for (BoardCell* from : flight.fromList) {
        pieces.push_back(from->m_pieceData);
        from->SetPiece(nullptr, 0);
    }
    RulesController& logic = *RulesController::Instance;
    logic.m_inputEnabled = true;
    logic.SetCellPieces(flight.targetList, pieces, false);
    Report(flight.callback, true);
}

// Draws a random position among the values left and erases it, so no value is lost or repeated.
// From {0, 1, 2}, the positions 1, 1, 0 give {1, 2, 0}.
std::vector<int> RefreshSkill::Disorder(std::vector<int>& list) {
    std::vector<int> result;
    result.reserve(list.size());
    while (!list.empty()) {
        const int index = engine::Random::Instance().Range(0, static_cast<int>(list.size()));
        result.push_back(list[index]);
        list.erase(list.begin() + index);
    }
    return result;
}

}  // namespace hexmerge
