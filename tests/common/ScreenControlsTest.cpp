// The screen controls by name: wired as soon as the game has booted, and a press that reaches
// no handler is told apart from one on a hidden control.
#include "common/ScreenControls.h"

#include <gtest/gtest.h>

#include "engine/scene/Widgets.h"
#include "support/GameFixture.h"

namespace hexmerge::testing {
namespace {

class ControlsAfterBootTest : public GameFixture,
                              public ::testing::WithParamInterface<const char*> {};

// The first input after boot meets a wired screen: no frame runs between Boot and this press.
TEST_P(ControlsAfterBootTest, APressRightAfterBootReachesItsHandler) {
    ASSERT_NE(Boot(), nullptr);
    EXPECT_EQ(cli::PressControl(GetParam()), cli::PressResult::Pressed) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Bar, ControlsAfterBootTest,
                         ::testing::Values("lib0", "lib1", "lib2", "lib3", "new", "save", "menu"));

class ScreenControlsTest : public GameFixture {};

TEST_F(ScreenControlsTest, APressIsPressedHiddenOrUnanswered) {
    ASSERT_NE(Boot(), nullptr);
    EXPECT_EQ(cli::PressControl("no-such-control"), cli::PressResult::Hidden);
    EXPECT_EQ(cli::PressControl("yes"), cli::PressResult::Hidden) << "no message is open";
    EXPECT_EQ(cli::PressControl("music"), cli::PressResult::Hidden) << "the menu is closed";

    engine::Button* menu = cli::FindControl("menu");
    ASSERT_NE(menu, nullptr);
    menu->onClick.Clear();
    EXPECT_EQ(cli::PressControl("menu"), cli::PressResult::Unanswered);
    menu->interactable = false;
    EXPECT_EQ(cli::PressControl("menu"), cli::PressResult::Hidden);
}

}  // namespace
}  // namespace hexmerge::testing
