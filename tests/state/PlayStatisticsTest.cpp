// Tests of the play statistics: draws, skill uses, pieces made and the other counters.
#include <gtest/gtest.h>

#include "board/PieceData.h"
#include "state/PlayStatistics.h"
#include "state/StoreFixture.h"

namespace hexmerge {
namespace {

using CountList = PlayStatistics::CountList;

// The tests expect exact counts from zero, so the fixture has to hand over the shared statistics
// object empty.
class PlayStatisticsTest : public testing::StoreFixture {
protected:
    static PlayStatistics& Statistics() { return PlayStatistics::Instance(); }
};

// Drawing 102, 101, 102 keeps 102 first in the stored list, as it came first, while the listing
// puts 101 first.
TEST_F(PlayStatisticsTest, DrawsAreCountedInDrawOrderAndListedByPieceId) {
    for (int id : {102, 101, 102}) {
        Statistics().CountDraw(id);
    }
    EXPECT_EQ(Statistics().m_stepsUsed, 3);
    EXPECT_EQ(Statistics().m_drawnPieces, (CountList{{102, 2}, {101, 1}}));
    EXPECT_EQ(Statistics().DrawnPieces(), (CountList{{101, 1}, {102, 2}}));
    EXPECT_EQ(Statistics().m_drawnPieces, (CountList{{102, 2}, {101, 1}}))
        << "listing sorts a copy, not the counts";
}

// The listing fills in zeros for tracked skills that were not used, while the stored counts hold
// just the used ones. A reader of the raw field must therefore expect missing ids.
TEST_F(PlayStatisticsTest, EveryTrackedSkillIsListedInTrackingOrder) {
    Statistics().CountSkillUse(9);
    Statistics().CountSkillUse(9);
    EXPECT_EQ(Statistics().SkillUses(),
              (CountList{{2, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 2}, {10, 0}}));
    EXPECT_EQ(Statistics().m_skillUses, (CountList{{9, 2}}));
}

class CountSkillUseTest : public PlayStatisticsTest,
                          public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The pickup and the score bonus are not counted, nor any id outside the skill table.
TEST_P(CountSkillUseTest, OnlyTrackedSkillsAreCounted) {
    // Ids 1 and 5 lie inside the range yet are ignored, and 0 and 11 lie just outside it. An
    // ignored id leaves no entry at all, not one with count 0.
    const auto [skillId, tracked] = GetParam();
    Statistics().CountSkillUse(skillId);
    if (tracked) {
        EXPECT_EQ(Statistics().m_skillUses, (CountList{{skillId, 1}}));
    } else {
        EXPECT_TRUE(Statistics().m_skillUses.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(SkillIds, CountSkillUseTest,
                         ::testing::Values(std::pair{1, false}, std::pair{2, true},
                                           std::pair{3, true}, std::pair{4, true},
                                           std::pair{5, false}, std::pair{6, true},
                                           std::pair{7, true}, std::pair{8, true},
                                           std::pair{9, true}, std::pair{10, true},
                                           std::pair{0, false}, std::pair{11, false}));

// The second count for 401 is added to its existing entry, 3 + 1 = 4, without moving it behind
// 102.
TEST_F(PlayStatisticsTest, EvolutionsAddUpInTheOrderPiecesFirstAppeared) {
    Statistics().CountPiecesMade(401, 3);
    Statistics().CountPiecesMade(102, 1);
    Statistics().CountPiecesMade(401, 1);
    EXPECT_EQ(Statistics().PiecesMade(), (CountList{{401, 4}, {102, 1}}));
    // Same address means no copy is made, so later counts show up through a reference obtained
    // earlier.
    EXPECT_EQ(&Statistics().PiecesMade(), &Statistics().m_piecesMade)
        << "the panel reads the live counts";
}

// A draw raises the steps used but leaves merges, skill uses and pieces made alone.
TEST_F(PlayStatisticsTest, CountersCountOnlyTheirOwnEvents) {
    Statistics().CountRewardView();
    Statistics().CountMerge();
    Statistics().CountMerge();
    Statistics().CountDraw(101);
    EXPECT_EQ(Statistics().m_rewardViews, 1);
    EXPECT_EQ(Statistics().m_mergeCount, 2);
    EXPECT_EQ(Statistics().m_stepsUsed, 1);
    EXPECT_TRUE(Statistics().m_skillUses.empty());
    EXPECT_TRUE(Statistics().m_piecesMade.empty());
}

TEST_F(PlayStatisticsTest, TheStoreDrawCountsThePieceItDrew) {
    // Needed here because the draw goes through the store; the other tests touch the counters
    // directly.
    BootStore();
    Store().DrawNewPiece();
    ASSERT_NE(Store().m_currentPiece, nullptr);
    // The draw is random, so the expected id is taken from the store's current piece.
    EXPECT_EQ(Statistics().m_drawnPieces, (CountList{{Store().m_currentPiece->m_id, 1}}));
    EXPECT_EQ(Statistics().m_stepsUsed, 1);
}

}  // namespace
}  // namespace hexmerge
