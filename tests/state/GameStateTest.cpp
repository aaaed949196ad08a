// Tests of the game state store: merge results, catalogue lookups, setters and item counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/PieceData.h"
#include "state/GameState.h"
#include "support/GameFixture.h"
#include "tables/ConfigError.h"

namespace hexmerge {
namespace {

// Boots the game before each test, because the piece lookups need the loaded tables.
class GameStateTest : public testing::GameFixture {
protected:
    void SetUp() override { Boot(); }
    GameState& Store() { return GameState::Instance(); }
    const PieceData* Basics(int level) { return Store().GetPieceData(PieceType::Basics, level); }
};

// Both levels refer to the basic kind, and groupSize is the number of merged cells.
struct NextLevelCase {
    int fromLevel;
    int groupSize;
    int expectedLevel;
};

// A kind of five levels: one level up for up to 4 cells, two for 5 or 6, three for 7 or more;
// a jump past the top gives the piece itself, not the top level.
class NextLevelTest : public GameStateTest, public ::testing::WithParamInterface<NextLevelCase> {};

// The cases sit on both sides of the steps: 4 cells take level 3 to 4, while 6 take it to 5. With
// 7 cells level 3 would reach 6, past the top, so the piece itself comes back.
TEST_P(NextLevelTest, MergeResultFollowsTheGroupSize) {
    const NextLevelCase c = GetParam();
    const PieceData* result = Store().GetNextLevelPiece(Basics(c.fromLevel), c.groupSize);
    // Compares addresses, so the result must be the catalogue entry itself.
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

// The two lookups fail differently: an unknown id gives null, which callers must check, while a
// missing level of a kind throws. Id 103 and basic level 3 have to lead to the same object.
TEST_F(GameStateTest, CatalogueLookups) {
    EXPECT_EQ(Store().GetMaxLevel(PieceType::Basics), 5);
    EXPECT_EQ(Store().GetMaxLevel(PieceType::Animal), 1);
    EXPECT_EQ(Store().GetPieceData(0), nullptr);
    EXPECT_EQ(Store().GetPieceData(99999), nullptr);
    EXPECT_EQ(Store().GetPieceData(103), Basics(3));
    EXPECT_EQ(Basics(3)->NextLevelPiece(), Basics(4));
    EXPECT_EQ(Basics(5)->NextLevelPiece(), Basics(5));
    EXPECT_THROW(Store().GetPieceData(PieceType::Basics, 6), ConfigError);
}

// Events fire even when the value does not change, as the second write of 120 shows, so listeners
// cannot take an event as proof of a change.
TEST_F(GameStateTest, SettersStoreThenFireOnEveryWrite) {
    std::vector<std::string> seen;
    // The callbacks hold a reference to the local list, so the setters they listen to must not
    // fire once this body has ended.
    Store().OnScoreChange.Add([&] { seen.push_back("score " + std::to_string(Store().m_score)); });
    Store().OnClockChange.Add([&] { seen.push_back("watch " + std::to_string(Store().m_watch)); });
    Store().OnReadyPieceChange.Add(
        [&] { seen.push_back(std::string("ready ") + (Store().m_readyPiece ? "set" : "none")); });
    Store().OnCurrentPieceChange.Add([&] { seen.push_back("new"); });
    Store().OnStoredPieceChange.Add([&] { seen.push_back("save"); });

    Store().SetScore(120);
    Store().SetScore(120);
    // Stored as 0, since the watch does not go negative.
    Store().SetWatch(-3);
    Store().SetWatch(4);
    Store().SetReadyPiece(Basics(1));
    Store().SetReadyPiece(nullptr);
    Store().SetCurrentPiece(Basics(2));
    Store().SetStoredPiece(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"score 120", "score 120", "watch 0", "watch 4",
                                              "ready set", "ready none", "new", "save"}));
    EXPECT_EQ(Store().m_currentPiece, Basics(2));
}

// Follows item 605 through 2, 1, 0 and finally -1. The event reports the count after the change. A
// removal at 0 is silent, but adding a negative number is not stopped at 0.
TEST_F(GameStateTest, LibraryCountsAndTheirEvents) {
    // Starts from an empty library, because the final comparison covers its full content.
    Store().m_itemLibrary.clear();
    std::vector<std::pair<int, int>> fired;
    Store().OnLibraryChange.Add([&](int id, int count) { fired.emplace_back(id, count); });

    Store().AddLibraryItem(605, 2);
    Store().RemoveLibraryItem(605);
    Store().RemoveLibraryItem(605);
    Store().RemoveLibraryItem(605);  // empty: nothing changes, nothing fires
    Store().RemoveLibraryItem(606);  // absent: the same
    Store().AddLibraryItem(607, 1);
    Store().AddLibraryItem(605, -1);
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{
                         {605, 2}, {605, 1}, {605, 0}, {607, 1}, {605, -1}}));
    EXPECT_EQ(Store().LibraryItemCount(605), -1);
    EXPECT_EQ(Store().LibraryItemCount(606), 0);
    // Item 605 stays ahead of 607 because its entry survived at 0; had it been erased, the later
    // add would have put it last.
    EXPECT_EQ(Store().m_itemLibrary, (std::vector<std::pair<int, int>>{{605, -1}, {607, 1}}))
        << "the library keeps insertion order and entries that reach 0";
}

// A tag with no saved cell is an ordinary answer, reported as null and not as an exception.
TEST_F(GameStateTest, SavedCellLookupAnswersNoneForUnsavedTags) {
    EXPECT_EQ(Store().GetSavedCell(5), nullptr);
}

}  // namespace
}  // namespace hexmerge
