// In a window: what the menu opens lies above it, a restart mid-game asks first, Escape closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowGameFixture.h"
#include "common/ScreenControls.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "tables/Texts.h"
#include "ui/EndOfGamePanel.h"
#include "ui/GuidePanel.h"
#include "ui/MenuPanel.h"
#include "ui/MessageBox.h"
#include "ui/PanelWidgets.h"

namespace hexmerge::testing {
namespace {

// Plays the game in a window by clicks and keys and checks which panels and messages are then on
// show. ClickOn looks a control up by name and clicks the middle of it, and the tests read the
// outcome from cli::ShownPanels, which lists the lower panel first, and from cli::CurrentMessage.
// PlayOneTurn puts a piece on the board, so that a restart from the statistics panel has a game to
// lose and asks first. Two derived fixtures repeat a test for several menu entries and guide
// pages.
class PlayerViewTest : public KeyboardPlayFixture {
protected:
    // A player's click on the middle of a control.
    void ClickOn(const char* control) {
        // The lookup finds controls that are on show at that moment, so the panel holding the
        // control must be opened first. A missing one fails here and leaves the helper, but the
        // calling test carries on.
        engine::Button* button = cli::FindControl(control);
        ASSERT_NE(button, nullptr) << control;
        Click(CentreOf(button->gameObject()));
    }

    // The first turn of the game, so that there is something a restart would lose.
    void PlayOneTurn() {
        // Cell numbers start at 1 while the list of pieces starts at 0, so a piece in cell 1 shows
        // up as entry 0. Settle has to run before the board is read.
        Click(CentreOf(Cell(1).gameObject()));
        Settle();
        ASSERT_NE(BoardPieces()[0], 0);
    }

    MainScreen& Screen() const { return *m_main->m_mainScreen; }
    MessageBox& Box() const { return *Screen().m_messageBox; }
};

struct MenuEntryCase {
    const char* name;
    const char* entry;
    const char* panel;
};

// The fixture is already a gtest test class, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second test base.
class MenuEntryTest : public PlayerViewTest, public ::testing::WithParamInterface<MenuEntryCase> {};

TEST_P(MenuEntryTest, ThePanelOpensAboveTheMenuWhichStaysOpenBeneath) {
    const MenuEntryCase& c = GetParam();
    ClickOn("menu");
    ClickOn(c.entry);
    ASSERT_EQ(cli::ShownPanels(), (std::vector<std::string>{"menu", c.panel}));

    engine::Button* close = cli::FindControl("close");
    ASSERT_NE(close, nullptr);
    // Asks the window which button a click at this point would reach, which tests the stacking on
    // screen and not just the list of panels.
    EXPECT_EQ(m_window->ButtonAt(CentreOf(close->gameObject())), close);
    const engine::Button* menuReturn = Screen().m_menuPanel->m_returnButton;
    // What is found there may be another button or none. It just must not be the menu's own, or
    // clicks would fall through the panel.
    EXPECT_NE(m_window->ButtonAt(CentreOf(menuReturn->gameObject())), menuReturn)
        << "the panel's mask covers the menu";

    Click(CentreOf(close->gameObject()));
    EXPECT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"});
    EXPECT_EQ(m_window->ButtonAt(CentreOf(menuReturn->gameObject())), menuReturn);
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuEntryTest,
                         ::testing::Values(MenuEntryCase{"Statistics", "statistics", "statis2"},
                                           MenuEntryCase{"Odds", "weight", "weight"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PlayerViewTest, ARestartMidGameAsksAndNoKeepsTheGame) {
    PlayOneTurn();
    // Board and turn number are noted before the menu opens, to be compared after the answer no.
    const std::vector<int> board = BoardPieces();
    const int turn = Logic().m_turnNumber;
    ClickOn("menu");
    ClickOn("statistics");
    ClickOn("restart");

    const auto message = cli::CurrentMessage();
    ASSERT_TRUE(message.has_value()) << "the game in progress is not thrown away at once";
    EXPECT_EQ(message->content, Texts::Instance().GetContent(panel_text::kRestartQuestion));
    EXPECT_EQ(message->buttons,
              (std::vector<std::string>{Texts::Instance().GetContent(panel_text::kRestartYes),
                                        Texts::Instance().GetContent(panel_text::kRestartNo)}));

    ClickOn("no");
    EXPECT_FALSE(cli::CurrentMessage().has_value());
    EXPECT_EQ(cli::ShownPanels(), (std::vector<std::string>{"menu", "statis2"}))
        << "no returns to the panel";
    EXPECT_EQ(BoardPieces(), board);
    EXPECT_EQ(Logic().m_turnNumber, turn);

    ClickOn("restart");
    ClickOn("yes");
    Settle();
    EXPECT_EQ(Logic().m_turnNumber, 1);
    // A new game has all 37 cells empty.
    EXPECT_EQ(BoardPieces(), std::vector<int>(37, 0));
    EXPECT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"});
}

TEST_F(PlayerViewTest, ARestartAtTheEndOfAGameStartsAtOnce) {
    PlayOneTurn();
    // The same turn has been played as in the test before, so the missing question below is due to
    // the restart coming from this panel and not to an untouched board.
    Screen().m_endOfGamePanel->ShowAtEndOfGame();  // as the end-of-game flow shows it
    Frames(1);
    ClickOn("restart");
    EXPECT_FALSE(cli::CurrentMessage().has_value());
    Settle();
    EXPECT_EQ(Logic().m_turnNumber, 1);
    EXPECT_EQ(BoardPieces(), std::vector<int>(37, 0));
    EXPECT_TRUE(cli::ShownPanels().empty());
}

class GuideEscapeTest : public PlayerViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(GuideEscapeTest, EscapeClosesTheGuideOnAnyPage) {
    ClickOn("menu");
    ClickOn("guide");
    // Page 0 needs no click. After that each click moves one page on, which the check of m_index
    // confirms before Escape is pressed.
    for (int page = 0; page < GetParam(); ++page) {
        ClickOn("guide-next");
    }
    ASSERT_EQ(Screen().m_guidePanel->m_index, GetParam());
    PressKey(SDLK_ESCAPE);
    // One Escape clears the menu along with the guide, whereas closing the statistics panel leaves
    // the menu open.
    EXPECT_TRUE(cli::ShownPanels().empty());
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"})
        << "with nothing open, Escape opens the menu";
}

INSTANTIATE_TEST_SUITE_P(Pages, GuideEscapeTest, ::testing::Values(0, 1, 2, 3));

TEST_F(PlayerViewTest, EscapeClosesWhatIsOnTopFirst) {
    PlayOneTurn();
    ClickOn("menu");
    ClickOn("statistics");
    ClickOn("restart");
    ASSERT_TRUE(cli::CurrentMessage().has_value());

    // Each Escape takes away one layer: the message, then the statistics panel, then the menu.
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(cli::CurrentMessage().has_value()) << "the message answers no";
    EXPECT_EQ(cli::ShownPanels(), (std::vector<std::string>{"menu", "statis2"}));
    // The piece is still there, so Escape did not count as a yes to the restart.
    EXPECT_NE(BoardPieces()[0], 0);
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"});
    PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(cli::ShownPanels().empty());
}

}  // namespace
}  // namespace hexmerge::testing
