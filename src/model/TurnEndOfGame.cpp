// Questions to the player, the end of a game on a full board, the rescue and the new game.
#include <algorithm>

#include "engine/core/Math.h"
#include "model/TurnRunner.h"

namespace hexmerge::model {

namespace {
constexpr int kRescueCells = 5;
constexpr int kRescueDrawsPerCell = 100;

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// A new question replaces the one that is open.
void TurnRunner::Ask(Question question, int item) {
    m_state.question = question;
    m_state.questionItem = item;
    Emit(EventKind::QuestionAsked, 0, item, static_cast<int>(question));
}

// The message closes before its answer acts: the answer may ask the next question.
void TurnRunner::AnswerQuestion(Answer answer) {
    const Question question = std::exchange(m_state.question, Question::None);
    const int item = std::exchange(m_state.questionItem, 0);
    const bool yes = answer == Answer::Yes;
    switch (question) {
        case Question::RescueUsedAllItems:
            EndGame();
            break;
        case Question::RescueUsed:
            if (!yes) {
                EndGame();
            }
            break;
        case Question::RescueOffer:
            if (!yes) {
                EndGame();
                break;
            }
            GrantReward();
            EmptyFiveCells();
            break;
        case Question::NoSteps:
            if (yes) {
                GrantReward();
                SetStep(m_state.step + m_tables.constants.rescueSteps);
            }
            break;
        case Question::RefillOffer:
            if (yes) {
                GrantReward();
                const auto& bar = m_tables.barItems;
                const auto slot = std::find(bar.begin(), bar.end(), item) - bar.begin();
                AddLibraryItem(item, m_tables.constants.refillAmounts[slot]);
                m_state.refilledItems.push_back(item);
            }
            break;
        case Question::None:
        case Question::CollectReward:
        case Question::UseLibraryItem:
        case Question::AlreadyRefilled:
            break;
    }
}

void TurnRunner::GrantReward() {
    CountRewardView();
    Emit(EventKind::RewardGranted);
}

bool TurnRunner::HasEmptyCell() const {
    return std::any_of(m_state.cells.begin(), m_state.cells.end(),
                       [](const CellState& cell) { return cell.IsEmpty(); });
}

bool TurnRunner::HasCollectableCell() const {
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        const PieceRow* piece = PieceOn(tag);
        if (piece != nullptr && piece->dropId > 0) {
            return true;
        }
    }
    return false;
}

// Holding one of these pieces keeps a full board alive: they can clear a cell.
bool TurnRunner::HoldsCellClearingPiece() const {
    auto clears = [](int id) { return id == piece_id::kAxe || id == piece_id::kShovel; };
    return clears(m_state.currentPiece) || clears(m_state.storedPiece);
}

// Both pieces in hand are traps and every empty cell has one: no placement, cast, pickup or
// item can change the board any more, and the watch only passes turns. Such a board is as
// stuck as a full one.
bool TurnRunner::IsDeadEnd() const {
    auto isTrap = [this](int id) {
        const PieceRow* piece = id != 0 ? m_tables.Piece(id) : nullptr;
        return piece != nullptr && piece->skillId == skill_id::kTrap;
    };
    const bool everyEmptyCellTrapped = std::all_of(
        m_state.cells.begin(), m_state.cells.end(),
        [](const CellState& cell) { return !cell.IsEmpty() || cell.HasBuff(buff_id::kTrap); });
    return m_state.readyPiece == 0 && isTrap(m_state.currentPiece) && isTrap(m_state.storedPiece) &&
           everyEmptyCellTrapped && !HasCollectableCell() && !CanGetBoardChangingItem();
}

// Whether the bomb or the refresh is on the bar, or can still be refilled onto it.
bool TurnRunner::CanGetBoardChangingItem() const {
    const auto& bar = m_tables.barItems;
    auto available = [&](int id) {
        const auto slot = std::find(bar.begin(), bar.end(), id) - bar.begin();
        const bool refillable = slot < static_cast<std::ptrdiff_t>(bar.size()) &&
                                m_tables.constants.refillAmounts[slot] > 0 &&
                                !Contains(m_state.refilledItems, id);
        return m_state.LibraryCount(id) > 0 || refillable;
    };
    return available(piece_id::kBomb) || available(piece_id::kRefresh);
}

// A full board points to what can still help, offers the rescue once, or ends the game.
bool TurnRunner::OfferHelpOnFullBoard() {
    if ((HasEmptyCell() && !IsDeadEnd()) || HoldsCellClearingPiece()) {
        return false;
    }
    if (HasCollectableCell()) {
        Ask(Question::CollectReward);
    } else if (m_state.LibraryCount(piece_id::kBomb) > 0 ||
               m_state.LibraryCount(piece_id::kRefresh) > 0) {
        Ask(Question::UseLibraryItem);
    } else if (m_state.rescueUsed) {
        const bool refilledBoth = Contains(m_state.refilledItems, piece_id::kBomb) &&
                                  Contains(m_state.refilledItems, piece_id::kRefresh);
        Ask(refilledBoth ? Question::RescueUsedAllItems : Question::RescueUsed);
    } else {
        Ask(Question::RescueOffer);
    }
    return true;
}

// A placement is stopped when no step is left, and steps are offered.
bool TurnRunner::OfferHelpOnNoSteps() {
    if (m_state.step > 0) {
        return false;
    }
    Ask(Question::NoSteps);
    return true;
}

// Five distinct cells chosen at random are emptied; buffs and coefficients stay.
void TurnRunner::EmptyFiveCells() {
    std::vector<int> chosen;
    for (int slot = 0; slot < kRescueCells; ++slot) {
        for (int draw = 0; draw < kRescueDrawsPerCell; ++draw) {
            const int tag = m_state.random.Range(0, BoardShape::kCellCount) + 1;
            if (!Contains(chosen, tag)) {
                chosen.push_back(tag);
                break;
            }
        }
    }
    EmitCells(EventKind::Vanished, chosen);
    for (int tag : chosen) {
        EmptyCell(tag);
    }
    m_state.rescueUsed = true;
}

void TurnRunner::EndGame() {
    m_state.gameOver = true;
    Emit(EventKind::GameOver);
}

// The board is cleared, the game laid down fresh; the placement stamps run on. The interstitial
// between games counts as a reward view.
void TurnRunner::Restart(std::int64_t now) {
    const int nextStamp = m_state.nextStamp;
    const int readyPiece = m_state.readyPiece;
    m_state = NewGame(m_tables, m_state.random, now);
    m_state.nextStamp = nextStamp;
    m_state.readyPiece = readyPiece;
    m_state.stepClockStopped = true;
    Emit(EventKind::GameRestarted);
    CountRewardView();
    Emit(EventKind::RewardGranted);
}

void TurnRunner::LayDownFreshGame(std::int64_t now) {
    SetScore(0);
    SetWatch(0);
    SetCurrentPiece(DrawPiece());
    SetStep(m_tables.constants.freshSteps);
    m_state.lastAddStepTime = now;
}

// Credits one step per elapsed period of real time; the remainder of a period carries over and
// a clock set back moves the stamp back with it.
void TurnRunner::PassTime(std::int64_t now) {
    const std::int64_t period = m_tables.constants.secondsPerStep;
    if (m_state.stepClockStopped) {
        return;
    }
    if (now < m_state.lastAddStepTime) {
        m_state.lastAddStepTime = now;
    } else if (period > 0 && now - m_state.lastAddStepTime >= period) {
        const std::int64_t periods = (now - m_state.lastAddStepTime) / period;
        m_state.lastAddStepTime += period * periods;
        SetStep(engine::SaturatingAdd(m_state.step, periods));
    }
}

// ---- The entry points ----------------------------------------------------------------------

PlayState NewGame(const RuleTables& tables, engine::RandomSource random, std::int64_t now) {
    PlayState state;
    state.random = random;
    // Every game starts with one of each item of the bar.
    for (int item : tables.barItems) {
        state.library.emplace_back(item, 1);
    }
    Events ignored;
    TurnRunner runner(state, tables, ignored);
    runner.LayDownFreshGame(now);
    return state;
}

bool Allows(const PlayState& state, const Action& action) {
    switch (action.kind) {
        case ActionKind::Answer:
            return state.question != Question::None;
        case ActionKind::Restart:
        case ActionKind::PassTime:
            return true;
        case ActionKind::TapCell:
            return state.question == Question::None && !state.gameOver && action.cell >= 1 &&
                   action.cell <= BoardShape::kCellCount;
        case ActionKind::TapCurrentPiece:
            return state.question == Question::None && !state.gameOver && state.inputEnabled &&
                   state.readyPiece == 0;
        case ActionKind::TapStoredPiece:
            return state.question == Question::None && !state.gameOver && state.inputEnabled &&
                   state.readyPiece == 0;
        case ActionKind::TapBarItem:
            return state.question == Question::None && !state.gameOver;
    }
    return false;
}

Events Play(PlayState& state, const Action& action, const RuleTables& tables) {
    Events events;
    // Most turns say less than this; growing the list is a good part of a turn's cost.
    events.reserve(24);
    if (!Allows(state, action)) {
        return events;
    }
    TurnRunner runner(state, tables, events);
    runner.Run(action);
    return events;
}

}  // namespace hexmerge::model
