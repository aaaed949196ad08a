/*
 * Checks the play statistics, which live in one shared Data_Statis object: each case reports
 * events to it and then compares its counters and lists. The lists hold pairs of id and count, and
 * the cases pin down their order as well as their numbers, since the stored order and the listed
 * order can differ. Most cases call the counters directly and need no tables; the last one boots
 * the store to show that a real draw reaches them.
 */
#include <gtest/gtest.h>

#include "board/PieceData.h"
#include "state/Data_Statis.h"
#include "state/StoreFixture.h"

namespace hexmerge {
namespace {

using CountList = Data_Statis::CountList;

class StatisTest : public testing::StoreFixture {
protected:
    static Data_Statis& Statis() { return Data_Statis::Instance(); }
};

TEST_F(StatisTest, DrawsAreCountedInDrawOrderAndListedByPieceId) {
    for (int id : {102, 101, 102}) {
        Statis().CreatNewPiece(id);
    }
    EXPECT_EQ(Statis().m_useStepNum, 3);
    // The stored list keeps the order of first appearance: 102 was drawn first and leads with 2,
    // although 101 is the lower id.
    EXPECT_EQ(Statis().m_creatNewPieceDic, (CountList{{102, 2}, {101, 1}}));
    EXPECT_EQ(Statis().GetCreatNewPieceDic(), (CountList{{101, 1}, {102, 2}}));
    EXPECT_EQ(Statis().m_creatNewPieceDic, (CountList{{102, 2}, {101, 1}}))
        << "listing sorts a copy, not the counts";
}

TEST_F(StatisTest, EveryTrackedSkillIsListedInTrackingOrder) {
    Statis().CastSkill(9);
    Statis().CastSkill(9);
    // The listing fills in 0 for tracked skills not yet cast, while the stored list below holds
    // only the skill that was cast.
    EXPECT_EQ(Statis().GetCastSkillDic(),
              (CountList{{2, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 2}, {10, 0}}));
    EXPECT_EQ(Statis().m_castSkillDic, (CountList{{9, 2}}));
}

class CastSkillTest : public StatisTest,
                      public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The pickup and the score bonus are not counted, nor any id outside the skill table.
TEST_P(CastSkillTest, OnlyTrackedSkillsAreCounted) {
    const auto [skillId, tracked] = GetParam();
    Statis().CastSkill(skillId);
    if (tracked) {
        EXPECT_EQ(Statis().m_castSkillDic, (CountList{{skillId, 1}}));
    } else {
        EXPECT_TRUE(Statis().m_castSkillDic.empty());
    }
}

// Ids 1 and 5 are the untracked skills inside the table; 0 and 11 lie just outside its two ends.
INSTANTIATE_TEST_SUITE_P(SkillIds, CastSkillTest,
                         ::testing::Values(std::pair{1, false}, std::pair{2, true},
                                           std::pair{3, true}, std::pair{4, true},
                                           std::pair{5, false}, std::pair{6, true},
                                           std::pair{7, true}, std::pair{8, true},
                                           std::pair{9, true}, std::pair{10, true},
                                           std::pair{0, false}, std::pair{11, false}));

TEST_F(StatisTest, EvolutionsAddUpInTheOrderPiecesFirstAppeared) {
    Statis().PieceEvolution(401, 3);
    Statis().PieceEvolution(102, 1);
    Statis().PieceEvolution(401, 1);
    // 401 adds up to 3 + 1 = 4 and keeps its first place; unlike the draws, this list is not
    // sorted by id.
    EXPECT_EQ(Statis().GetEvolutionPieceDic(), (CountList{{401, 4}, {102, 1}}));
    // Equal addresses prove that a reference is returned and not a copy.
    EXPECT_EQ(&Statis().GetEvolutionPieceDic(), &Statis().m_evolutionPieceDic)
        << "the panel reads the live counts";
}

TEST_F(StatisTest, CountersCountOnlyTheirOwnEvents) {
    Statis().LookAdver();
    Statis().FitCheck();
    Statis().FitCheck();
    Statis().CreatNewPiece(101);
    EXPECT_EQ(Statis().m_lookAdvertNum, 1);
    EXPECT_EQ(Statis().m_fitCheckNum, 2);
    EXPECT_EQ(Statis().m_useStepNum, 1);
    EXPECT_TRUE(Statis().m_castSkillDic.empty());
    EXPECT_TRUE(Statis().m_evolutionPieceDic.empty());
}

TEST_F(StatisTest, TheStoreDrawCountsThePieceItDrew) {
    BootStore();
    Store().CreatNewPiece();
    ASSERT_NE(Store().m_newPiece, nullptr);
    // The expected id is taken from the store, so the case does not depend on which piece the seed
    // yields.
    EXPECT_EQ(Statis().m_creatNewPieceDic, (CountList{{Store().m_newPiece->m_id, 1}}));
    EXPECT_EQ(Statis().m_useStepNum, 1);
}

}  // namespace
}  // namespace hexmerge
