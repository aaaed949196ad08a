// Reads the running game into the model's plain values.
#include "shell/ModelSnapshot.h"

#include <array>

#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceCatalogue.h"
#include "board/PieceData.h"
#include "board/PieceIds.h"
#include "board/SavedCell.h"
#include "engine/core/Random.h"
#include "rules/RulesController.h"
#include "skills/SeedBuff.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"
#include "state/PlayStatistics.h"
#include "tables/Constants.h"
#include "tables/DropTable.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/EndOfGamePanel.h"
#include "ui/ItemBarIcon.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace hexmerge {

namespace {

// Every question and the text of the message that asks it.
struct QuestionText {
    model::Question question;
    int textId;
};
// Read in both directions: ReadQuestion goes from the shown text to the question, QuestionTextId
// from the question to its text id. A question missing here is invisible to both. Where two
// entries had the same wording, the earlier one would win.
constexpr std::array<QuestionText, 8> kQuestionTexts{{
    {model::Question::CollectReward, kCollectableText},
    {model::Question::UseLibraryItem, kLibraryItemText},
    {model::Question::RescueUsedAllItems, kRescueUsedAllItemsText},
    {model::Question::RescueUsed, kRescueUsedText},
    {model::Question::RescueOffer, kRescueOfferText},
    {model::Question::NoSteps, kNoStepText},
    {model::Question::RefillOffer, kRefillOfferText},
    {model::Question::AlreadyRefilled, kAlreadyRefilledText},
}};

// The model has no piece pointers, so 0 stands for no piece. PieceOf is the way back.
int IdOf(const PieceData* piece) {
    return piece != nullptr ? piece->m_id : 0;
}

model::PieceRow RowOf(const PieceData& piece) {
    model::PieceRow row;
    row.id = piece.m_id;
    row.kind = piece.m_type;
    row.level = piece.m_level;
    row.score = piece.m_score;
    row.mergeable = piece.m_mergeable;
    row.skillId = piece.m_skillId;
    row.dropId = piece.m_dropId;
    return row;
}

// Rows are copied kind by kind in the catalogue's order, so the model keeps no pointer into the
// catalogue.
void ReadPieces(model::RuleTables& tables) {
    for (const auto& [kind, pieces] : PieceCatalogue::Instance().m_piecesByKind) {
        for (const PieceData* piece : pieces) {
            tables.AddPiece(RowOf(*piece));
        }
    }
}

void ReadWeights(model::RuleTables& tables) {
    for (const auto& [threshold, candidates] : PieceWeights::Instance().m_tiers) {
        // The tier starts with its threshold and an empty candidate list, which the loop fills in
        // the table's order.
        model::WeightTier tier{threshold, {}};
        for (const WeightedCandidate& candidate : candidates) {
            tier.candidates.push_back({candidate.m_id, candidate.m_weight, candidate.m_fearsWatch});
        }
        tables.weightTiers.push_back(std::move(tier));
    }
}

void ReadDrops(model::RuleTables& tables) {
    for (const auto& [id, drop] : DropTable::Instance().m_drops) {
        // The lookup creates the entry, so a drop without groups is still present in the model
        // under its id.
        std::vector<model::DropGroup>& groups = tables.drops[id];
        for (const RandomGroup& group : drop.m_groups) {
            model::DropGroup copy{group.m_probability, group.TryCount(), {}};
            for (const DropItem& item : group.m_items) {
                // The braces fill the grant by position: type, id, number, weight. The drop type
                // becomes a plain int, since the model does not use the game's enum here.
                copy.grants.push_back(
                    {static_cast<int>(item.m_dropType), item.m_id, item.m_num, item.m_weight});
            }
            groups.push_back(std::move(copy));
        }
    }
}

void ReadConstants(model::RuleTables& tables) {
    const Constants& constants = Constants::Instance();
    model::RuleConstants& target = tables.constants;
    target.freshSteps = constants.m_step;
    target.maxStep = constants.m_maxStep;
    target.secondsPerStep = constants.m_secondsPerStep;
    target.topBasicScoreFactor = constants.m_topBasicScoreFactor;
    target.scoreBonusPercent = constants.m_scoreBonusPercent;
    target.rescueSteps = constants.m_rescueSteps;
    target.watchTurnsPerWatch = constants.m_watchTurnsPerWatch;
    // The position carries the meaning here: traps, watches, bombs, refreshes. Reordering the list
    // would refill the wrong items without a compile error.
    target.refillAmounts = {constants.m_refillTraps, constants.m_refillWatches,
                            constants.m_refillBombs, constants.m_refillRefreshes};
}

model::CellState CellOf(const BoardCell& cell) {
    model::CellState state;
    state.pieceId = IdOf(cell.m_pieceData);
    state.stamp = cell.m_placementStamp;
    state.coefficient = cell.m_scoreCoefficient;
    // The order of the buffs is kept because RestoreCell matches them by index. Only a SeedBuff
    // has a trigger count to read; other buffs get 0.
    for (const auto& buff : cell.m_buffs) {
        const auto* seed = dynamic_cast<const SeedBuff*>(buff.get());
        state.buffs.push_back({buff->m_id, seed != nullptr ? seed->m_triggerCount : 0});
    }
    return state;
}

// RestoreStatistics writes back the same six values, so a new counter has to be added to both
// functions to survive a snapshot and its restoration.
void ReadStatistics(model::Statistics& target) {
    const PlayStatistics& statistics = PlayStatistics::Instance();
    target.rewardViews = statistics.m_rewardViews;
    target.stepsUsed = statistics.m_stepsUsed;
    target.mergeCount = statistics.m_mergeCount;
    target.drawnPieces = statistics.m_drawnPieces;
    target.piecesMade = statistics.m_piecesMade;
    target.skillUses = statistics.m_skillUses;
}

// The open message is told by its text.
void ReadQuestion(model::PlayState& state) {
    const MainScreen* screen = MainScreen::Instance;
    const MessageBox* messages = screen != nullptr ? screen->m_messageBox : nullptr;
    // The text alone cannot tell an open message from a closed one, so the box's object must be
    // active before its text is compared.
    if (messages == nullptr || !messages->gameObject().activeSelf()) {
        return;
    }
    for (const QuestionText& entry : kQuestionTexts) {
        // The comparison uses the texts of the language now loaded. A message that asks none of
        // the listed questions, such as a plain notice, leaves the state's question at its
        // default.
        if (Texts::Instance().GetContent(entry.textId) == messages->m_content->text) {
            state.question = entry.question;
            return;
        }
    }
}

bool EndOfGameShown() {
    const MainScreen* screen = MainScreen::Instance;
    const EndOfGamePanel* panel = screen != nullptr ? screen->m_endOfGamePanel : nullptr;
    // An active panel is not enough: it must also be flagged as standing at the end of the game,
    // so a panel opened without that flag does not report the game as over.
    return panel != nullptr && panel->m_atEndOfGame && panel->gameObject().activeSelf();
}

const PieceData* PieceOf(int id) {
    return id != 0 ? PieceCatalogue::Instance().GetPieceData(id) : nullptr;
}

// Goes through SavedCell, so the cell is rebuilt by its own Restore. That form carries buff ids
// but no trigger counts, which are therefore set on the rebuilt buffs afterwards.
void RestoreCell(BoardCell& cell, const model::CellState& state) {
    SavedCell saved;
    saved.m_cellTag = cell.m_tag;
    saved.m_pieceId = state.pieceId;
    saved.m_placementStamp = state.stamp;
    saved.m_scoreCoefficient = state.coefficient;
    for (const model::BuffState& buff : state.buffs) {
        saved.m_buffIds.push_back(buff.id);
    }
    cell.Clear();
    cell.Restore(saved);
    // Index i must mean the same buff on both sides, which relies on Restore keeping the order of
    // the ids. With two buffs of which the second is a seed, only index 1 takes its count. The
    // double bound keeps the loop inside both lists if their lengths differ.
    for (std::size_t i = 0; i < cell.m_buffs.size() && i < state.buffs.size(); ++i) {
        if (auto* seed = dynamic_cast<SeedBuff*>(cell.m_buffs[i].get())) {
            seed->m_triggerCount = state.buffs[i].triggerCount;
        }
    }
}

void RestoreStore(const model::PlayState& state) {
    GameState& data = GameState::Instance();
    data.m_itemLibrary = state.library;
    // The library is assigned directly, so its change events are fired by hand. This happens after
    // the whole library is in place, so a listener that reads the store sees the new contents.
    for (const auto& [id, count] : state.library) {
        data.OnLibraryChange.Fire(id, count);
    }
    data.SetScore(state.score);
    data.SetWatch(state.watch);
    data.SetStep(state.step);
    data.SetCurrentPiece(PieceOf(state.currentPiece));
    data.SetStoredPiece(PieceOf(state.storedPiece));
    data.SetReadyPiece(PieceOf(state.readyPiece));
    // These last three are plain fields, written directly rather than through a setter.
    data.m_lastAddStepTime = state.lastAddStepTime;
    data.m_rescueUsed = state.rescueUsed;
    data.m_refilledItems = state.refilledItems;
}

void RestoreStatistics(const model::Statistics& source) {
    PlayStatistics& statistics = PlayStatistics::Instance();
    statistics.m_rewardViews = source.rewardViews;
    statistics.m_stepsUsed = source.stepsUsed;
    statistics.m_mergeCount = source.mergeCount;
    statistics.m_drawnPieces = source.drawnPieces;
    statistics.m_piecesMade = source.piecesMade;
    statistics.m_skillUses = source.skillUses;
}

// The bar's chosen item is the screen's: its ring and its tip follow the choice.
void RestoreChosenItem(int itemId) {
    MainScreen* screen = MainScreen::Instance;
    // Without a screen there is no ring or tip to keep in step, so the store's field is set
    // directly.
    if (screen == nullptr) {
        GameState::Instance().m_chosenItem = PieceOf(itemId);
        return;
    }
    // The old choice is dropped first, so an item id of 0, or one that no icon carries, ends with
    // nothing chosen.
    screen->CancelItemSelection();
    for (ItemBarIcon* icon : screen->m_itemIcons) {
        if (itemId != 0 && icon->m_pieceId == itemId) {
            screen->SelectItem(icon);
        }
    }
}

}  // namespace

// Reads the loaded singletons as they stand, so it belongs after the tables are loaded. The result
// does not follow later changes to them.
model::RuleTables LoadedRuleTables() {
    model::RuleTables tables;
    ReadPieces(tables);
    ReadWeights(tables);
    ReadDrops(tables);
    ReadConstants(tables);
    tables.countedSkills = PlayStatistics::Instance().m_countedSkills;
    tables.barItems = kItemBarPieces;
    return tables;
}

model::PlayState SnapshotOfGame(const RulesController& rules) {
    model::PlayState state;
    for (const BoardCell* cell : rules.m_cells) {
        // Cells are addressed by their tag, not by their place in m_cells. RestoreGame uses the
        // same key, so the order of m_cells does not matter.
        state.Cell(cell->m_tag) = CellOf(*cell);
    }
    const GameState& data = GameState::Instance();
    state.currentPiece = IdOf(data.m_currentPiece);
    state.storedPiece = IdOf(data.m_storedPiece);
    state.chosenItem = IdOf(data.m_chosenItem);
    state.readyPiece = IdOf(data.m_readyPiece);
    state.library = data.m_itemLibrary;
    state.score = data.m_score;
    state.step = data.m_step;
    state.watch = data.m_watch;
    state.lastAddStepTime = data.m_lastAddStepTime;
    state.rescueUsed = data.m_rescueUsed;
    state.refilledItems = data.m_refilledItems;
    ReadStatistics(state.statistics);
    state.turnNumber = rules.m_turnNumber;
    state.nextStamp = rules.m_placementStamp;
    state.inputEnabled = rules.m_inputEnabled;
    ReadQuestion(state);
    state.gameOver = EndOfGameShown();
    // Takes the generator's state without drawing from it, so the snapshot does not disturb the
    // numbers the game draws next.
    state.random = engine::Random::Instance().Source();
    return state;
}

void RestoreGame(RulesController& rules, const model::PlayState& state) {
    for (BoardCell* cell : rules.m_cells) {
        RestoreCell(*cell, state.Cell(cell->m_tag));
    }
    RestoreStore(state);
    RestoreStatistics(state.statistics);
    RestoreChosenItem(state.chosenItem);
    // The counters and the random source are written last, so anything the cells, setters and
    // change events above did to them is overwritten by the state's values.
    rules.m_turnNumber = state.turnNumber;
    rules.m_placementStamp = state.nextStamp;
    // The state's own inputEnabled is not used: a state at rest has no open question to wait for,
    // so the player may act at once.
    rules.m_inputEnabled = true;
    engine::Random::Instance().Source() = state.random;
}

int QuestionTextId(model::Question question) {
    for (const QuestionText& entry : kQuestionTexts) {
        if (entry.question == question) {
            return entry.textId;
        }
    }
    // Reached for a question without an entry in the table, so callers must take 0 as no message.
    return 0;
}

}  // namespace hexmerge
