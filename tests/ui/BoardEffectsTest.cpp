// The board's effects: they show what the rules changed and never hold up the game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesFixture.h"
#include "skills/SkillManager.h"
#include "ui/BoardEffects.h"
#include "ui/GuidePanel.h"
#include "ui/ItemBarIcon.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"
#include "ui/ScorePopup.h"

namespace hexmerge {
namespace {

using namespace testing;

constexpr int kBombSkill = 9;
constexpr int kCentre = 1;
constexpr int kRefreshItem = 608;

class BoardEffectsTest : public RulesFixture {
protected:
    // The base has to run first because MainScreen::Instance is used right after it. The guide
    // panel is then hidden if there is one, so that it does not stand over the board during the
    // tests.
    void SetUp() override {
        RulesFixture::SetUp();
        if (MainScreen::Instance->m_guidePanel != nullptr) {
            MainScreen::Instance->m_guidePanel->gameObject().SetActive(false);
        }
    }
    static BoardEffects& Effects() { return *MainScreen::Instance->m_boardEffects; }
    static ScorePopup& Popups() { return *MainScreen::Instance->m_scorePopup; }
    // Expects a child named "Text" with a Text component; a label without them would be a null
    // dereference here.
    static std::string LabelText(const engine::GameObject* label) {
        return label->FindChild("Text")->GetComponent<engine::Text>()->text;
    }
    // The shown copies of pieces and flashes under the effects' home.
    static int ShownEffectObjects(const char* name) {
        // Inactive children are left out, so an object that has finished and stays under the home
        // only hidden does not count as shown.
        int count = 0;
        for (const engine::GameObject* child : Effects().gameObject().children()) {
            count += child->name() == name && child->activeSelf() ? 1 : 0;
        }
        return count;
    }
    // Frames enough for every effect to end, at the fixture's frame time.
    void RunPastEffects() {
        // The wait follows the longest of the three effects, rounded up to whole frames with two
        // to spare. With an effect of 0.5 s and frames of 0.1 s, for example, that is 5 + 2 = 7
        // frames.
        const float longest = std::max({BoardEffects::kVanishSeconds, BoardEffects::kBlastSeconds,
                                        BoardEffects::kShakeSeconds});
        Frames(static_cast<int>(std::ceil(longest / m_dt)) + 2);
    }
    float IconOffset(int tag) const {
        return Cell(tag).m_iconImage->gameObject().localPosition().x;
    }
};

TEST_F(BoardEffectsTest, TheBombFlashesFadesItsPiecesAndPopsUpThePointsItAdded) {
    const BoardCell& centre = Cell(kCentre);
    Put(kCentre, kB1);
    Put(centre.m_neighbors[0]->m_tag, kB2);
    Put(centre.m_neighbors[2]->m_tag, kB3);
    // The board is brought to rest first, so the differences measured below come from the cast
    // alone.
    ASSERT_TRUE(RunUntilSettled());
    const std::size_t labelsBefore = Popups().m_popupPool.size();
    const int busyBefore = engine::RoutineScheduler::BusyCount();
    const int scoreBefore = Store().Score();

    SkillManager::Instance().CastSkill(&Cell(kCentre), kBombSkill, nullptr);

    const int added = Store().Score() - scoreBefore;
    ASSERT_GT(added, 0);
    // Because the pool grew by exactly one, its last entry is the new label and can be read in the
    // next check.
    ASSERT_EQ(Popups().m_popupPool.size(), labelsBefore + 1);
    EXPECT_EQ(LabelText(Popups().m_popupPool.back()), "+" + std::to_string(added));
    EXPECT_EQ(ShownEffectObjects("Blast"), 1);
    EXPECT_EQ(ShownEffectObjects("VanishingPiece"), 3) << "one fading copy per piece it cleared";
    EXPECT_EQ(IdAt(kCentre), 0) << "the board changed at once; only copies fade";
    // The count is compared with its value before the cast, not with 0, since other routines may
    // be busy for reasons of their own.
    EXPECT_EQ(engine::RoutineScheduler::BusyCount(), busyBefore)
        << "no routine waits for the effects";
    EXPECT_TRUE(Logic().m_inputEnabled);

    RunPastEffects();
    EXPECT_EQ(Effects().RunningCount(), 0);
    EXPECT_EQ(ShownEffectObjects("Blast") + ShownEffectObjects("VanishingPiece"), 0);
}

TEST_F(BoardEffectsTest, TheRescueFadesEachPieceItClears) {
    // The loop puts a piece on each tag from 1 to 37, so that help is offered for a full board.
    for (int tag = 1; tag <= 37; ++tag) {
        Put(tag, kAnimal, tag);
    }
    Store().SetCurrentPiece(Piece(kB1));
    // With no bomb nor refresh left, the rescue is what is offered.
    for (int item : {kBomb, kRefreshItem}) {
        // Adding the negative of the current count brings the stock to exactly 0, whatever it was.
        Store().AddLibraryItem(item, -Store().LibraryItemCount(item));
    }
    ASSERT_TRUE(Logic().OfferHelpOnFullBoard());
    // The offer only opens the message box. The pieces are cleared when Yes is tapped, so the
    // copies are counted after this line.
    ASSERT_TRUE(MainScreen::Instance->m_messageBox->m_yesButton->Tap());

    EXPECT_EQ(ShownEffectObjects("VanishingPiece"), 5);
    RunPastEffects();
    EXPECT_EQ(ShownEffectObjects("VanishingPiece"), 0);
}

TEST_F(BoardEffectsTest, ATapThatChangesNothingShakesThePieceAndLeavesInputOpen) {
    Put(5, kB2);
    Store().SetCurrentPiece(Piece(kB1));
    ASSERT_TRUE(RunUntilSettled());

    Tap(5);  // a plain piece carries nothing to pick up
    ASSERT_EQ(IdAt(5), kB2);
    EXPECT_TRUE(Settled()) << "the shake holds nothing up";
    float widest = 0;
    for (int frame = 0; frame * m_dt < BoardEffects::kShakeSeconds; ++frame) {
        Frames(1);
        // The widest swing over all frames is kept, because the icon moves to both sides and a
        // single frame could catch it near the middle.
        widest = std::max(widest, std::abs(IconOffset(5)));
    }
    // Frames sample the movement at fixed steps and may miss its peak, so a third of the amplitude
    // is enough here, while the full amplitude is a strict upper limit.
    EXPECT_GT(widest, BoardEffects::kShakeAmplitude / 3);
    EXPECT_LE(widest, BoardEffects::kShakeAmplitude);
    RunPastEffects();
    // The comparison with 0 is exact: the end of the effect has to set the position back, not just
    // let the swing fade to something small.
    EXPECT_EQ(IconOffset(5), 0) << "the piece comes back to rest";
    EXPECT_EQ(Cell(5).m_backgroundImage->gameObject().localPosition().x, 0);
}

TEST_F(BoardEffectsTest, AShakeStopsInPlaceWhenThePieceChanges) {
    Put(5, kB2);
    Store().SetCurrentPiece(Piece(kB1));
    Tap(5);
    // Three frames in, the shake is still running. The assertion below confirms this, as stopping
    // an effect that had ended already would show nothing.
    Frames(3);
    ASSERT_NE(IconOffset(5), 0);
    Put(5, kB3);
    // One frame is enough for the effect to notice the new piece, put the icon back and end, long
    // before its normal time is up.
    Frames(1);
    EXPECT_EQ(IconOffset(5), 0);
    EXPECT_EQ(Effects().RunningCount(), 0);
}

TEST_F(BoardEffectsTest, ATapOnAnEmptyCellShakesNothing) {
    Store().SetCurrentPiece(Piece(kB1));
    Tap(7);
    EXPECT_EQ(Effects().RunningCount(), 0);
}

TEST_F(BoardEffectsTest, TheChosenBarItemWearsTheRingUntilReleased) {
    ItemBarIcon* bomb = nullptr;
    for (ItemBarIcon* icon : MainScreen::Instance->m_itemIcons) {
        bomb = icon->m_pieceId == kBomb ? icon : bomb;
    }
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->m_selectionRing, nullptr);
    // A bomb is added so that there is at least one in stock when the icon is chosen.
    Store().AddLibraryItem(kBomb, 1);
    EXPECT_FALSE(bomb->m_selectionRing->activeInHierarchy());

    MainScreen::Instance->SelectItem(bomb);
    EXPECT_TRUE(bomb->m_selectionRing->activeInHierarchy());
    // Selecting the chosen icon a second time releases it, so the same call serves as a switch.
    MainScreen::Instance->SelectItem(bomb);
    EXPECT_FALSE(bomb->m_selectionRing->activeInHierarchy());
}

}  // namespace
}  // namespace hexmerge
