// Tests of moving the keyboard focus to the nearest control in each direction.
#include "engine/view/FocusNavigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::view {
namespace {

// A hex board of radius 1 around the origin with columns 142 apart, each column's cells 164
// apart and the odd columns half a cell lower: the board's own layout. Then a row of buttons
// below it.
std::vector<Vec2> Layout() {
    return {
        {0, 0},        // 0: middle
        {0, 164},      // 1: above
        {0, -164},     // 2: below
        {-142, 82},    // 3: up-left
        {-142, -82},   // 4: down-left
        {142, 82},     // 5: up-right
        {142, -82},    // 6: down-right
        {0, 328},      // 7: two above
        {-200, -500},  // 8: a button under the board, left
        {200, -500},   // 9: a button under the board, right
    };
}

struct MoveCase {
    const char* name;
    int from;
    std::vector<Direction> moves;
    int expected;  // after the last move
};

class FocusNavigationMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FocusNavigationMoveTest, GoesToTheNearestControlThatWay) {
    const MoveCase& c = GetParam();
    const std::vector<Vec2> points = Layout();
    FocusNavigation navigation;
    int at = c.from;
    for (const Direction direction : c.moves) {
        const int next = navigation.Move(points, at, direction);
        if (next >= 0) {
            at = next;
        }
    }
    EXPECT_EQ(at, c.expected);
}

using D = Direction;
INSTANTIATE_TEST_SUITE_P(
    Cases, FocusNavigationMoveTest,
    ::testing::Values(MoveCase{"UpToTheNextCellOfTheColumn", 0, {D::Up}, 1},
                      MoveCase{"DownToTheNextCellOfTheColumn", 0, {D::Down}, 2},
                      MoveCase{"RightToTheNearerOfTheStaggeredPair", 0, {D::Right}, 5},
                      MoveCase{"LeftToTheNearerOfTheStaggeredPair", 0, {D::Left}, 3},
                      MoveCase{"UpAndUpStaysInTheColumn", 2, {D::Up, D::Up, D::Up}, 7},
                      MoveCase{"DownThenUpComesBack", 3, {D::Down, D::Up}, 3},
                      // Across staggered columns the row's line is kept: the second move does not
                      // follow the first one's lean up or down.
                      MoveCase{"RightAlongTheLowerStaggeredRow", 4, {D::Right, D::Right}, 6},
                      MoveCase{"RightAlongTheUpperStaggeredRow", 3, {D::Right, D::Right}, 5},
                      MoveCase{"DownOffTheBoardReachesTheButtonsBelow", 4, {D::Down, D::Down}, 8},
                      MoveCase{"TheButtonsBelowAreASideBySideRow", 8, {D::Right}, 9},
                      MoveCase{"NothingAheadStaysPut", 7, {D::Up}, 7}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FocusNavigationTest, AnUnknownStartGoesNowhere) {
    FocusNavigation navigation;
    EXPECT_EQ(navigation.Move(Layout(), -1, Direction::Up), -1);
    EXPECT_EQ(navigation.Move(Layout(), 99, Direction::Up), -1);
    EXPECT_EQ(navigation.Move({}, 0, Direction::Up), -1);
}

}  // namespace
}  // namespace engine::view
