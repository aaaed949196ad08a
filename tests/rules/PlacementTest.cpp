// Tests of placing: the current, ready and item pieces, refused taps and closing each turn.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesFixture.h"
#include "ui/ItemBarIcon.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {

using namespace testing::pieces;

class PlacementTest : public testing::RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        Store().OnCurrentPieceChange.Add([this] { ++m_draws; });
    }
    int m_draws = 0;
};

TEST_F(PlacementTest, ATapPlacesTheCurrentPieceAfterDrawingTheNextOne) {
    Store().SetCurrentPiece(Piece(kB1));
    m_draws = 0;
    bool cellWasEmptyAtTheDraw = false;
    Store().OnCurrentPieceChange.Add(
        [&] { cellWasEmptyAtTheDraw = Cell(1).m_pieceData == nullptr; });

    Tap(1);

    EXPECT_EQ(m_draws, 1);
    EXPECT_TRUE(cellWasEmptyAtTheDraw);
    EXPECT_EQ(IdAt(1), kB1);
    EXPECT_EQ(Cell(1).m_placementStamp, 1);
    EXPECT_LT(Cell(1).PieceView()->localScale(), 0.5f) << "the piece grows from nothing";
    EXPECT_FALSE(Logic().m_inputEnabled);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Cell(1).PieceView()->localScale(), 1.0f);
    EXPECT_EQ(Logic().m_turnNumber, 2);
}

// From the tap to the end of the chain (a merge, its result and a creature's walk) every tap is
// dropped, then the next one is taken.
TEST_F(PlacementTest, TapsAreRefusedUntilTheChainHasEnded) {
    PutAll({2, 3}, kB1);
    Put(31, kAnimal);
    TapWith(1, kB1);
    // Set without its event, so that no redraw of the screen keeps an animation running.
    Store().m_currentPiece = Piece(kB2);
    Tap(20);
    EXPECT_EQ(IdAt(20), 0) << "a second tap in the same frame";
    int lockedFrames = 0;
    while (!Logic().m_inputEnabled && lockedFrames < kFrameBudget) {
        Tap(20);
        EXPECT_EQ(IdAt(20), 0);
        Frames(1);
        ++lockedFrames;
    }
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_GT(lockedFrames, 10);
    EXPECT_EQ(IdAt(1), kB2);
    EXPECT_EQ(IdAt(31), 0) << "the animal has walked";
    EXPECT_EQ(Logic().m_turnNumber, 2);

    Tap(20);
    EXPECT_EQ(IdAt(20), kB2);
}

// A restored cell may carry any stamp; the controller's own count starts at 1 all the same.
TEST_F(PlacementTest, StampsCountUpFromOneInEveryProcess) {
    Put(12, kB3, 50);
    TapWith(1, kB1);
    ASSERT_TRUE(RunUntilSettled());
    TapWith(20, kB2);
    ASSERT_TRUE(RunUntilSettled());
    Logic().SetCellPieces({&Cell(30), &Cell(25)}, {Piece(kB1), Piece(kB2)}, true);
    ASSERT_TRUE(RunUntilSettled());

    EXPECT_EQ(Cell(1).m_placementStamp, 1);
    EXPECT_EQ(Cell(20).m_placementStamp, 2);
    EXPECT_EQ(Cell(30).m_placementStamp, 3);
    EXPECT_EQ(Cell(25).m_placementStamp, 4);
    EXPECT_EQ(Cell(12).m_placementStamp, 50);
    EXPECT_EQ(Logic().m_placementStamp, 5);
    EXPECT_EQ(Logic().m_turnNumber, 4);
}

TEST_F(PlacementTest, AReadyPieceGoesDownWithoutSpendingTheCurrentOne) {
    Store().SetCurrentPiece(Piece(kB1));
    Store().SetReadyPiece(Piece(kB3));
    m_draws = 0;
    Tap(1);
    EXPECT_EQ(IdAt(1), kB3);
    EXPECT_EQ(Store().ReadyPiece(), nullptr);
    EXPECT_EQ(Store().m_currentPiece, Piece(kB1));
    EXPECT_EQ(m_draws, 0);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Logic().m_turnNumber, 2) << "the placement still ends its turn";
}

TEST_F(PlacementTest, AChosenLibraryPieceIsTakenFromTheLibraryInsteadOfADraw) {
    const int seedId = 604;  // an ordinary piece of the item kind
    Store().SetCurrentPiece(Piece(kB1));
    Store().AddLibraryItem(seedId, 2);
    Store().m_chosenItem = Piece(seedId);
    m_draws = 0;
    Tap(1);
    EXPECT_EQ(IdAt(1), seedId);
    EXPECT_EQ(Store().LibraryItemCount(seedId), 1);
    EXPECT_EQ(Store().m_currentPiece, Piece(kB1));
    EXPECT_EQ(m_draws, 0);
}

TEST_F(PlacementTest, ALibraryItemCastSpendsOneAndDeselectsWithoutADraw) {
    constexpr int kTrapItem = 605;
    Store().SetCurrentPiece(Piece(kB1));
    Store().AddLibraryItem(kTrapItem, 2);
    ASSERT_TRUE(RunUntilSettled());
    // Selects the trap on the bar.
    MainScreen::Instance->m_itemIcons.at(0)->gameObject().GetComponent<engine::Button>()->Tap();
    ASSERT_EQ(Store().m_chosenItem, Piece(kTrapItem));
    const int held = Store().LibraryItemCount(kTrapItem);
    m_draws = 0;

    Tap(5);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_TRUE(Cell(5).HasBuff(2)) << "the trap lies on the cell";
    EXPECT_EQ(Store().LibraryItemCount(kTrapItem), held - 1);
    EXPECT_EQ(Store().m_chosenItem, nullptr);
    EXPECT_EQ(MainScreen::Instance->m_selectedItem, nullptr);
    EXPECT_EQ(Store().m_currentPiece, Piece(kB1));
    EXPECT_EQ(m_draws, 0);
    EXPECT_EQ(Logic().m_turnNumber, 2) << "the cast closes the turn";
}

TEST_F(PlacementTest, AFailedCastOfTheNewItemKeepsItAndStillClosesTheTurn) {
    Store().SetCurrentPiece(Piece(kBomb));  // a bomb over an empty board finds nothing
    ASSERT_TRUE(RunUntilSettled());
    m_draws = 0;
    Tap(1);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Store().m_currentPiece, Piece(kBomb));
    EXPECT_EQ(m_draws, 0);
    EXPECT_EQ(IdAt(1), 0);
    EXPECT_EQ(Logic().m_turnNumber, 2);
}

struct IdleTapCase {
    std::string name;
    int occupantId;  // on the tapped cell before the tap, 0 for none
    int newPieceId;
    int libPieceId;    // 0: no library item chosen
    int readyPieceId;  // 0: no ready piece
};

void PrintTo(const IdleTapCase& c, std::ostream* os) {
    *os << c.name;
}

class IdleTapTest : public PlacementTest, public ::testing::WithParamInterface<IdleTapCase> {};

// A pickup of a piece without a drop fails, and a ready piece only goes on an empty cell. Neither
// may touch the board, the current piece or the turn.
TEST_P(IdleTapTest, TheTapChangesNothing) {
    const IdleTapCase& c = GetParam();
    if (c.occupantId != 0) {
        Put(1, c.occupantId, 7);
    }
    Store().SetCurrentPiece(Piece(c.newPieceId));
    Store().m_chosenItem = c.libPieceId != 0 ? Piece(c.libPieceId) : nullptr;
    Store().SetReadyPiece(c.readyPieceId != 0 ? Piece(c.readyPieceId) : nullptr);
    ASSERT_TRUE(RunUntilSettled()) << "the screen has shown the pieces";
    m_draws = 0;

    Tap(1);

    EXPECT_EQ(IdAt(1), c.occupantId);
    EXPECT_EQ(Cell(1).m_placementStamp, c.occupantId != 0 ? 7 : 0);
    EXPECT_EQ(Store().m_currentPiece, Piece(c.newPieceId));
    EXPECT_EQ(m_draws, 0);
    EXPECT_TRUE(Logic().m_inputEnabled);
    EXPECT_EQ(engine::RoutineScheduler::BusyCount(), 0u);
    EXPECT_EQ(Logic().m_placementStamp, 1);
    EXPECT_EQ(Logic().m_turnNumber, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, IdleTapTest,
    ::testing::Values(IdleTapCase{"OrdinaryPieceOnAnOccupiedCell", kB2, kB1, 0, 0},
                      IdleTapCase{"ReadyPieceOnAnOccupiedCell", kB2, kB1, 0, kB3}),
    testing::CaseName());

// A scripted game with random taps: every turn ends with the lock released, the queue empty and
// the turn counter one further, until the board is full.
TEST_F(PlacementTest, EveryTurnOfARandomGameEndsAndClosesOnce) {
    int turns = 0;
    int lastScore = 0;
    while (Logic().m_board->HasEmptyCell() && turns < 200) {
        if (Store().m_currentPiece == nullptr || Store().m_currentPiece->m_skillId != 0) {
            Store().SetCurrentPiece(Piece(kB1));
        }
        std::vector<int> empty = TagsHolding(0);
        Tap(empty[engine::Random::Instance().Range(0, static_cast<int>(empty.size()))]);
        ++turns;
        ASSERT_TRUE(RunUntilSettled()) << "turn " << turns;
        EXPECT_TRUE(Logic().m_mergeQueue.empty());
        EXPECT_EQ(Logic().m_turnNumber, turns + 1);
        EXPECT_GE(Store().m_score, lastScore);
        lastScore = Store().m_score;
    }
    EXPECT_GT(turns, 20);
}

}  // namespace
}  // namespace hexmerge
