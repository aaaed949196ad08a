#include <gtest/gtest.h>

#include "board/Checker.h"
#include "board/Data_Skill.h"
#include "board/PieceData.h"
#include "board/SkillData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/Data.h"
#include "support/GameFixture.h"
#include "tables/Data_Language.h"
#include "ui/GuidePanle.h"
#include "ui/MessageBox.h"
#include "ui/PieceLibIcon.h"
#include "ui/Tips.h"
#include "ui/UI.h"

namespace hexmerge {
namespace {

class MainScreenTest : public testing::GameFixture {
protected:
    void SetUp() override {
        Boot();
        Frames(2);  // every component of the screen has started
        ui = UI::Instance;
        ASSERT_NE(ui, nullptr);
    }
    Data& Store() { return Data::Instance(); }
    const PieceData* Piece(int id) { return Store().GetPieceData(id); }
    static bool Tap(const engine::Component* c) {
        return c->gameObject().GetComponent<engine::Button>()->Tap();
    }
    PieceLibIcon* Icon(int index) { return ui->m_libCheckerList.at(index); }

    UI* ui = nullptr;
};

TEST_F(MainScreenTest, TheNewAndStoredCellsSwapTheirPieces) {
    Store().SetNewPiece(Piece(101));
    Store().SetSavePiece(Piece(102));
    EXPECT_EQ(ui->m_newChecker->m_pieceData, Piece(101));
    EXPECT_EQ(ui->m_saveChecker->m_pieceData, Piece(102));

    EXPECT_TRUE(Tap(ui->m_newChecker));
    EXPECT_EQ(Store().m_newPiece, Piece(102));
    EXPECT_EQ(ui->m_newChecker->m_pieceData, Piece(102));
    EXPECT_EQ(ui->m_saveChecker->m_pieceData, Piece(101));
    EXPECT_TRUE(Tap(ui->m_saveChecker));
    EXPECT_EQ(Store().m_newPiece, Piece(101));
}

TEST_F(MainScreenTest, ExchangeIsRefusedWhileTheRulesHoldInputOrAReadyPieceWaits) {
    Store().SetNewPiece(Piece(101));
    Store().SetSavePiece(Piece(102));
    Logic().m_handleEnable = false;
    Tap(ui->m_newChecker);
    Tap(ui->m_saveChecker);
    EXPECT_EQ(Store().m_newPiece, Piece(101));
    Logic().m_handleEnable = true;

    Store().m_ReadyPiece(Piece(103));
    EXPECT_FALSE(ui->m_newChecker->gameObject().activeSelf()) << "hidden behind the ready piece";
    EXPECT_TRUE(ui->m_readyChecker->gameObject().activeSelf());
    EXPECT_EQ(ui->m_readyChecker->m_pieceData, Piece(103));
    Tap(ui->m_saveChecker);
    EXPECT_EQ(Store().m_newPiece, Piece(101));

    Store().m_ReadyPiece(nullptr);
    EXPECT_TRUE(ui->m_newChecker->gameObject().activeSelf());
    EXPECT_FALSE(ui->m_readyChecker->gameObject().activeSelf());
}

TEST_F(MainScreenTest, TheReadyPiecePulsesOnlyWhileShown) {
    Store().m_ReadyPiece(Piece(103));
    Frames(1);  // 1/60 s of shrinking at one unit per second
    EXPECT_NEAR(ui->m_readyChecker->m_Piece()->localScale(), 1 - 1.0f / 60, 1e-4);
    int frames = 1;
    while (!ui->m_animationFlag && frames < 30) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1) << "0.2 s of shrinking to 0.8";
    EXPECT_FLOAT_EQ(ui->m_animationScale, 0.8f);
    Frames(3);  // grows at two units per second
    EXPECT_NEAR(ui->m_animationScale, 0.8f + 3 * 2.0f / 60, 1e-4);

    Store().m_ReadyPiece(nullptr);
    const float paused = ui->m_animationScale;
    Frames(5);
    EXPECT_EQ(ui->m_animationScale, paused);
}

TEST_F(MainScreenTest, CountersFollowTheStore) {
    Store().m_Score(1234);
    EXPECT_EQ(ui->m_score_txt->text, "1234");
    EXPECT_EQ(ui->m_step_txt->text, "Max");
    Store().m_Watch(3);
    EXPECT_TRUE(ui->m_watch->activeSelf());
    EXPECT_EQ(ui->m_watch_txt->text, "3");
    Store().m_Watch(0);
    EXPECT_FALSE(ui->m_watch->activeSelf());
    EXPECT_EQ(ui->m_watch_txt->text, "0");
}

TEST_F(MainScreenTest, TheBarListsTrapWatchBombRefreshWithTheirCounts) {
    ASSERT_EQ(ui->m_libCheckerList.size(), 4u);
    const int ids[] = {605, 606, 607, 608};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Icon(i)->m_pieceId, ids[i]);
        EXPECT_EQ(Icon(i)->m_pieceData, Piece(ids[i]));
    }
    Store().AddLibPiece(606, 3);
    EXPECT_EQ(Icon(1)->m_num_txt->text, std::to_string(Store().GetLibPieceNum(606)));
    const std::string trapCount = Icon(0)->m_num_txt->text;
    Store().AddLibPiece(607, 1);
    EXPECT_EQ(Icon(0)->m_num_txt->text, trapCount) << "another item's change leaves it alone";

    Icon(1)->m_Num(42);
    EXPECT_EQ(Icon(1)->m_num_txt->text, "42");
    Store().RemoveLibPiece(606);
    EXPECT_EQ(Icon(1)->m_num_txt->text, std::to_string(Store().GetLibPieceNum(606)));
}

TEST_F(MainScreenTest, TappingAnIconSelectsAndTappingAgainDeselects) {
    Store().AddLibPiece(605, 1);
    EXPECT_TRUE(Tap(Icon(0)));
    EXPECT_EQ(Store().m_libPiece, Piece(605));
    EXPECT_EQ(ui->m_selectSkill, Icon(0));
    EXPECT_TRUE(Icon(0)->m_animationPlay);

    Store().AddLibPiece(606, 1);
    Tap(Icon(1));  // moves the selection
    EXPECT_FALSE(Icon(0)->m_animationPlay);
    EXPECT_EQ(Store().m_libPiece, Piece(606));

    Tap(Icon(1));
    EXPECT_EQ(Store().m_libPiece, nullptr);
    EXPECT_EQ(ui->m_selectSkill, nullptr);
    EXPECT_FALSE(Icon(1)->m_animationPlay);
}

TEST_F(MainScreenTest, AnIconTapDoesNothingWhileAReadyPieceWaits) {
    Store().AddLibPiece(605, 1);
    Tap(Icon(0));
    Store().m_ReadyPiece(Piece(101));
    Tap(Icon(0));
    EXPECT_EQ(ui->m_selectSkill, Icon(0)) << "not even a deselection";
    EXPECT_EQ(Store().m_libPiece, Piece(605));
}

TEST_F(MainScreenTest, ADeselectedIconFinishesItsPulseAtFullSize) {
    Store().AddLibPiece(605, 1);
    Tap(Icon(0));
    Frames(6);  // shrinking
    Tap(Icon(0));
    EXPECT_LT(Icon(0)->m_animationScale, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(Icon(0)->m_animationScale, 1);
    EXPECT_FALSE(Icon(0)->m_animationFlag);
    EXPECT_FLOAT_EQ(Icon(0)->m_ico_img->gameObject().localScale(), 1);
}

TEST_F(MainScreenTest, TheClosedGateLayoutMovesTheBarAndStoredPieceDown) {
    EXPECT_TRUE(ui->isSaveYuanShiPos);
    EXPECT_FLOAT_EQ(ui->m_pieceLib->anchoredPosition().y, ui->pos_pieceLib.y - 170);
    engine::GameObject* saveRoot = ui->m_saveChecker->gameObject().parent();
    EXPECT_FLOAT_EQ(saveRoot->anchoredPosition().y, ui->pos_saveChecker.y - 170);
    ui->SetAbsEnable(true);
    EXPECT_FLOAT_EQ(ui->m_pieceLib->anchoredPosition().y, ui->pos_pieceLib.y);
}

TEST_F(MainScreenTest, LibraryPositionsAreThePicturesWorldPositions) {
    const engine::Vec3 at = ui->GetLibPiecePos(607);
    EXPECT_EQ(at, Icon(2)->m_ico_img->gameObject().worldPosition());
    EXPECT_NE(at, ui->GetLibPiecePos(605));
    EXPECT_EQ(ui->GetLibPiecePos(101), (engine::Vec3{0, 0, 0}));
}

class RefillOfferTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            const int id = Icon(i)->m_pieceId;
            Store().AddLibPiece(id, -Store().GetLibPieceNum(id));
        }
    }
    static MessageBox& Box() { return *UI::Instance->m_messageBox; }
    static std::string Text(int id) { return Data_Language::Instance().GetContent(id); }
};

struct RefillCase {
    int index;
    int amount;  // the test tables' reward constant for that bar position
};

class RefillAmountTest : public RefillOfferTest,
                         public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillAmountTest, AnEmptyItemIsRefilledOncePerGameByItsBarPosition) {
    const RefillCase c = GetParam();
    const int id = Icon(c.index)->m_pieceId;
    Tap(Icon(c.index));
    ASSERT_TRUE(Box().gameObject().activeSelf());
    EXPECT_EQ(Box().m_content->text, Text(112));
    EXPECT_EQ(ui->m_selectSkill, nullptr) << "the offer selects nothing";

    ASSERT_TRUE(Box().m_yes_btn->Tap());
    EXPECT_EQ(Store().GetLibPieceNum(id), c.amount);
    EXPECT_EQ(Icon(c.index)->m_num_txt->text, std::to_string(c.amount));
    EXPECT_EQ(Store().m_buySkillList, (std::vector<int>{id}));
    EXPECT_NE(engine::Preferences::Instance().GetString("Advert").find(std::to_string(id)),
              std::string::npos);

    Store().AddLibPiece(id, -c.amount);
    Tap(Icon(c.index));
    EXPECT_EQ(Box().m_content->text, Text(113)) << "one refill per item and game";
    EXPECT_TRUE(Box().m_ok_btn->gameObject().activeSelf());
    EXPECT_FALSE(Box().m_yes_btn->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Bar, RefillAmountTest,
                         ::testing::Values(RefillCase{0, 1}, RefillCase{1, 3}, RefillCase{2, 4},
                                           RefillCase{3, 5}));

TEST_F(RefillOfferTest, DecliningChangesNothingAndKeepsAnotherSelection) {
    Store().AddLibPiece(605, 1);
    Tap(Icon(0));
    Tap(Icon(2));
    ASSERT_TRUE(Box().gameObject().activeSelf());
    ASSERT_TRUE(Box().m_no_btn->Tap());
    EXPECT_EQ(Store().GetLibPieceNum(607), 0);
    EXPECT_TRUE(Store().m_buySkillList.empty());
    EXPECT_EQ(ui->m_selectSkill, Icon(0));
}

TEST_F(RefillOfferTest, AnIconOutsideTheFourPositionsGrantsNothingAndSaysSo) {
    std::vector<std::string> errors;
    engine::Log::Instance().OnMessage.Add([&errors](const std::string& text, engine::LogKind kind) {
        if (kind == engine::LogKind::Error) {
            errors.push_back(text);
        }
    });
    EXPECT_EQ(ui->GetLookAdvertAddNum(nullptr), 0);
    EXPECT_EQ(errors, (std::vector<std::string>{"error index=4"}));
}

TEST_F(MainScreenTest, TheTipLineFollowsTheCurrentItem) {
    Store().SetNewPiece(Piece(607));
    EXPECT_EQ(ui->m_tips->m_content, Data_Skill::Instance().GetSkillData(9)->m_SelectTips());
    Store().AddLibPiece(605, 1);
    Tap(Icon(0));
    EXPECT_EQ(ui->m_tips->m_content, Data_Skill::Instance().GetSkillData(7)->m_SelectTips());
    Tap(Icon(0));
    EXPECT_EQ(ui->m_tips->m_content, Data_Skill::Instance().GetSkillData(9)->m_SelectTips())
        << "deselecting shows the new piece's own tip again";
    Store().SetNewPiece(Piece(101));
    EXPECT_EQ(ui->m_tips->m_content, "");
    EXPECT_FALSE(ui->m_tips->gameObject().activeSelf());
}

TEST_F(MainScreenTest, TheGuideOpensByItselfOnlyOnTheFirstStart) {
    EXPECT_TRUE(ui->m_guidePanle->gameObject().activeSelf());
    EXPECT_TRUE(engine::Preferences::Instance().HasKey(UI::kNewPlayerKey));
}

class ReturningPlayerTest : public testing::GameFixture {};

TEST_F(ReturningPlayerTest, SeesNoGuide) {
    PrefsBeforeBoot().SetInt(UI::kNewPlayerKey, 0);
    Boot();
    EXPECT_FALSE(UI::Instance->m_guidePanle->gameObject().activeSelf());
}

}  // namespace
}  // namespace hexmerge
