// Tests of the full board: what can still help, the one-time rescue and the game's end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "adverts/RewardGate.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesFixture.h"
#include "save/SaveRecords.h"
#include "state/PlayStatistics.h"
#include "tables/Texts.h"
#include "ui/EndOfGamePanel.h"
#include "ui/GuidePanel.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace hexmerge {
namespace {

using namespace testing::pieces;

// Each test lays out a board by hand, asks the rules whether anything can still help, and reads
// the answer from the message box that opens. The fixture first clears the other ways out, so a
// full board leads to the rescue offer unless a test adds something. Two tables cover the choice
// of dialog and the dead end that counts as a full board. The remaining tests tap the dialog's
// buttons and follow the result into the game state, the saved preferences and the end panel. The
// offer has to come before a button is tapped, since it is what fills the box.
constexpr int kAxe = 601;
constexpr int kShovel = 603;
constexpr int kDroppingTomb = 403;
constexpr int kBombItem = 607;
constexpr int kRefreshItem = 608;
constexpr int kTrapItem = 605;
// The buff that casting kTrapItem leaves on a cell; it belongs to the cell, not to the piece lying
// there.
constexpr int kTrapBuff = 2;

class EndOfGameTest : public testing::RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        CloseFirstRunGuide();
        Store().SetCurrentPiece(Piece(kB1));
        Store().SetStoredPiece(nullptr);
        // With no bomb or refresh in the library, a full board is not answered by the library
        // hint, which would otherwise come before the rescue.
        SetLibrary(kBombItem, 0);
        SetLibrary(kRefreshItem, 0);
    }
    static void CloseFirstRunGuide() {
        if (MainScreen::Instance->m_guidePanel != nullptr) {
            MainScreen::Instance->m_guidePanel->gameObject().SetActive(false);
        }
    }
    static void SetLibrary(int id, int count) {
        // AddLibraryItem takes a difference, so the count already held is subtracted: holding 3
        // and asking for 0 adds -3.
        Store().AddLibraryItem(id, count - Store().LibraryItemCount(id));
    }
    // A full board of pieces that neither merge, move nor carry a drop.
    void FillBoard() {
        for (int tag = 1; tag <= 37; ++tag) {
            // The tag doubles as the placement stamp, so the 37 pieces carry distinct stamps from
            // 1 to 37.
            Put(tag, kAnimal, tag);
        }
    }
    static MessageBox& Box() { return *MainScreen::Instance->m_messageBox; }
    static bool MessageShown() { return Box().gameObject().activeSelf(); }
    static std::string Text(int id) { return Texts::Instance().GetContent(id); }
    static std::string Label(const engine::Button* button) {
        return button->gameObject().FindChild("Text")->GetComponent<engine::Text>()->text;
    }
    // The labels of the shown buttons in the order yes, no, ok.
    static std::vector<std::string> Buttons() {
        std::vector<std::string> labels;
        // The order is fixed here and hidden buttons are left out, so a list with one label does
        // not tell which of the three buttons carries it.
        for (const engine::Button* b : {Box().m_yesButton, Box().m_noButton, Box().m_okButton}) {
            if (b->gameObject().activeSelf()) {
                labels.push_back(Label(b));
            }
        }
        return labels;
    }
    static bool EndPanelShown() {
        return MainScreen::Instance->m_endOfGamePanel->gameObject().activeSelf();
    }
    int EmptyCells() const {
        int count = 0;
        for (int tag = 1; tag <= 37; ++tag) {
            // The comparison yields 0 or 1, so each empty cell adds one to the count.
            count += IdAt(tag) == 0;
        }
        return count;
    }
};

struct HoldingCase {
    std::string name;
    int emptyCell;  // 0: none
    int newPiece;
    int savePiece;  // 0: none
    int dropPieceCell;
    int bombs;
    bool rescueUsed;
    // Ids of items whose refill has been used. With the rescue spent, both bomb and refresh listed
    // gives text 5, while the bomb alone gives text 6.
    std::vector<int> refilled;
    int expectedText;  // 0: no dialog, the game goes on
    std::vector<int> expectedButtons;
    // Last and with a default, so that only the row about a refresh has to give it.
    int refreshes = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure.
void PrintTo(const HoldingCase& c, std::ostream* os) {
    *os << c.name;
}

class EndOfGameOrderTest : public EndOfGameTest,
                           public ::testing::WithParamInterface<HoldingCase> {};

// The first matching rule decides what a full board shows.
TEST_P(EndOfGameOrderTest, ShowsWhatCanStillHelp) {
    const HoldingCase c = GetParam();
    FillBoard();
    if (c.emptyCell != 0) {
        // Comes after FillBoard, which writes to all 37 cells and would fill this one again.
        Cell(c.emptyCell).SetPiece(nullptr, 0);
    }
    if (c.dropPieceCell != 0) {
        Put(c.dropPieceCell, kDroppingTomb);
    }
    Store().SetCurrentPiece(Piece(c.newPiece));
    Store().SetStoredPiece(c.savePiece != 0 ? Piece(c.savePiece) : nullptr);
    SetLibrary(kBombItem, c.bombs);
    SetLibrary(kRefreshItem, c.refreshes);
    Store().m_rescueUsed = c.rescueUsed;
    Store().m_refilledItems = c.refilled;

    const bool shown = Logic().OfferHelpOnFullBoard();

    // The return value and the visible dialog must agree, because false means that the game goes
    // on without a message.
    EXPECT_EQ(shown, c.expectedText != 0);
    EXPECT_EQ(MessageShown(), c.expectedText != 0);
    if (c.expectedText != 0) {
        EXPECT_EQ(Box().m_content->text, Text(c.expectedText));
        std::vector<std::string> labels;
        for (int id : c.expectedButtons) {
            labels.push_back(Text(id));
        }
        EXPECT_EQ(Buttons(), labels);
    }
}

// Rows run from the strongest rule to the weakest, and several also hold weaker help to prove the
// order. ACollectablePiece has a tomb on cell 5, one bomb and an unused rescue, yet expects text
// 3, not the library's 4 or the rescue's 2. AxeAsNewPiece has the same tomb and bomb and expects
// no dialog at all.
INSTANTIATE_TEST_SUITE_P(
    Board, EndOfGameOrderTest,
    ::testing::Values(
        HoldingCase{"AnEmptyCell", 17, kB1, 0, 0, 1, false, {}, 0, {}},
        HoldingCase{"AxeAsNewPiece", 0, kAxe, 0, 5, 1, false, {}, 0, {}},
        HoldingCase{"ShovelStored", 0, kB1, kShovel, 5, 1, false, {}, 0, {}},
        HoldingCase{"ACollectablePiece", 0, kB1, 0, 5, 1, false, {}, 3, {500}},
        HoldingCase{"ABombInTheLibrary", 0, kB1, 0, 0, 1, true, {}, 4, {500}},
        HoldingCase{"ARefreshInTheLibrary", 0, kB1, 0, 0, 0, true, {}, 4, {500}, 1},
        HoldingCase{
            "RescueUsedBothRefilled", 0, kB1, 0, 0, 0, true, {kBombItem, kRefreshItem}, 5, {504}},
        HoldingCase{"RescueUsedOneRefilled", 0, kB1, 0, 0, 0, true, {kBombItem}, 6, {511, 504}},
        HoldingCase{"NothingLeftButTheRescue", 0, kB1, 0, 0, 0, false, {}, 2, {503, 504}}),
    testing::CaseName());

TEST_F(EndOfGameTest, AcceptingTheRescueEmptiesFiveCellsOncePerGame) {
    FillBoard();
    Cell(9).AddBuff(2);
    // Compared as a difference, so views counted before the offer do not matter.
    const int views = PlayStatistics::Instance().m_rewardViews;
    ASSERT_TRUE(Logic().OfferHelpOnFullBoard());
    ASSERT_TRUE(Box().m_yesButton->Tap());

    EXPECT_EQ(EmptyCells(), 5);
    EXPECT_TRUE(Store().m_rescueUsed);
    EXPECT_EQ(PlayStatistics::Instance().m_rewardViews, views + 1) << "the reward view is counted";
    EXPECT_EQ(engine::Preferences::Instance().GetString("Advert").substr(0, 1), "1");
    EXPECT_TRUE(Cell(9).HasBuff(2)) << "buffs stay on emptied cells";
    EXPECT_FALSE(EndPanelShown());
    // No turn closes after the rescue: the save holds the emptied board at once, so quitting
    // now does not bring the full board back with the rescue spent.
    std::string fault;
    const auto saved =
        SaveRecords::ParseBoard(engine::Preferences::Instance().GetString("Checkerboard"), &fault);
    // An assertion rather than an expectation, since the loop below dereferences the parsed board.
    ASSERT_TRUE(saved.has_value()) << fault;
    int savedEmpty = 0;
    for (const SavedCell& cell : *saved) {
        savedEmpty += cell.m_pieceId == 0;
    }
    EXPECT_EQ(savedEmpty, 5);

    // Fills the five emptied cells again while leaving m_rescueUsed set, so the second offer
    // differs from the first only through what the rescue left behind.
    FillBoard();
    ASSERT_TRUE(Logic().OfferHelpOnFullBoard());
    EXPECT_EQ(Box().m_content->text, Text(6)) << "the rescue is not offered twice";
}

// The fields hold the conditions that together make a dead end; expectedEnd tells whether the
// rescue dialog must appear.
struct DeadEndCase {
    std::string name;
    bool oneEmptyCellUntrapped;
    int storedPiece;
    std::vector<int> refilled;
    bool expectedEnd;
};

class DeadEndTest : public EndOfGameTest, public ::testing::WithParamInterface<DeadEndCase> {};

// Traps in hand, traps on every empty cell, nothing to collect and no bomb or refresh to get:
// every tap only passes a turn, so the board is as stuck as a full one.
TEST_P(DeadEndTest, EndsTheGameOnlyWhenNothingCanChangeTheBoard) {
    const DeadEndCase c = GetParam();
    FillBoard();
    for (int tag : {4, 18, 30}) {
        Cell(tag).SetPiece(nullptr, 0);
        Cell(tag).AddBuff(kTrapBuff);
    }
    // Cell 12 is the fourth empty cell and the only one whose trap depends on the row.
    Cell(12).SetPiece(nullptr, 0);
    if (!c.oneEmptyCellUntrapped) {
        Cell(12).AddBuff(kTrapBuff);
    }
    Store().SetStoredPiece(Piece(c.storedPiece));
    Store().m_refilledItems = c.refilled;
    SetLibrary(kTrapItem, 0);

    // Cell 4 already has a trap, so this tap cannot improve the board. The test never calls
    // OfferHelpOnFullBoard itself: the dialog has to come from the turn that the tap passes.
    TapWith(4, kTrapItem);
    ASSERT_TRUE(RunUntilSettled());

    EXPECT_EQ(MessageShown(), c.expectedEnd);
    if (c.expectedEnd) {
        EXPECT_EQ(Box().m_content->text, Text(2)) << "the rescue is offered as on a full board";
    }
}

// Stuck meets every condition, and each other row changes exactly one of them, so a row that fails
// points to the condition that was misjudged.
INSTANTIATE_TEST_SUITE_P(
    Board, DeadEndTest,
    ::testing::Values(
        DeadEndCase{"Stuck", false, kTrapItem, {kBombItem, kRefreshItem}, true},
        DeadEndCase{"AnUntrappedEmptyCell", true, kTrapItem, {kBombItem, kRefreshItem}, false},
        DeadEndCase{"APlaceablePieceStored", false, kB1, {kBombItem, kRefreshItem}, false},
        DeadEndCase{"ARefreshStillRefillable", false, kTrapItem, {kBombItem}, false}),
    testing::CaseName());

TEST_F(EndOfGameTest, AfterTheRescueKeepingLookingLeavesTheGameOpenAndEndingClosesIt) {
    FillBoard();
    // With the rescue spent and no refills recorded, the dialog offers two choices: yes keeps
    // looking and no ends the game.
    Store().m_rescueUsed = true;
    ASSERT_TRUE(Logic().OfferHelpOnFullBoard());
    ASSERT_TRUE(Box().m_yesButton->Tap()) << "keep looking";
    EXPECT_FALSE(EndPanelShown());

    // Tapping yes changed nothing on the board, so the same full board must lead to the offer
    // again.
    ASSERT_TRUE(Logic().OfferHelpOnFullBoard());
    ASSERT_TRUE(Box().m_noButton->Tap()) << "end the game";
    EXPECT_TRUE(EndPanelShown());
}

TEST_F(EndOfGameTest, DecliningEndsTheGameAndRestartingGivesAFreshOne) {
    FillBoard();
    // The score and turn number are set to values a new game cannot start with, so the checks
    // after the restart show a real reset.
    Store().SetScore(4321);
    Logic().m_turnNumber = 57;
    ASSERT_TRUE(Logic().OfferHelpOnFullBoard());
    ASSERT_TRUE(Box().m_noButton->Tap());
    ASSERT_TRUE(EndPanelShown());

    ASSERT_TRUE(MainScreen::Instance->m_endOfGamePanel->m_restartButton->Tap());
    EXPECT_FALSE(EndPanelShown());
    EXPECT_EQ(EmptyCells(), 37);
    EXPECT_EQ(Store().m_score, 0);
    EXPECT_EQ(Logic().m_turnNumber, 1);
    EXPECT_FALSE(Store().m_rescueUsed);
    EXPECT_NE(Store().m_currentPiece, nullptr);
    // SetUp had emptied the bombs, so the one found here can only come from the restart.
    EXPECT_EQ(Store().LibraryItemCount(kBombItem), 1) << "a fresh library";
    EXPECT_EQ(PlayStatistics::Instance().m_rewardViews, 1) << "the restart's interstitial view";
    // Settling lets the restart's own animations finish, so a routine still counted below would be
    // one that outlives them.
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u)
        << "the restart stops the step clock, which stands still until the next start-up";
}

TEST_F(EndOfGameTest, TheNoStepsCheckStaysQuietWhileTheBudgetIsHeldAtItsMaximum) {
    EXPECT_FALSE(Logic().OfferHelpOnNoSteps());
    // Written straight to the field, because the check has just shown that the budget does not run
    // out by itself here.
    Store().m_step = 0;  // a budget really used up (a table maximum of 0)
    EXPECT_TRUE(Logic().OfferHelpOnNoSteps());
    EXPECT_EQ(Box().m_content->text, Text(1));
    EXPECT_EQ(Buttons(), (std::vector<std::string>{Text(501), Text(502)}));
    ASSERT_TRUE(Box().m_yesButton->Tap());
    EXPECT_EQ(Store().m_step, 99) << "the reward sets the counter, which holds at the maximum";
}

}  // namespace
}  // namespace hexmerge
