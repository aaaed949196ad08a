/*
 * Checks the singleton game store: catalogue lookups, merge results, property setters with their
 * change events, and the item library. The fixture boots the game before each test, so piece
 * lookups read loaded tables. The event tests register callbacks first, write through the store,
 * then compare the recorded sequence with the expected one. Pieces are compared by address, so a
 * lookup has to return the catalogue's own object, not an equal copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ConfigError.h"
#include "board/PieceData.h"
#include "state/Data.h"
#include "support/GameFixture.h"

namespace hexmerge {
namespace {

class DataTest : public testing::GameFixture {
protected:
    void SetUp() override { Boot(); }
    Data& Store() { return Data::Instance(); }
    const PieceData* Basics(int lv) { return Store().GetPieceData(PieceType::Basics, lv); }
};

struct NextLevelCase {
    int fromLevel;
    int fitNum;
    int expectedLevel;
};

// A kind of five levels: one level up for up to 4 cells, two for 5 or 6, three for 7 or more;
// a jump past the top gives the piece itself, not the top level.
class NextLevelTest : public DataTest, public ::testing::WithParamInterface<NextLevelCase> {};

// Five cells take level 2 to 4, but level 4 would need 6, above the top of 5, so it stays 4.
// Likewise seven cells take 2 to 5 and leave 3 at 3.
TEST_P(NextLevelTest, MergeResultFollowsTheGroupSize) {
    const NextLevelCase c = GetParam();
    const PieceData* result = Store().GetNextLevelPieceData(Basics(c.fromLevel), c.fitNum);
    EXPECT_EQ(result, Basics(c.expectedLevel));
}

INSTANTIATE_TEST_SUITE_P(FiveLevels, NextLevelTest,
                         ::testing::Values(NextLevelCase{2, 3, 3}, NextLevelCase{3, 4, 4},
                                           NextLevelCase{4, 1, 5}, NextLevelCase{5, 3, 5},
                                           NextLevelCase{2, 5, 4}, NextLevelCase{3, 6, 5},
                                           NextLevelCase{4, 5, 4}, NextLevelCase{5, 6, 5},
                                           NextLevelCase{2, 7, 5}, NextLevelCase{3, 7, 3},
                                           NextLevelCase{4, 9, 4}, NextLevelCase{5, 12, 5},
                                           NextLevelCase{1, 7, 4}));

TEST_F(DataTest, CatalogueLookups) {
    EXPECT_EQ(Store().GetMaxLv(PieceType::Basics), 5);
    EXPECT_EQ(Store().GetMaxLv(PieceType::Animal), 1);
    EXPECT_EQ(Store().GetPieceData(0), nullptr);
    EXPECT_EQ(Store().GetPieceData(99999), nullptr);
    EXPECT_EQ(Store().GetPieceData(103), Basics(3));
    EXPECT_EQ(Basics(3)->m_NextLvPieceData(), Basics(4));
    // The top level is its own successor, so following this link past level 5 gives no null.
    EXPECT_EQ(Basics(5)->m_NextLvPieceData(), Basics(5));
    // Asking by kind and level throws when the level does not exist, whereas an unknown id gives
    // null.
    EXPECT_THROW(Store().GetPieceData(PieceType::Basics, 6), ConfigError);
}

TEST_F(DataTest, SettersStoreThenFireOnEveryWrite) {
    std::vector<std::string> seen;
    // The callback reads the field back, so the text proves the value was stored before the event
    // fired.
    Store().OnScoreChange.Add([&] { seen.push_back("score " + std::to_string(Store().m_score)); });
    Store().OnClockChange.Add([&] { seen.push_back("watch " + std::to_string(Store().m_watch)); });
    Store().OnReadyCheckerChange.Add(
        [&] { seen.push_back(std::string("ready ") + (Store().m_readyPiece ? "set" : "none")); });
    Store().OnNewCheckerChange.Add([&] { seen.push_back("new"); });
    Store().OnSaveCheckerChange.Add([&] { seen.push_back("save"); });

    Store().m_Score(120);
    Store().m_Score(120);
    // A negative watch is stored as 0, and the event still fires.
    Store().m_Watch(-3);
    Store().m_Watch(4);
    Store().m_ReadyPiece(Basics(1));
    Store().m_ReadyPiece(nullptr);
    Store().SetNewPiece(Basics(2));
    Store().SetSavePiece(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"score 120", "score 120", "watch 0", "watch 4",
                                              "ready set", "ready none", "new", "save"}));
    EXPECT_EQ(Store().m_newPiece, Basics(2));
}

TEST_F(DataTest, LibraryCountsAndTheirEvents) {
    // The last check compares the whole library, so entries left by the boot would break it.
    Store().m_pieceLibDic.clear();
    std::vector<std::pair<int, int>> fired;
    Store().OnPieceLibChange.Add([&](int id, int count) { fired.emplace_back(id, count); });

    Store().AddLibPiece(605, 2);
    Store().RemoveLibPiece(605);
    Store().RemoveLibPiece(605);
    Store().RemoveLibPiece(605);  // empty: nothing changes, nothing fires
    Store().RemoveLibPiece(606);  // absent: the same
    Store().AddLibPiece(607, 1);
    // Adding a negative count has no floor: 605 goes from 0 to -1, and the event carries the
    // resulting count, not the change.
    Store().AddLibPiece(605, -1);
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{
                         {605, 2}, {605, 1}, {605, 0}, {607, 1}, {605, -1}}));
    EXPECT_EQ(Store().GetLibPieceNum(605), -1);
    EXPECT_EQ(Store().GetLibPieceNum(606), 0);
    EXPECT_EQ(Store().m_pieceLibDic, (std::vector<std::pair<int, int>>{{605, -1}, {607, 1}}))
        << "the library keeps insertion order and entries that reach 0";
}

TEST_F(DataTest, SavedCellLookupAnswersNoneForUnsavedTags) {
    EXPECT_EQ(Store().GetSaveCheckerData(5), nullptr);
}

}  // namespace
}  // namespace hexmerge
