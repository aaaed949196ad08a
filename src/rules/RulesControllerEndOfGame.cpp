// The end of a game on a full board, the no-steps check and the start of a new game.
#include <algorithm>
#include <vector>

#include "adverts/RewardGate.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "board/PieceIds.h"
#include "engine/core/Random.h"
#include "motion/RoutineHost.h"
#include "rules/RulesController.h"
#include "save/SaveStore.h"
#include "state/GameState.h"
#include "tables/Constants.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/BoardEffects.h"
#include "ui/EndOfGamePanel.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace hexmerge {
namespace {

constexpr int kRescueCells = 5;
constexpr int kRescueDrawsPerCell = 100;

std::string Text(int id) {
    return Texts::Instance().GetContent(id);
}

bool IsCellClearing(const PieceData* piece) {
    return piece != nullptr && ClearsACell(piece->m_id);
}

bool HoldsCellClearingPiece() {
    const GameState& data = GameState::Instance();
    return IsCellClearing(data.m_currentPiece) || IsCellClearing(data.m_storedPiece);
}

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

MessageBox* Messages() {
    return MainScreen::Instance != nullptr ? MainScreen::Instance->m_messageBox : nullptr;
}

RewardGate* Gate() {
    return MainScreen::Instance != nullptr ? MainScreen::Instance->m_rewardGate : nullptr;
}

}  // namespace

void RulesController::ShowEndOfGamePanel() {
    if (MainScreen::Instance != nullptr && MainScreen::Instance->m_endOfGamePanel != nullptr) {
        MainScreen::Instance->m_endOfGamePanel->ShowAtEndOfGame();
    }
}

bool RulesController::OfferHelpOnFullBoard() {
    if (m_board->HasEmptyCell() || HoldsCellClearingPiece()) {
        return false;
    }
    MessageBox* messages = Messages();
    if (messages == nullptr) {
        return false;
    }
    const GameState& data = GameState::Instance();
    if (m_board->HasCollectableCell()) {
        messages->ShowMessage1(Text(kCollectableText), {}, Text(kOkText));
    } else if (data.LibraryItemCount(kBombPiece) > 0 || data.LibraryItemCount(kRefreshPiece) > 0) {
        messages->ShowMessage1(Text(kLibraryItemText), {}, Text(kOkText));
    } else if (data.m_rescueUsed) {
        if (Contains(data.m_refilledItems, kBombPiece) &&
            Contains(data.m_refilledItems, kRefreshPiece)) {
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

void RulesController::OfferRescue() {
    Messages()->ShowMessage2(
        Text(kRescueOfferText),
        [this](bool accepted) {
            if (!accepted) {
                ShowEndOfGamePanel();
                return;
            }
            if (RewardGate* gate = Gate()) {
                gate->RequestReward([this] { EmptyFiveCells(); });
            }
        },
        Text(kRescueYesText), Text(kEndGameText));
}

// Five distinct cells chosen at random are emptied; buffs and coefficients stay. The board is
// written when the next turn closes.
void RulesController::EmptyFiveCells() {
    std::vector<int> chosen;
    const int cellCount = static_cast<int>(m_cells.size());
    for (int slot = 0; slot < kRescueCells; ++slot) {
        for (int draw = 0; draw < kRescueDrawsPerCell; ++draw) {
            const int index = engine::Random::Instance().Range(0, cellCount);
            if (!Contains(chosen, index)) {
                chosen.push_back(index);
                break;
            }
        }
    }
    BoardEffects* effects =
        MainScreen::Instance != nullptr ? MainScreen::Instance->m_boardEffects : nullptr;
    for (int index : chosen) {
        if (effects != nullptr) {
            effects->Vanish(*m_cells[index]);
        }
        m_cells[index]->SetPiece(nullptr, 0);
    }
    GameState::Instance().m_rescueUsed = true;
    SaveStore::Instance().WriteAdvert();
}

bool RulesController::OfferHelpOnNoSteps() {
    if (GameState::Instance().m_step > 0) {
        return false;
    }
    if (MessageBox* messages = Messages()) {
        messages->ShowMessage2(
            Text(kNoStepText),
            [](bool accepted) {
                if (!accepted || Gate() == nullptr) {
                    return;
                }
                Gate()->RequestReward([] {
                    GameState& data = GameState::Instance();
                    data.SetStep(data.m_step + Constants::Instance().m_rescueSteps);
                });
            },
            Text(kYesText), Text(kNoText));
    }
    return true;
}

void RulesController::RestartGame() {
    RoutineHost::Instance()->StopAllCoroutines();
    m_board->Clear();
    GameState::Instance().Reset();
    m_turnNumber = 1;
    if (MainScreen::Instance != nullptr) {
        MainScreen::Instance->RestartGame();
    }
    if (RewardGate* gate = Gate()) {
        gate->RequestInterstitial([] {});
    }
}

}  // namespace hexmerge
