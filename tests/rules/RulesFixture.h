#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/routine/Routine.h"
#include "rules/RulesController.h"
#include "state/GameState.h"
#include "support/GameFixture.h"

namespace hexmerge::testing {

// Piece ids of the test table; a test names them all with `using namespace testing::pieces;`.
namespace pieces {
inline constexpr int kB1 = 101;  // score 10
inline constexpr int kB2 = 102;  // score 30
inline constexpr int kB3 = 103;  // score 90
inline constexpr int kB4 = 104;  // score 270
inline constexpr int kB5 = 105;  // score 810, the top basic level
inline constexpr int kAnimal = 201;
inline constexpr int kBird = 301;
inline constexpr int kTomb1 = 401;
inline constexpr int kStone2 = 502;  // never merges: fills cells that must stay put
inline constexpr int kBomb = 607;
}  // namespace pieces
using namespace pieces;

// Names each case of a table after its `name` field.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// A booted game whose loading screen has gone, with helpers to lay out a board and to run the
// rules until the chain of a turn has ended.
class RulesFixture : public GameFixture {
protected:
    // Far more frames than any chain of these tests needs; reaching it means the chain hangs.
    static constexpr int kFrameBudget = 5000;

    void SetUp() override {
        Boot();
        ASSERT_TRUE(m_main->Entered()) << m_main->StartupError();
        ASSERT_TRUE(RunUntilSettled());
    }

    static GameState& Store() { return GameState::Instance(); }
    static const PieceData* Piece(int id) { return GameState::Instance().GetPieceData(id); }

    void Put(int tag, int id, int stamp = 0) { Cell(tag).SetPiece(Piece(id), stamp); }
    void PutAll(std::initializer_list<int> tags, int id) {
        for (int tag : tags) {
            Put(tag, id);
        }
    }
    // Fills every empty cell except `keepEmpty` with a piece that never merges nor moves.
    void FillRest(std::initializer_list<int> keepEmpty = {}) {
        for (int tag = 1; tag <= 37; ++tag) {
            if (Cell(tag).m_pieceData == nullptr &&
                std::find(keepEmpty.begin(), keepEmpty.end(), tag) == keepEmpty.end()) {
                Put(tag, kStone2);
            }
        }
    }

    // The id on the cell, 0 for an empty cell.
    int IdAt(int tag) const {
        const PieceData* piece = Cell(tag).m_pieceData;
        return piece != nullptr ? piece->m_id : 0;
    }
    std::vector<int> TagsHolding(int id) const {
        std::vector<int> tags;
        for (int tag = 1; tag <= 37; ++tag) {
            if (IdAt(tag) == id) {
                tags.push_back(tag);
            }
        }
        return tags;
    }

    void Tap(int tag) { Cell(tag).OnClick.Fire(&Cell(tag)); }
    // Taps with `id` as the current piece.
    void TapWith(int tag, int id) {
        Store().SetCurrentPiece(Piece(id));
        Tap(tag);
    }

    bool Settled() const {
        return Logic().m_inputEnabled && engine::RoutineScheduler::BusyCount() == 0;
    }
    // Runs frames until the rules accept taps again and no animation is in flight.
    [[nodiscard]] bool RunUntilSettled() {
        for (int i = 0; i < kFrameBudget; ++i) {
            if (Settled()) {
                return true;
            }
            Frames(1);
        }
        return Settled();
    }
};

}  // namespace hexmerge::testing
