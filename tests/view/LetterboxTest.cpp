// Tests of fitting the design into windows of any size and mapping points both ways.
#include "engine/view/Letterbox.h"

#include <gtest/gtest.h>

namespace engine::view {
namespace {

struct FitCase {
    int width;
    int height;
    float scale;
    float left;  // width of the bar on each side
    float top;   // height of the bar above and below
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, TheDesignFillsTheWindowOnOneAxisCentredOnTheOther) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_NEAR(box.left, c.left, 1e-3);
    EXPECT_NEAR(box.top, c.top, 1e-3);

    // The design's corners and centre land where the bars end and in the window's middle.
    const Vec2 topLeft = box.ToWindow({-kLayoutWidth / 2, kLayoutHeight / 2});
    const Vec2 bottomRight = box.ToWindow({kLayoutWidth / 2, -kLayoutHeight / 2});
    const Vec2 centre = box.ToWindow({0, 0});
    EXPECT_NEAR(topLeft.x, c.left, 1e-3);
    EXPECT_NEAR(topLeft.y, c.top, 1e-3);
    EXPECT_NEAR(bottomRight.x, c.width - c.left, 1e-2);
    EXPECT_NEAR(bottomRight.y, c.height - c.top, 1e-2);
    EXPECT_NEAR(centre.x, c.width / 2.0f, 1e-3);
    EXPECT_NEAR(centre.y, c.height / 2.0f, 1e-3);
}

TEST_P(LetterboxFitTest, WindowAndDesignCoordinatesMapBothWays) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.width, c.height);
    const Vec2 points[] = {{0, 0}, {-540, 960}, {540, -960}, {123.5f, -456.25f}, {-82, 142}};
    for (const Vec2 design : points) {
        const Vec2 back = box.ToDesign(box.ToWindow(design));
        EXPECT_NEAR(back.x, design.x, 1e-2);
        EXPECT_NEAR(back.y, design.y, 1e-2);
    }
    // A design point above and right of the centre is up (smaller window y) and right.
    const Vec2 centre = box.ToWindow({0, 0});
    const Vec2 upRight = box.ToWindow({100, 100});
    EXPECT_GT(upRight.x, centre.x);
    EXPECT_LT(upRight.y, centre.y);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, LetterboxFitTest,
    ::testing::Values(FitCase{1080, 1920, 1.0f, 0, 0},           // the design's own size
                      FitCase{540, 960, 0.5f, 0, 0},             // the default window
                      FitCase{2160, 3840, 2.0f, 0, 0},           // HiDPI pixels of a 4K panel
                      FitCase{1920, 1080, 0.5625f, 656.25f, 0},  // landscape: bars left and right
                      FitCase{1000, 1000, 0.5208333f, 218.75f, 0},
                      FitCase{540, 1200, 0.5f, 0, 120},   // taller than the design: bars on top
                      FitCase{1081, 1920, 1.0f, 0.5f, 0}  // odd sizes keep the design centred
                      ));

TEST(LetterboxTest, APointOnABarIsOffTheDesign) {
    const Letterbox box = Letterbox::Fit(1920, 1080);
    EXPECT_FALSE(Letterbox::OnDesign(box.ToDesign({10, 540})));
    EXPECT_FALSE(Letterbox::OnDesign(box.ToDesign({1910, 540})));
    EXPECT_TRUE(Letterbox::OnDesign(box.ToDesign({960, 540})));
    EXPECT_TRUE(Letterbox::OnDesign(box.ToDesign({657, 2})));
}

TEST(LetterboxTest, AWindowShrunkToNothingShowsNothingToPointAt) {
    const Letterbox box = Letterbox::Fit(0, 0);
    EXPECT_FLOAT_EQ(box.scale, 0);
    const Vec2 design = box.ToDesign({5, 5});
    EXPECT_FLOAT_EQ(design.x, 0);
    EXPECT_FLOAT_EQ(design.y, 0);
}

}  // namespace
}  // namespace engine::view
