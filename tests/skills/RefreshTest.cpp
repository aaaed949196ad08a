// Tests of the refresh: the shuffle, the pieces' flights and merges or traps where they land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "skills/RefreshSkill.h"
#include "skills/SkillFixture.h"

namespace hexmerge {
namespace {

using skilltesting::GameSnapshot;

// Board indices run from 0 to 36 and belong to the tags 1 to 37; TagAt converts between them.
constexpr int kCells = 37;

// The tests predict a refresh instead of replacing its random source. OrderFor seeds the source
// and shuffles the indices 0 to 36; CastRefreshWithSeed seeds it again with the same value and
// casts. The prediction holds as long as the shuffle of all 37 indices is the first thing the cast
// draws, so an earlier draw in the skill would break these tests.
class RefreshTest : public skilltesting::SkillFixture {
protected:
    // The order the refresh draws after the random source was seeded with `seed`.
    static std::vector<int> OrderFor(std::uint32_t seed) {
        // Entry i of the returned order is the index to which the piece at index i goes. The call
        // leaves the shared source advanced, so it must be seeded again before a cast that should
        // follow this order.
        engine::Random::Instance().Seed(seed);
        std::vector<int> indices(kCells);
        std::iota(indices.begin(), indices.end(), 0);
        return RefreshSkill::Disorder(indices);
    }
    // A seed whose order maps board index `index` onto itself, or not.
    static std::uint32_t SeedWhere(int index, bool fixed) {
        // Tries seeds upwards from 1 and returns the first match, so the same shuffle code gives
        // the same seed on each run. For a fixed index about one seed in 37 fits, far fewer tries
        // than the bound.
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            if ((OrderFor(seed)[index] == index) == fixed) {
                return seed;
            }
        }
        ADD_FAILURE() << "no such seed";
        return 0;
    }
    std::shared_ptr<CastRecord> CastRefreshWithSeed(std::uint32_t seed) {
        // Seeded directly before the cast so that no other draw comes in between. The refresh
        // moves pieces all over the board; cell 20 is merely the cell the cast has to name.
        engine::Random::Instance().Seed(seed);
        return Cast(20, skilltesting::kRefresh);
    }
    static int TagAt(int index) { return index + 1; }
};

TEST(DisorderTest, ReturnsAPermutationAndEmptiesItsInput) {
    engine::Random::Instance().Seed(3);
    for (int size : {0, 1, 2, 5, kCells}) {
        SCOPED_TRACE(size);
        std::vector<int> input(size);
        // Values from 100 upwards differ from the positions 0 to size - 1, so returning positions
        // instead of the values would be noticed. Sizes 0 and 1 cover the lists with nothing to
        // swap.
        std::iota(input.begin(), input.end(), 100);
        // The copy is needed because Disorder empties its argument. The input is ascending, so the
        // sorted result equals it exactly when no value was lost or doubled.
        const std::vector<int> original = input;
        std::vector<int> result = RefreshSkill::Disorder(input);
        EXPECT_TRUE(input.empty());
        std::sort(result.begin(), result.end());
        EXPECT_EQ(result, original);
    }
}

TEST(DisorderTest, EveryValueCanLandAnywhere) {
    // Seeded once, outside the loop: the rounds draw different orders, while the whole test
    // repeats identically on each run.
    engine::Random::Instance().Seed(11);
    constexpr int kSize = 4;
    std::vector<std::vector<int>> seen(kSize, std::vector<int>(kSize, 0));
    for (int round = 0; round < 400; ++round) {
        std::vector<int> input{0, 1, 2, 3};
        const std::vector<int> result = RefreshSkill::Disorder(input);
        for (int position = 0; position < kSize; ++position) {
            ++seen[result[position]][position];
        }
    }
    for (int value = 0; value < kSize; ++value) {
        for (int position = 0; position < kSize; ++position) {
            // With 400 rounds and 4 positions an even shuffle puts each value about 100 times at
            // each position. The bound of 50 lies more than five standard deviations below that,
            // so it catches a clear bias and not ordinary scatter.
            EXPECT_GT(seen[value][position], 50) << value << " at " << position;
        }
    }
}

TEST_F(RefreshTest, EveryPieceGoesToTheCellItsIndexIsDrawnFor) {
    // Pieces that neither merge with each other nor move by themselves.
    const std::vector<int> pieces{
        skilltesting::kB1,     skilltesting::kB2,       103, 104, skilltesting::kTomb1, 402,
        skilltesting::kStone1, skilltesting::kSeedPiece};
    // These are indices, not tags, and they run parallel to the pieces above. The stamps 1 to 8
    // let the snapshot tell the pieces' cells apart.
    const std::vector<int> from{0, 3, 8, 12, 19, 25, 30, 36};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Put(TagAt(from[i]), pieces[i], static_cast<int>(i) + 1);
    }
    constexpr std::uint32_t kSeed = 2024;
    const std::vector<int> order = OrderFor(kSeed);
    const GameSnapshot before = Snapshot();
    const int stampBefore = Logic().m_placementStamp;

    auto cast = CastRefreshWithSeed(kSeed);
    EXPECT_TRUE(cast->results.empty()) << "the pieces are still gliding";
    EXPECT_FALSE(Logic().m_inputEnabled);
    GameSnapshot inFlight = Snapshot();
    // Input and running routines are meant to differ during the flight, so both are copied over
    // and the comparison covers everything else.
    inFlight.handleEnable = before.handleEnable;
    inFlight.busyRoutines = before.busyRoutines;
    EXPECT_EQ(inFlight, before) << "the board changes only when the last piece has arrived";

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    std::vector<int> expected(kCells, 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The order is a permutation, so two pieces never share a target. If order[3] were 17, the
        // second piece would leave tag 4 and be expected at tag 18.
        expected[order[from[i]]] = pieces[i];
    }
    for (int index = 0; index < kCells; ++index) {
        EXPECT_EQ(IdAt(TagAt(index)), expected[index]) << "index " << index;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const BoardCell& landed = Cell(TagAt(order[from[i]]));
        // A piece drawn for its own index does not move, so no new stamp is asked of it.
        if (order[from[i]] != from[i]) {
            EXPECT_GE(landed.m_placementStamp, stampBefore) << "a moved piece gets a new stamp";
        }
        EXPECT_TRUE(skilltesting::Near(landed.PieceView()->worldPosition(),
                                       landed.gameObject().worldPosition()))
            << "every view is back on its own cell";
    }
}

TEST_F(RefreshTest, MovingPiecesAreDrawnAboveTheOthersFirstFoundTopmost) {
    constexpr std::uint32_t kSeed = 99;
    const std::vector<int> order = OrderFor(kSeed);
    std::vector<int> moving;
    for (int index = 0; index < kCells && moving.size() < 3; ++index) {
        // Cells that keep their index are skipped because a piece there would not fly and so would
        // not be raised.
        if (order[index] != index) {
            moving.push_back(index);
        }
    }
    ASSERT_EQ(moving.size(), 3u);
    for (int index : moving) {
        Put(TagAt(index), skilltesting::kStone1);
    }
    CastRefreshWithSeed(kSeed);
    for (int k = 0; k < 3; ++k) {
        // Siblings with a higher index are drawn later and so on top. The three cells must have
        // the indices 36, 35 and 34 in the order they were found; no frame has run since the cast,
        // so the flights are still under way.
        EXPECT_EQ(Cell(TagAt(moving[k])).gameObject().GetSiblingIndex(), kCells - 1 - k);
    }
}

TEST_F(RefreshTest, APieceDrawnForItsOwnCellStaysAndTheCastReportsAtOnce) {
    Put(1, skilltesting::kB2, 4);
    // The snapshot counts running routines, so the board has to be at rest before it is taken.
    ASSERT_TRUE(RunUntilSettled());
    const GameSnapshot before = Snapshot();
    // Index 0 is tag 1, the cell of the only piece. With nothing to fly, the result must be there
    // without running a frame, and even the stamp 4 must survive.
    auto cast = CastRefreshWithSeed(SeedWhere(0, true));
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RefreshTest, ALonePieceDrawnForAnotherCellMoves) {
    Put(1, skilltesting::kB2, 4);
    const std::uint32_t seed = SeedWhere(0, false);
    // The search for the seed consumed random numbers, but both OrderFor and the cast start from
    // the seed again, so this target is the one the cast draws.
    const int target = OrderFor(seed)[0];
    auto cast = CastRefreshWithSeed(seed);
    EXPECT_TRUE(cast->results.empty());
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(IdAt(1), 0);
    EXPECT_EQ(IdAt(TagAt(target)), skilltesting::kB2);
}

TEST_F(RefreshTest, ThreeEqualPiecesLandingTogetherMerge) {
    constexpr std::uint32_t kSeed = 5;
    const std::vector<int> order = OrderFor(kSeed);
    std::vector<int> sourceOf(kCells);
    for (int index = 0; index < kCells; ++index) {
        // Builds the inverse of the order, from target to source. If order[5] is 0, then
        // sourceOf[0] is 5, and a piece put on tag 6 lands on tag 1.
        sourceOf[order[index]] = index;
    }
    // The centre and two of its neighbours, which touch each other.
    const std::vector<int> targets{0, Cell(1).m_neighbors[0]->m_tag - 1,
                                   Cell(1).m_neighbors[1]->m_tag - 1};
    for (int target : targets) {
        Put(TagAt(sourceOf[target]), skilltesting::kB1);
    }
    const int scoreBefore = Store().Score();
    auto cast = CastRefreshWithSeed(kSeed);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_TRUE(TagsHolding(skilltesting::kB1).empty());
    const std::vector<int> merged = TagsHolding(skilltesting::kB2);
    ASSERT_EQ(merged.size(), 1u);
    // Which of the three cells keeps the merged piece is left open; it must just be one of the
    // landing cells.
    EXPECT_NE(std::find(targets.begin(), targets.end(), merged[0] - 1), targets.end());
    EXPECT_EQ(Store().Score(), scoreBefore + 10 + 30);
}

TEST_F(RefreshTest, ACreatureMovedOntoATrapBecomesATomb) {
    constexpr std::uint32_t kSeed = 8;
    const std::vector<int> order = OrderFor(kSeed);
    int from = 0;
    // Finds the first index that the shuffle really moves, so the creature starts beside the trap
    // cell and not on it. Another seed must also move at least one index, or the loop would run
    // past the end.
    while (order[from] == from) {
        ++from;
    }
    const int trapTag = TagAt(order[from]);
    // The trap lies on the landing cell before the cast. It has to act on a piece that arrives by
    // the refresh, and it stays there afterwards.
    Cell(trapTag).AddBuff(skilltesting::kTrapBuff);
    Put(TagAt(from), skilltesting::kAnimal);
    auto cast = CastRefreshWithSeed(kSeed);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(IdAt(trapTag), skilltesting::kTomb1);
    EXPECT_EQ(BuffIds(trapTag), std::vector<int>{skilltesting::kTrapBuff});
    EXPECT_TRUE(TagsHolding(skilltesting::kAnimal).empty());
}

}  // namespace
}  // namespace hexmerge
