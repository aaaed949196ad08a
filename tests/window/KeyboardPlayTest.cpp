// Tests of keyboard play: the ring, arrows across the board, shortcut keys and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "WindowGameFixture.h"
#include "common/ScreenControls.h"
#include "engine/scene/Widgets.h"
#include "engine/view/SceneView.h"
#include "state/GameState.h"
#include "ui/ItemBarIcon.h"
#include "ui/MessageBox.h"

namespace hexmerge::testing {
namespace {

class KeyboardPlayTest : public KeyboardPlayFixture {
protected:
    // Needs a focused button, so press a key that shows the ring before calling it.
    engine::Vec2 FocusCentre() const { return CentreOf(m_play->Focus()->gameObject()); }
};

TEST_F(KeyboardPlayTest, TheFirstKeyShowsTheRingOnTheMiddleOfTheBoardAndEnterPlacesThePiece) {
    EXPECT_FALSE(m_play->RingShown()) << "no ring for a player who has not touched the keys";
    // The first arrow only brings up the ring on its starting cell; it doesn't move the highlight.
    // The arrow tests rely on this too.
    PressKey(SDLK_UP);
    ASSERT_TRUE(m_play->RingShown());
    ASSERT_NE(m_play->Focus(), nullptr);
    BoardCell* focused = m_play->Focus()->gameObject().GetComponent<BoardCell>();
    ASSERT_NE(focused, nullptr) << "the highlight starts on a cell";
    // The middle cell is the one with neighbours on all six sides.
    for (const BoardCell* neighbour : focused->m_neighbors) {
        EXPECT_NE(neighbour, nullptr);
    }
    // The ring belongs to the object that carries `m_play`, so the centre of that object must
    // match the centre of the focused cell, to within half a unit.
    const engine::Vec2 ring = CentreOf(m_play->gameObject());
    EXPECT_NEAR(ring.x, FocusCentre().x, 0.5f);
    EXPECT_NEAR(ring.y, FocusCentre().y, 0.5f);

    // The cell must be empty beforehand, or the check at the end could pass without anything
    // having been placed.
    ASSERT_EQ(focused->m_pieceData, nullptr);
    // Read before Enter is pressed, because this is the piece that has to lie on the cell
    // afterwards.
    const PieceData* next = GameState::Instance().m_currentPiece;
    PressKey(SDLK_RETURN);
    Settle();
    EXPECT_EQ(focused->m_pieceData, next);
}

struct ArrowCase {
    const char* name;
    SDL_Keycode key;
    // Only the sign matters: one of dx and dy is 0 and the other is 1 or -1. Up has dy 1, since y
    // grows upwards in the design coordinates.
    float dx;  // the expected direction of the move
    float dy;
};

class KeyboardArrowTest : public KeyboardPlayTest,
                          public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(KeyboardArrowTest, AnArrowMovesTheHighlightToTheNeighbouringCellThatWay) {
    const ArrowCase& c = GetParam();
    PressKey(SDLK_UP);  // shows the ring on the middle cell
    const BoardCell* from = m_play->Focus()->gameObject().GetComponent<BoardCell>();
    ASSERT_NE(from, nullptr);
    const engine::Vec2 start = FocusCentre();

    PressKey(c.key);
    const BoardCell* to = m_play->Focus()->gameObject().GetComponent<BoardCell>();
    ASSERT_NE(to, nullptr);
    // The new cell must be a direct neighbour, so a highlight that jumps over a cell fails even if
    // the direction is right.
    EXPECT_NE(std::find(from->m_neighbors.begin(), from->m_neighbors.end(), to),
              from->m_neighbors.end());
    const engine::Vec2 end = FocusCentre();
    // The dot product of the move and the arrow is positive when the highlight went to the arrow's
    // side. For Left, a move from x 10 to x 4 gives (-6) * (-1) = 6, whatever happened to y, so a
    // sideways step may also go up or down a little.
    EXPECT_GT((end.x - start.x) * c.dx + (end.y - start.y) * c.dy, 0);
    if (c.dx == 0) {
        EXPECT_NEAR(end.x, start.x, 0.5f) << "up and down stay in the column";
    }
}

INSTANTIATE_TEST_SUITE_P(Arrows, KeyboardArrowTest,
                         ::testing::Values(ArrowCase{"Up", SDLK_UP, 0, 1},
                                           ArrowCase{"Down", SDLK_DOWN, 0, -1},
                                           ArrowCase{"Left", SDLK_LEFT, -1, 0},
                                           ArrowCase{"Right", SDLK_RIGHT, 1, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(KeyboardPlayTest, LettersAndDigitsReachTheExchangeTheItemBarAndTheMenu) {
    const PieceData* next = GameState::Instance().m_currentPiece;
    // S and N both trigger the exchange: the first press puts `next` into the store and brings up
    // another piece, and the second brings `next` back.
    PressKey(SDLK_s);
    Settle();
    EXPECT_EQ(GameState::Instance().m_storedPiece, next) << "S stores the piece to place";
    EXPECT_NE(GameState::Instance().m_currentPiece, next);
    PressKey(SDLK_n);
    Settle();
    EXPECT_EQ(GameState::Instance().m_currentPiece, next) << "N exchanges back";

    MainScreen& ui = *m_main->m_mainScreen;
    PressKey(SDLK_3);
    // Checked with ASSERT because the next line reads index 2; key 3 stands for the third icon, as
    // the keys count from 1.
    ASSERT_EQ(ui.m_itemIcons.size(), 4u);
    EXPECT_EQ(ui.m_selectedItem, ui.m_itemIcons[2]);

    PressKey(SDLK_m);
    EXPECT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"});
    // Escape has two meanings: it closes the open menu here, and opens it again on the next press,
    // when nothing is shown.
    PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(cli::ShownPanels().empty());
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"})
        << "with nothing open, Escape opens the menu";
}

// The comparisons are strict, so rectangles that only share an edge don't overlap: if one ends at
// x 10 and the other begins there, the answer is false.
bool Overlap(const engine::view::DesignRect& a, const engine::view::DesignRect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Bottom() < b.Top() &&
           b.Bottom() < a.Top();
}

TEST_F(KeyboardPlayTest, TheChosenItemsRingStaysInViewUnderTheKeyboardRing) {
    MainScreen& ui = *m_main->m_mainScreen;
    PressKey(SDLK_3);
    ASSERT_EQ(ui.m_selectedItem, ui.m_itemIcons[2]);
    const engine::GameObject& item = ui.m_itemIcons[2]->gameObject();
    // Tab is pressed until the item has the focus. The limit of 80 keeps the test from running
    // forever if Tab never gets there, and the ASSERT below then reports it.
    for (int i = 0; i < 80 && &m_play->Focus()->gameObject() != &item; ++i) {
        PressKey(SDLK_TAB);
    }
    ASSERT_EQ(&m_play->Focus()->gameObject(), &item) << "Tab reaches the chosen item";
    Frames(1);

    engine::GameObject* ring = ui.m_selectedItem->m_selectionRing;
    ASSERT_NE(ring, nullptr);
    const std::vector<engine::view::ViewItem> drawn = engine::view::SceneView::Collect();
    // Finds the selection ring by object identity among the items collected for drawing; if it
    // were hidden, it would be missing from them or too transparent for the alpha check.
    const auto ringItem = std::find_if(drawn.begin(), drawn.end(),
                                       [ring](const auto& view) { return view.object == ring; });
    ASSERT_NE(ringItem, drawn.end()) << "the selection ring is drawn";
    EXPECT_GT(ringItem->alpha, 0.99f);
    int bars = 0;
    for (const auto& view : drawn) {
        // The bars of the keyboard ring are the direct children of the object that carries
        // `m_play`. Counting them matters: with no bars drawn, the overlap check would pass
        // without testing anything.
        if (view.object->parent() == &m_play->gameObject()) {
            ++bars;
            EXPECT_FALSE(Overlap(view.rect, ringItem->rect))
                << "a bar of the keyboard ring covers the selection ring";
        }
    }
    EXPECT_EQ(bars, 4) << "the keyboard ring is drawn around the item";
}

TEST_F(KeyboardPlayTest, AnOpenPanelKeepsTheBoardAndTheBarOutOfReach) {
    PressKey(SDLK_m);
    ASSERT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"});
    const PieceData* next = GameState::Instance().m_currentPiece;
    // With the menu open, 1 must not choose an item and S must not exchange the piece, although
    // both keys do so when no panel is shown.
    PressKey(SDLK_1);
    PressKey(SDLK_s);
    EXPECT_EQ(m_main->m_mainScreen->m_selectedItem, nullptr);
    EXPECT_EQ(GameState::Instance().m_currentPiece, next);

    // The highlight only visits the menu's buttons, all of them, and Tab comes round.
    std::vector<engine::Button*> visited;
    PressKey(SDLK_TAB);
    // Records the focus after each Tab until it returns to the first button. The test for an empty
    // list must come first, as front() may not be called on an empty vector. The limit of 40 ends
    // the loop if the focus never comes round, and the check after the loop catches that.
    for (int i = 0; i < 40 && (visited.empty() || m_play->Focus() != visited.front()); ++i) {
        visited.push_back(m_play->Focus());
        PressKey(SDLK_TAB);
    }
    EXPECT_EQ(m_play->Focus(), visited.front());
    for (engine::Button* button : visited) {
        EXPECT_EQ(button->gameObject().GetComponent<BoardCell>(), nullptr);
        // A button must also be the one found at its own centre, so the highlight never rests on
        // something that is covered by another button.
        EXPECT_EQ(m_window->ButtonAt(CentreOf(button->gameObject())), button);
    }
    // These controls must be among the visited buttons; the menu may have others as well.
    for (const char* control :
         {"music", "sound", "guide", "newgame", "return", "statis", "weight"}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), cli::FindControl(control)),
                  visited.end())
            << control;
    }
}

struct AnswerCase {
    const char* name;
    SDL_Keycode key;
    // Compared as a whole optional: true and false are what the callback received, and nullopt
    // requires that it was never called.
    std::optional<bool> answer;  // none: the message stays open
};

class KeyboardMessageTest : public KeyboardPlayTest,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(KeyboardMessageTest, KeysAnswerAnOpenMessage) {
    const AnswerCase& c = GetParam();
    std::optional<bool> answer;
    m_main->m_mainScreen->m_messageBox->ShowMessage2(
        "Start again?", [&answer](bool yes) { answer = yes; }, "Yes", "No");
    Frames(1);
    ASSERT_TRUE(cli::CurrentMessage().has_value());
    // Taken while the message is already open, so that any difference afterwards comes from the
    // key.
    const std::vector<int> before = BoardPieces();

    PressKey(c.key);
    Settle();
    EXPECT_EQ(answer, c.answer);
    // The message has to close exactly when an answer was given, and stay open otherwise.
    EXPECT_EQ(cli::CurrentMessage().has_value(), !c.answer.has_value());
    EXPECT_EQ(BoardPieces(), before) << "no key reaches the board through the message";
}

// Enter is pressed without any arrow before it, so that case also shows that the highlight starts
// on Yes. The keys 1 and S work during play, and here they must neither answer nor close the
// message.
INSTANTIATE_TEST_SUITE_P(
    Answers, KeyboardMessageTest,
    ::testing::Values(AnswerCase{"Y", SDLK_y, true}, AnswerCase{"N", SDLK_n, false},
                      AnswerCase{"Escape", SDLK_ESCAPE, false},
                      AnswerCase{"EnterTakesTheHighlightedYes", SDLK_RETURN, true},
                      AnswerCase{"ItemKeysDoNothing", SDLK_1, std::nullopt},
                      AnswerCase{"SDoesNothing", SDLK_s, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hexmerge::testing
