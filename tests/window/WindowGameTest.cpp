// Tests of the game in a window: clicks that place and merge, and how pieces and texts look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "WindowGameFixture.h"
#include "board/PieceData.h"
#include "common/ScreenControls.h"
#include "engine/TempDir.h"
#include "engine/scene/Widgets.h"
#include "engine/view/HitTest.h"
#include "shell/GameTransfer.h"
#include "state/GameState.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/GreyFilter.h"
#include "ui/MessageBox.h"
#include "window/WindowGame.h"

namespace hexmerge::testing {
namespace {

using engine::window::Rgba;

// Plays the whole game through SDL events and judges it by the game's state and by pixels of
// captured frames. A typical test picks a cell by what surrounds it, sets the next piece, clicks,
// and lets Settle run frames until nothing moves before it reads the result. Input that must
// change nothing is checked with a GameSnapshot taken before and after. The test pictures are flat
// in colour, so one pixel is enough to tell which sprite lies on top.
constexpr int kB1 = 101;  // drawn with the flat blue b1 icon on the flat cream basic background
constexpr Rgba kB1Icon{80, 160, 240, 255};
constexpr Rgba kBasicBackground{230, 220, 200, 255};
constexpr Rgba kCellColour{90, 100, 120, 255};  // the test cell sprite, round with clear corners

::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    // The channels become int before the subtraction, so a pixel darker than expected gives a
    // negative difference rather than a wrapped one. Alpha is left out. With the default tolerance
    // a channel off by 3 passes and one off by 4 fails.
    const int d[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (const int channel : d) {
        if (std::abs(channel) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                   << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// What a tap could have changed: the pieces on the board, the pieces to place and the counters.
struct GameSnapshot {
    std::vector<int> cells;
    // In both slots 0 means that there is no piece.
    int newPiece = 0;
    int savePiece = 0;
    int step = 0;
    int score = 0;
    std::vector<std::string> panels;
    bool message = false;
    // Compares member by member, so a field added here joins the checks that nothing changed as
    // soon as State fills it.
    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

class WindowGameTest : public WindowGameFixture {
protected:
    // Makes a placement independent of the piece the game would have dealt. It is set for the next
    // placement only, so the loops that place several pieces call it again before each click.
    void UseNextPiece(int id) {
        GameState::Instance().SetCurrentPiece(GameState::Instance().GetPieceData(id));
    }

    // Copies ids, numbers and texts rather than pointers, so a snapshot keeps its meaning while
    // the game goes on changing its objects.
    GameSnapshot State() const {
        GameSnapshot state;
        state.cells = BoardPieces();
        const GameState& data = GameState::Instance();
        state.newPiece = data.m_currentPiece != nullptr ? data.m_currentPiece->m_id : 0;
        state.savePiece = data.m_storedPiece != nullptr ? data.m_storedPiece->m_id : 0;
        state.step = data.Step();
        state.score = data.Score();
        state.panels = cli::ShownPanels();
        state.message = cli::CurrentMessage().has_value();
        return state;
    }

    // An empty cell none of whose neighbours holds a piece, so a placement there merges nothing.
    BoardCell* QuietEmptyCell() const {
        // A null entry among the neighbours counts as quiet. The first match in tag order is
        // answered, so the same board gives the same cell; with no match the answer is null, which
        // the tests assert against before they use it.
        for (BoardCell* cell : Logic().m_cells) {
            bool quiet = cell->m_pieceData == nullptr;
            for (const BoardCell* neighbour : cell->m_neighbors) {
                quiet = quiet && (neighbour == nullptr || neighbour->m_pieceData == nullptr);
            }
            if (quiet) {
                return cell;
            }
        }
        return nullptr;
    }

    void ClickCell(const BoardCell& cell) { Click(CentreOf(cell.gameObject())); }

    // Pixels of a rectangle of the frame that differ between two captures.
    int ChangedPixels(const engine::window::FrameImage& a, const engine::window::FrameImage& b,
                      const engine::GameObject& object) {
        // The rectangle is in design units, where y grows upwards, while rows in a frame count
        // downwards; Top therefore gives the first row. The right and bottom edges are left out.
        // Both frames must come from the window at its present size.
        const auto rect = engine::view::SceneView::RectOf(object);
        const engine::Vec2 topLeft =
            m_window->CurrentLetterbox().ToWindow({rect.Left(), rect.Top()});
        const engine::Vec2 bottomRight =
            m_window->CurrentLetterbox().ToWindow({rect.Right(), rect.Bottom()});
        int changed = 0;
        for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
            for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
                changed += a.At(x, y) == b.At(x, y) ? 0 : 1;
            }
        }
        return changed;
    }
};

TEST_F(WindowGameTest, AClickOnACellPlacesThePieceAndItsSpritesAreDrawnThere) {
    BoardCell* cell = QuietEmptyCell();
    ASSERT_NE(cell, nullptr);
    UseNextPiece(kB1);
    const engine::window::FrameImage before = m_window->Capture();
    // The bare cell shows first, so the colours found after the click must come from the placed
    // piece.
    EXPECT_TRUE(Near(PixelAt(before, CentreOf(cell->gameObject())), kCellColour));

    ClickCell(*cell);
    Settle();
    ASSERT_NE(cell->m_pieceData, nullptr);
    EXPECT_EQ(cell->m_pieceData->m_id, kB1);

    const engine::window::FrameImage after = m_window->Capture();
    const engine::Vec2 icon = CentreOf(cell->m_iconImage->gameObject());
    EXPECT_TRUE(Near(PixelAt(after, icon), kB1Icon));
    // Between the icon's edge and the background's edge the background shows.
    const float between = cell->m_iconImage->gameObject().size().x / 2 + 8;
    EXPECT_TRUE(Near(PixelAt(after, {icon.x + between, icon.y}), kBasicBackground));
    EXPECT_TRUE(Near(PixelAt(after, {icon.x - between, icon.y}), kBasicBackground));
}

TEST_F(WindowGameTest, AMergeMadeWithClicksChangesTheScoreOnScreen) {
    // A cell and two of its neighbours: three equal pieces touching once the last is placed.
    BoardCell* centre = QuietEmptyCell();
    ASSERT_NE(centre, nullptr);
    std::vector<BoardCell*> neighbours;
    // The centre is quiet, so its neighbours are empty and free to take a piece.
    for (BoardCell* neighbour : centre->m_neighbors) {
        if (neighbour != nullptr && neighbours.size() < 2) {
            neighbours.push_back(neighbour);
        }
    }
    ASSERT_EQ(neighbours.size(), 2u);
    engine::GameObject& scoreText = m_main->m_mainScreen->m_scoreText->gameObject();
    const std::string scoreBefore = m_main->m_mainScreen->m_scoreText->text;
    const engine::window::FrameImage before = m_window->Capture();

    // The centre comes last because it is sure to touch both others. The merge then happens there,
    // leaving the higher piece in the centre and the neighbours empty.
    for (BoardCell* cell : {neighbours[0], neighbours[1], centre}) {
        UseNextPiece(kB1);
        ClickCell(*cell);
        Settle();
    }

    EXPECT_GT(GameState::Instance().Score(), 0);
    EXPECT_NE(m_main->m_mainScreen->m_scoreText->text, scoreBefore);
    ASSERT_NE(centre->m_pieceData, nullptr);
    EXPECT_GT(centre->m_pieceData->m_level, 1) << "the three merged into the next level";
    EXPECT_EQ(neighbours[0]->m_pieceData, nullptr);
    const engine::window::FrameImage after = m_window->Capture();
    // Only the score text's rectangle is compared, so the merged pieces on the board do not count
    // towards the 20 pixels.
    EXPECT_GT(ChangedPixels(before, after, scoreText), 20) << "the new score is drawn";
}

// The software renderer draws only what changed; after a merge and a dialog opened and closed,
// drawn that way, the window must show what drawing everything would.
TEST_F(WindowGameTest, DrawingOnlyTheChangesEndsInTheSameFrameAsDrawingEverything) {
    BoardCell* centre = QuietEmptyCell();
    ASSERT_NE(centre, nullptr);
    std::vector<BoardCell*> cells;
    for (BoardCell* neighbour : centre->m_neighbors) {
        if (neighbour != nullptr && cells.size() < 2) {
            cells.push_back(neighbour);
        }
    }
    cells.push_back(centre);
    // If no frame were presented after this point, equal pictures at the end would say nothing
    // about drawing only the changes.
    const std::uint64_t presentedBefore = m_window->PresentedFrames();
    for (BoardCell* cell : cells) {
        UseNextPiece(kB1);
        ClickCell(*cell);
        Settle();
    }
    Click(CentreOf(m_main->m_mainScreen->m_menuButton->gameObject()));
    ASSERT_EQ(cli::ShownPanels(), std::vector<std::string>{"menu"});
    Frames(2);
    Click(CentreOf(cli::FindControl("return")->gameObject()));
    ASSERT_TRUE(cli::ShownPanels().empty());
    Frames(2);
    ASSERT_GT(m_window->PresentedFrames(), presentedBefore) << "the merge was drawn";
    // Taken before Capture, so the full drawing cannot have touched the picture that it is
    // compared with.
    const engine::window::FrameImage drawn = m_window->LastFrame();
    const engine::window::FrameImage whole = m_window->Capture();
    ASSERT_EQ(drawn.width, whole.width);
    ASSERT_EQ(drawn.height, whole.height);
    int different = 0;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            // A channel may be off by 2 through rounding, but a single pixel further off fails the
            // test.
            different += Near(drawn.At(x, y), whole.At(x, y), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(different, 0);
}

// The window is wider than the design, so there are bars left and right.
class WideWindowGameTest : public WindowGameTest {
protected:
    // At a height of 960 the design takes 540 of the 700 pixels and leaves 160 over, 80 on either
    // side, so a click at x = 10 falls into a bar.
    int WindowWidth() const override { return 700; }
};

TEST_F(WideWindowGameTest, AClickOutsideEveryButtonDoesNothing) {
    // Precondition: nothing at the design's bottom-left corner takes a tap.
    const engine::Vec2 emptyCorner{-535, -955};
    // If a control ever came to lie in this corner, the test would stop here instead of pressing
    // it.
    ASSERT_EQ(
        engine::view::HitTest::TopmostAt(engine::view::SceneView::Collect(), emptyCorner, nullptr),
        nullptr);
    const GameSnapshot before = State();
    const engine::Vec2 middleOfBoard = CentreOf(Cell(1).gameObject());
    ClickAtPointer(10, static_cast<int>(m_window->DesignToPointer(middleOfBoard).y));  // bar
    Click(emptyCorner);
    Settle();
    EXPECT_EQ(State(), before);
}

TEST_F(WindowGameTest, AClickOnAClearCornerOfACellDoesNotTapItButOnItsMiddleDoes) {
    // The topmost cell of the leftmost column: nothing else lies over its top-left corner.
    BoardCell* corner = nullptr;
    for (BoardCell* cell : Logic().m_cells) {
        const auto at = CentreOf(cell->gameObject());
        // Centres less than 1 unit apart count as one column. A cell more than 1 unit further left
        // replaces the choice; one in the same column does so only when it is higher. With the
        // choice at x = -400, a cell at -399.6 competes by height and one at -402 wins outright.
        if (corner == nullptr || at.x < CentreOf(corner->gameObject()).x - 1 ||
            (at.x < CentreOf(corner->gameObject()).x + 1 &&
             at.y > CentreOf(corner->gameObject()).y)) {
            corner = cell;
        }
    }
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->m_pieceData, nullptr);
    const auto* image = corner->gameObject().GetComponent<engine::Image>();
    // The test depends on the cell being tapped by its sprite's alpha, so that is made sure of
    // before any click.
    ASSERT_GT(image->alphaHitTestMinimumThreshold, 0);
    ASSERT_NE(image->sprite, nullptr);
    const auto rect = engine::view::SceneView::RectOf(corner->gameObject());
    UseNextPiece(kB1);
    const GameSnapshot before = State();

    // Six units in from the left and six down from the top, subtracted because y grows upwards:
    // inside the cell's rectangle but in the clear part of its round sprite.
    Click({rect.Left() + 6, rect.Top() - 6});
    Settle();
    EXPECT_EQ(State(), before) << "the tap went through the clear corner to nothing";

    // The same cell with the same piece waiting now takes the click, so the first one can only
    // have failed because of where it fell.
    ClickCell(*corner);
    Settle();
    ASSERT_NE(corner->m_pieceData, nullptr);
    EXPECT_EQ(corner->m_pieceData->m_id, kB1);
}

TEST_F(WindowGameTest, APressMovedOffTheButtonBeforeReleaseIsNoTap) {
    BoardCell* cell = QuietEmptyCell();
    ASSERT_NE(cell, nullptr);
    const GameSnapshot before = State();
    const engine::Vec2 down = m_window->DesignToPointer(CentreOf(cell->gameObject()));
    const engine::Vec2 up = m_window->DesignToPointer({-535, -955});
    // Click presses and releases at one point, so the two events are made by hand here. Both are
    // queued before a single frame runs, and the press comes first.
    for (const auto& [type, at] :
         {std::pair{SDL_MOUSEBUTTONDOWN, down}, std::pair{SDL_MOUSEBUTTONUP, up}}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&event);
    }
    Frames(1);
    Settle();
    EXPECT_EQ(State(), before);
}

// A game file dropped onto the window is offered for import; the answer yes plays it.
TEST_F(WindowGameTest, AGameFileDroppedOntoTheWindowIsImportedOnceThePlayerAgrees) {
    engine_test::TempDir dir;
    // Exported before the move below, so importing it has to take that move back.
    const std::string exported = GameTransfer::ExportText();
    const GameSnapshot before = State();
    BoardCell* cell = QuietEmptyCell();
    ASSERT_NE(cell, nullptr);
    Click(CentreOf(cell->gameObject()));
    Settle();
    // The game must differ from `before` by now, or the last comparison would hold without any
    // import.
    ASSERT_NE(State(), before);
    std::ofstream(dir / "game.hexmerge", std::ios::binary) << exported;
    std::ofstream(dir / "notes.txt") << "not a game\n";
    app::ConnectGameTransfer(*m_window);
    const MessageBox* box = MainScreen::Instance->m_messageBox;
    // The refused file goes first and its message is not closed, so the question about the good
    // file has to take its place in the same box.
    for (const char* file : {"notes.txt", "game.hexmerge"}) {
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        // SDL expects whoever receives a drop event to release the name with SDL_free, so it has
        // to come from SDL's own allocator.
        event.drop.file = SDL_strdup((dir / file).string().c_str());
        SDL_PushEvent(&event);
        Frames(1);
        ASSERT_TRUE(box->gameObject().activeSelf()) << file;
    }
    EXPECT_EQ(box->m_content->text, Texts::Instance().GetContent(kImportQuestionText))
        << "the damaged file was refused, the good one asks";
    Click(CentreOf(box->m_yesButton->gameObject()));
    Settle();
    EXPECT_EQ(box->m_content->text, Texts::Instance().GetContent(kImportedText));
    // A snapshot records whether a message is showing, so the box has to be closed before the two
    // states can be equal.
    Click(CentreOf(box->m_okButton->gameObject()));
    Settle();
    EXPECT_EQ(State(), before);
}

// How a placed piece looks under the filters of its cell and the groups over it.
struct LookCase {
    const char* name;
    bool grey;
    float groupAlpha;
};

// The window fixture is already a test class, so the parameter comes in through WithParamInterface
// rather than TestWithParam, which would bring in a second one.
class WindowLookTest : public WindowGameTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(WindowLookTest, ThePieceIsDrawnWithTheFilterAndAlphaOverIt) {
    const LookCase& c = GetParam();
    BoardCell* cell = QuietEmptyCell();
    ASSERT_NE(cell, nullptr);
    UseNextPiece(kB1);
    ClickCell(*cell);
    Settle();
    const engine::Vec2 icon = CentreOf(cell->m_iconImage->gameObject());
    // A faded group lets what lies behind it through, so the sum below starts from this measured
    // colour.
    const Rgba backdrop = PixelAt(m_window->Capture(), {-535, -955});  // nothing drawn there

    if (c.grey) {
        GreyFilter::Gray(&cell->gameObject(), 1);
    }
    if (c.groupAlpha < 1) {
        Logic().gameObject().AddComponent<engine::CanvasGroup>()->alpha = c.groupAlpha;
    }
    const Rgba pixel = PixelAt(m_window->Capture(), icon);

    // Each picture under the point is drawn with the group's alpha over what lies beneath it:
    // the cell, the piece's background, its icon.
    Rgba expected = backdrop;
    // With alpha 0.5 over a backdrop whose red is 0, red goes to 45 after the cell, 138 after the
    // background and 109 after the icon. With alpha 1 each layer hides the one before, and the
    // icon's colour alone remains.
    for (Rgba layer : {kCellColour, kBasicBackground, kB1Icon}) {
        if (c.grey) {
            // The weights add up to 1000, and the 500 rounds to the nearest whole number: the
            // icon's 80, 160, 240 gives 145700 / 1000, so a grey of 145.
            const auto luma = static_cast<std::uint8_t>(
                (299 * layer.r + 587 * layer.g + 114 * layer.b + 500) / 1000);
            layer = {luma, luma, luma, 255};
        }
        // The added 0.5 rounds, since the cast cuts off the fraction.
        auto over = [&c](int top, int under) {
            return static_cast<std::uint8_t>(top * c.groupAlpha + under * (1 - c.groupAlpha) +
                                             0.5f);
        };
        expected = {over(layer.r, expected.r), over(layer.g, expected.g), over(layer.b, expected.b),
                    255};
    }
    // Rounding may add up over three layers, so the tolerance is wider than the usual 3.
    EXPECT_TRUE(Near(pixel, expected, 6));

    // With the filter cleared and the alpha back at 1, the plain icon has to return in every case,
    // including those that had neither.
    GreyFilter::Clear(&cell->gameObject());
    if (auto* group = Logic().gameObject().GetComponent<engine::CanvasGroup>()) {
        group->alpha = 1;
    }
    EXPECT_TRUE(Near(PixelAt(m_window->Capture(), icon), kB1Icon));
}

INSTANTIATE_TEST_SUITE_P(Looks, WindowLookTest,
                         ::testing::Values(LookCase{"Plain", false, 1}, LookCase{"Grey", true, 1},
                                           LookCase{"HalfFaded", false, 0.5f},
                                           LookCase{"GreyAndFaded", true, 0.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowGameTest, TextsAreDrawnInTheirTagColoursAndOutlinedOnlyWhileTheOutlineIsOn) {
    engine::Text* text = m_main->m_mainScreen->m_scoreText;
    engine::GameObject& object = text->gameObject();
    const auto rect = engine::view::SceneView::RectOf(object);
    // Captures a new frame on each call, so it counts what the text shows at that moment. The
    // rectangle was taken before the text is changed, so all the counts cover the same area.
    auto count = [&](auto predicate) {
        const engine::window::FrameImage frame = m_window->Capture();
        const auto box = m_window->CurrentLetterbox();
        const engine::Vec2 a = box.ToWindow({rect.Left(), rect.Top()});
        const engine::Vec2 b = box.ToWindow({rect.Right(), rect.Bottom()});
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                n += predicate(frame.At(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    // Pixels at the edge of a digit mix with what lies behind and may miss these limits, so the
    // tests ask for far fewer pixels than the digits cover.
    auto red = [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto dark = [](Rgba p) { return p.r < 25 && p.g < 25 && p.b < 25; };

    text->text = "<color=#ff0000>8888</color>";
    EXPECT_GT(count(red), 50);
    text->text = "8888";
    // The same digits without the tag give no red at all, so the red counted before came from the
    // tag.
    EXPECT_EQ(count(red), 0);

    auto* outline = object.GetComponent<engine::Outline>();
    ASSERT_NE(outline, nullptr);
    outline->color = {0, 0, 0, 1};
    outline->SetEnabled(true);
    // Counted while the outline is on. The zero after it is switched off shows that nothing else
    // in the rectangle is this dark.
    const int outlined = count(dark);
    outline->SetEnabled(false);
    EXPECT_GT(outlined, 20);
    EXPECT_EQ(count(dark), 0);
}

}  // namespace
}  // namespace hexmerge::testing
