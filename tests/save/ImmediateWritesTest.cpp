// Tests that statistics and exchanged pieces are saved at once, or with their turn.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "save/SaveStore.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "support/GameFixture.h"

namespace hexmerge {
namespace {

// Records that are written the moment they change, not at the end of the turn.
class ImmediateWritesTest : public testing::GameFixture {
protected:
    void SetUp() override { Boot(); }
    static std::string Record(const char* key) {
        return engine::Preferences::Instance().GetString(key);
    }
};

TEST_F(ImmediateWritesTest, EveryCountedStatisticIsSavedAtOnce) {
    PlayStatistics::Instance().CountMerge();
    EXPECT_EQ(Record("Statis").substr(0, 6), "0;0;1;");
    PlayStatistics::Instance().CountPiecesMade(401, 3);
    EXPECT_NE(Record("Statis").find("401,3"), std::string::npos) << Record("Statis");
    const std::string before = Record("Statis");
    PlayStatistics::Instance().CountSkillUse(1);  // untracked: nothing changes, nothing is written
    EXPECT_EQ(Record("Statis"), before);
}

// Inside a turn the counts join the turn's one commit, so the board and the counts on disk
// always belong together.
TEST_F(ImmediateWritesTest, CountsOfATurnAreSavedWithTheTurn) {
    const std::string before = Record("Statis");
    SaveStore::Instance().OpenTurn();
    PlayStatistics::Instance().CountMerge();
    PlayStatistics::Instance().CountPiecesMade(401, 2);
    EXPECT_EQ(Record("Statis"), before) << "nothing is committed in the middle of the turn";
    SaveStore::Instance().Write();
    EXPECT_EQ(Record("Statis").substr(0, 6), "0;0;1;");
    EXPECT_NE(Record("Statis").find("401,2"), std::string::npos) << Record("Statis");
    PlayStatistics::Instance().CountRewardView();  // outside a turn: at once
    EXPECT_EQ(Record("Statis").substr(0, 6), "1;0;1;");
}

TEST_F(ImmediateWritesTest, AnExchangeSavesBothPieces) {
    GameState& data = GameState::Instance();
    data.SetCurrentPiece(data.GetPieceData(102));
    data.SetStoredPiece(data.GetPieceData(103));
    data.SwapCurrentAndStored();
    EXPECT_EQ(Record("NewAndSavePiece"), "103,102");
}

}  // namespace
}  // namespace hexmerge
