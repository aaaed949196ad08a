#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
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

TEST_F(ImmediateWritesTest, AnExchangeSavesBothPieces) {
    GameState& data = GameState::Instance();
    data.SetCurrentPiece(data.GetPieceData(102));
    data.SetStoredPiece(data.GetPieceData(103));
    data.SwapCurrentAndStored();
    EXPECT_EQ(Record("NewAndSavePiece"), "103,102");
}

}  // namespace
}  // namespace hexmerge
