// Tests of timed routines: first step, frames and waits, stopping, and errors inside them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::RoutineScheduler;

class Host : public engine::ComponentOf<Host> {};

// The routines are free functions with no fixture to write to, so they log here. SetUp empties the
// log and Take drains it.
std::vector<std::string> g_steps;

// Takes steps + 1 steps to finish: with 2 it logs 0, 1 and then "done". The name is passed by
// value because the coroutine keeps its own copy; a reference to the caller's temporary would
// dangle after the first suspension.
Routine CountFrames(std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        g_steps.push_back(name + std::to_string(i));
        co_await engine::NextFrame{};
    }
    g_steps.push_back(name + " done");
}

Routine WaitThenMark(double seconds) {
    co_await engine::WaitSeconds{seconds};
    g_steps.push_back("waited " + std::to_string(engine::Time::frameCount()));
}

// StartRoutine returns the handle only after the first step has run, so the routine can use it
// from its second step on.
RoutineHandle g_self = 0;
Routine StopsItselfOnItsSecondStep() {
    g_steps.push_back("first");
    co_await engine::NextFrame{};
    g_steps.push_back("second");
    // Stopping does not cut the current step short. The body runs on to the next co_await and is
    // not resumed from there.
    RoutineScheduler::Stop(g_self);
    co_await engine::NextFrame{};
    g_steps.push_back("third");  // never reached
}

Host* g_host = nullptr;
Routine StartsAnother() {
    co_await engine::NextFrame{};
    g_host->StartRoutine(CountFrames("inner", 2));
    g_steps.push_back("outer done");
}

Routine Throws() {
    // Suspending first moves the throw out of StartRoutine and into a frame.
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset also puts the frame count back to zero, which the tests that log frame numbers
        // rely on.
        engine::Engine::ResetAll();
        g_steps.clear();
        object = GameObject::Create("host");
        host = object->AddComponent<Host>();
        g_host = host;
    }
    void TearDown() override { engine::Engine::ResetAll(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::RunFrame(dt);
        }
    }
    std::vector<std::string> Take() { return std::exchange(g_steps, {}); }

    GameObject* object = nullptr;
    Host* host = nullptr;
};

using Steps = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepRunsInsideTheCallThenOncePerFrame) {
    RoutineHandle handle = host->StartRoutine(CountFrames("a", 2));
    EXPECT_EQ(Take(), (Steps{"a0"}));
    EXPECT_TRUE(RoutineScheduler::IsRunning(handle));
    Frames(1);
    EXPECT_EQ(Take(), (Steps{"a1"}));
    Frames(1);
    EXPECT_EQ(Take(), (Steps{"a done"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(handle));
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameAtOrPastTheEnd) {
    // With one frame already gone, the frame number logged differs from the number of frames
    // waited: the wait takes three frames but ends in frame 4.
    engine::Engine::RunFrame(0.1f);  // frame 1
    host->StartRoutine(WaitThenMark(0.25));
    Frames(2);  // frames 2 and 3: 0.2 s waited
    EXPECT_TRUE(Take().empty());
    Frames(1);  // frame 4: 0.3 s
    EXPECT_EQ(Take(), (Steps{"waited 4"}));
}

TEST_F(RoutineTest, AWaitOfOneSecondAtSixtyFramesASecondTakesSixtyFrames) {
    host->StartRoutine(WaitThenMark(1.0));
    // 1.0f / 60 is a rounded value, so sixty of them need not add up to exactly 1. The wait must
    // still end neither a frame early nor a frame late.
    Frames(59, 1.0f / 60);
    EXPECT_TRUE(Take().empty());
    Frames(1, 1.0f / 60);
    EXPECT_EQ(Take(), (Steps{"waited 60"}));
}

TEST_F(RoutineTest, StopEndsOneRoutineAndIgnoresUnknownHandles) {
    RoutineHandle a = host->StartRoutine(CountFrames("a", 5));
    host->StartRoutine(CountFrames("b", 5));
    Take();
    RoutineScheduler::Stop(a);
    // Zero is what StartRoutine returns when it starts nothing, so stopping it has to be harmless.
    // That "b" carries on shows that neither call touched another routine.
    RoutineScheduler::Stop(0);
    RoutineScheduler::Stop(987654);
    Frames(1);
    EXPECT_EQ(Take(), (Steps{"b1"}));
}

TEST_F(RoutineTest, StopAllAndDeactivationEndEveryRoutineOfTheHost) {
    GameObject* other = GameObject::Create("other");
    Host* otherHost = other->AddComponent<Host>();
    host->StartRoutine(CountFrames("a", 5));
    host->StartRoutine(CountFrames("b", 5));
    otherHost->StartRoutine(CountFrames("c", 5));
    Take();
    host->StopAllRoutines();
    Frames(1);
    EXPECT_EQ(Take(), (Steps{"c1"}));

    // Deactivation ends routines rather than pausing them: the count drops to zero at once, and
    // activating the object again brings none back.
    other->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    other->SetActive(true);
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "a stopped routine never comes back";
}

TEST_F(RoutineTest, AnInactiveHostStartsNothing) {
    object->SetActive(false);
    // Not even the first step is logged, so calling CountFrames only creates the routine, and its
    // body waits for StartRoutine to run it.
    EXPECT_EQ(host->StartRoutine(CountFrames("a", 1)), 0u);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    g_self = host->StartRoutine(StopsItselfOnItsSecondStep());
    host->StartRoutine(CountFrames("x", 3));
    EXPECT_EQ(Take(), (Steps{"first", "x0"}));
    Frames(1);
    EXPECT_EQ(Take(), (Steps{"second", "x1"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(g_self));
    Frames(2);
    EXPECT_EQ(Take(), (Steps{"x2", "x done"}));
}

TEST_F(RoutineTest, ARoutineStartedDuringThePassWaitsForTheNextFrame) {
    host->StartRoutine(StartsAnother());
    Frames(1);
    // The inner routine's first step runs inside StartRoutine, hence "inner0" before "outer done".
    // The pass under way does not also resume it, or "inner1" would appear here.
    EXPECT_EQ(Take(), (Steps{"inner0", "outer done"}));
    Frames(1);
    EXPECT_EQ(Take(), (Steps{"inner1"}));
}

TEST_F(RoutineTest, AnExceptionInARoutineReachesTheFrameLoopAndEndsTheRoutine) {
    host->StartRoutine(Throws());
    EXPECT_THROW(Frames(1), std::runtime_error);
    // The routine is gone although its exception left the frame through RunFrame, so the next
    // frame has nothing that could throw again.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    EXPECT_NO_THROW(Frames(1));
}

TEST_F(RoutineTest, BackgroundRoutinesDoNotCountAsBusy) {
    RoutineHandle clock = host->StartRoutine(CountFrames("clock", 100));
    RoutineScheduler::MarkBackground(clock);
    EXPECT_EQ(RoutineScheduler::BusyCount(), 0u);
    host->StartRoutine(CountFrames("tween", 1));
    EXPECT_EQ(RoutineScheduler::BusyCount(), 1u);
    // The one-step tween logged its only number when it started, so this frame finishes it. The
    // clock still runs, but only RunningCount includes it.
    Frames(1);
    EXPECT_EQ(RoutineScheduler::BusyCount(), 0u);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 1u);
}

}  // namespace
