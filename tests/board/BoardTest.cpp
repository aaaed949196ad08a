// Tests of the board: its layout, neighbour links, group search, and its cells and their views.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "state/GameState.h"
#include "support/GameFixture.h"

namespace hexmerge {
namespace {

// Zero can stand for "no neighbour" because tags start at 1.
constexpr int kNone = 0;

// The board's layout: neighbour tags in directions 0 to 5 (0 = none), and positions with x in
// units of (sqrt 3 / 2) diameters and y in half diameters.
struct CellRow {
    int tag;
    // Adjacent cells are one diameter apart in these units. Cell 2 at (0, -2) is two half
    // diameters away from cell 1, and cell 3 at (1, -1) is sqrt(3/4 + 1/4) = 1 diameter away.
    int x;
    int y;
    // The index is the direction: 0 points to smaller y, and direction d + 3 (mod 6) points back.
    // Cell 1 has cell 2 in direction 0, and cell 2 has cell 1 in direction 3.
    std::array<int, 6> neighbors;
};

// Tags grow ring by ring from the centre: 1, then 2 to 7, 8 to 19 and 20 to 37, which makes 1 + 6
// + 12 + 18 = 37 cells.
constexpr std::array<CellRow, 37> kLayout{{
    {1, 0, 0, {2, 3, 4, 5, 6, 7}},
    {2, 0, -2, {8, 9, 3, 1, 7, 10}},
    {3, 1, -1, {9, 11, 12, 4, 1, 2}},
    {4, 1, 1, {3, 12, 13, 14, 5, 1}},
    {5, 0, 2, {1, 4, 14, 15, 16, 6}},
    {6, -1, 1, {7, 1, 5, 16, 17, 18}},
    {7, -1, -1, {10, 2, 1, 6, 18, 19}},
    {8, 0, -4, {20, 21, 9, 2, 10, 22}},
    {9, 1, -3, {21, 23, 11, 3, 2, 8}},
    {10, -1, -3, {22, 8, 2, 7, 19, 24}},
    {11, 2, -2, {23, 25, 26, 12, 3, 9}},
    {12, 2, 0, {11, 26, 27, 13, 4, 3}},
    {13, 2, 2, {12, 27, 28, 29, 14, 4}},
    {14, 1, 3, {4, 13, 29, 30, 15, 5}},
    {15, 0, 4, {5, 14, 30, 31, 32, 16}},
    {16, -1, 3, {6, 5, 15, 32, 33, 17}},
    {17, -2, 2, {18, 6, 16, 33, 34, 35}},
    {18, -2, 0, {19, 7, 6, 17, 35, 36}},
    {19, -2, -2, {24, 10, 7, 18, 36, 37}},
    {20, 0, -6, {kNone, kNone, 21, 8, 22, kNone}},
    {21, 1, -5, {kNone, kNone, 23, 9, 8, 20}},
    {22, -1, -5, {kNone, 20, 8, 10, 24, kNone}},
    {23, 2, -4, {kNone, kNone, 25, 11, 9, 21}},
    {24, -2, -4, {kNone, 22, 10, 19, 37, kNone}},
    {25, 3, -3, {kNone, kNone, kNone, 26, 11, 23}},
    {26, 3, -1, {25, kNone, kNone, 27, 12, 11}},
    {27, 3, 1, {26, kNone, kNone, 28, 13, 12}},
    {28, 3, 3, {27, kNone, kNone, kNone, 29, 13}},
    {29, 2, 4, {13, 28, kNone, kNone, 30, 14}},
    {30, 1, 5, {14, 29, kNone, kNone, 31, 15}},
    {31, 0, 6, {15, 30, kNone, kNone, kNone, 32}},
    {32, -1, 5, {16, 15, 31, kNone, kNone, 33}},
    {33, -2, 4, {17, 16, 32, kNone, kNone, 34}},
    {34, -3, 3, {35, 17, 33, kNone, kNone, kNone}},
    {35, -3, 1, {36, 18, 17, 34, kNone, kNone}},
    {36, -3, -1, {37, 19, 18, 35, kNone, kNone}},
    {37, -3, -3, {kNone, 24, 19, 36, kNone, kNone}},
}};

class BoardTest : public testing::GameFixture {
protected:
    void SetUp() override { Boot(); }
    // Pieces come from the loaded table, so the same id gives a row that can be compared by
    // pointer.
    const PieceData* Piece(int id) const { return GameState::Instance().GetPieceData(id); }
    // A stamp of 0 leaves the cell's placement stamp as it was, so tests that only care about
    // pieces do not disturb it.
    void Put(int tag, int pieceId) { Cell(tag).SetPiece(Piece(pieceId), 0); }
    // Keeps the order of the cells, so comparing the result also checks the order in which a
    // search found them.
    std::vector<int> Tags(const std::vector<BoardCell*>& cells) const {
        std::vector<int> tags;
        for (const BoardCell* c : cells) {
            tags.push_back(c->m_tag);
        }
        return tags;
    }
};

TEST_F(BoardTest, BuiltBoardMatchesTheLayoutTable) {
    ASSERT_EQ(Logic().m_cells.size(), 37u);
    // Positions are measured from cell 1, so the test does not depend on where the board itself is
    // placed.
    const engine::Vec3 centre = Cell(1).gameObject().localPosition();
    const float dx = std::sqrt(3.0f) / 2 * BoardCell::s_diameter;
    const float dy = BoardCell::s_diameter / 2.0f;
    for (const CellRow& row : kLayout) {
        SCOPED_TRACE("cell " + std::to_string(row.tag));
        const BoardCell& cell = Cell(row.tag);
        EXPECT_EQ(cell.m_tag, row.tag);
        for (int d = 0; d < 6; ++d) {
            const BoardCell* n = cell.m_neighbors[d];
            // A missing link is turned into kNone, so edge cells are checked for having no
            // neighbour where the table has none.
            EXPECT_EQ(n != nullptr ? n->m_tag : kNone, row.neighbors[d]) << "direction " << d;
        }
        const engine::Vec3 at = cell.gameObject().localPosition();
        EXPECT_NEAR(at.x - centre.x, row.x * dx, 0.01);
        EXPECT_NEAR(at.y - centre.y, row.y * dy, 0.01);
    }
}

TEST_F(BoardTest, NeighbourLinksAreSymmetricAndMatchDistances) {
    // Runs over ordered pairs, so every link is looked at from both of its ends.
    for (BoardCell* a : Logic().m_cells) {
        for (BoardCell* b : Logic().m_cells) {
            if (a == b) {
                continue;
            }
            const engine::Vec3 d =
                a->gameObject().localPosition() - b->gameObject().localPosition();
            // Neighbours are exactly one diameter apart and the next nearest cells about 1.73
            // diameters, so a small tolerance is enough to tell them apart.
            const bool adjacent = std::abs(d.Length() - BoardCell::s_diameter) < 0.5f;
            int direction = -1;
            for (int i = 0; i < 6; ++i) {
                if (a->m_neighbors[i] == b) {
                    direction = i;
                }
            }
            // Checks both ways at once: a link between distant cells fails, and so does a missing
            // link between touching ones.
            EXPECT_EQ(direction >= 0, adjacent) << a->m_tag << " and " << b->m_tag;
            if (direction >= 0) {
                EXPECT_EQ(b->m_neighbors[BoardCell::Opposite(direction)], a);
            }
        }
    }
}

TEST_F(BoardTest, CornersHaveThreeNeighboursRingThreeFourInnerSix) {
    const std::set<int> corners{20, 25, 28, 31, 34, 37};
    for (const BoardCell* cell : Logic().m_cells) {
        int count = 0;
        for (const BoardCell* n : cell->m_neighbors) {
            count += n != nullptr;
        }
        // Tags from 20 up form the outer ring. Corner 20 touches 21, 8 and 22, which makes three;
        // cell 21 beside it touches 23, 9, 8 and 20, which makes four.
        const int expected = corners.count(cell->m_tag) ? 3 : (cell->m_tag >= 20 ? 4 : 6);
        EXPECT_EQ(count, expected) << "cell " << cell->m_tag;
    }
}

TEST_F(BoardTest, GroupSearchFindsConnectedEqualPiecesBreadthFirst) {
    auto* board = Logic().m_board;
    Put(1, 101);
    // The start cell belongs to its own group, so a lone piece gives a group of one, not an empty
    // one.
    EXPECT_EQ(Tags(board->GetConnectedGroup(&Cell(1))), (std::vector<int>{1}));

    // A ring of equal pieces around the centre, which holds another piece.
    Put(1, 102);
    for (int tag = 2; tag <= 7; ++tag) {
        Put(tag, 101);
    }
    Put(8, 101);   // attached to 2
    Put(20, 101);  // attached to 8 only
    Put(12, 101);  // touches nothing equal... but 3 and 4 both neighbour it
    // Neighbours are taken in direction order. Cell 2 adds 8, 3 and 7; then 8 adds 20, 3 adds 12
    // and 4, 7 adds 6, and 4 adds 5. Cell 12 is reached from 3 first and is not added again from
    // 4.
    EXPECT_EQ(Tags(board->GetConnectedGroup(&Cell(2))),
              (std::vector<int>{2, 8, 3, 7, 20, 12, 4, 6, 5}));

    // Equal kind and level is not enough: pieces compare by id.
    Put(9, 102);
    // Cell 1 also holds 102 but does not touch cell 9, and the filled cells that do touch it, 2, 3
    // and 8, hold 101.
    EXPECT_EQ(Tags(board->GetConnectedGroup(&Cell(9))), (std::vector<int>{9}));
}

TEST_F(BoardTest, GroupSearchFromSeveralSeedsScansFromTheStartIndex) {
    auto* board = Logic().m_board;
    Put(2, 101);
    Put(3, 101);
    Put(8, 101);
    // The vector is both input and output: the search appends to the seeds it was given.
    std::vector<BoardCell*> seeds{&Cell(2), &Cell(3)};
    // The only equal neighbour of cell 3 is cell 2, which is already in the list, so nothing is
    // added. Cell 8 touches cell 2 but not cell 3.
    board->GetConnectedGroup(seeds, 1);  // only cell 3 is scanned at first
    EXPECT_EQ(Tags(seeds), (std::vector<int>{2, 3}));
    // Starting at index 0 scans cell 2 as well, which brings in cell 8.
    board->GetConnectedGroup(seeds, 0);
    EXPECT_EQ(Tags(seeds), (std::vector<int>{2, 3, 8}));
}

TEST_F(BoardTest, PiecesWithoutMergeStillJoinAGroup) {
    Put(1, 201);  // creatures do not start merges but are equal to each other
    Put(2, 201);
    EXPECT_EQ(Tags(Logic().m_board->GetConnectedGroup(&Cell(1))), (std::vector<int>{1, 2}));
}

TEST_F(BoardTest, EmptyAndPickupQueries) {
    auto* board = Logic().m_board;
    EXPECT_TRUE(board->HasEmptyCell());
    EXPECT_FALSE(board->HasCollectableCell());
    // Every cell has to be filled, since a single empty one keeps HasEmptyCell true.
    for (int tag = 1; tag <= 37; ++tag) {
        Put(tag, 101);
    }
    EXPECT_FALSE(board->HasEmptyCell());
    Put(30, 403);  // the top tomb carries a drop
    EXPECT_TRUE(board->HasCollectableCell());
    board->Clear();
    EXPECT_TRUE(board->HasEmptyCell());
    EXPECT_EQ(Cell(30).m_pieceData, nullptr);
}

TEST_F(BoardTest, SetPieceKeepsOrClearsTheStamp) {
    BoardCell& cell = Cell(5);
    cell.SetPiece(Piece(101), 12);
    EXPECT_EQ(cell.m_placementStamp, 12);
    cell.SetPiece(Piece(102), 0);
    EXPECT_EQ(cell.m_placementStamp, 12) << "a stamp of 0 keeps the previous one";
    EXPECT_EQ(cell.m_pieceData, Piece(102));
    // Removing the piece resets the stamp to 0 even though 40 is passed: the stamp belongs to a
    // piece, not to the empty cell.
    cell.SetPiece(nullptr, 40);
    EXPECT_EQ(cell.m_placementStamp, 0);
}

TEST_F(BoardTest, ScoreCoefficientLabel) {
    BoardCell& cell = Cell(3);
    // The coefficient is a percentage and the label shows only the part above 100: 150 gives
    // "+50%", and 100 hides the label.
    cell.SetScoreCoefficient(150);
    EXPECT_TRUE(cell.m_bonusText->gameObject().activeSelf());
    EXPECT_EQ(cell.m_bonusText->text, "+50%");
    cell.SetScoreCoefficient(100);
    EXPECT_FALSE(cell.m_bonusText->gameObject().activeSelf());

    bool done = false;
    // Adds to the current 100, giving 125. The value and the text change at once, while the
    // callback waits for the label's animation.
    cell.AddScoreCoefficient(25, [&done] { done = true; });
    EXPECT_EQ(cell.m_scoreCoefficient, 125);
    EXPECT_EQ(cell.m_bonusText->text, "+25%");
    EXPECT_FALSE(done) << "the label scales in over the next frames";
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(cell.m_bonusText->gameObject().localScale(), 1);
}

TEST_F(BoardTest, MoveEnableSeesEmptyNeighboursAndOptionallyBirds) {
    for (int tag = 1; tag <= 7; ++tag) {
        Put(tag, 301);  // birds all around cell 1
    }
    Put(1, 201);
    // All six neighbours hold birds, so there is no empty cell to go to; passing true makes cells
    // with birds count as well.
    EXPECT_FALSE(Cell(1).CanMove(false));
    EXPECT_TRUE(Cell(1).CanMove(true));
    // One empty neighbour is enough for a move.
    Cell(4).SetPiece(nullptr, 0);
    EXPECT_TRUE(Cell(1).CanMove(false));
}

TEST_F(BoardTest, DrawingShowsLevelOnlyForMultiLevelKinds) {
    BoardCell& cell = Cell(6);
    cell.SetPiece(Piece(103), 0);
    EXPECT_TRUE(cell.PieceView()->activeSelf());
    EXPECT_EQ(cell.m_levelText->text, "3");
    // The icon sits 9 units up when a level is shown below; kinds without a level number have it
    // in the centre.
    EXPECT_EQ(cell.m_iconImage->gameObject().localPosition(), (engine::Vec3{0, 9, 0}));
    EXPECT_TRUE(cell.m_backgroundImage->enabled());

    cell.SetPiece(Piece(201), 0);  // a single-level kind
    EXPECT_EQ(cell.m_levelText->text, "");
    EXPECT_EQ(cell.m_iconImage->gameObject().localPosition(), (engine::Vec3{0, 0, 0}));
    cell.SetPiece(Piece(605), 0);  // an item
    EXPECT_EQ(cell.m_levelText->text, "");

    // Leaves the scale and offset an unfinished animation would leave, so the next drawing has
    // something to reset.
    cell.PieceView()->SetLocalScale(0.3f);
    cell.PieceView()->SetLocalPosition({5, 5, 0});
    cell.SetPiece(nullptr, 0);
    EXPECT_FALSE(cell.PieceView()->activeSelf());
    EXPECT_EQ(cell.PieceView()->localScale(), 1) << "drawing ends any animation's trace";
    EXPECT_EQ(cell.PieceView()->localPosition(), (engine::Vec3{0, 0, 0}));
}

TEST_F(BoardTest, TapOnACellRaisesItsClickWithTheCell) {
    BoardCell* tapped = nullptr;
    Cell(17).OnClick.Add([&tapped](BoardCell* c) { tapped = c; });
    // The tap goes in through the button component, so this covers the link from the button to the
    // cell's own event.
    EXPECT_TRUE(Cell(17).gameObject().GetComponent<engine::Button>()->Tap());
    EXPECT_EQ(tapped, &Cell(17));
    EXPECT_FLOAT_EQ(
        Cell(17).gameObject().GetComponent<engine::Image>()->alphaHitTestMinimumThreshold, 0.1f);
}

}  // namespace
}  // namespace hexmerge
