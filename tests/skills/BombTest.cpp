// Tests of the bomb: the cleared area, picked-up drops, its score and the board bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "skills/SkillFixture.h"
#include "tables/Constants.h"
#include "ui/DropAnimation.h"

namespace hexmerge {
namespace {

using skilltesting::GameSnapshot;
using skilltesting::LibraryRecorder;

// Casts the bomb on boards built piece by piece and compares what it clears, scores and grants
// with the state read just before the cast. Expected values are that earlier state plus the wanted
// differences, so the snapshot comparisons also show side effects elsewhere on the board. The
// areas lie around cell 1, whose neighbours are picked by slot, except in the test of edge cell
// 37.
constexpr int kTrapItem = 605;

class BombTest : public skilltesting::SkillFixture {
protected:
    // The slot has to be one that exists, because a cell at the edge holds null in its missing
    // slots.
    int NeighborTag(int tag, int slot) const { return Cell(tag).m_neighbors[slot]->m_tag; }
};

TEST_F(BombTest, ClearsTheAreaPicksUpDropsAndScoresThePlainPieces) {
    const int dropCell = NeighborTag(1, 0);
    Put(1, skilltesting::kB1);                      // 10
    Put(dropCell, skilltesting::kTomb3);            // carries drop 1: picked up, not scored
    Put(NeighborTag(1, 1), skilltesting::kB2);      // 30
    Put(NeighborTag(1, 3), skilltesting::kAnimal);  // 20
    Put(NeighborTag(1, 4), skilltesting::kStone1);  // 10
    Put(20, skilltesting::kB1);                     // outside the area
    Cell(NeighborTag(1, 1)).AddBuff(skilltesting::kTrapBuff);
    Cell(NeighborTag(1, 4)).SetScoreCoefficient(150);
    // Whatever the setup started has to finish first, or the snapshot below would count it as a
    // difference made by the cast.
    ASSERT_TRUE(RunUntilSettled());

    GameSnapshot expected = Snapshot();
    for (int tag : {1, dropCell, NeighborTag(1, 1), NeighborTag(1, 3), NeighborTag(1, 4)}) {
        expected.cells[tag - 1].pieceId = 0;
        expected.cells[tag - 1].placementStamp = 0;
    }
    // The coefficient of 150 on the stone's cell does not count here: the stone adds 10, not 15.
    // With the tomb adding nothing, the sum is 70.
    expected.score += 10 + 30 + 20 + 10;
    const int trapsBefore = Store().LibraryItemCount(kTrapItem);
    // Both snapshots drop their library, since the picked-up drop changes it; the recorder checks
    // that part, as pairs of item id and new total.
    expected.library.clear();
    LibraryRecorder library;

    auto cast = Cast(1, skilltesting::kBomb);
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    GameSnapshot actual = Snapshot();
    actual.library.clear();
    actual.busyRoutines = expected.busyRoutines;  // the drop's icon is flying
    EXPECT_EQ(actual, expected) << "buffs and coefficients stay, no merge runs";
    EXPECT_EQ(library.Changes(), (std::vector<std::pair<int, int>>{{kTrapItem, trapsBefore + 1}}));
    ASSERT_EQ(DropAnimation::m_imageList.size(), 1u);
    EXPECT_TRUE(skilltesting::Near(DropAnimation::m_imageList[0]->gameObject().worldPosition(),
                                   Cell(dropCell).gameObject().worldPosition()))
        << "the drop flies from its own cell";
}

TEST_F(BombTest, TheBoardBonusIsAdded) {
    Put(1, skilltesting::kB1);
    Put(30, skilltesting::kB5);
    Cell(30).SetScoreCoefficient(200);
    const int scoreBefore = Store().Score();
    Cast(1, skilltesting::kBomb);
    // The piece on cell 30 lies outside the area, yet its 810, doubled to 1620 by the coefficient
    // of 200, is scaled by the factor and added to the 10 for cell 1.
    const float bonus = 810.0f * 2.0f * Constants::Instance().m_topBasicScoreFactor;
    EXPECT_EQ(Store().Score(), scoreBefore + static_cast<int>(10.0f + bonus));
    EXPECT_EQ(IdAt(30), skilltesting::kB5);
}

TEST_F(BombTest, OnAnEdgeCellOnlyTheExistingNeighboursCount) {
    for (int tag = 1; tag <= 37; ++tag) {
        Put(tag, skilltesting::kStone1);
    }
    std::vector<int> area{37};
    for (const BoardCell* neighbor : Cell(37).m_neighbors) {
        if (neighbor != nullptr) {
            area.push_back(neighbor->m_tag);
        }
    }
    // The area includes the cast cell itself, so a full one has seven cells.
    ASSERT_LT(area.size(), 7u) << "an edge cell has fewer than six neighbours";
    const int scoreBefore = Store().Score();
    auto cast = Cast(37, skilltesting::kBomb);
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    for (int tag = 1; tag <= 37; ++tag) {
        const bool inArea = std::find(area.begin(), area.end(), tag) != area.end();
        EXPECT_EQ(IdAt(tag), inArea ? 0 : skilltesting::kStone1) << "tag " << tag;
    }
    // Three neighbours, for example, would make an area of four cells and 40 points.
    EXPECT_EQ(Store().Score(), scoreBefore + 10 * static_cast<int>(area.size()));
}

TEST_F(BombTest, TheCastCellMayBeEmpty) {
    Put(NeighborTag(1, 2), skilltesting::kB2);
    const int scoreBefore = Store().Score();
    auto cast = Cast(1, skilltesting::kBomb);
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(IdAt(NeighborTag(1, 2)), 0);
    EXPECT_EQ(Store().Score(), scoreBefore + 30);
}

// Only a drop id of exactly 0 makes an area worth a bomb; a negative one is destroyed and scored
// like a plain piece once the area qualifies.
TEST_F(BombTest, NegativeDropIdsAreScoredButDoNotQualifyAnArea) {
    // Changing a copy keeps the odd drop id out of the piece table that other tests read.
    PieceData odd = *Piece(skilltesting::kB2);
    odd.m_dropId = -1;
    Cell(1).SetPiece(&odd, 3);
    const GameSnapshot before = Snapshot();
    auto refused = Cast(1, skilltesting::kBomb);
    EXPECT_EQ(refused->results, std::vector<bool>{false});
    EXPECT_EQ(Snapshot(), before);

    // One plain piece beside the odd one makes the area qualify; then both are scored, 30 and 10.
    Put(NeighborTag(1, 5), skilltesting::kB1);
    auto accepted = Cast(1, skilltesting::kBomb);
    EXPECT_EQ(accepted->results, std::vector<bool>{true});
    EXPECT_EQ(IdAt(1), 0);
    EXPECT_EQ(Store().Score(), before.score + 30 + 10);
}

}  // namespace
}  // namespace hexmerge
