// Tests of creature moves: enclosed creatures turning into tombs and the order of moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "rules/RulesFixture.h"
#include "state/PlayStatistics.h"

namespace hexmerge {
namespace {

using namespace testing::pieces;

// Board facts these cases rely on: corner 20 touches 21, 8 and 22; cell 21 touches 23, 9, 8
// and 20; the centre 1 touches 2 to 7; cell 2 touches 8, 9, 3, 1, 7 and 10; cell 5 touches 1, 4,
// 14, 15, 16 and 6; cell 31 touches 15, 30 and 32.
struct Placed {
    int tag;
    int id;
    int stamp;
};

class CreatureMoveTest : public testing::RulesFixture {
protected:
    void Lay(const std::vector<Placed>& pieces, std::initializer_list<int> keepEmpty) {
        for (const Placed& p : pieces) {
            Put(p.tag, p.id, p.stamp);
        }
        FillRest(keepEmpty);
    }

    // With nothing queued the merge check goes straight on to the creature pass.
    void RunCreaturePass() {
        ASSERT_TRUE(Logic().m_mergeQueue.empty());
        Logic().ResolveMerges();
    }

    int CreatureCount() const {
        return static_cast<int>(TagsHolding(kAnimal).size() + TagsHolding(kBird).size());
    }
};

struct DeathCase {
    std::string name;
    std::vector<int> animals;
    std::vector<int> birds;
    std::vector<int> emptyCells;  // every other cell holds a piece that neither merges nor moves
    std::vector<int> tombs;
    int survivors;
};

void PrintTo(const DeathCase& c, std::ostream* os) {
    *os << c.name;
}

class DeathTest : public CreatureMoveTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, EnclosedCreaturesBecomeTombs) {
    const DeathCase& c = GetParam();
    for (int tag : c.animals) {
        Put(tag, kAnimal);
    }
    for (int tag : c.birds) {
        Put(tag, kBird);
    }
    for (int tag = 1; tag <= 37; ++tag) {
        if (Cell(tag).m_pieceData == nullptr &&
            std::find(c.emptyCells.begin(), c.emptyCells.end(), tag) == c.emptyCells.end()) {
            Put(tag, kStone2);
        }
    }

    RunCreaturePass();
    ASSERT_TRUE(RunUntilSettled());

    EXPECT_EQ(TagsHolding(kTomb1), c.tombs);
    EXPECT_EQ(CreatureCount(), c.survivors);
    EXPECT_EQ(Logic().m_turnNumber, 2);
    PlayStatistics::CountList expectedEvolution;
    if (!c.tombs.empty()) {
        expectedEvolution.emplace_back(kTomb1, static_cast<int>(c.tombs.size()));
    }
    EXPECT_EQ(PlayStatistics::Instance().PiecesMade(), expectedEvolution);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, DeathTest,
    ::testing::Values(DeathCase{"AnimalWithoutAFreeNeighbour", {20}, {}, {1}, {20}, 0},
                      // 20 is shut in, but 21 beside it can step to 23, and the two are one group.
                      DeathCase{"ShutInAnimalJoinedToAMovableOne", {20, 21}, {}, {23}, {}, 2},
                      DeathCase{"TwoShutInAnimalsTogether", {20, 21}, {}, {1}, {20, 21}, 0},
                      // A bird will fly off while the board has room, so it counts as a way out.
                      DeathCase{"BirdBesideTheAnimalWhileTheBoardHasRoom", {20}, {21}, {1}, {}, 2},
                      DeathCase{"FullBoardKillsBirdsToo", {20}, {21, 31}, {}, {20, 21, 31}, 0}),
    testing::CaseName());

TEST_F(CreatureMoveTest, TombsMadeInOnePassAreMergedLikePlacedPieces) {
    PutAll({20, 21, 22}, kAnimal);
    FillRest();
    RunCreaturePass();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(20), 402);
    EXPECT_EQ(IdAt(21), 0);
    EXPECT_EQ(IdAt(22), 0);
    EXPECT_EQ(Store().m_score, 20 + 60);
    EXPECT_EQ(Logic().m_turnNumber, 2);
    EXPECT_EQ(PlayStatistics::Instance().PiecesMade(),
              (PlayStatistics::CountList{{kTomb1, 3}, {402, 1}}));
}

// The dying cells take their tombs' stamps most recent creature first.
TEST_F(CreatureMoveTest, TombsTakeStampsInOrderOfTheCreaturesStamps) {
    Lay({{20, kAnimal, 3}, {25, kAnimal, 8}, {31, kAnimal, 0}}, {});
    Logic().m_placementStamp = 40;
    RunCreaturePass();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Cell(25).m_placementStamp, 40);
    EXPECT_EQ(Cell(20).m_placementStamp, 41);
    EXPECT_EQ(Cell(31).m_placementStamp, 42);
}

// Survivors wait while the dead turn into tombs, and move in the pass after the tombs' check.
TEST_F(CreatureMoveTest, APassWithDeathsMovesNothing) {
    Lay({{20, kAnimal, 0}, {31, kAnimal, 0}}, {15, 30, 32});
    RunCreaturePass();
    for (int i = 0; i < kFrameBudget && IdAt(20) != kTomb1; ++i) {
        Frames(1);
    }
    ASSERT_EQ(IdAt(20), kTomb1);
    EXPECT_EQ(IdAt(31), kAnimal) << "the free animal has not moved yet";

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(31), 0);
    EXPECT_EQ(TagsHolding(kAnimal).size(), 1u);
    const int movedTo = TagsHolding(kAnimal).front();
    EXPECT_TRUE(movedTo == 15 || movedTo == 30 || movedTo == 32) << movedTo;
    EXPECT_EQ(Logic().m_turnNumber, 2) << "one turn, two passes";
}

struct MoveCase {
    std::string name;
    std::vector<Placed> before;
    std::vector<int> emptyCells;
    std::vector<Placed> after;  // stamps as well as pieces
    std::vector<int> emptiedCells;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveOrderTest : public CreatureMoveTest, public ::testing::WithParamInterface<MoveCase> {};

// Every mover here has one free cell at most when its turn comes, so no case depends on a draw.
TEST_P(MoveOrderTest, CreaturesMoveMostRecentFirstOnTheCellsLeftToThem) {
    const MoveCase& c = GetParam();
    for (const Placed& p : c.before) {
        Put(p.tag, p.id, p.stamp);
    }
    for (int tag = 1; tag <= 37; ++tag) {
        if (Cell(tag).m_pieceData == nullptr &&
            std::find(c.emptyCells.begin(), c.emptyCells.end(), tag) == c.emptyCells.end()) {
            Put(tag, kStone2);
        }
    }

    RunCreaturePass();
    ASSERT_TRUE(RunUntilSettled());

    for (const Placed& p : c.after) {
        EXPECT_EQ(IdAt(p.tag), p.id) << "cell " << p.tag;
        EXPECT_EQ(Cell(p.tag).m_placementStamp, p.stamp) << "cell " << p.tag;
    }
    for (int tag : c.emptiedCells) {
        EXPECT_EQ(IdAt(tag), 0) << "cell " << tag;
    }
    EXPECT_EQ(Logic().m_turnNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, MoveOrderTest,
    ::testing::Values(
        // Animals 2 and 5 share one free neighbour, the centre.
        MoveCase{"LaterCellWithTheHigherStampGoesFirst",
                 {{2, kAnimal, 0}, {5, kAnimal, 3}},
                 {1},
                 {{1, kAnimal, 0}, {2, kAnimal, 0}},
                 {5}},
        MoveCase{"EarlierCellWithTheHigherStampGoesFirst",
                 {{2, kAnimal, 3}, {5, kAnimal, 0}},
                 {1},
                 {{1, kAnimal, 0}, {5, kAnimal, 0}},
                 {2}},
        MoveCase{"EqualStampsMoveInTagOrder",
                 {{2, kAnimal, 0}, {5, kAnimal, 0}},
                 {1},
                 {{1, kAnimal, 0}, {5, kAnimal, 0}},
                 {2}},
        // The animal leaves 20 for 8; the only cell left for the bird is the one it left.
        MoveCase{"BirdTakesTheCellAnAnimalLeft",
                 {{20, kAnimal, 9}, {31, kBird, 2}},
                 {8},
                 {{8, kAnimal, 0}, {20, kBird, 0}},
                 {31}},
        // The bird flies to the centre first and frees 21 for the animal.
        MoveCase{"AnimalTakesTheCellABirdLeft",
                 {{20, kAnimal, 1}, {21, kBird, 7}},
                 {1},
                 {{1, kBird, 0}, {21, kAnimal, 0}},
                 {20}},
        // Moving first, the animal still faces the bird and stays, stamp and all.
        MoveCase{"AnimalBeforeTheBirdStays",
                 {{20, kAnimal, 7}, {21, kBird, 1}},
                 {1},
                 {{1, kBird, 0}, {20, kAnimal, 7}},
                 {21}}),
    testing::CaseName());

TEST_F(CreatureMoveTest, ACreatureWalksOneCellAndTheLockHoldsUntilItArrives) {
    Put(1, kAnimal, 4);
    RunCreaturePass();
    EXPECT_FALSE(Logic().m_inputEnabled);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(1), 0);
    const std::vector<int> animals = TagsHolding(kAnimal);
    ASSERT_EQ(animals.size(), 1u);
    EXPECT_GE(animals.front(), 2);
    EXPECT_LE(animals.front(), 7);
    EXPECT_EQ(Cell(animals.front()).m_placementStamp, 0);
    EXPECT_EQ(Cell(animals.front()).PieceView()->worldPosition(),
              Cell(animals.front()).gameObject().worldPosition());
}

}  // namespace
}  // namespace hexmerge
