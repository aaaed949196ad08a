// Tests of the main screen: exchanging pieces, counters, the item bar, refills and the guide.
#include <gtest/gtest.h>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "board/SkillData.h"
#include "board/SkillTable.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "support/GameFixture.h"
#include "tables/Texts.h"
#include "ui/GuidePanel.h"
#include "ui/ItemBarIcon.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"
#include "ui/TipLine.h"

namespace hexmerge {
namespace {

// Boots the game and works on the real screen, store and rules together: the tests change the
// store or tap a button, then read what the screen shows.
class MainScreenTest : public testing::GameFixture {
protected:
    void SetUp() override {
        Boot();
        Frames(2);  // every component of the screen has started
        ui = MainScreen::Instance;
        ASSERT_NE(ui, nullptr);
    }
    GameState& Store() { return GameState::Instance(); }
    const PieceData* Piece(int id) { return Store().GetPieceData(id); }
    // The button is looked up on the component's own object, so cells and icons must carry one
    // there.
    static bool Tap(const engine::Component* c) {
        return c->gameObject().GetComponent<engine::Button>()->Tap();
    }
    ItemBarIcon* Icon(int index) { return ui->m_itemIcons.at(index); }

    MainScreen* ui = nullptr;
};

TEST_F(MainScreenTest, TheNewAndStoredCellsSwapTheirPieces) {
    Store().SetCurrentPiece(Piece(101));
    Store().SetStoredPiece(Piece(102));
    EXPECT_EQ(ui->m_currentPieceCell->m_pieceData, Piece(101));
    EXPECT_EQ(ui->m_storedPieceCell->m_pieceData, Piece(102));

    // The swap goes through the store and the cells show the result. Tapping the other cell
    // afterwards swaps back, so both buttons trigger the same exchange.
    EXPECT_TRUE(Tap(ui->m_currentPieceCell));
    EXPECT_EQ(Store().m_currentPiece, Piece(102));
    EXPECT_EQ(ui->m_currentPieceCell->m_pieceData, Piece(102));
    EXPECT_EQ(ui->m_storedPieceCell->m_pieceData, Piece(101));
    EXPECT_TRUE(Tap(ui->m_storedPieceCell));
    EXPECT_EQ(Store().m_currentPiece, Piece(101));
}

TEST_F(MainScreenTest, ExchangeIsRefusedWhileTheRulesHoldInputOrAReadyPieceWaits) {
    Store().SetCurrentPiece(Piece(101));
    Store().SetStoredPiece(Piece(102));
    // Set directly on the rules to imitate a moment when they hold input; taps on both cells must
    // then leave the pieces alone.
    Logic().m_inputEnabled = false;
    Tap(ui->m_currentPieceCell);
    Tap(ui->m_storedPieceCell);
    EXPECT_EQ(Store().m_currentPiece, Piece(101));
    Logic().m_inputEnabled = true;

    Store().SetReadyPiece(Piece(103));
    EXPECT_FALSE(ui->m_currentPieceCell->gameObject().activeSelf())
        << "hidden behind the ready piece";
    EXPECT_TRUE(ui->m_readyPieceCell->gameObject().activeSelf());
    EXPECT_EQ(ui->m_readyPieceCell->m_pieceData, Piece(103));
    Tap(ui->m_storedPieceCell);
    EXPECT_EQ(Store().m_currentPiece, Piece(101));

    Store().SetReadyPiece(nullptr);
    EXPECT_TRUE(ui->m_currentPieceCell->gameObject().activeSelf());
    EXPECT_FALSE(ui->m_readyPieceCell->gameObject().activeSelf());
}

TEST_F(MainScreenTest, TheReadyPiecePulsesOnlyWhileShown) {
    Store().SetReadyPiece(Piece(103));
    Frames(1);  // 1/60 s of shrinking at one unit per second
    // One frame takes 1/60 off the full size, leaving about 0.983, and the scale of the visible
    // piece must follow.
    EXPECT_NEAR(ui->m_readyPieceCell->PieceView()->localScale(), 1 - 1.0f / 60, 1e-4);
    // Starts at 1 for the frame already run. The limit of 30 ends the loop if the direction never
    // turns, and the count check then fails.
    int frames = 1;
    while (!ui->m_animationFlag && frames < 30) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1) << "0.2 s of shrinking to 0.8";
    EXPECT_FLOAT_EQ(ui->m_animationScale, 0.8f);
    Frames(3);  // grows at two units per second
    // Three frames add 3 * 2/60 = 0.1, so the scale stands at about 0.9, still below full size.
    EXPECT_NEAR(ui->m_animationScale, 0.8f + 3 * 2.0f / 60, 1e-4);

    Store().SetReadyPiece(nullptr);
    const float paused = ui->m_animationScale;
    Frames(5);
    EXPECT_EQ(ui->m_animationScale, paused);
}

TEST_F(MainScreenTest, CountersFollowTheStore) {
    Store().SetScore(1234);
    EXPECT_EQ(ui->m_scoreText->text, "1234");
    EXPECT_EQ(ui->m_stepText->text, "最大") << "the step count in the game's language";
    Store().SetWatch(3);
    EXPECT_TRUE(ui->m_watch->activeSelf());
    EXPECT_EQ(ui->m_watchText->text, "3");
    Store().SetWatch(0);
    EXPECT_FALSE(ui->m_watch->activeSelf());
    EXPECT_EQ(ui->m_watchText->text, "0");
}

TEST_F(MainScreenTest, TheBarListsTrapWatchBombRefreshWithTheirCounts) {
    ASSERT_EQ(ui->m_itemIcons.size(), 4u);
    const int ids[] = {605, 606, 607, 608};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Icon(i)->m_pieceId, ids[i]);
        EXPECT_EQ(Icon(i)->m_pieceData, Piece(ids[i]));
    }
    Store().AddLibraryItem(606, 3);
    // Compared with the store instead of 3, since the game may start with some of the item.
    EXPECT_EQ(Icon(1)->m_countText->text, std::to_string(Store().LibraryItemCount(606)));
    const std::string trapCount = Icon(0)->m_countText->text;
    Store().AddLibraryItem(607, 1);
    EXPECT_EQ(Icon(0)->m_countText->text, trapCount) << "another item's change leaves it alone";

    // Puts a number in the label by hand; the next change of this item in the store must overwrite
    // the 42 with the stored count.
    Icon(1)->SetCount(42);
    EXPECT_EQ(Icon(1)->m_countText->text, "42");
    Store().RemoveLibraryItem(606);
    EXPECT_EQ(Icon(1)->m_countText->text, std::to_string(Store().LibraryItemCount(606)));
}

TEST_F(MainScreenTest, TappingAnIconSelectsAndTappingAgainDeselects) {
    // The item must be in stock, because tapping an empty icon offers a refill instead of
    // selecting it.
    Store().AddLibraryItem(605, 1);
    EXPECT_TRUE(Tap(Icon(0)));
    EXPECT_EQ(Store().m_chosenItem, Piece(605));
    EXPECT_EQ(ui->m_selectedItem, Icon(0));
    EXPECT_TRUE(Icon(0)->m_animationPlay);

    Store().AddLibraryItem(606, 1);
    Tap(Icon(1));  // moves the selection
    EXPECT_FALSE(Icon(0)->m_animationPlay);
    EXPECT_EQ(Store().m_chosenItem, Piece(606));

    Tap(Icon(1));
    EXPECT_EQ(Store().m_chosenItem, nullptr);
    EXPECT_EQ(ui->m_selectedItem, nullptr);
    EXPECT_FALSE(Icon(1)->m_animationPlay);
}

TEST_F(MainScreenTest, AnIconTapDoesNothingWhileAReadyPieceWaits) {
    Store().AddLibraryItem(605, 1);
    Tap(Icon(0));
    // The item is selected before the ready piece arrives, so an ignored second tap shows as the
    // selection staying.
    Store().SetReadyPiece(Piece(101));
    Tap(Icon(0));
    EXPECT_EQ(ui->m_selectedItem, Icon(0)) << "not even a deselection";
    EXPECT_EQ(Store().m_chosenItem, Piece(605));
}

TEST_F(MainScreenTest, ADeselectedIconFinishesItsPulseAtFullSize) {
    Store().AddLibraryItem(605, 1);
    Tap(Icon(0));
    Frames(6);  // shrinking
    Tap(Icon(0));
    // Deselecting in mid-pulse must not snap the icon back; it grows to full size in the frames
    // that follow.
    EXPECT_LT(Icon(0)->m_animationScale, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(Icon(0)->m_animationScale, 1);
    EXPECT_FALSE(Icon(0)->m_animationFlag);
    EXPECT_FLOAT_EQ(Icon(0)->m_iconImage->gameObject().localScale(), 1);
}

TEST_F(MainScreenTest, TheClosedGateLayoutMovesTheBarAndStoredPieceDown) {
    EXPECT_TRUE(ui->m_homesSaved);
    // Positions are measured from the saved home: with the gate closed the bar sits at home minus
    // 170, with it open at home itself.
    EXPECT_FLOAT_EQ(ui->m_itemBar->anchoredPosition().y, ui->m_itemBarHome.y - 170);
    engine::GameObject* saveRoot = ui->m_storedPieceCell->gameObject().parent();
    EXPECT_FLOAT_EQ(saveRoot->anchoredPosition().y, ui->m_storedCellHome.y - 170);
    ui->PlaceForRewardGate(true);
    EXPECT_FLOAT_EQ(ui->m_itemBar->anchoredPosition().y, ui->m_itemBarHome.y);
}

TEST_F(MainScreenTest, LibraryPositionsAreThePicturesWorldPositions) {
    const engine::Vec3 at = ui->ItemBarPosition(607);
    EXPECT_EQ(at, Icon(2)->m_iconImage->gameObject().worldPosition());
    EXPECT_NE(at, ui->ItemBarPosition(605));
    // Piece 101 has no place in the bar, so the answer is the zero vector.
    EXPECT_EQ(ui->ItemBarPosition(101), (engine::Vec3{0, 0, 0}));
}

class RefillOfferTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            const int id = Icon(i)->m_pieceId;
            // The store changes the stock by the given amount, so adding the negative count, for
            // example -3 to 3, brings it to zero and lets the next tap open the offer.
            Store().AddLibraryItem(id, -Store().LibraryItemCount(id));
        }
    }
    static MessageBox& Box() { return *MainScreen::Instance->m_messageBox; }
    static std::string Text(int id) { return Texts::Instance().GetContent(id); }
};

struct RefillCase {
    int index;
    int amount;  // the test tables' reward constant for that bar position
};

class RefillAmountTest : public RefillOfferTest,
                         public ::testing::WithParamInterface<RefillCase> {};

// Walks the whole offer: an empty icon opens the question, yes adds the amount and notes the item,
// and a second attempt in the same game gets a notice with an ok button instead of yes. For index
// 1 the stock goes from 0 to 3 and back to 0 before the second tap.
TEST_P(RefillAmountTest, AnEmptyItemIsRefilledOncePerGameByItsBarPosition) {
    const RefillCase c = GetParam();
    const int id = Icon(c.index)->m_pieceId;
    Tap(Icon(c.index));
    ASSERT_TRUE(Box().gameObject().activeSelf());
    EXPECT_EQ(Box().m_content->text, Text(112));
    EXPECT_EQ(ui->m_selectedItem, nullptr) << "the offer selects nothing";

    ASSERT_TRUE(Box().m_yesButton->Tap());
    EXPECT_EQ(Store().LibraryItemCount(id), c.amount);
    EXPECT_EQ(Icon(c.index)->m_countText->text, std::to_string(c.amount));
    EXPECT_EQ(Store().m_refilledItems, (std::vector<int>{id}));
    // The saved preferences must hold the id as well, not just the running game's list.
    EXPECT_NE(engine::Preferences::Instance().GetString("Advert").find(std::to_string(id)),
              std::string::npos);

    // Uses up the refill, since an icon with stock would be selected instead of asking.
    Store().AddLibraryItem(id, -c.amount);
    Tap(Icon(c.index));
    EXPECT_EQ(Box().m_content->text, Text(113)) << "one refill per item and game";
    EXPECT_TRUE(Box().m_okButton->gameObject().activeSelf());
    EXPECT_FALSE(Box().m_yesButton->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Bar, RefillAmountTest,
                         ::testing::Values(RefillCase{0, 1}, RefillCase{1, 3}, RefillCase{2, 4},
                                           RefillCase{3, 5}));

TEST_F(RefillOfferTest, DecliningChangesNothingAndKeepsAnotherSelection) {
    Store().AddLibraryItem(605, 1);
    Tap(Icon(0));
    // Icon 2 is empty, so this tap opens the offer while icon 0 stays selected.
    Tap(Icon(2));
    ASSERT_TRUE(Box().gameObject().activeSelf());
    ASSERT_TRUE(Box().m_noButton->Tap());
    EXPECT_EQ(Store().LibraryItemCount(607), 0);
    EXPECT_TRUE(Store().m_refilledItems.empty());
    EXPECT_EQ(ui->m_selectedItem, Icon(0));
}

TEST_F(RefillOfferTest, AnIconOutsideTheFourPositionsGrantsNothingAndSaysSo) {
    std::vector<std::string> errors;
    engine::Log::Instance().OnMessage.Add([&errors](const std::string& text, engine::LogKind kind) {
        if (kind == engine::LogKind::Error) {
            errors.push_back(text);
        }
    });
    // A null icon matches none of the positions 0 to 3, so the reported index is 4, one past the
    // last.
    EXPECT_EQ(ui->RefillAmount(nullptr), 0);
    EXPECT_EQ(errors, (std::vector<std::string>{"error index=4"}));
}

TEST_F(MainScreenTest, TheTipLineFollowsTheCurrentItem) {
    Store().SetCurrentPiece(Piece(607));
    EXPECT_EQ(ui->m_tipLine->m_content, SkillTable::Instance().GetSkillData(9)->SelectTip());
    Store().AddLibraryItem(605, 1);
    Tap(Icon(0));
    // A chosen item takes precedence over the new piece: 605 shows the tip of skill 7 in place of
    // skill 9, which belongs to piece 607.
    EXPECT_EQ(ui->m_tipLine->m_content, SkillTable::Instance().GetSkillData(7)->SelectTip());
    Tap(Icon(0));
    EXPECT_EQ(ui->m_tipLine->m_content, SkillTable::Instance().GetSkillData(9)->SelectTip())
        << "deselecting shows the new piece's own tip again";
    Store().SetCurrentPiece(Piece(101));
    EXPECT_EQ(ui->m_tipLine->m_content, "");
    EXPECT_FALSE(ui->m_tipLine->gameObject().activeSelf());
}

TEST_F(MainScreenTest, TheGuideOpensByItselfOnlyOnTheFirstStart) {
    // The fixture boots without the key, so this counts as a first start, which also writes the
    // key.
    EXPECT_TRUE(ui->m_guidePanel->gameObject().activeSelf());
    EXPECT_TRUE(engine::Preferences::Instance().HasKey(MainScreen::kNewPlayerKey));
}

// Does not build on MainScreenTest, whose SetUp boots the game: the preference has to be written
// before the boot that reads it.
class ReturningPlayerTest : public testing::GameFixture {};

TEST_F(ReturningPlayerTest, SeesNoGuide) {
    // Even a stored 0 keeps the guide closed, so the value need not be nonzero.
    PrefsBeforeBoot().SetInt(MainScreen::kNewPlayerKey, 0);
    Boot();
    EXPECT_FALSE(MainScreen::Instance->m_guidePanel->gameObject().activeSelf());
}

}  // namespace
}  // namespace hexmerge
