// Tests of finding the window areas to draw again after a frame's changes.
#include "engine/window/DamageTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::window {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The tests use only the address of an element, so the numbers stored here don't matter. An id
// must stay below 64; the highest one in use is 19, in the test with scattered changes.
int g_ids[64];  // addresses standing for objects

// Passing the same id in two frames gives the same address, which marks one object that stayed.
// With equal bounds, a different digest stands for a change of look without a move.
Footprint At(int id, PixelRect bounds, std::uint64_t digest = 1) {
    return {&g_ids[id], bounds, digest};
}

// The same rectangle grown by the two pixels of filter bleed, as the tracker answers it.
PixelRect Bled(PixelRect r) {
    // The cell {100, 100, 80, 80} becomes {98, 98, 84, 84}. Nothing is cut at the window's edge
    // here, so a case near the edge has to spell out its expected rectangle itself.
    return {r.x - 2, r.y - 2, r.w + 4, r.h + 4};
}

struct DamageCase {
    const char* name;
    std::vector<Footprint> before;
    std::vector<Footprint> after;
    std::vector<PixelRect> expected;
};

class DamageTrackerCaseTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTrackerCaseTest, AnswersTheAreasToDrawAgain) {
    const DamageCase& c = GetParam();
    DamageTracker tracker;
    // This forced update only gives the tracker a frame to compare with, and its answer is
    // dropped. Without it, the update below would be a first frame and answer the whole window.
    tracker.Update(c.before, kWidth, kHeight, true);
    // The vectors are compared element by element, so the order of the areas counts too:
    // "MovedFar" expects the old place before the new one.
    EXPECT_EQ(tracker.Update(c.after, kWidth, kHeight, false), c.expected);
}

const PixelRect kCell{100, 100, 80, 80};
const PixelRect kFarCell{300, 600, 80, 80};
const PixelRect kWhole{0, 0, kWidth, kHeight};

// Three expectations need working out. "MovedALittleIsOneArea" spans x 100 to 184, the union of
// 100 to 180 and 104 to 184, before the bleed is added. "ClippedToTheWindow" ends at -50 + 60 =
// 10, grows to 12 and is cut at 0, which leaves 12 by 12. "MostOfTheWindowIsAllOfIt" changes 700
// of 960 rows, about 73 percent, and expects the full window.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTrackerCaseTest,
    ::testing::Values(
        DamageCase{
            "Unchanged", {At(0, kCell), At(1, kFarCell)}, {At(0, kCell), At(1, kFarCell)}, {}},
        DamageCase{"ChangedLook",
                   {At(0, kCell), At(1, kFarCell)},
                   {At(0, kCell, 2), At(1, kFarCell)},
                   {Bled(kCell)}},
        DamageCase{"MovedFar", {At(0, kCell)}, {At(0, kFarCell)}, {Bled(kCell), Bled(kFarCell)}},
        DamageCase{"MovedALittleIsOneArea",
                   {At(0, kCell)},
                   {At(0, {104, 100, 80, 80})},
                   {Bled({100, 100, 84, 80})}},
        DamageCase{"Appeared", {At(0, kCell)}, {At(0, kCell), At(1, kFarCell)}, {Bled(kFarCell)}},
        DamageCase{"Went", {At(0, kCell), At(1, kFarCell)}, {At(0, kCell)}, {Bled(kFarCell)}},
        DamageCase{"ClippedToTheWindow",
                   {At(0, {-50, -50, 60, 60})},
                   {At(0, {-50, -50, 60, 60}, 2)},
                   {{0, 0, 12, 12}}},
        DamageCase{
            "OffTheWindowIsNothing", {At(0, {-500, 0, 60, 60})}, {At(0, {-400, 0, 60, 60})}, {}},
        DamageCase{"MostOfTheWindowIsAllOfIt",
                   {At(0, {0, 0, 540, 700})},
                   {At(0, {0, 0, 540, 700}, 2)},
                   {kWhole}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DamageTrackerTest, TheFirstFrameAndAForcedFrameAreDrawnWhole) {
    DamageTracker tracker;
    const std::vector<Footprint> frame{At(0, kCell)};
    EXPECT_EQ(tracker.Update(frame, kWidth, kHeight, true), std::vector<PixelRect>{kWhole});
    // The same frame without force has no difference to answer, which also shows that the first
    // update was remembered.
    EXPECT_TRUE(tracker.Update(frame, kWidth, kHeight, false).empty());
    EXPECT_EQ(tracker.Update(frame, kWidth, kHeight, true), std::vector<PixelRect>{kWhole});
}

TEST(DamageTrackerTest, ManyScatteredChangesBecomeOneAreaAroundThemAll) {
    std::vector<Footprint> before;
    std::vector<Footprint> after;
    for (int i = 0; i < 20; ++i) {
        // Lays the squares out in five columns and four rows, from (0, 0) to (400, 300). The gaps
        // of 90 pixels are far wider than the bleed, so no two squares touch even when grown.
        const PixelRect small{(i % 5) * 100, (i / 5) * 100, 10, 10};
        before.push_back(At(i, small));
        after.push_back(At(i, small, 2));
    }
    DamageTracker tracker;
    tracker.Update(before, kWidth, kHeight, true);
    // The last square ends at (410, 310), and two pixels of bleed make that 412 and 312. At the
    // top left the bleed is cut off at 0.
    EXPECT_EQ(tracker.Update(after, kWidth, kHeight, false),
              (std::vector<PixelRect>{{0, 0, 412, 312}}));
}

TEST(DamageTrackerTest, EveryChangedPixelIsInsideAnAnsweredArea) {
    std::vector<Footprint> before;
    std::vector<Footprint> after;
    for (int i = 0; i < 8; ++i) {
        before.push_back(At(i, {i * 60, i * 110, 50, 50}));
        // Odd objects move 30 pixels to the right, and the digest differs from 1 unless i is a
        // multiple of 3. So 0 and 6 stay the same, 3 only moves, 2 and 4 only change their look,
        // and 1, 5 and 7 do both. All bounds lie inside the window, so clipping can't excuse an
        // uncovered pixel.
        after.push_back(At(i, {i * 60 + (i % 2) * 30, i * 110, 50, 50}, 1 + i % 3));
    }
    DamageTracker tracker;
    tracker.Update(before, kWidth, kHeight, true);
    const std::vector<PixelRect> areas = tracker.Update(after, kWidth, kHeight, false);
    auto covered = [&areas](int x, int y) {
        for (const PixelRect& r : areas) {
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < 8; ++i) {
        if (before[i].bounds == after[i].bounds && before[i].digest == after[i].digest) {
            continue;
        }
        // The old place has to be drawn again as well as the new one, or a moved object would
        // leave its former picture behind.
        for (const PixelRect& r : {before[i].bounds, after[i].bounds}) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                for (int x = r.x; x < r.x + r.w; ++x) {
                    ASSERT_TRUE(covered(x, y)) << "object " << i << " at " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace engine::window
