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

constexpr int kTrapSkill = 7;
constexpr int kTrapBuff = 2;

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

// A trap only takes an empty cell without a trap, and a failed cast picks up nothing when
// nothing can be collected.
bool IsTrap(const PieceData* piece) {
    return piece != nullptr && piece->m_skillId == kTrapSkill;
}

bool EveryEmptyCellTrapped(const std::vector<BoardCell*>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const BoardCell* cell) {
        return cell->m_pieceData != nullptr || cell->HasBuff(kTrapBuff);
    });
}

// Whether the bomb or the refresh is on the bar, or can still be refilled onto it.
bool CanGetBoardChangingItem() {
    const GameState& data = GameState::Instance();
    const Constants& constants = Constants::Instance();
    const auto available = [&](int id, int refillAmount) {
        return data.LibraryItemCount(id) > 0 ||
               (refillAmount > 0 && !Contains(data.m_refilledItems, id));
    };
    return available(kBombPiece, constants.m_refillBombs) ||
           available(kRefreshPiece, constants.m_refillRefreshes);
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

// Both pieces in hand are traps and every empty cell has one: no placement, cast, pickup or
// item can change the board any more, and the watch only passes turns. Such a board is as
// stuck as a full one.
bool RulesController::IsDeadEnd() const {
    const GameState& data = GameState::Instance();
    return data.ReadyPiece() == nullptr && IsTrap(data.m_currentPiece) &&
           IsTrap(data.m_storedPiece) && EveryEmptyCellTrapped(m_cells) &&
           !m_board->HasCollectableCell() && !CanGetBoardChangingItem();
}

bool RulesController::OfferHelpOnFullBoard() {
    if ((m_board->HasEmptyCell() && !IsDeadEnd()) || HoldsCellClearingPiece()) {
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

// Five distinct cells chosen at random are emptied; buffs and coefficients stay. No turn closes
// after the rescue, so the board is saved with it: a game quit before the next turn must not
// come back full with the rescue spent.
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
    SaveStore::Instance().WriteRescue();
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

// The cleared save, the fresh game and its first advert view are one commit: a kill in between
// would leave a new game without its count, or with another first piece than the one shown.
void RulesController::RestartGame() {
    RoutineHost::Instance()->StopAllCoroutines();
    m_board->Clear();
    SaveStore::Instance().InOneCommit([this] {
        GameState::Instance().Reset();
        m_turnNumber = 1;
        if (MainScreen::Instance != nullptr) {
            MainScreen::Instance->RestartGame();
        }
        if (RewardGate* gate = Gate()) {
            gate->RequestInterstitial([] {});
        }
    });
}

}  // namespace hexmerge
