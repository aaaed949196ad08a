// Tests of the merge rules: group sizes, level steps, chains and their scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "rules/RulesFixture.h"
#include "state/PlayStatistics.h"

namespace hexmerge {
namespace {

using namespace testing::pieces;

class MergeTest : public testing::RulesFixture {};

// The clips the sound effects started, in order, since the audio record was last cleared.
std::vector<std::string> EffectsPlayed() {
    std::vector<std::string> clips;
    for (const engine::AudioEvent& event :
         engine::HeadlessAudioBackend::Installed()->Record().Kept()) {
        if (event.player != AudioManager::kMusicPlayer &&
            event.kind == engine::AudioEvent::Kind::Play) {
            clips.push_back(event.clip);
        }
    }
    return clips;
}

struct MergeCase {
    std::string name;
    std::vector<std::pair<int, int>> board;  // (tag, piece id) around the centre
    int centreCoefficient;
    int tappedId;  // placed on the centre, tag 1
    int resultId;  // what the centre holds when the chain has ended
    int score;     // added by the whole chain
    int merges;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeCaseTest : public MergeTest, public ::testing::WithParamInterface<MergeCase> {};

// Every case merges the whole group onto the tapped centre cell and leaves its other cells empty.
TEST_P(MergeCaseTest, TappedPieceMergesItsGroupAndScores) {
    const MergeCase& c = GetParam();
    for (const auto& [tag, id] : c.board) {
        Put(tag, id);
    }
    Cell(1).SetScoreCoefficient(c.centreCoefficient);
    engine::HeadlessAudioBackend::Installed()->ClearEvents();

    TapWith(1, c.tappedId);
    ASSERT_TRUE(RunUntilSettled());

    EXPECT_EQ(IdAt(1), c.resultId);
    for (const auto& [tag, id] : c.board) {
        EXPECT_EQ(IdAt(tag), 0) << "cell " << tag << " flew into the merge and is empty";
        EXPECT_EQ(Cell(tag).m_placementStamp, 0);
    }
    EXPECT_EQ(Store().m_score, c.score);
    EXPECT_EQ(Cell(1).m_scoreCoefficient, c.centreCoefficient) << "the cell keeps its bonus";
    EXPECT_TRUE(Logic().m_mergeQueue.empty());
    EXPECT_EQ(Logic().m_turnNumber, 2) << "one turn closed";
    const PlayStatistics& statistics = PlayStatistics::Instance();
    EXPECT_EQ(statistics.m_mergeCount, c.merges);
    ASSERT_FALSE(statistics.PiecesMade().empty());
    EXPECT_EQ(statistics.PiecesMade().back(), std::make_pair(c.resultId, 1));
    // The placement is heard once, then every merge of the chain.
    std::vector<std::string> expected{"Sound/Eff_fangxia"};
    expected.insert(expected.end(), c.merges, "Sound/Eff_hecheng");
    EXPECT_EQ(EffectsPlayed(), expected);
}

// Scores: the group members from the third on plus the next level, times the centre's
// coefficient; no top-level basic piece is on the board in these cases.
INSTANTIATE_TEST_SUITE_P(
    Groups, MergeCaseTest,
    ::testing::Values(
        MergeCase{"ThreeOnABonusCell", {{2, kB1}, {3, kB1}}, 150, kB1, kB2, 60, 1},
        MergeCase{"FourGoOneLevelUp", {{2, kB1}, {3, kB1}, {4, kB1}}, 100, kB1, kB2, 50, 1},
        MergeCase{
            "FiveGoTwoLevelsUp", {{2, kB1}, {3, kB1}, {4, kB1}, {5, kB1}}, 100, kB1, kB3, 120, 1},
        MergeCase{"SevenGoThreeLevelsUp",
                  {{2, kB1}, {3, kB1}, {4, kB1}, {5, kB1}, {6, kB1}, {7, kB1}},
                  100,
                  kB1,
                  kB4,
                  320,
                  1},
        MergeCase{"AJumpPastTheTopKeepsThePiece",
                  {{2, kB4}, {3, kB4}, {4, kB4}, {5, kB4}},
                  100,
                  kB4,
                  kB4,
                  1080,
                  1},
        // The top level merges into itself; the three top pieces on the board, counted while
        // still there, add 3 x 810 x 1.5 (the table's factor) as the board bonus.
        MergeCase{"TheTopLevelMergesIntoItself",
                  {{2, kB5}, {3, kB5}},
                  100,
                  kB5,
                  kB5,
                  810 + 810 + 3645,
                  1},
        // 10 + 30 for the first merge, then the new level-2 piece joins the two waiting ones.
        MergeCase{
            "AChainScoresTwice", {{2, kB1}, {3, kB1}, {4, kB2}, {5, kB2}}, 100, kB1, kB3, 160, 2}),
    testing::CaseName());

TEST_F(MergeTest, PiecesThatCannotMergeNeverStartOneEvenInAGroup) {
    PutAll({2, 3, 4}, kStone2);
    TapWith(1, kStone2);
    ASSERT_TRUE(RunUntilSettled());
    for (int tag : {1, 2, 3, 4}) {
        EXPECT_EQ(IdAt(tag), kStone2);
    }
    EXPECT_EQ(Store().m_score, 0);
    EXPECT_EQ(Logic().m_turnNumber, 2);
}

TEST_F(MergeTest, TheOtherPiecesFlyOntoTheMergeCellAboveTheRestOfTheBoard) {
    PutAll({2, 3}, kB1);
    TapWith(1, kB1);
    const engine::Vec3 centre = Cell(1).gameObject().worldPosition();
    const engine::Vec3 home = Cell(2).gameObject().worldPosition();
    const float startDistance = (home - centre).Length();
    // Past the appear animation the flight starts.
    for (int i = 0; i < kFrameBudget && Cell(2).PieceView()->worldPosition() == home; ++i) {
        Frames(1);
    }
    ASSERT_EQ(IdAt(2), kB1) << "the piece is still on its cell while it flies";
    EXPECT_LT((Cell(2).PieceView()->worldPosition() - centre).Length(), startDistance);
    EXPECT_FALSE(Logic().m_inputEnabled);
    int topOther = 0;
    for (int tag = 4; tag <= 37; ++tag) {
        topOther = std::max(topOther, Cell(tag).gameObject().GetSiblingIndex());
    }
    EXPECT_GT(Cell(2).gameObject().GetSiblingIndex(), topOther);
    EXPECT_GT(Cell(3).gameObject().GetSiblingIndex(), topOther);

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Cell(2).PieceView()->worldPosition(), home) << "an emptied cell's view is back home";
}

// The centre and its lower neighbour arrive together; the third piece waits on the board. The
// merge taken from the front of the queue empties the second queued cell, which is then dropped
// without being checked.
TEST_F(MergeTest, AQueuedCellEmptiedByAnEarlierMergeIsSkipped) {
    Put(3, kB1);
    Logic().SetCellPieces({&Cell(1), &Cell(2)}, {Piece(kB1), Piece(kB1)}, false);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(1), kB2);
    EXPECT_EQ(IdAt(2), 0);
    EXPECT_EQ(IdAt(3), 0);
    EXPECT_EQ(Store().m_score, 40);
    EXPECT_TRUE(Logic().m_mergeQueue.empty());
    EXPECT_EQ(Logic().m_turnNumber, 2);
}

TEST_F(MergeTest, TheMergedPieceTakesAFreshStamp) {
    PutAll({2, 3}, kB1);
    TapWith(1, kB1);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Cell(1).m_placementStamp, 2) << "the tapped piece took 1, its merge result 2";
    EXPECT_EQ(Logic().m_placementStamp, 3);
}

}  // namespace
}  // namespace hexmerge
