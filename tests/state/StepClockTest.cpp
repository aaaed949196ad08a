// Tests of the step clock: the start stamp, whole periods credited and clocks set back.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/prefs/Preferences.h"
#include "state/GameState.h"
#include "support/GameFixture.h"

namespace hexmerge {
namespace {

// The test tables: a period of 300 s and a step budget held at 99.
class StepClockTest : public testing::GameFixture {
protected:
    void SetUp() override {
        Boot();
        Frames(2);  // the clock's first resume does nothing
        GameState::Instance().OnStepChange.Add([this] { ++m_stepEvents; });
        m_stamp = GameState::Instance().m_lastAddStepTime;
    }
    void WaitUntil(std::int64_t now) {
        GameBoot::Clock()->Set(static_cast<double>(now));
        Frames(1);
    }
    std::string Record(const char* key) { return engine::Preferences::Instance().GetString(key); }

    int m_stepEvents = 0;
    std::int64_t m_stamp = 0;
};

TEST_F(StepClockTest, AFreshGameStampsTheTimeOfItsStart) {
    EXPECT_NEAR(static_cast<double>(m_stamp), kNow, 1.0);
    EXPECT_EQ(Record("AddStepTime"), std::to_string(m_stamp));
}

TEST_F(StepClockTest, CreditsWholePeriodsAndCarriesTheRemainder) {
    WaitUntil(m_stamp + 299);
    EXPECT_EQ(m_stepEvents, 0);
    EXPECT_EQ(GameState::Instance().m_lastAddStepTime, m_stamp);

    WaitUntil(m_stamp + 300);
    EXPECT_EQ(m_stepEvents, 1);
    EXPECT_EQ(GameState::Instance().m_lastAddStepTime, m_stamp + 300);
    EXPECT_EQ(Record("AddStepTime"), std::to_string(m_stamp + 300));
    EXPECT_EQ(GameState::Instance().m_step, 99) << "the budget stays at its maximum";
    EXPECT_EQ(engine::Preferences::Instance().GetInt("Step"), 99);

    WaitUntil(m_stamp + 300 + 650);  // two more periods and 50 s over
    EXPECT_EQ(m_stepEvents, 2) << "several periods are credited in one go";
    EXPECT_EQ(GameState::Instance().m_lastAddStepTime, m_stamp + 900);
}

TEST_F(StepClockTest, AClockSetBackMovesTheStampBack) {
    WaitUntil(m_stamp - 1000);
    EXPECT_EQ(GameState::Instance().m_lastAddStepTime, m_stamp - 1000);
    EXPECT_EQ(m_stepEvents, 0);
}

TEST_F(StepClockTest, RoundsToTheNearestSecondWithHalvesToEven) {
    GameBoot::Clock()->Set(100.5);
    EXPECT_EQ(GameState::GetTimeStamp(), 100);
    GameBoot::Clock()->Set(101.5);
    EXPECT_EQ(GameState::GetTimeStamp(), 102);
    GameBoot::Clock()->Set(101.2);
    EXPECT_EQ(GameState::GetTimeStamp(), 101);
}

}  // namespace
}  // namespace hexmerge
