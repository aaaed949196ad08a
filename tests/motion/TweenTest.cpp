// Tests of the tweens: their paths frame by frame, list moves, stops and completion callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "motion/AcceleratingMove.h"
#include "motion/RoutineHost.h"
#include "motion/ScaleTween.h"
#include "motion/UniformMove.h"

namespace hexmerge {
namespace {

using engine::GameObject;
using engine::Vec3;

// Expected figures are quoted to three or four decimals.
constexpr float kFigureTolerance = 6e-4f;
// World positions pass through layout units, so an exact target reads back within rounding.
constexpr float kSnapTolerance = 1e-5f;
// Bounds the waiting loops, so a tween that does not arrive shows up as -1 instead of hanging the
// test.
constexpr int kFrameLimit = 200;

float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

// What a tween did: the followed value after the starting call (index 0) and after each later
// frame up to its arrival, and the frame of its callback (0: inside the starting call).
struct Trace {
    // Holds one value more than the arrival frame's number: an arrival in frame 5 leaves six
    // values, the last read in the arriving frame itself.
    std::vector<float> values;
    int arrivalFrame = -1;
};

// Follows a tween that was just started until its callback has run, then runs a few more frames
// so that a second callback would show in `callbacks`.
Trace Follow(const std::function<float()>& read, const int& callbacks, float frameDt) {
    // `callbacks` refers to the caller's own counter, which the tween's callback raises while
    // frames run here, so each check below sees the current count.
    Trace trace;
    // A tween that completed inside the starting call gets a single value, and arrival frame 0
    // keeps the loop below from running.
    if (callbacks > 0) {
        trace.arrivalFrame = 0;
        trace.values.push_back(read());
    }
    for (int frame = 0; trace.arrivalFrame < 0 && frame <= kFrameLimit; ++frame) {
        // Frame 0 runs nothing and only records what the starting call did, since a tween makes
        // its first step inside that call.
        if (frame > 0) {
            engine::Engine::RunFrame(frameDt);
        }
        if (callbacks > 0) {
            trace.arrivalFrame = frame;
        }
        // Read after the arrival check but before the loop condition, so the arriving frame's
        // value is still recorded. The vector therefore holds at least one value and `back()` is
        // valid for callers.
        trace.values.push_back(read());
    }
    // These frames are not recorded. They only give a second callback the chance to run before the
    // caller compares its count with 1.
    for (int extra = 0; extra < 3; ++extra) {
        engine::Engine::RunFrame(frameDt);
    }
    return trace;
}

// Checks the values before arrival against the expected figures and the arrival frame.
void ExpectApproach(const Trace& trace, const std::vector<float>& expectedBeforeArrival,
                    int expectedArrivalFrame) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run.
    ASSERT_EQ(trace.arrivalFrame, expectedArrivalFrame);
    // The extra value belongs to the arrival. Callers check it themselves against the target, more
    // tightly than the figures before it.
    ASSERT_EQ(trace.values.size(), expectedBeforeArrival.size() + 1);
    for (std::size_t i = 0; i < expectedBeforeArrival.size(); ++i) {
        EXPECT_NEAR(trace.values[i], expectedBeforeArrival[i], kFigureTolerance) << "step " << i;
    }
}

// Counts the frames until `done` holds; the frame in which it turned true is the answer.
int FramesUntil(const std::function<bool()>& done, float frameDt) {
    // The condition is tested before a frame is run, so 0 means it already held at the call.
    // Frames are counted from this call, not from the start of the tween.
    for (int frame = 0; frame <= kFrameLimit; ++frame) {
        if (done()) {
            return frame;
        }
        engine::Engine::RunFrame(frameDt);
    }
    return -1;
}

// The returned pointer is used but not deleted by the tests, which leave the scene to ResetAll.
GameObject* ObjectAt(const std::string& name, Vec3 worldPosition) {
    GameObject* object = GameObject::Create(name);
    object->SetWorldPosition(worldPosition);
    return object;
}

// Names parameterised cases after the `name` field of their row.
struct CaseName {
    // Being a template, one functor serves every row type with a `name`. GoogleTest needs the
    // names to be unique within a suite and made of letters, digits and underscores.
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

// Failure messages show a row by its name rather than as raw bytes.
template <typename Row>
requires requires(const Row& row) {
    row.name;
}
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of the row types. The constraint keeps it away from types without a `name`.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class TweenTest : public ::testing::Test {
protected:
    // Scene, routines and the driver are reached through statics that outlive a single test, so
    // each test starts from a reset and leaves one behind.
    void SetUp() override { engine::Engine::ResetAll(); }
    void TearDown() override { engine::Engine::ResetAll(); }

    // The first step of a tween reads the frame time of the frame before it.
    static void LastFrameTook(float dt) { engine::Engine::RunFrame(dt); }
};

// --- RoutineHost -----------------------------------------------------------------------

TEST_F(TweenTest, DriverIsCreatedOnceOnItsOwnNamedObject) {
    // The reset in SetUp leaves no driver, and it is the first call of Instance that creates one.
    EXPECT_EQ(RoutineHost::s_instance, nullptr);
    RoutineHost* driver = RoutineHost::Instance();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->gameObject().name(), "CoroutineDriver");
    EXPECT_EQ(driver->gameObject().parent(), nullptr);
    EXPECT_EQ(RoutineHost::Instance(), driver);
    // A count of one after two calls of Instance shows that the second call reused the object as
    // well as the pointer.
    EXPECT_EQ(engine::Scene::ObjectCount(), 1u);
}

TEST_F(TweenTest, DriverIsRebuiltAfterItsSceneIsDestroyed) {
    RoutineHost::Instance();
    engine::Engine::ResetAll();
    // The pointer has to be cleared along with the scene. Otherwise the next tween would start on
    // a destroyed driver.
    EXPECT_EQ(RoutineHost::s_instance, nullptr);

    LastFrameTook(1.0f / 30);
    GameObject* piece = GameObject::Create("piece");
    int callbacks = 0;
    // Nothing here asks for the driver directly: starting a tween must bring up a new one. The
    // change then lands in the fifth frame, just as it does on a first driver.
    ScaleTween::ChangeOne(piece, 0, 1, [&] { ++callbacks; });
    ASSERT_NE(RoutineHost::s_instance, nullptr);
    EXPECT_EQ(FramesUntil([&] { return callbacks > 0; }, 1.0f / 30), 5);
}

// --- ScaleTween -----------------------------------------------------------------------------

struct ScaleCase {
    // `startDt` is the frame time that the step inside the starting call uses, and `frameDt` that
    // of each frame run afterwards. The first expected figure is the value right after the call.
    const char* name;
    float begin;
    float target;
    float startDt;
    float frameDt;
    std::vector<float> expectedBeforeArrival;
    int arrivalFrame;
};

class ScaleChangeApproach : public TweenTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleChangeApproach, FollowsTheFiguresAndCallsBackOnceAtTheTarget) {
    const ScaleCase& c = GetParam();
    // Has to come before the start: without a frame run first, the step inside the call would not
    // have `startDt` to work with.
    LastFrameTook(c.startDt);
    GameObject* piece = GameObject::Create("piece");
    // A scale outside every row's range shows that the change sets off from `begin` and not from
    // the scale the object happens to have.
    piece->SetLocalScale(7);
    int callbacks = 0;
    ScaleTween::ChangeOne(piece, c.begin, c.target, [&] { ++callbacks; });

    const Trace trace = Follow([&] { return piece->localScale(); }, callbacks, c.frameDt);

    ExpectApproach(trace, c.expectedBeforeArrival, c.arrivalFrame);
    // Compared exactly, because the steps only close a part of the gap each time. Equality holds
    // only if the tween finally writes the target itself.
    EXPECT_EQ(trace.values.back(), c.target);
    EXPECT_EQ(piece->localScale(), c.target);
    EXPECT_EQ(callbacks, 1);
}

// The figures fit a step of 20 times the frame time times the remaining gap. At 1/30 s that closes
// two thirds, so the gap runs 1/3, 1/9, 1/27, 1/81, 1/243 (0.004) and the change lands in the next
// frame. At 1/60 s it closes one third, hence the ten figures of the last row. At 0.2 s the factor
// would be 4, so the step is held at the target and the callback follows one frame later.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleChangeApproach,
    ::testing::Values(
        ScaleCase{
            "GrowAt30Fps", 0, 1, 1.0f / 30, 1.0f / 30, {0.667f, 0.889f, 0.963f, 0.988f, 0.996f}, 5},
        ScaleCase{"ShrinkAt30Fps",
                  1,
                  0,
                  1.0f / 30,
                  1.0f / 30,
                  {0.333f, 0.111f, 0.037f, 0.012f, 0.004f},
                  5},
        ScaleCase{"BeginEqualsTargetCompletesInTheCall", 0.5f, 0.5f, 1.0f / 30, 1.0f / 30, {}, 0},
        ScaleCase{"LongFrameGrowIsClampedToTheTarget", 0, 1, 0.2f, 0.2f, {1.0f}, 1},
        ScaleCase{"LongFrameShrinkIsClampedToTheTargetNotZero", 1, 0.5f, 0.2f, 0.2f, {0.5f}, 1},
        ScaleCase{"EachStepUsesItsOwnFrameTime",
                  0,
                  1,
                  1.0f / 30,
                  1.0f / 60,
                  {0.6667f, 0.7778f, 0.8519f, 0.9012f, 0.9342f, 0.9561f, 0.9707f, 0.9805f, 0.9870f,
                   0.9913f},
                  10}),
    CaseName{});

TEST_F(TweenTest, ScaleChangeWithoutCallbackStillArrives) {
    LastFrameTook(1.0f / 30);
    GameObject* piece = GameObject::Create("piece");
    ScaleTween::ChangeOne(piece, 0, 1);
    // With no callback to count, the exact target scale marks the arrival, in the same frame as
    // with a callback.
    EXPECT_EQ(FramesUntil([&] { return piece->localScale() == 1.0f; }, 1.0f / 30), 5);
    // The routine must have ended too, not just have brought the scale to its target.
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

// A handle that names no change in flight leaves the running change alone.
struct IgnoredHandleCase {
    // `makeHandle` is given a spare object, so a row can start and finish a change of its own
    // without touching the one under test.
    const char* name;
    std::function<engine::RoutineHandle(GameObject*)> makeHandle;
};

class ScaleChangeIgnoredStop : public TweenTest,
                               public ::testing::WithParamInterface<IgnoredHandleCase> {};

TEST_P(ScaleChangeIgnoredStop, RunningChangeStillCallsBack) {
    LastFrameTook(1.0f / 30);
    GameObject* piece = GameObject::Create("piece");
    int callbacks = 0;
    ScaleTween::ChangeOne(piece, 0, 1, [&] { ++callbacks; });
    engine::Engine::RunFrame(1.0f / 30);

    // The handle is made while the change on `piece` is in flight, so a Stop that ended more than
    // its handle names would cut that change short.
    ScaleTween::Stop(GetParam().makeHandle(GameObject::Create("other")));

    // One of the five frames to arrival has already been run above, which leaves four.
    EXPECT_EQ(FramesUntil([&] { return callbacks > 0; }, 1.0f / 30), 4);
    EXPECT_EQ(piece->localScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleChangeIgnoredStop,
    ::testing::Values(
        IgnoredHandleCase{"NoHandle", [](GameObject*) { return engine::RoutineHandle{0}; }},
        IgnoredHandleCase{"FinishedChange",
                          [](GameObject* other) { return ScaleTween::ChangeOne(other, 1, 1); }}),
    CaseName{});

TEST_F(TweenTest, StopWithoutHandleDoesNotCreateTheHost) {
    // Handle 0 has to be turned away before the host is asked for, since asking for it would
    // create the driver object.
    ScaleTween::Stop(0);
    EXPECT_EQ(RoutineHost::s_instance, nullptr);
    EXPECT_EQ(engine::Scene::ObjectCount(), 0u);
}

TEST_F(TweenTest, StoppedChangeStaysWhereItWasAndNeverCallsBack) {
    LastFrameTook(1.0f / 30);
    GameObject* piece = GameObject::Create("piece");
    GameObject* bystander = GameObject::Create("bystander");
    int callbacks = 0;
    int bystanderCallbacks = 0;
    const engine::RoutineHandle handle = ScaleTween::ChangeOne(piece, 0, 1, [&] { ++callbacks; });
    // Both changes run on the same host, so the bystander's single callback shows that Stop ends
    // one routine and not all of them.
    ScaleTween::ChangeOne(bystander, 0, 1, [&] { ++bystanderCallbacks; });
    engine::Engine::RunFrame(1.0f / 30);
    // Zero stands for no handle and Stop ignores it, so a running change must return something
    // else.
    ASSERT_NE(handle, 0u);

    ScaleTween::Stop(handle);
    // Ten frames are more than the four the bystander still needs, and would also have carried the
    // stopped change to its target.
    for (int frame = 0; frame < 10; ++frame) {
        engine::Engine::RunFrame(1.0f / 30);
    }

    // The call brought the scale to 0.667 and the one frame to 0.889. Stopping neither restores
    // the old scale nor jumps to the target.
    EXPECT_NEAR(piece->localScale(), 0.889f, kFigureTolerance);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(bystanderCallbacks, 1);
    EXPECT_FALSE(engine::RoutineScheduler::IsRunning(handle));
}

// --- AcceleratingMove ----------------------------------------------------------------------

struct AddSpeedCase {
    // An empty `speed` selects the overload that takes none. `expectedRemaining` holds distances
    // still to go, not positions.
    const char* name;
    float startDt;
    float frameDt;
    Vec3 from;
    Vec3 to;
    std::optional<int> speed;
    std::vector<float> expectedRemaining;
    int arrivalFrame;
};

class AddSpeedApproach : public TweenTest, public ::testing::WithParamInterface<AddSpeedCase> {};

TEST_P(AddSpeedApproach, FollowsTheFiguresAndSnapsToTheTarget) {
    const AddSpeedCase& c = GetParam();
    LastFrameTook(c.startDt);
    GameObject* piece = ObjectAt("piece", c.from);
    int callbacks = 0;
    auto onArrival = [&] { ++callbacks; };
    // The rows with a speed expect the same figures as the row without one, so both overloads have
    // to move the object alike.
    if (c.speed) {
        AcceleratingMove::MoveOne(piece, c.to, *c.speed, onArrival);
    } else {
        AcceleratingMove::MoveOne(piece, c.to, onArrival);
    }

    const Trace trace =
        Follow([&] { return Distance(piece->worldPosition(), c.to); }, callbacks, c.frameDt);

    ExpectApproach(trace, c.expectedRemaining, c.arrivalFrame);
    EXPECT_NEAR(trace.values.back(), 0.0f, kSnapTolerance);
    EXPECT_EQ(callbacks, 1);
}

constexpr Vec3 kOrigin{0.5f, -1.0f, 0};
// With a path of length 1, the remaining distance is also the remaining fraction, so the rows can
// use the gaps of the scale change from 0 to 1.
constexpr Vec3 kOneAway{0.5f + 0.6f, -1.0f + 0.8f, 0};  // distance 1 on a diagonal

// Each step at 1/30 s leaves a third of the distance. A gap of 0.0123 still takes another step,
// while the 0.009 row counts as arrived at once. In the 0.2 s row the step inside the call already
// reaches the target, yet the callback comes with the next frame.
INSTANTIATE_TEST_SUITE_P(Cases, AddSpeedApproach,
                         ::testing::Values(AddSpeedCase{"At30Fps",
                                                        1.0f / 30,
                                                        1.0f / 30,
                                                        kOrigin,
                                                        kOneAway,
                                                        std::nullopt,
                                                        {0.333f, 0.111f, 0.037f, 0.012f, 0.004f},
                                                        5},
                                           AddSpeedCase{"SpeedIsIgnored",
                                                        1.0f / 30,
                                                        1.0f / 30,
                                                        kOrigin,
                                                        kOneAway,
                                                        1,
                                                        {0.333f, 0.111f, 0.037f, 0.012f, 0.004f},
                                                        5},
                                           AddSpeedCase{"LargeSpeedIsIgnored",
                                                        1.0f / 30,
                                                        1.0f / 30,
                                                        kOrigin,
                                                        kOneAway,
                                                        5000,
                                                        {0.333f, 0.111f, 0.037f, 0.012f, 0.004f},
                                                        5},
                                           AddSpeedCase{"WithinThresholdCompletesInTheCall",
                                                        1.0f / 30,
                                                        1.0f / 30,
                                                        kOrigin,
                                                        Vec3{0.5f, -1.0f + 0.009f, 0},
                                                        std::nullopt,
                                                        {},
                                                        0},
                                           AddSpeedCase{"LongFrameLandsInsteadOfOvershooting",
                                                        0.2f,
                                                        0.2f,
                                                        kOrigin,
                                                        kOneAway,
                                                        std::nullopt,
                                                        {0.0f},
                                                        1},
                                           AddSpeedCase{
                                               "EachStepUsesItsOwnFrameTime",
                                               1.0f / 30,
                                               1.0f / 60,
                                               kOrigin,
                                               kOneAway,
                                               std::nullopt,
                                               {0.3333f, 0.2222f, 0.1481f, 0.0988f, 0.0658f,
                                                0.0439f, 0.0293f, 0.0195f, 0.0130f, 0.0087f},
                                               10}),
                         CaseName{});

TEST_F(TweenTest, AddSpeedMovesAlongTheStraightLine) {
    LastFrameTook(1.0f / 30);
    GameObject* piece = ObjectAt("piece", kOrigin);
    AcceleratingMove::MoveOne(piece, kOneAway);
    // Read before any frame is run, so this is the step inside the call. Two thirds of the way is
    // x = 0.5 + 0.4 = 0.9 and y = -1 + 0.533 = -0.467.
    const Vec3 p = piece->worldPosition();
    EXPECT_NEAR(p.x, 0.5f + 0.6f * 2 / 3, kFigureTolerance);
    EXPECT_NEAR(p.y, -1.0f + 0.8f * 2 / 3, kFigureTolerance);
    EXPECT_NEAR(p.z, 0.0f, kFigureTolerance);
}

// The caller's callback of a list comes once, only after every item has landed, in the frame
// the last one lands or the next.
TEST_F(TweenTest, AddSpeedListCallsBackOnceAfterEveryObjectLanded) {
    LastFrameTook(1.0f / 30);
    const Vec3 target{1, 1, 0};
    // Distances 2 and 1 land in the fifth frame, 0.5 in the fourth.
    std::vector<GameObject*> pieces{ObjectAt("a", Vec3{3, 1, 0}), ObjectAt("b", Vec3{1, 0, 0}),
                                    ObjectAt("c", Vec3{1, 1.5f, 0})};
    int callbacks = 0;
    bool allLandedAtCallback = false;
    // The check has to happen inside the callback: looked at after the frame, a callback that came
    // before the last landing could go unnoticed. `pieces` is captured by reference and must
    // outlive the move.
    AcceleratingMove::MoveList(pieces, target, [&] {
        ++callbacks;
        allLandedAtCallback = true;
        for (GameObject* piece : pieces) {
            allLandedAtCallback &= Distance(piece->worldPosition(), target) < kSnapTolerance;
        }
    });
    EXPECT_EQ(callbacks, 0);

    // The gap of the piece at distance 2 is 2/243 = 0.0082 after four frames, so it lands in the
    // fifth. The one at 0.5 is down to 0.5/81 = 0.0062 a frame earlier.
    const int frame = FramesUntil([&] { return callbacks > 0; }, 1.0f / 30);
    EXPECT_GE(frame, 5);
    EXPECT_LE(frame, 6);
    EXPECT_TRUE(allLandedAtCallback);
    for (int extra = 0; extra < 3; ++extra) {
        engine::Engine::RunFrame(1.0f / 30);
    }
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, AddSpeedListSendsEachObjectToItsOwnTarget) {
    LastFrameTook(1.0f / 30);
    // Both start from the same point, so swapped or shared targets would show in the final
    // distances.
    std::vector<GameObject*> pieces{ObjectAt("a", Vec3{0, 0, 0}), ObjectAt("b", Vec3{0, 0, 0})};
    const std::vector<Vec3> targets{Vec3{1, 0, 0}, Vec3{0, -2, 0}};
    int callbacks = 0;
    AcceleratingMove::MoveList(pieces, targets, [&] { ++callbacks; });

    // Greater than 0 rules out two results at once: 0 for a callback inside the call and -1 for
    // none within the frame limit.
    ASSERT_GT(FramesUntil([&] { return callbacks > 0; }, 1.0f / 30), 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(Distance(pieces[i]->worldPosition(), targets[i]), 0.0f, kSnapTolerance);
    }
}

// --- List variants that complete inside the call ------------------------------------------------

struct SettledListCase {
    // `start` receives the callback as an argument, so the test can own the counter while the row
    // chooses the tween and its items.
    const char* name;
    // Starts a list move whose items are all settled (or none) and passes it the callback.
    std::function<void(std::function<void()>)> start;
};

class SettledList : public TweenTest, public ::testing::WithParamInterface<SettledListCase> {};

TEST_P(SettledList, CallsBackOnceWithinTheCall) {
    LastFrameTook(1.0f / 30);
    int callbacks = 0;
    GetParam().start([&] { ++callbacks; });
    // Checked before any frame is run, which is what tells completion inside the call from
    // completion in the next frame.
    EXPECT_EQ(callbacks, 1);
    for (int frame = 0; frame < 3; ++frame) {
        engine::Engine::RunFrame(1.0f / 30);
    }
    EXPECT_EQ(callbacks, 1);
    // No routine may be left behind, neither for an item nor for the list as a whole.
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

// An empty list still owes its callback here, because a caller that chains its next step on it
// would otherwise wait for good. The uniform list move differs: with no objects it reports
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettledList,
    ::testing::Values(
        SettledListCase{"EmptyMoveListToOneTarget",
                        [](std::function<void()> done) {
                            AcceleratingMove::MoveList({}, Vec3{1, 1, 0}, done);
                        }},
        SettledListCase{"EmptyMoveListToTargetList",
                        [](std::function<void()> done) {
                            // The vector type is spelled out to select the overload with one
                            // target per object. A bare pair of braces could also stand for a
                            // single Vec3.
                            AcceleratingMove::MoveList({}, std::vector<Vec3>{}, done);
                        }},
        SettledListCase{"EmptyChangeList",
                        [](std::function<void()> done) { ScaleTween::ChangeList({}, 0, 1, done); }},
        SettledListCase{"MoveListAlreadyAtTarget",
                        [](std::function<void()> done) {
                            AcceleratingMove::MoveList(
                                {ObjectAt("a", Vec3{1, 1, 0}), ObjectAt("b", Vec3{1, 1, 0})},
                                Vec3{1, 1, 0}, done);
                        }},
        SettledListCase{"ChangeListBeginEqualsTarget",
                        [](std::function<void()> done) {
                            // Begin and target are equal, so each item is finished as soon as it
                            // is started and the list has nothing left to wait for.
                            ScaleTween::ChangeList(
                                {GameObject::Create("a"), GameObject::Create("b")}, 1, 1, done);
                        }}),
    CaseName{});

TEST_F(TweenTest, ChangeListCallsBackOnceAfterEveryObjectArrived) {
    LastFrameTook(1.0f / 30);
    std::vector<GameObject*> pieces{GameObject::Create("a"), GameObject::Create("b"),
                                    GameObject::Create("c")};
    int callbacks = 0;
    bool allArrivedAtCallback = false;
    // Judging the scales inside the callback ties them to that moment. Exact equality works
    // because an arriving change writes the target itself.
    ScaleTween::ChangeList(pieces, 0, 1, [&] {
        ++callbacks;
        allArrivedAtCallback = true;
        for (GameObject* piece : pieces) {
            allArrivedAtCallback &= piece->localScale() == 1.0f;
        }
    });
    // No frame has been run yet: the list call gives every item its first step, not only the first
    // one.
    for (GameObject* piece : pieces) {
        EXPECT_NEAR(piece->localScale(), 0.667f, kFigureTolerance);
    }

    // Each item lands in the fifth frame, as a single change from 0 to 1 does. The sixth is
    // allowed because the list may notice a frame later.
    const int frame = FramesUntil([&] { return callbacks > 0; }, 1.0f / 30);
    EXPECT_GE(frame, 5);
    EXPECT_LE(frame, 6);
    EXPECT_TRUE(allArrivedAtCallback);
}

// Each list move counts its own items, so a second list started while the first is in flight
// disturbs neither completion.
TEST_F(TweenTest, OverlappingChangeListsCompleteIndependently) {
    LastFrameTook(1.0f / 30);
    std::vector<GameObject*> slow{GameObject::Create("a"), GameObject::Create("b")};
    std::vector<GameObject*> quick{GameObject::Create("c")};
    int slowCallbacks = 0;
    int quickCallbacks = 0;
    bool slowArrived = false;
    ScaleTween::ChangeList(slow, 0, 1, [&] {
        ++slowCallbacks;
        slowArrived = slow[0]->localScale() == 1.0f && slow[1]->localScale() == 1.0f;
    });
    // Puts the slow list one frame ahead, so the quick one starts while the slow one is partly
    // done.
    engine::Engine::RunFrame(1.0f / 30);
    // The gap of 0.1 shrinks to 0.033 in the call, then to 0.011 and 0.0037, and closes in the
    // third frame.
    ScaleTween::ChangeList(quick, 0.9f, 1, [&] { ++quickCallbacks; });

    // Its item lands in the third frame; the list notices in that frame or the next.
    const int quickFrame = FramesUntil([&] { return quickCallbacks > 0; }, 1.0f / 30);
    EXPECT_GE(quickFrame, 3);
    EXPECT_LE(quickFrame, 4);
    // The slow items land in their fifth frame, which is the fourth counted from the start of the
    // quick list, so the quick one finishes first. A shared count could have set off the slow
    // callback here.
    EXPECT_EQ(slowCallbacks, 0);
    FramesUntil([&] { return slowCallbacks > 0; }, 1.0f / 30);
    for (int extra = 0; extra < 3; ++extra) {
        engine::Engine::RunFrame(1.0f / 30);
    }
    EXPECT_EQ(slowCallbacks, 1);
    EXPECT_EQ(quickCallbacks, 1);
    EXPECT_TRUE(slowArrived);
}

// --- UniformMove -----------------------------------------------------------------------

struct UniformCase {
    // `distance` is the length of the whole path, and `expectedRemaining` what is left of it after
    // the call and after each later frame.
    const char* name;
    float startDt;
    float frameDt;
    float distance;
    std::vector<float> expectedRemaining;
    int arrivalFrame;
};

class UniformApproach : public TweenTest, public ::testing::WithParamInterface<UniformCase> {};

TEST_P(UniformApproach, JumpsToBeginThenCoversTheSameDistanceEachFrame) {
    const UniformCase& c = GetParam();
    LastFrameTook(c.startDt);
    // The object stands away from the path, so the first figure only fits if the move puts it at
    // `begin` before taking its first step.
    GameObject* piece = ObjectAt("piece", Vec3{4, 4, 0});
    const Vec3 begin{-1, 2, 0};
    // The direction (0.6, -0.8) has length 1, so the target lies exactly `distance` away from
    // `begin`.
    const Vec3 target = begin + Vec3{0.6f, -0.8f, 0} * c.distance;
    int callbacks = 0;
    GameObject* arrived = nullptr;
    UniformMove::MoveOne(piece, begin, target, [&](GameObject* object) {
        ++callbacks;
        arrived = object;
    });

    const Trace trace =
        Follow([&] { return Distance(piece->worldPosition(), target); }, callbacks, c.frameDt);

    ExpectApproach(trace, c.expectedRemaining, c.arrivalFrame);
    EXPECT_NEAR(trace.values.back(), 0.0f, kSnapTolerance);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(arrived, piece);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UniformApproach,
    ::testing::Values(
        UniformCase{"StepOfPoint3", 0.03f, 0.03f, 1, {0.7f, 0.4f, 0.1f}, 3},
        UniformCase{"StepFixedAtStartWhenFramesGetShorter", 0.03f, 0.01f, 1, {0.7f, 0.4f, 0.1f}, 3},
        UniformCase{"StepFixedAtStartWhenFramesGetLonger", 0.03f, 0.2f, 1, {0.7f, 0.4f, 0.1f}, 3},
        // One board cell (164 layout units) at 60 fps: six steps, the first inside the call.
        UniformCase{"OneBoardCellAt60Fps",
                    1.0f / 60,
                    1.0f / 60,
                    164.0f / engine::kLayoutUnitsPerWorldUnit,
                    {0.6875f, 0.5208f, 0.3542f, 0.1875f, 0.0208f},
                    5},
        UniformCase{"BeginEqualsTargetCompletesInTheCall", 0.03f, 0.03f, 0, {}, 0}),
    CaseName{});

// `surplus` is the number of the list's objects still moving once this one has landed, so the last
// arrival carries 0.
struct Arrival {
    GameObject* object;
    int surplus;
    int frame;
};

TEST_F(TweenTest, UniformListReportsEachArrivalWithTheNumberStillMoving) {
    LastFrameTook(0.03f);
    // Listed far, near, middle: they land in frames 3, 1 and 2.
    std::vector<GameObject*> pieces{GameObject::Create("far"), GameObject::Create("near"),
                                    GameObject::Create("middle")};
    // The paths are 1, 0.5 and 0.8 long. After the step of 0.3 inside the call 0.7, 0.2 and 0.5
    // are left, which takes three, one and two more frames.
    const std::vector<Vec3> begins{Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{-1, 0, 0}};
    const std::vector<Vec3> targets{Vec3{1, 0, 0}, Vec3{1, 1.5f, 0}, Vec3{-1, -0.8f, 0}};
    std::vector<Arrival> arrivals;
    // Declared outside the loop because the callback captures it by reference. The loop below
    // counts with this same variable, so every arrival is stamped with the frame it happened in.
    int frame = 0;
    UniformMove::MoveList(pieces, begins, targets, [&](GameObject* object, int surplus) {
        arrivals.push_back({object, surplus, frame});
    });
    for (frame = 1; frame <= 6; ++frame) {
        engine::Engine::RunFrame(0.03f);
    }

    // Must stop the test on a wrong count, since the loop below indexes `arrivals` by the size of
    // `expected`.
    ASSERT_EQ(arrivals.size(), 3u);
    // The order is that of landing, not of the list: near, middle, far, with 2, 1 and 0 objects
    // still on their way.
    const std::vector<Arrival> expected{{pieces[1], 2, 1}, {pieces[2], 1, 2}, {pieces[0], 0, 3}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(arrivals[i].object, expected[i].object) << "arrival " << i;
        EXPECT_EQ(arrivals[i].surplus, expected[i].surplus) << "arrival " << i;
        EXPECT_EQ(arrivals[i].frame, expected[i].frame) << "arrival " << i;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(Distance(pieces[i]->worldPosition(), targets[i]), 0.0f, kSnapTolerance);
    }
}

TEST_F(TweenTest, OverlappingUniformListsCountTheirOwnObjects) {
    LastFrameTook(0.03f);
    GameObject* a1 = GameObject::Create("a1");
    GameObject* a2 = GameObject::Create("a2");
    GameObject* b1 = GameObject::Create("b1");
    std::vector<int> surplusA;
    std::vector<int> surplusB;
    // The objects of this list land in frames 1 and 3, and the one of the second list in frame 2,
    // between them. With one count shared by both lists the numbers would come out as 2, 0 and 1
    // instead of 1, 0 and 0.
    UniformMove::MoveList({a1, a2}, {Vec3{}, Vec3{}}, {Vec3{0.5f, 0, 0}, Vec3{1, 0, 0}},
                          [&](GameObject*, int surplus) { surplusA.push_back(surplus); });
    UniformMove::MoveList({b1}, {Vec3{}}, {Vec3{0, 0.8f, 0}},
                          [&](GameObject*, int surplus) { surplusB.push_back(surplus); });
    for (int frame = 0; frame < 6; ++frame) {
        engine::Engine::RunFrame(0.03f);
    }
    EXPECT_EQ(surplusA, (std::vector<int>{1, 0}));
    EXPECT_EQ(surplusB, (std::vector<int>{0}));
}

TEST_F(TweenTest, EmptyUniformListStartsNothingAndNeverCallsBack) {
    LastFrameTook(0.03f);
    int callbacks = 0;
    // The callback reports an object that has landed, and here there is none. A caller must not
    // wait for it when its list may be empty.
    UniformMove::MoveList({}, {}, {}, [&](GameObject*, int) { ++callbacks; });
    for (int frame = 0; frame < 5; ++frame) {
        engine::Engine::RunFrame(0.03f);
    }
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

// --- Stopping every routine of the host --------------------------------------------------------

struct InFlight {
    // Objects are grouped by what their tween changes, so a test can compare the right property
    // afterwards. The callbacks count into this struct by reference, so it must outlive the
    // tweens.
    std::vector<GameObject*> moved;
    std::vector<GameObject*> scaled;
    int callbacks = 0;
};

// Starts one tween of every kind; none of them arrives within ten frames at 60 fps.
void StartOneOfEach(InFlight& flight) {
    // The lambda is copied into several tweens, but every copy holds the same reference and raises
    // the one counter.
    auto count = [&flight] { ++flight.callbacks; };
    auto object = [](const char* name, std::vector<GameObject*>& group) {
        GameObject* created = ObjectAt(name, Vec3{0, 0, 0});
        group.push_back(created);
        return created;
    };
    // The scale changes are the first to arrive. Each step at 1/60 s leaves two thirds of the gap,
    // which is 0.0077 after the call and eleven frames, so they land in the twelfth. The longer
    // moves below take more frames still.
    ScaleTween::ChangeOne(object("scaled", flight.scaled), 0, 1, count);
    ScaleTween::ChangeList({object("listScaled", flight.scaled)}, 0, 1, count);
    AcceleratingMove::MoveOne(object("eased", flight.moved), Vec3{0, 4, 0}, count);
    AcceleratingMove::MoveList({object("listEased", flight.moved)}, Vec3{0, -4, 0}, count);
    UniformMove::MoveOne(object("uniform", flight.moved), Vec3{}, Vec3{4, 0, 0},
                         [count](GameObject*) { count(); });
    UniformMove::MoveList({object("listUniform", flight.moved)}, {Vec3{}}, {Vec3{-4, 0, 0}},
                          [count](GameObject*, int) { count(); });
}

TEST_F(TweenTest, StoppingAllRoutinesOfTheHostEndsEveryTweenWithoutCallbacks) {
    LastFrameTook(1.0f / 60);
    InFlight flight;
    StartOneOfEach(flight);
    // Brings every tween past its start but well short of its target, so both a jump back and a
    // jump ahead would be seen.
    engine::Engine::RunFrame(1.0f / 60);
    std::vector<Vec3> positions;
    for (GameObject* object : flight.moved) {
        positions.push_back(object->worldPosition());
    }
    std::vector<float> scales;
    for (GameObject* object : flight.scaled) {
        scales.push_back(object->localScale());
    }

    RoutineHost::Instance()->StopAllCoroutines();
    // Sixty frames would have been enough for every one of these tweens to arrive and call back.
    for (int frame = 0; frame < 60; ++frame) {
        engine::Engine::RunFrame(1.0f / 60);
    }

    EXPECT_EQ(flight.callbacks, 0);
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Exact equality is right here: once its routine is stopped, nothing may write to the
        // object again, not even a snap to the target.
        EXPECT_EQ(flight.moved[i]->worldPosition(), positions[i]) << flight.moved[i]->name();
    }
    for (std::size_t i = 0; i < scales.size(); ++i) {
        EXPECT_EQ(flight.scaled[i]->localScale(), scales[i]) << flight.scaled[i]->name();
    }
}

// A restart stops every routine from inside the completion of a tween.
struct RestartCase {
    // `startQuick` has to start something that completes within eleven frames, before the first
    // tween of StartOneOfEach would land and count a callback.
    const char* name;
    // Starts a quick tween whose completion runs `restart`.
    std::function<void(std::function<void()> restart)> startQuick;
};

class RestartFromCompletion : public TweenTest,
                              public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartFromCompletion, EndsEveryOtherTweenWithoutCallbacks) {
    LastFrameTook(1.0f / 60);
    InFlight flight;
    StartOneOfEach(flight);
    int restarts = 0;
    // The stop comes from inside the completion of a tween that runs on the same host, so the host
    // must cope with losing its routines while one of them is still calling out.
    GetParam().startQuick([&] {
        ++restarts;
        RoutineHost::Instance()->StopAllCoroutines();
    });

    for (int frame = 0; frame < 120; ++frame) {
        engine::Engine::RunFrame(1.0f / 60);
    }

    // The frames after the stop must not complete the quick tween a second time.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(flight.callbacks, 0);
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartFromCompletion,
    ::testing::Values(
        RestartCase{"ChangeOne",
                    [](std::function<void()> restart) {
                        // The gap of 0.1 loses a third with each step and is 0.0088 after the call
                        // and five frames, so the change lands in the sixth.
                        ScaleTween::ChangeOne(GameObject::Create("q"), 0.9f, 1, restart);
                    }},
        RestartCase{"ChangeList",
                    [](std::function<void()> restart) {
                        ScaleTween::ChangeList({GameObject::Create("q")}, 0.9f, 1, restart);
                    }},
        RestartCase{
            "AddSpeedMoveOne",
            [](std::function<void()> restart) {
                // A distance of 0.05 is down to 0.0099 after the call and three frames, just under
                // the point where the move counts as arrived.
                AcceleratingMove::MoveOne(ObjectAt("q", Vec3{}), Vec3{0.05f, 0, 0}, restart);
            }},
        RestartCase{
            "AddSpeedMoveList",
            [](std::function<void()> restart) {
                AcceleratingMove::MoveList({ObjectAt("q", Vec3{})}, Vec3{0.05f, 0, 0}, restart);
            }},
        RestartCase{"UniformMoveList",
                    [](std::function<void()> restart) {
                        // The wrapper drops the object and the count, which a restart has no use
                        // for. With one object in the list it runs once, after about three steps
                        // of 0.1667.
                        UniformMove::MoveList({GameObject::Create("q")}, {Vec3{}},
                                              {Vec3{0.5f, 0, 0}},
                                              [restart](GameObject*, int) { restart(); });
                    }}),
    CaseName{});

TEST_F(TweenTest, CompletionMayStopItsOwnChange) {
    LastFrameTook(1.0f / 30);
    GameObject* piece = GameObject::Create("piece");
    // Declared before the start so that the callback can capture it. The callback runs in a later
    // frame, when the returned handle has already been stored.
    engine::RoutineHandle handle = 0;
    int callbacks = 0;
    handle = ScaleTween::ChangeOne(piece, 0, 1, [&] {
        ++callbacks;
        ScaleTween::Stop(handle);
    });
    EXPECT_EQ(FramesUntil([&] { return callbacks > 0; }, 1.0f / 30), 5);
    // One more frame after the self-stop shows that the finished change does not call back again.
    engine::Engine::RunFrame(1.0f / 30);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(piece->localScale(), 1.0f);
}

// The rules chain their steps by starting the next tween in the completion of the last.
TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    LastFrameTook(1.0f / 30);
    GameObject* piece = ObjectAt("piece", Vec3{});
    bool moved = false;
    ScaleTween::ChangeOne(piece, 0, 1, [&] {
        AcceleratingMove::MoveOne(piece, Vec3{1, 0, 0}, [&] { moved = true; });
    });
    // The change takes five frames, and the move makes its first step inside that completion. It
    // then needs five more frames, as any move of distance 1 at this frame time does, so it lands
    // in the tenth.
    EXPECT_EQ(FramesUntil([&] { return moved; }, 1.0f / 30), 10);
    EXPECT_EQ(piece->localScale(), 1.0f);
}

}  // namespace
}  // namespace hexmerge
