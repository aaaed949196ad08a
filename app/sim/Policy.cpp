// The habits every policy shares: dialogs, the guide and the full board.
#include "Policy.h"

#include <algorithm>

#include "GreedyPolicy.h"
#include "LookaheadPolicy.h"
#include "RandomPolicy.h"
#include "board/PieceIds.h"
#include "tables/TextIds.h"

namespace hexmerge::sim {
namespace {

// The dialog is recognised by its wording: the content must equal the table's text exactly.
bool ContentIs(const cli::OpenMessage& message, int textId) {
    return message.content == cli::TextOf(textId);
}

// Walks `order`, not the dialog's own controls, so the caller's preference decides. With {"yes",
// "ok", "no"} and a dialog showing "no" and "ok", the press is "ok". If none is shown, the move is
// empty: no press, no tap.
Move PressFirstShown(const cli::OpenMessage& message, std::initializer_list<const char*> order) {
    for (const char* name : order) {
        if (std::find(message.controls.begin(), message.controls.end(), name) !=
            message.controls.end()) {
            return {{name}, 0};
        }
    }
    return {};
}

// Cells an axe or a shovel can take a piece from: ordinary pieces, not creatures, not rewards.
std::vector<int> LiftableCells(const TrialGame& game) {
    std::vector<int> cells;
    for (int tag = 1; tag <= model::BoardShape::kCellCount; ++tag) {
        const model::PieceRow* piece = game.PieceAt(tag);
        // The null test must come first, since an empty cell has no row to read.
        if (piece != nullptr && !piece->IsCreature() && piece->dropId <= 0 && piece->skillId == 0) {
            cells.push_back(tag);
        }
    }
    return cells;
}

// Rewards are the pieces with a positive dropId, which LiftableCells leaves out, so no cell is in
// both lists.
std::vector<int> CollectableCells(const TrialGame& game) {
    std::vector<int> cells;
    for (int tag = 1; tag <= model::BoardShape::kCellCount; ++tag) {
        const model::PieceRow* piece = game.PieceAt(tag);
        if (piece != nullptr && piece->dropId > 0) {
            cells.push_back(tag);
        }
    }
    return cells;
}

}  // namespace

int Policy::AnyOf(const std::vector<int>& tags, std::mt19937& rng) {
    if (tags.empty()) {
        // Cells are numbered from 1, so 0 can stand for "no tap". The test also keeps size() - 1
        // below from wrapping around on an empty list.
        return 0;
    }
    std::uniform_int_distribution<std::size_t> pick(0, tags.size() - 1);
    return tags[pick(rng)];
}

std::vector<int> Policy::TargetsFor(int item, const TrialGame& game) {
    // There is no fallback for an item that clears a cell: without a liftable piece the list is
    // empty, and AnyOf then turns it into tap 0.
    if (ClearsACell(item)) {
        return LiftableCells(game);
    }
    std::vector<int> occupied;
    for (int tag = 1; tag <= model::BoardShape::kCellCount; ++tag) {
        if (game.PieceAt(tag) != nullptr) {
            occupied.push_back(tag);
        }
    }
    return occupied.empty() ? game.EmptyCells() : occupied;
}

// The order of the tests is the rule here: whatever covers the board is dealt with first, then
// refused moves, then a full board, and only then a waiting piece, a chosen item or free play. The
// later branches rely on the earlier ones having returned.
Move Policy::Next(const cli::PlayerView& view, const TrialGame& game, int refusedMoves,
                  std::mt19937& rng) {
    if (view.message) {
        return AnswerMessage(view);
    }
    if (view.PanelShown("guide")) {
        // Pages through the guide one press per move until its close button is shown.
        return {{view.ControlShown("guide-close") ? "guide-close" : "guide-next"}, 0};
    }
    if (view.PanelShown("menu")) {
        return {{"return"}, 0};
    }
    if (refusedMoves >= 2) {
        // The rules turned the last moves down (an item that cannot act here): swap pieces or
        // try another cell, as a player would.
        return refusedMoves % 2 == 0 ? Move{{"save"}, 0} : Move{{}, AnyOf(game.EmptyCells(), rng)};
    }
    // Past this point the board has an empty cell, which ChoosePlay and ChooseCellFor are
    // promised.
    if (game.EmptyCells().empty()) {
        return PlayFullBoard(view, game, rng);
    }
    if (view.ready != 0) {
        return {{}, ChooseCellFor(view.ready, game, rng)};
    }
    if (view.chosen != 0) {
        return {{}, ChooseItemTarget(view.chosen, game, rng)};
    }
    return ChoosePlay(view, game, rng);
}

// Needs an open dialog: `view.message` is dereferenced unchecked, and Next calls this only after
// testing it.
Move Policy::AnswerMessage(const cli::PlayerView& view) {
    const cli::OpenMessage& message = *view.message;
    if (ContentIs(message, kRescueUsedText)) {
        // Remembered across moves: the next time PlayFullBoard runs out of other options,
        // AskForRefill acts on it.
        m_refillWanted = true;
        return PressFirstShown(message, {"yes", "ok", "no"});
    }
    if (ContentIs(message, kNoStepText) || ContentIs(message, kRescueOfferText) ||
        ContentIs(message, kRefillOfferText)) {
        return PressFirstShown(message, {"yes", "ok", "no"});
    }
    // Notices: a reward on the board, items left on the bar, the end of the game.
    return PressFirstShown(message, {"ok", "yes", "no"});
}

Move Policy::PlayFullBoard(const cli::PlayerView& view, const TrialGame& game, std::mt19937& rng) {
    const std::vector<int> collectable = CollectableCells(game);
    // With an item chosen, the tap is left to that item, so rewards are collected only when none
    // is.
    if (!collectable.empty() && view.chosen == 0) {
        return {{}, AnyOf(collectable, rng)};
    }
    // A tap of 0 means the item found no target. The whole move is then dropped, its presses
    // included, and the next option is tried.
    if (Move move = UseBarItem(view, game, rng); move.tap != 0) {
        return move;
    }
    if (Move move = UseLifelineInHand(view, game, rng); move.tap != 0) {
        return move;
    }
    if (Move move = AskForRefill(view); !move.presses.empty()) {
        return move;
    }
    // Nothing left to try: a tap lets the rules say so.
    return {{}, 1};
}

Move Policy::UseBarItem(const cli::PlayerView& view, const TrialGame& game, std::mt19937& rng) {
    for (const cli::BarIcon& icon : view.bar) {
        // The first icon that qualifies settles the move, so the order of the bar is the order of
        // preference.
        if (FreesAFullBoard(icon.item) && icon.count > 0) {
            Move move;
            if (view.chosen != icon.item) {
                move.presses.push_back(icon.control);
            }
            move.tap = ChooseItemTarget(icon.item, game, rng);
            return move;
        }
    }
    return {};
}

Move Policy::UseLifelineInHand(const cli::PlayerView& view, const TrialGame& game,
                               std::mt19937& rng) {
    // The piece in hand goes before the stored one, which first needs a "save" press to swap it
    // in.
    const bool inHand = ClearsACell(view.current);
    if (!inHand && !ClearsACell(view.stored)) {
        return {};
    }
    Move move;
    if (!inHand) {
        move.presses.push_back("save");
    }
    move.tap = ChooseItemTarget(inHand ? view.current : view.stored, game, rng);
    return move;
}

Move Policy::AskForRefill(const cli::PlayerView& view) {
    if (!m_refillWanted) {
        return {};
    }
    for (const cli::BarIcon& icon : view.bar) {
        // The set lets each item be asked for once in the policy's lifetime. The count is tested
        // before the insert, so an item still in stock is not marked as asked. The wish stays set
        // after a press, so a later call can go on to the next item.
        if (FreesAFullBoard(icon.item) && icon.count == 0 &&
            m_refillsAsked.insert(icon.item).second) {
            return {{icon.control}, 0};
        }
    }
    // No item is left to ask for, so the wish is dropped until another rescue-used dialog sets it
    // again.
    m_refillWanted = false;
    return {};
}

// A new policy needs its name both here and in PolicyNames.
std::unique_ptr<Policy> MakePolicy(const std::string& name) {
    if (name == "random") {
        return std::make_unique<RandomPolicy>();
    }
    if (name == "greedy") {
        return std::make_unique<GreedyPolicy>();
    }
    if (name == "lookahead") {
        return std::make_unique<LookaheadPolicy>();
    }
    return nullptr;
}

const std::vector<std::string>& PolicyNames() {
    static const std::vector<std::string> names{"random", "greedy", "lookahead"};
    return names;
}

}  // namespace hexmerge::sim
