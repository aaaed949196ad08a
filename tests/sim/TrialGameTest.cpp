// The policies try their moves with the real rules on a copy of the game, and the chance of that
// copy is their own: knowing the real random source gains them nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "GreedyPolicy.h"
#include "TrialGame.h"

namespace hexmerge::sim {
namespace {

using model::Action;
using model::BoardShape;

constexpr int kGrass = 101;
constexpr int kBush = 102;
constexpr int kTree = 103;
constexpr int kHouse = 104;

model::RuleTables BasicTables() {
    model::RuleTables tables;
    int score = 10;
    for (int id : {kGrass, kBush, kTree, kHouse}) {
        tables.AddPiece({id, model::PieceKind::Basics, 0, score, true, 0, 0});
        score *= 4;
    }
    tables.weightTiers.push_back(
        {1 << 30,
         {{kGrass, 10, false}, {kBush, 10, false}, {kTree, 10, false}, {kHouse, 10, false}}});
    tables.constants.freshSteps = 100;
    tables.constants.maxStep = 100;
    return tables;
}

bool Touches(int a, int b) {
    const auto& neighbors = BoardShape::Get().Neighbors(a);
    return std::find(neighbors.begin(), neighbors.end(), b) != neighbors.end();
}

// Two grass beside the centre, on two of its neighbours that touch: grass on any cell touching
// either makes a group of three.
struct TwoGrass {
    model::RuleTables tables = BasicTables();
    model::PlayState state;
    int first = BoardShape::Get().Neighbors(1)[0];
    int second = BoardShape::Get().Neighbors(1)[1];
    // A cell of the outer ring that touches neither.
    int far = BoardShape::kCellCount;

    int besideFirstOnly = 0;

    TwoGrass() {
        for (int tag : BoardShape::Get().Neighbors(first)) {
            if (tag != BoardShape::kNoCell && tag != 1 && tag != second && !Touches(tag, second)) {
                besideFirstOnly = tag;
            }
        }
        state.step = tables.constants.maxStep;
        state.currentPiece = kGrass;
        state.Cell(first).pieceId = kGrass;
        state.Cell(second).pieceId = kGrass;
    }
};

TEST(TrialGameTest, TriesMovesWithTheRealRules) {
    TwoGrass board;
    const TrialGame game(board.state, board.tables);

    const TrialOutcome merge = game.Try({Action::Tap(1)});
    EXPECT_EQ(merge.merges, 1);
    EXPECT_EQ(merge.largestGroup, 3);
    EXPECT_GT(merge.points, 0);
    EXPECT_EQ(merge.chainPoints, merge.points);
    const TrialGame afterMerge = game.After({Action::Tap(1)});
    EXPECT_EQ(afterMerge.State().Cell(1).pieceId, kBush);
    EXPECT_TRUE(afterMerge.State().Cell(board.first).IsEmpty());
    EXPECT_EQ(afterMerge.EmptyCells().size(), game.EmptyCells().size() + 1);

    const TrialOutcome alone = game.Try({Action::Tap(board.far)});
    EXPECT_EQ(alone.merges, 0);
    EXPECT_EQ(alone.largestGroup, 1);
    EXPECT_EQ(alone.points, 0);
    EXPECT_EQ(alone.chainPoints, 0);
    // Beside a lone grass: a pair, and no merge.
    model::PlayState oneGrass = board.state;
    oneGrass.Cell(board.second).pieceId = 0;
    const TrialOutcome pair =
        TrialGame(oneGrass, board.tables).Try({Action::Tap(board.besideFirstOnly)});
    EXPECT_EQ(pair.largestGroup, 2);
    EXPECT_EQ(pair.merges, 0);

    // Trying leaves the game as it was.
    EXPECT_EQ(game.State().Cell(1).pieceId, 0);
    EXPECT_EQ(game.State().currentPiece, kGrass);
}

TEST(TrialGameTest, TheRealRandomSourceChangesNothingAPolicySees) {
    TwoGrass board;
    board.state.random = engine::RandomSource(99);
    board.state.random.Range(0, 1000);
    const TrialGame reference(board.state, board.tables);
    EXPECT_FALSE(reference.State().random == board.state.random);
    for (std::uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
        model::PlayState other = board.state;
        other.random = engine::RandomSource(seed);
        other.random.Range(0, 1000);
        const TrialGame game(other, board.tables);
        EXPECT_TRUE(game.State() == reference.State()) << seed;
        // The draw after a move comes from the copy's own chance.
        EXPECT_TRUE(game.After({Action::Tap(board.far)}).State() ==
                    reference.After({Action::Tap(board.far)}).State())
            << seed;
    }
    // Another position meets other luck.
    model::PlayState moved = board.state;
    moved.score += 10;
    EXPECT_NE(TrialGame::ChanceSeed(moved), TrialGame::ChanceSeed(board.state));
}

class GreedyOnTrialGame : public GreedyPolicy {
public:
    Move Play(const TrialGame& game, std::uint32_t seed) {
        std::mt19937 rng(seed);
        return Next(cli::PlayerView{}, game, 0, rng);
    }
};

TEST(GreedyPolicyTest, PlacesWhereTheRulesMerge) {
    TwoGrass board;
    const TrialGame game(board.state, board.tables);
    GreedyOnTrialGame greedy;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        const Move move = greedy.Play(game, seed);
        EXPECT_TRUE(move.presses.empty());
        EXPECT_EQ(game.Try({Action::Tap(move.tap)}).merges, 1) << move.tap;
    }
}

TEST(GreedyPolicyTest, SwapsToTheStoredPieceWhenThatMerges) {
    TwoGrass board;
    board.state.currentPiece = kHouse;
    board.state.storedPiece = kGrass;
    const TrialGame game(board.state, board.tables);
    GreedyOnTrialGame greedy;
    const Move move = greedy.Play(game, 5);
    ASSERT_EQ(move.presses, std::vector<std::string>{"save"});
    EXPECT_EQ(game.Try({Action::SwapFromStored(), Action::Tap(move.tap)}).merges, 1) << move.tap;
}

}  // namespace
}  // namespace hexmerge::sim
