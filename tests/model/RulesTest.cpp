// The rules on their own: a hand-made table, a state laid out in code, no scene and no files.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/Rules.h"
#include "model/SmallTables.h"

namespace hexmerge::model {
namespace {

class RulesTest : public ::testing::Test {
protected:
    RulesTest() : m_state(NewGame(m_tables, engine::RandomSource(1), 0)) {}

    Events Tap(int tag) { return Play(m_state, Action::Tap(tag), m_tables); }

    // Every cell but `free` holds a stone. Stones merge only when a merge check reaches them,
    // which only cells a turn changes get.
    void FillBoardExcept(std::initializer_list<int> free) {
        for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
            const bool keepFree = std::find(free.begin(), free.end(), tag) != free.end();
            m_state.Cell(tag).pieceId = keepFree ? 0 : 501;
        }
    }

    static std::vector<EventKind> Kinds(const Events& events) {
        std::vector<EventKind> kinds;
        for (const Event& event : events) {
            kinds.push_back(event.kind);
        }
        return kinds;
    }

    static int IndexOf(const Events& events, EventKind kind, int from = 0) {
        for (int i = from; i < static_cast<int>(events.size()); ++i) {
            if (events[i].kind == kind) {
                return i;
            }
        }
        return -1;
    }

    const RuleTables m_tables = SmallTables();
    PlayState m_state;
};

TEST_F(RulesTest, NeighboursAreMutualAndTheCentreTouchesTheFirstRing) {
    const BoardShape& shape = BoardShape::Get();
    std::vector<int> centre(shape.Neighbors(1).begin(), shape.Neighbors(1).end());
    std::sort(centre.begin(), centre.end());
    EXPECT_EQ(centre, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    int edges = 0;
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        for (int direction = 0; direction < 6; ++direction) {
            const int other = shape.Neighbor(tag, direction);
            if (other != BoardShape::kNoCell) {
                ++edges;
                EXPECT_EQ(shape.Neighbor(other, (direction + 3) % 6), tag);
            }
        }
    }
    // A hexagon of side 4 has 90 neighbouring pairs.
    EXPECT_EQ(edges, 2 * 90);
}

TEST_F(RulesTest, ThreeEqualPiecesMergeOntoTheTappedCellAndScore) {
    const std::array<int, 6>& ring = BoardShape::Get().Neighbors(1);
    m_state.Cell(ring[0]).pieceId = 101;
    m_state.Cell(ring[1]).pieceId = 101;
    m_state.currentPiece = 101;

    const Events events = Tap(1);

    EXPECT_EQ(m_state.Cell(1).pieceId, 102);
    EXPECT_TRUE(m_state.Cell(ring[0]).IsEmpty());
    EXPECT_TRUE(m_state.Cell(ring[1]).IsEmpty());
    // The merged-onto cell and the first piece found are paid by the next level's worth: the
    // score is the third piece's 10 and the next level's 30.
    EXPECT_EQ(m_state.score, 40);
    EXPECT_EQ(m_state.turnNumber, 2);
    EXPECT_EQ(m_state.statistics.mergeCount, 1);
    EXPECT_TRUE(m_state.inputEnabled);
    // The piece is placed and its sound plays before the merge sounds and flies.
    const int placed = IndexOf(events, EventKind::Placed);
    const int placeSound = IndexOf(events, EventKind::SoundPlayed);
    const int mergeSound = IndexOf(events, EventKind::SoundPlayed, placeSound + 1);
    ASSERT_GE(placed, 0);
    EXPECT_LT(placed, placeSound);
    EXPECT_EQ(events[mergeSound].amount, static_cast<int>(Sound::Merge));
    EXPECT_EQ(IndexOf(events, EventKind::MergeStarted), mergeSound + 1);
    EXPECT_EQ(events[mergeSound + 1].piece, 102);
    EXPECT_EQ(events[mergeSound + 1].amount, 40);
    EXPECT_EQ(events.back().kind, EventKind::TurnClosed);
}

TEST_F(RulesTest, TwoEqualPiecesDoNotMerge) {
    m_state.Cell(BoardShape::Get().Neighbor(1, 0)).pieceId = 101;
    m_state.currentPiece = 101;
    const Events events = Tap(1);
    EXPECT_EQ(m_state.Cell(1).pieceId, 101);
    EXPECT_EQ(IndexOf(events, EventKind::MergeStarted), -1);
    EXPECT_EQ(m_state.score, 0);
}

TEST_F(RulesTest, ACopyPlaysOnWithoutTouchingTheOriginal) {
    m_state.currentPiece = 101;
    const PlayState original = m_state;
    PlayState copy = m_state;
    PlayState twin = m_state;
    const Events copyEvents = Play(copy, Action::Tap(5), m_tables);
    const Events twinEvents = Play(twin, Action::Tap(5), m_tables);
    EXPECT_EQ(m_state, original);
    EXPECT_NE(copy, original);
    // The same state and action give the same game, random draws included.
    EXPECT_EQ(copy, twin);
    EXPECT_EQ(Kinds(copyEvents), Kinds(twinEvents));
}

TEST_F(RulesTest, AnEnclosedAnimalBecomesATombAndTheTurnCloses) {
    FillBoardExcept({1});
    m_state.Cell(2).pieceId = 201;
    m_state.currentPiece = 101;
    Tap(1);
    EXPECT_EQ(m_state.Cell(2).pieceId, 401);
    EXPECT_EQ(m_state.turnNumber, 2);
}

TEST_F(RulesTest, AFullBoardOffersTheRescueOnceAndEndsWhenItIsRefused) {
    FillBoardExcept({1});
    m_state.library.clear();
    m_state.currentPiece = 101;
    Tap(1);
    ASSERT_EQ(m_state.question, Question::RescueOffer);
    // A tap while the question is open is not for the board.
    const PlayState asked = m_state;
    EXPECT_TRUE(Tap(2).empty());
    EXPECT_EQ(m_state, asked);

    Play(m_state, Action::Reply(Answer::Yes), m_tables);
    EXPECT_TRUE(m_state.rescueUsed);
    const auto empty = std::count_if(m_state.cells.begin(), m_state.cells.end(),
                                     [](const CellState& cell) { return cell.IsEmpty(); });
    EXPECT_EQ(empty, 5);
    EXPECT_EQ(m_state.statistics.rewardViews, 1);

    FillBoardExcept({1});
    Tap(1);
    ASSERT_EQ(m_state.question, Question::RescueUsed);
    Play(m_state, Action::Reply(Answer::No), m_tables);
    EXPECT_TRUE(m_state.gameOver);
    EXPECT_TRUE(Tap(2).empty());
}

TEST_F(RulesTest, ATrapTurnsAnArrivingCreatureIntoATomb) {
    FillBoardExcept({1, 2});
    int fox = 0;
    for (int neighbor : BoardShape::Get().Neighbors(2)) {
        if (neighbor != BoardShape::kNoCell && neighbor != 1) {
            fox = neighbor;
        }
    }
    m_state.Cell(fox).pieceId = 201;
    m_state.Cell(2).buffs.push_back(BuffState{buff_id::kTrap, 0});
    m_state.currentPiece = 101;
    // Once cell 1 is taken, the fox's only way out is the trapped cell.
    Tap(1);
    EXPECT_TRUE(m_state.Cell(fox).IsEmpty());
    EXPECT_EQ(m_state.Cell(2).pieceId, 401);
    EXPECT_TRUE(m_state.Cell(2).HasBuff(buff_id::kTrap));
}

TEST_F(RulesTest, ChoosingABarItemCastsItInsteadOfTheCurrentPiece) {
    m_state.currentPiece = 101;
    Play(m_state, Action::BarItem(0), m_tables);  // the trap
    ASSERT_EQ(m_state.chosenItem, 605);
    Tap(4);
    EXPECT_TRUE(m_state.Cell(4).HasBuff(buff_id::kTrap));
    EXPECT_EQ(m_state.LibraryCount(605), 0);
    EXPECT_EQ(m_state.chosenItem, 0);
    EXPECT_EQ(m_state.currentPiece, 101);
    // An empty item offers its refill.
    Play(m_state, Action::BarItem(0), m_tables);
    EXPECT_EQ(m_state.question, Question::RefillOffer);
}

}  // namespace
}  // namespace hexmerge::model
