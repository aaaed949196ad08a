// The end of a game on a full board, the no-steps check and the start of a new game.
#include <algorithm>
#include <vector>

#include "adverts/LookAdvert.h"
#include "board/Checker.h"
#include "board/Checkerboard.h"
#include "board/PieceData.h"
#include "engine/core/Random.h"
#include "rules/GameLogic.h"
#include "save/DataSaver.h"
#include "state/Data.h"
#include "tables/Data_Constant.h"
#include "tables/Data_Language.h"
#include "ui/CoroutineDriver.h"
#include "ui/MessageBox.h"
#include "ui/StatisPanle2.h"
#include "ui/UI.h"

namespace hexmerge {
namespace {

// Texts of the end-of-game dialogs.
constexpr int kNoStepText = 1;
constexpr int kRescueOfferText = 2;
constexpr int kCollectableText = 3;
constexpr int kLibraryItemText = 4;
constexpr int kRescueUsedAllItemsText = 5;
constexpr int kRescueUsedText = 6;
constexpr int kOkText = 500;
constexpr int kYesText = 501;
constexpr int kNoText = 502;
constexpr int kRescueYesText = 503;
constexpr int kEndGameText = 504;
constexpr int kKeepLookingText = 511;

// Holding one of these pieces keeps a full board alive: they can clear a cell.
constexpr int kAxe = 601;
constexpr int kShovel = 603;
// The library items the end of the game points to.
constexpr int kBomb = 607;
constexpr int kRefresh = 608;

constexpr int kRescueCells = 5;
// Bounds the search for a cell not chosen yet, so the draw loop ends even when none is left to
// find.
constexpr int kRescueDrawsPerCell = 100;

std::string Text(int id) {
    return Data_Language::Instance().GetContent(id);
}

// An empty slot matches no id, so callers need no null check of their own.
bool Is(const PieceData* piece, int id) {
    return piece != nullptr && piece->m_id == id;
}

// Looks at both the new piece and the saved one; either being 601 or 603 is enough.
bool HoldsCellClearingPiece() {
    const Data& data = Data::Instance();
    return Is(data.m_newPiece, kAxe) || Is(data.m_newPiece, kShovel) ||
           Is(data.m_savePiece, kAxe) || Is(data.m_savePiece, kShovel);
}

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Null while there is no UI, so the pointer is checked before a dialog is opened.
MessageBox* Messages() {
    return UI::Instance != nullptr ? UI::Instance->m_messageBox : nullptr;
}

LookAdvert* Gate() {
    return UI::Instance != nullptr ? UI::Instance->m_lookAdvert : nullptr;
}

}  // namespace

void GameLogic::ShowEndOfGamePanel() {
    if (UI::Instance != nullptr && UI::Instance->m_statisPanle2 != nullptr) {
        UI::Instance->m_statisPanle2->Show();
    }
}

// The cases run from the mildest to the last resort, and the first that fits decides the dialog.
// With a full board, nothing to pick up and one 608 in the library, the player is pointed to the
// library and no rescue is offered, even if it is still unused.
bool GameLogic::ShowGameOverTips_notHasEmptyCherker() {
    if (m_Checkerboard->m_HasEmpeyCherker() || HoldsCellClearingPiece()) {
        return false;
    }
    // Without a message box the answer is false, the same as for a board that can still be played.
    MessageBox* messages = Messages();
    if (messages == nullptr) {
        return false;
    }
    const Data& data = Data::Instance();
    if (m_Checkerboard->m_HasPickupCherker()) {
        messages->ShowMessage1(Text(kCollectableText), {}, Text(kOkText));
    } else if (data.GetLibPieceNum(kBomb) > 0 || data.GetLibPieceNum(kRefresh) > 0) {
        messages->ShowMessage1(Text(kLibraryItemText), {}, Text(kOkText));
    } else if (data.m_buyFiveEmptyChecker) {
        // With both 607 and 608 in the list the dialog has a single button, which ends the game;
        // if either is missing, the player may also keep looking.
        if (Contains(data.m_buySkillList, kBomb) && Contains(data.m_buySkillList, kRefresh)) {
            messages->ShowMessage1(
                Text(kRescueUsedAllItemsText), [] { ShowEndOfGamePanel(); }, Text(kEndGameText));
        } else {
            messages->ShowMessage2(
                Text(kRescueUsedText),
                [](bool keepLooking) {
                    if (!keepLooking) {
                        ShowEndOfGamePanel();
                    }
                },
                Text(kKeepLookingText), Text(kEndGameText));
        }
    } else {
        OfferRescue();
    }
    return true;
}

// The message box must exist: the caller has checked it, and it is used here without another test.
void GameLogic::OfferRescue() {
    Messages()->ShowMessage2(
        Text(kRescueOfferText),
        [this](bool accepted) {
            if (!accepted) {
                ShowEndOfGamePanel();
                return;
            }
            // Without a gate nothing is emptied and the rescue is not marked as used, so a later
            // full board offers it again.
            if (LookAdvert* gate = Gate()) {
                gate->LookRewardAd([this] { EmptyFiveCells(); });
            }
        },
        Text(kRescueYesText), Text(kEndGameText));
}

// Five distinct cells chosen at random are emptied; buffs and coefficients stay. The board is
// written when the next turn closes.
void GameLogic::EmptyFiveCells() {
    std::vector<int> chosen;
    const int cellCount = static_cast<int>(m_cherkerList.size());
    for (int slot = 0; slot < kRescueCells; ++slot) {
        // Each slot redraws while it hits a cell already chosen. On a board of 4 cells the fifth
        // slot would use up its 100 draws and add nothing, leaving at most 4 cells to empty.
        for (int draw = 0; draw < kRescueDrawsPerCell; ++draw) {
            const int index = engine::Random::Instance().Range(0, cellCount);
            if (!Contains(chosen, index)) {
                chosen.push_back(index);
                break;
            }
        }
    }
    for (int index : chosen) {
        // The cells are emptied directly: nothing joins the merge queue and no turn closes here.
        m_cherkerList[index]->SetPiece(nullptr, 0);
    }
    // From now on a full board gets the dialogs for a used rescue instead of the offer.
    Data::Instance().m_buyFiveEmptyChecker = true;
    DataSaver::Instance().WriteAdvert();
}

bool GameLogic::ShowGameOverTips_notHasStep() {
    if (Data::Instance().m_step > 0) {
        return false;
    }
    if (MessageBox* messages = Messages()) {
        messages->ShowMessage2(
            Text(kNoStepText),
            [](bool accepted) {
                if (!accepted || Gate() == nullptr) {
                    return;
                }
                // The step count is read when the reward arrives, not when the dialog opens, so
                // the bonus adds to whatever is left by then.
                Gate()->LookRewardAd([] {
                    Data& data = Data::Instance();
                    data.m_Step(data.m_step + Data_Constant::Instance().m_lookAdverrAddStep);
                });
            },
            Text(kYesText), Text(kNoText));
    }
    // True means that no step was left, even if no dialog could be shown; steps granted later come
    // through the callback.
    return true;
}

void GameLogic::ReStartGame() {
    // Routines stop first, so none can go on working on cells and data that are about to be
    // cleared.
    CoroutineDriver::Instance()->StopAllCoroutines();
    m_Checkerboard->Clear();
    Data::Instance().Reset();
    m_stepNum = 1;
    // The UI restarts after the board and data, so it starts from the new game's state.
    if (UI::Instance != nullptr) {
        UI::Instance->ReStartGame();
    }
    if (LookAdvert* gate = Gate()) {
        // The callback is empty because the new game is already set up and waits for nothing.
        gate->LookInterstitialAd([] {});
    }
}

}  // namespace hexmerge
