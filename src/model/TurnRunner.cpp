// The turn: placing a piece, merges and their chains, creature moves.
#include "model/TurnRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Math.h"

namespace hexmerge::model {

namespace {
constexpr std::size_t kMinMergeGroup = 3;
// The first two members of a merging group (the cell merged onto and its first neighbour in the
// group) are paid for by the next level's worth.
constexpr std::size_t kUnscoredGroupMembers = 2;

int Truncate(float value) {
    return engine::SaturatingTruncate(value);
}
}  // namespace

TurnRunner::TurnRunner(PlayState& state, const RuleTables& tables, Events& events)
    : m_state(state), m_tables(tables), m_events(events) {}

void TurnRunner::Run(const Action& action) {
    switch (action.kind) {
        case ActionKind::TapCell:
            TapCell(action.cell);
            break;
        case ActionKind::TapCurrentPiece:
        case ActionKind::TapStoredPiece:
            SwapCurrentAndStored();
            break;
        case ActionKind::TapBarItem:
            TapBarItem(action.slot);
            break;
        case ActionKind::Answer:
            AnswerQuestion(action.answer);
            break;
        case ActionKind::Restart:
            Restart(action.now);
            break;
        case ActionKind::PassTime:
            PassTime(action.now);
            break;
    }
    RunPending();
}

// ---- Running the chain ---------------------------------------------------------------------

// Continuations run in the order they were queued: at most one link of a chain is ever waiting,
// so this is also the order in which the screen's animations end.
void TurnRunner::Later(Continuation continuation) {
    m_pending.push_back(std::move(continuation));
}

void TurnRunner::RunPending() {
    while (m_nextPending < m_pending.size()) {
        Continuation next = std::move(m_pending[m_nextPending++]);
        next();
    }
    m_pending.clear();
    m_nextPending = 0;
}

void TurnRunner::Emit(EventKind kind, int cell, int piece, int amount) {
    m_events.push_back(Event{kind, cell, piece, amount, {}, {}, {}});
}

void TurnRunner::EmitCells(EventKind kind, std::vector<int> cells, std::vector<int> targets,
                           int cell, int piece, int amount) {
    m_events.push_back(Event{kind, cell, piece, amount, std::move(cells), std::move(targets), {}});
}

void TurnRunner::LogError(std::string text) {
    m_events.push_back(Event{EventKind::Logged, 0, 0, 0, {}, {}, std::move(text)});
}

const PieceRow* TurnRunner::PieceOn(int tag) const {
    const int id = m_state.Cell(tag).pieceId;
    return id != 0 ? m_tables.Piece(id) : nullptr;
}

const PieceRow& TurnRunner::RequirePiece(int id) const {
    return *m_tables.Piece(id);
}

// ---- The tap -------------------------------------------------------------------------------

void TurnRunner::TapCell(int tag) {
    if (!m_state.inputEnabled) {
        return;
    }
    if (m_state.readyPiece != 0) {
        if (m_state.Cell(tag).IsEmpty()) {
            Emit(EventKind::TurnOpened);
        }
        PlaceReadyPiece(tag);
        return;
    }
    const int current = CurrentPiece();
    if (current == 0) {
        return;
    }
    if (current != m_state.chosenItem && OfferHelpOnNoSteps()) {
        return;
    }
    Emit(EventKind::TurnOpened);
    if (RequirePiece(current).skillId != 0) {
        CastItem(tag, current);
    } else if (!m_state.Cell(tag).IsEmpty()) {
        CastPickup(tag);
    } else {
        PlaceCurrentPiece(tag, current);
    }
    Emit(EventKind::SoundPlayed, 0, 0, static_cast<int>(Sound::Place));
}

int TurnRunner::CurrentPiece() const {
    return m_state.chosenItem != 0 ? m_state.chosenItem : m_state.currentPiece;
}

// A piece lifted off the board goes back without spending a step.
void TurnRunner::PlaceReadyPiece(int tag) {
    if (!m_state.Cell(tag).IsEmpty()) {
        Emit(EventKind::TapRefused, tag);
        return;
    }
    SetCellPiece(tag, m_state.readyPiece);
    SetReadyPiece(0);
}

// The spent piece is replaced before it appears, so the screen shows the next one at once.
void TurnRunner::PlaceCurrentPiece(int tag, int pieceId) {
    if (pieceId == m_state.chosenItem) {
        RemoveLibraryItem(pieceId);
    } else {
        DrawNewPiece();
    }
    SetCellPiece(tag, pieceId);
}

void TurnRunner::CastItem(int tag, int itemId) {
    const int turnNumber = m_state.turnNumber;
    Cast(tag, RequirePiece(itemId).skillId, [this, tag, itemId, turnNumber](bool success) {
        OnItemCast(tag, itemId, turnNumber, success);
    });
}

void TurnRunner::OnItemCast(int tag, int itemId, int turnNumber, bool success) {
    const bool fromLibrary = itemId == m_state.chosenItem;
    const int skillId = RequirePiece(itemId).skillId;
    EmitCells(EventKind::ItemCast, {}, {}, tag, itemId, success ? 1 : 0);
    if (success) {
        CountSkillUse(skillId);
        if (fromLibrary) {
            RemoveLibraryItem(itemId);
            CancelItemSelection();
        } else {
            DrawNewPiece();
        }
        if (m_state.inputEnabled) {
            OfferHelpOnFullBoard();
        }
    } else {
        if (fromLibrary) {
            Emit(EventKind::TipShown, tag, 0, skillId);
        } else if (!m_state.Cell(tag).IsEmpty()) {
            Cast(tag, skill_id::kPickup, [this, tag, skillId](bool picked) {
                if (!picked) {
                    Emit(EventKind::TipShown, tag, 0, skillId);
                }
            });
        }
        OfferHelpOnFullBoard();
    }
    // A cast that put pieces on the board has already closed the turn through the whole chain,
    // or a link of the chain still waiting will close it.
    if (m_state.inputEnabled && m_state.turnNumber == turnNumber) {
        EndTurn();
    }
}

void TurnRunner::CastPickup(int tag) {
    Cast(tag, skill_id::kPickup, [this, tag](bool success) {
        if (success) {
            EndTurn();
        } else {
            Emit(EventKind::TurnUnchanged);
            Emit(EventKind::TapRefused, tag);
            OfferHelpOnFullBoard();
        }
    });
}

void TurnRunner::EndTurn() {
    m_state.turnNumber += 1;
    Emit(EventKind::TurnClosed, 0, 0, m_state.turnNumber);
}

// ---- Pieces on cells -----------------------------------------------------------------------

// A stamp of 0 keeps the cell's stamp: a creature that moves, or a piece that grows or is swapped
// in place, is not a new placement.
void TurnRunner::SetPiece(int tag, int pieceId, int stamp) {
    CellState& cell = m_state.Cell(tag);
    cell.pieceId = pieceId;
    if (pieceId != 0) {
        if (stamp > 0) {
            cell.stamp = stamp;
        }
        TriggerBuffs(tag, kSetPieceTrigger);
    } else {
        cell.stamp = 0;
    }
}

// Emptying a cell keeps its buffs and coefficient: they belong to the cell, not to the piece.
void TurnRunner::EmptyCell(int tag) {
    SetPiece(tag, 0, 0);
}

void TurnRunner::SetCellPiece(int tag, int pieceId) {
    const int stamp = m_state.nextStamp++;
    m_state.inputEnabled = false;
    SetPiece(tag, pieceId, stamp);
    QueueAtFront({tag});
    Emit(EventKind::Placed, tag, m_state.Cell(tag).pieceId, stamp);
    Later([this] { OnAppeared(); });
}

void TurnRunner::SetCellPieces(const std::vector<int>& tags, const std::vector<int>& pieces,
                               bool animated) {
    m_state.inputEnabled = false;
    const std::size_t count = std::min(tags.size(), pieces.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int stamp = m_state.nextStamp++;
        SetPiece(tags[i], pieces[i], stamp);
        Emit(animated ? EventKind::Placed : EventKind::PlacedAtOnce, tags[i],
             m_state.Cell(tags[i]).pieceId, stamp);
    }
    QueueAtFront(tags);
    if (animated) {
        Later([this] { OnAppeared(); });
    } else {
        OnAppeared();
    }
}

void TurnRunner::QueueAtFront(const std::vector<int>& tags) {
    m_mergeQueue.insert(m_mergeQueue.begin(), tags.begin(), tags.end());
}

void TurnRunner::OnAppeared() {
    m_state.inputEnabled = true;
    ResolveMerges();
}

// ---- Merges --------------------------------------------------------------------------------

void TurnRunner::ResolveMerges() {
    while (const int candidate = TakeQueuedCell()) {
        const CellList group = ConnectedGroup(candidate);
        if (group.size() >= kMinMergeGroup) {
            MergeGroup(candidate, group);
            return;
        }
    }
    MoveCreatures();
}

// Takes cells off the front of the queue until one holds a piece that can start a merge.
int TurnRunner::TakeQueuedCell() {
    while (!m_mergeQueue.empty()) {
        const int tag = m_mergeQueue.front();
        m_mergeQueue.erase(m_mergeQueue.begin());
        TriggerBuffs(tag, kAfterMergeCheckTrigger);
        const PieceRow* piece = PieceOn(tag);
        if (piece != nullptr && piece->mergeable) {
            return tag;
        }
    }
    return 0;
}

CellList TurnRunner::ConnectedGroup(int tag) const {
    CellList group(tag);
    ExtendConnectedGroup(group, 0);
    return group;
}

// Extends `group` breadth-first from position `startIndex` with every cell holding the piece of
// the group's first cell; the order found is the order the score reads.
void TurnRunner::ExtendConnectedGroup(CellList& group, int startIndex) const {
    if (group.empty()) {
        return;
    }
    const int pieceId = m_state.Cell(group.front()).pieceId;
    std::size_t scanStart = static_cast<std::size_t>(std::max(startIndex, 0));
    while (scanStart < group.size()) {
        const std::size_t noted = group.size();
        for (std::size_t i = scanStart; i < group.size(); ++i) {
            for (int neighbor : BoardShape::Get().Neighbors(group[i])) {
                if (neighbor != BoardShape::kNoCell && !m_state.Cell(neighbor).IsEmpty() &&
                    m_state.Cell(neighbor).pieceId == pieceId && !group.Contains(neighbor)) {
                    group.push_back(neighbor);
                }
            }
        }
        scanStart = noted;
    }
}

void TurnRunner::MergeGroup(int tag, const CellList& group) {
    Emit(EventKind::SoundPlayed, 0, 0, static_cast<int>(Sound::Merge));
    m_state.inputEnabled = false;
    const PieceRow& nextLevel = m_tables.NextLevel(*PieceOn(tag), static_cast<int>(group.size()));
    // Scored now, while every piece of the group is still on the board.
    const int score = MergeScore(group, nextLevel, tag);
    std::vector<int> others = group.ToVector();
    std::erase(others, tag);
    EmitCells(EventKind::MergeStarted, others, {}, tag, nextLevel.id, score);
    const int nextId = nextLevel.id;
    Later([this, tag, others = std::move(others), nextId, score] {
        for (int other : others) {
            EmptyCell(other);
        }
        EmitCells(EventKind::MergeGathered, others, {}, tag);
        CountMerge();
        Later([this, tag, nextId, score] {
            m_state.inputEnabled = true;
            EmptyCell(tag);
            Emit(EventKind::MergeShrunk, tag);
            const PieceRow& next = RequirePiece(nextId);
            if (next.skillId < 1) {
                CountPiecesMade(nextId, 1);
                SetCellPiece(tag, nextId);
            } else {
                Cast(tag, next.skillId, [this, tag](bool) {
                    QueueAtFront({tag});
                    ResolveMerges();
                });
            }
            AddScore(score);
            Emit(EventKind::Scored, tag, 0, score);
        });
    });
}

int TurnRunner::MergeScore(const CellList& group, const PieceRow& nextLevel, int tag) const {
    float sum = 0;
    for (std::size_t i = kUnscoredGroupMembers; i < group.size(); ++i) {
        sum += static_cast<float>(PieceOn(group[i])->score);
    }
    sum += static_cast<float>(nextLevel.score);
    sum *= static_cast<float>(m_state.Cell(tag).coefficient) / 100.0f;
    sum += TopPiecesBonus();
    return Truncate(sum);
}

int TurnRunner::BombScore(const CellList& area) const {
    float sum = 0;
    for (int tag : area) {
        if (const PieceRow* piece = PieceOn(tag)) {
            sum += static_cast<float>(piece->score);
        }
    }
    sum += TopPiecesBonus();
    return Truncate(sum);
}

// Every top basic piece on the board adds a share of its worth (with its cell's factor) to each
// merge and bomb.
float TurnRunner::TopPiecesBonus() const {
    const int topLevel = m_tables.MaxLevel(PieceKind::Basics);
    float sum = 0;
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        const PieceRow* piece = PieceOn(tag);
        if (piece != nullptr && piece->kind == PieceKind::Basics && piece->level == topLevel) {
            const std::int64_t weighted =
                static_cast<std::int64_t>(piece->score) * m_state.Cell(tag).coefficient;
            sum += static_cast<float>(weighted) / 100.0f;
        }
    }
    return sum * m_tables.constants.topBasicScoreFactor;
}

// ---- Creatures -----------------------------------------------------------------------------

void TurnRunner::MoveCreatures() {
    const bool hasEmpty = HasEmptyCell();
    CellList movable;
    CellList stuck;
    CellList birds;
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        const PieceRow* piece = PieceOn(tag);
        if (piece == nullptr) {
            continue;
        }
        if (piece->kind == PieceKind::Animal) {
            (CanMove(tag, hasEmpty) ? movable : stuck).push_back(tag);
        } else if (piece->kind == PieceKind::Bird) {
            birds.push_back(tag);
        }
    }
    // An enclosed animal that touches a movable one of the same piece lives on with it.
    ExtendConnectedGroup(movable, 0);
    stuck.EraseIf([&movable](int tag) { return movable.Contains(tag); });
    // Birds die only when they have nowhere to fly.
    CellList dying = stuck;
    if (!hasEmpty) {
        dying.Append(birds);
    }
    if (!dying.empty()) {
        KillCreatures(dying);
        return;
    }
    if (movable.empty() && birds.empty()) {
        CloseTurn();
        return;
    }
    CellList movers = movable;
    movers.Append(birds);
    SortByStampDescending(movers);
    MoveCreatureList(movers);
}

bool TurnRunner::CanMove(int tag, bool birdsMayFly) const {
    for (int neighbor : BoardShape::Get().Neighbors(tag)) {
        if (neighbor == BoardShape::kNoCell) {
            continue;
        }
        const PieceRow* piece = PieceOn(neighbor);
        if (piece == nullptr) {
            return true;
        }
        if (birdsMayFly && piece->kind == PieceKind::Bird) {
            return true;
        }
    }
    return false;
}

// Most recent placement first; equal stamps (every creature that has moved carries 0) keep their
// order. An insertion sort: stable, and a few dozen cells at most.
void TurnRunner::SortByStampDescending(CellList& tags) const {
    for (int* next = tags.begin() + 1; next < tags.end(); ++next) {
        const int tag = *next;
        int* slot = next;
        while (slot > tags.begin() && m_state.Cell(*(slot - 1)).stamp < m_state.Cell(tag).stamp) {
            *slot = *(slot - 1);
            --slot;
        }
        *slot = tag;
    }
}

// The survivors wait: they move in the pass that follows the tombs' merges.
void TurnRunner::KillCreatures(CellList dying) {
    const int tomb = m_tables.Piece(PieceKind::Tomb, 1)->id;
    CountPiecesMade(tomb, static_cast<std::int32_t>(dying.size()));
    SortByStampDescending(dying);
    m_state.inputEnabled = false;
    std::vector<int> tags = dying.ToVector();
    EmitCells(EventKind::CreaturesDying, tags);
    Later([this, tags = std::move(tags), tomb] {
        m_state.inputEnabled = true;
        SetCellPieces(tags, std::vector<int>(tags.size(), tomb), true);
    });
}

void TurnRunner::MoveCreatureList(const CellList& movers) {
    m_state.inputEnabled = false;
    std::vector<CreatureMove> moves = DecideMoves(movers);
    if (moves.empty()) {
        LandMovedCreatures(moves);
        return;
    }
    std::vector<int> from;
    std::vector<int> to;
    for (const CreatureMove& move : moves) {
        from.push_back(move.from);
        to.push_back(move.to);
    }
    EmitCells(EventKind::CreaturesMoved, from, to);
    Later([this, moves = std::move(moves)] { LandMovedCreatures(moves); });
}

// Moves are decided one after another on the running picture of taken cells: a cell freed by an
// earlier mover is open to later ones, a cell taken by an earlier mover is not.
std::vector<TurnRunner::CreatureMove> TurnRunner::DecideMoves(const CellList& movers) {
    std::array<bool, BoardShape::kCellCount + 1> taken{};
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        taken[tag] = !m_state.Cell(tag).IsEmpty();
    }
    std::vector<CreatureMove> moves;
    for (int mover : movers) {
        std::vector<int> candidates;
        if (PieceOn(mover)->kind == PieceKind::Animal) {
            for (int neighbor : BoardShape::Get().Neighbors(mover)) {
                if (neighbor != BoardShape::kNoCell && !taken[neighbor]) {
                    candidates.push_back(neighbor);
                }
            }
        } else {
            for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
                if (!taken[tag]) {
                    candidates.push_back(tag);
                }
            }
        }
        if (candidates.empty()) {
            continue;
        }
        const int to = candidates[m_state.random.Range(0, static_cast<int>(candidates.size()))];
        moves.push_back({mover, to});
        taken[mover] = false;
        taken[to] = true;
    }
    return moves;
}

// All pieces are lifted before any lands, since a cell may be left by one creature and entered by
// another. A creature that moved keeps the stamp of the cell it lands on: 0 for an empty cell.
void TurnRunner::LandMovedCreatures(const std::vector<CreatureMove>& moves) {
    std::vector<int> pieces;
    pieces.reserve(moves.size());
    for (const CreatureMove& move : moves) {
        pieces.push_back(m_state.Cell(move.from).pieceId);
        EmptyCell(move.from);
    }
    std::vector<int> movedTo;
    movedTo.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SetPiece(moves[i].to, pieces[i], 0);
        movedTo.push_back(moves[i].to);
    }
    m_state.inputEnabled = true;
    OnCreaturesMoved(movedTo);
}

// A creature caught on its way (by a trap) is no creature any more and is checked for merges.
void TurnRunner::OnCreaturesMoved(const std::vector<int>& movedTo) {
    for (int tag : movedTo) {
        const PieceRow* piece = PieceOn(tag);
        if (piece != nullptr && !piece->IsCreature()) {
            m_mergeQueue.push_back(tag);
        }
    }
    if (!m_mergeQueue.empty()) {
        ResolveMerges();
        return;
    }
    CloseTurn();
}

void TurnRunner::CloseTurn() {
    OfferHelpOnFullBoard();
    EndTurn();
}

}  // namespace hexmerge::model
