// Tests of the flying icons: their pool of images and their pop, flight and shrink.
#include <gtest/gtest.h>

#include <vector>

#include "board/PieceData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "support/GameFixture.h"
#include "ui/DropAnimation.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {

// Upper bound for the waiting loops, so an animation that never finishes fails its test instead of
// hanging it. At 60 frames a second it allows about 33 seconds.
constexpr int kFrameBudget = 2000;

// Boots to the main screen first, because the home object of the flying icons hangs below that
// screen. The sprite must load, since its width and height are the expected icon size.
class DropAnimationTest : public testing::GameFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BootToMainScreen());
        m_sprite = engine::Resources::Instance().LoadSprite("Texture_Game/Icon/Basics/b1");
        ASSERT_NE(m_sprite, nullptr);
    }

    // Runs frames until `done` holds; answers whether it did within the budget.
    template <typename Done>
    bool RunUntil(Done done) {
        // The condition is tested before a frame is run, so one that already holds costs no frame.
        for (int i = 0; i < kFrameBudget && !done(); ++i) {
            Frames(1);
        }
        // Asking again covers a condition that came true in the very last frame of the budget.
        return done();
    }

    const engine::Sprite* m_sprite = nullptr;
    const engine::Vec3 m_start{-2, 1, 0};
    const engine::Vec3 m_target{1.5f, -3, 0};
};

float Distance(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).Length();
}

TEST_F(DropAnimationTest, IconsLiveUnderOneHomeOnTheMainScreen) {
    DropAnimation::Play(m_sprite, m_start, m_target, nullptr);
    engine::GameObject* home = DropAnimation::m_dropAnimationHome;
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->name(), "DropAnimationHome");
    EXPECT_EQ(home->parent(), &MainScreen::Instance->gameObject());
    ASSERT_EQ(DropAnimation::m_imageList.size(), 1u);
    engine::Image* icon = DropAnimation::m_imageList[0];
    EXPECT_EQ(icon->gameObject().name(), "DropAnimation");
    EXPECT_EQ(icon->gameObject().parent(), home);
    EXPECT_EQ(icon->sprite, m_sprite);
    EXPECT_EQ(icon->gameObject().size().x, static_cast<float>(m_sprite->width));
    EXPECT_EQ(icon->gameObject().size().y, static_cast<float>(m_sprite->height));
}

TEST_F(DropAnimationTest, IconsInFlightAtOnceUseTheirOwnImagesAndFreedOnesAreReused) {
    int landed = 0;
    DropAnimation::Play(m_sprite, m_start, m_target, [&landed] { ++landed; });
    // The second flight starts before a frame has run, so the first image is still busy and the
    // pool must grow to two. Both entry points draw on the same list.
    DropAnimation::FlyIcon(m_sprite, m_target, m_start, [&landed] { ++landed; });
    ASSERT_EQ(DropAnimation::m_imageList.size(), 2u);
    EXPECT_TRUE(DropAnimation::m_imageList[0]->gameObject().activeSelf());
    EXPECT_TRUE(DropAnimation::m_imageList[1]->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&landed] { return landed == 2; }));
    EXPECT_FALSE(DropAnimation::m_imageList[0]->gameObject().activeSelf());
    EXPECT_FALSE(DropAnimation::m_imageList[1]->gameObject().activeSelf());

    // Both images are free again; the flight takes the first of them, index 0, and the list stays
    // at two.
    DropAnimation::Play(m_sprite, m_start, m_target, nullptr);
    EXPECT_EQ(DropAnimation::m_imageList.size(), 2u);
    EXPECT_TRUE(DropAnimation::m_imageList[0]->gameObject().activeSelf());
    EXPECT_FALSE(DropAnimation::m_imageList[1]->gameObject().activeSelf());
}

// Pops up at the start, flies to the target, shrinks away there and only then calls back.
struct Flight {
    const char* name;
    void (*play)(const engine::Sprite*, engine::Vec3, engine::Vec3,
                 DropAnimation::CompleteCallback);
    // Chooses the step check: equal steps for true, shrinking steps for false.
    bool uniform;
};

class DropFlightTest : public DropAnimationTest, public ::testing::WithParamInterface<Flight> {};

// Follows one icon through its scale: below 1 it pops up, at exactly 1 it flies, below 1 again it
// shrinks. The exact comparisons need the animation to land on 1.0 and 0.0 without a rounding
// residue.
TEST_P(DropFlightTest, PopsUpFliesAndShrinksAway) {
    int calls = 0;
    bool inactiveAtCallback = false;
    engine::Vec3 positionAtCallback{};
    // State is recorded inside the callback because the order counts: the icon must already be
    // inactive and at the target when the caller is told.
    GetParam().play(m_sprite, m_start, m_target, [&] {
        ++calls;
        engine::GameObject& icon = DropAnimation::m_imageList[0]->gameObject();
        inactiveAtCallback = !icon.activeSelf();
        positionAtCallback = icon.worldPosition();
    });
    engine::GameObject& icon = DropAnimation::m_imageList[0]->gameObject();

    // Stage 1: growing in place.
    EXPECT_LT(Distance(icon.worldPosition(), m_start), 1e-4f);
    // No frame has run since the start, so the very first scale must already lie strictly between
    // 0 and 1.
    EXPECT_GT(icon.localScale(), 0.0f);
    EXPECT_LT(icon.localScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return icon.localScale() == 1.0f; }));

    // Stage 2: at full size all the way to the target, where the shrinking starts.
    std::vector<engine::Vec3> path{m_start, icon.worldPosition()};
    while (icon.localScale() == 1.0f && path.size() < kFrameBudget) {
        Frames(1);
        path.push_back(icon.worldPosition());
    }
    EXPECT_LT(Distance(path.back(), m_target), 1e-4f);
    std::vector<float> steps;  // the frame steps before the final snap
    // path[0] is the start and path[1] the position in the frame that reached full size, so that
    // frame must already contain the first flight step; a zero there would break both step checks.
    // Leaving out the last point drops the snap onto the target, which may be shorter: 6 points
    // give 4 steps.
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        steps.push_back(Distance(path[i], path[i - 1]));
    }
    ASSERT_GE(steps.size(), 3u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (GetParam().uniform) {
            EXPECT_NEAR(steps[i], steps[0], 1e-4f) << "a constant distance per frame";
        } else {
            EXPECT_LT(steps[i], steps[i - 1]) << "slowing down towards the target";
        }
    }

    // Stage 3: shrinking at the target, then gone.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    // A few more frames show that the callback is not repeated.
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(inactiveAtCallback);
    EXPECT_LT(Distance(positionAtCallback, m_target), 1e-4f);
    EXPECT_EQ(icon.localScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Moves, DropFlightTest,
                         ::testing::Values(Flight{"Uniform", &DropAnimation::Play, true},
                                           Flight{"AddSpeed", &DropAnimation::FlyIcon, false}),
                         [](const ::testing::TestParamInfo<Flight>& testInfo) {
                             return testInfo.param.name;
                         });

TEST_F(DropAnimationTest, AFlightWithoutCallbackEndsTheSame) {
    DropAnimation::Play(m_sprite, m_start, m_target, nullptr);
    engine::GameObject& icon = DropAnimation::m_imageList[0]->gameObject();
    // With no callback to wait for, the icon becoming inactive marks the end.
    ASSERT_TRUE(RunUntil([&] { return !icon.activeSelf(); }));
    EXPECT_LT(Distance(icon.worldPosition(), m_target), 1e-4f);
}

}  // namespace
}  // namespace hexmerge
