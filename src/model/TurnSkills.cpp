// Items cast on cells, the pickup of drops, and the buffs cells carry.
#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "model/TurnRunner.h"

namespace hexmerge::model {

namespace {
constexpr int kGrantSteps = 1;
constexpr int kGrantPieces = 2;
}  // namespace

// An id without a skill logs an error and never reports back, so its turn never closes.
void TurnRunner::Cast(int tag, int skillId, CastDone done) {
    auto report = [&done](bool success) {
        if (done) {
            done(success);
        }
    };
    switch (skillId) {
        case skill_id::kPickup:
            report(CastPickupSkill(tag));
            return;
        case skill_id::kAxe:
            report(CastAxe(tag));
            return;
        case skill_id::kBow:
            report(CastBow(tag));
            return;
        case skill_id::kShovel:
            report(CastShovel(tag));
            return;
        case skill_id::kScoreBonus:
            CastScoreBonus(tag, std::move(done));
            return;
        case skill_id::kSeed:
            report(CastSeed(tag));
            return;
        case skill_id::kTrap:
            report(CastTrap(tag));
            return;
        case skill_id::kWatch:
            report(CastWatch());
            return;
        case skill_id::kBomb:
            report(CastBomb(tag));
            return;
        case skill_id::kRefresh:
            CastRefresh(std::move(done));
            return;
        default:
            LogError("未知的技能 id=" + std::to_string(skillId));
            return;
    }
}

// The axe removes a piece that neither moves nor carries a drop (those are for the pickup); an
// empty cell gets a stone.
bool TurnRunner::CastAxe(int tag) {
    const PieceRow* piece = PieceOn(tag);
    if (piece == nullptr) {
        PlaceStone(tag);
        return true;
    }
    if (piece->IsCreature() || piece->dropId != 0) {
        return false;
    }
    Emit(EventKind::Emptied, tag, piece->id);
    EmptyCell(tag);
    return true;
}

// The bow turns a creature into a tomb to place again; an empty cell gets a stone.
bool TurnRunner::CastBow(int tag) {
    const PieceRow* piece = PieceOn(tag);
    if (piece == nullptr) {
        PlaceStone(tag);
        return true;
    }
    if (!piece->IsCreature()) {
        return false;
    }
    Emit(EventKind::Emptied, tag, piece->id);
    EmptyCell(tag);
    SendToReadyCell(tag, m_tables.Piece(PieceKind::Tomb, 1)->id);
    return true;
}

// The shovel lifts any piece but a creature to place again, drop and all; an empty cell gets a
// stone.
bool TurnRunner::CastShovel(int tag) {
    const PieceRow* piece = PieceOn(tag);
    if (piece == nullptr) {
        PlaceStone(tag);
        return true;
    }
    if (piece->IsCreature()) {
        return false;
    }
    const int lifted = piece->id;
    Emit(EventKind::Emptied, tag, lifted);
    EmptyCell(tag);
    SendToReadyCell(tag, lifted);
    return true;
}

// The bonus shows growing on the cell; the cast reports once it has grown.
void TurnRunner::CastScoreBonus(int tag, CastDone done) {
    CellState& cell = m_state.Cell(tag);
    cell.coefficient =
        engine::SaturatingAdd(cell.coefficient, m_tables.constants.scoreBonusPercent);
    Emit(EventKind::CoefficientRaised, tag, 0, cell.coefficient);
    Later([done = std::move(done)] {
        if (done) {
            done(true);
        }
    });
}

// A seed already on the cell is not looked for: a second one grows beside it.
bool TurnRunner::CastSeed(int tag) {
    if (!m_state.Cell(tag).IsEmpty()) {
        return false;
    }
    AddBuff(tag, buff_id::kSeed);
    SetCellPiece(tag, piece_id::kSeed);
    return true;
}

bool TurnRunner::CastTrap(int tag) {
    const CellState& cell = m_state.Cell(tag);
    if (!cell.IsEmpty() || cell.HasBuff(buff_id::kTrap)) {
        return false;
    }
    AddBuff(tag, buff_id::kTrap);
    return true;
}

bool TurnRunner::CastWatch() {
    SetWatch(m_state.watch + m_tables.constants.watchTurnsPerWatch);
    return true;
}

// The bomb clears a cell and its six neighbours for points, collecting drops first. Pieces with
// a negative drop id are destroyed and scored like plain ones, yet only a drop id of exactly 0
// makes the area worth a bomb.
bool TurnRunner::CastBomb(int centre) {
    CellList area;
    if (!m_state.Cell(centre).IsEmpty()) {
        area.push_back(centre);
    }
    for (int neighbor : BoardShape::Get().Neighbors(centre)) {
        if (neighbor != BoardShape::kNoCell && !m_state.Cell(neighbor).IsEmpty()) {
            area.push_back(neighbor);
        }
    }
    const bool worthIt = std::any_of(area.begin(), area.end(),
                                     [this](int tag) { return PieceOn(tag)->dropId == 0; });
    if (!worthIt) {
        return false;
    }
    for (int tag : area) {
        if (PieceOn(tag)->dropId > 0) {
            CastPickupSkill(tag);
        }
    }
    // Scored after the pickups, which left their cells empty.
    const int score = BombScore(area);
    Emit(EventKind::Blasted, centre);
    EmitCells(EventKind::Vanished, area.ToVector());
    if (score > 0) {
        Emit(EventKind::Scored, centre, 0, score);
    }
    for (int tag : area) {
        EmptyCell(tag);
    }
    AddScore(score);
    return true;
}

// Every piece of the board glides to a cell of a random order of all cells; the turn goes on
// once they have landed.
void TurnRunner::CastRefresh(CastDone done) {
    std::vector<int> remaining(BoardShape::kCellCount);
    std::iota(remaining.begin(), remaining.end(), 0);
    std::vector<int> order;
    order.reserve(remaining.size());
    while (!remaining.empty()) {
        const int index = m_state.random.Range(0, static_cast<int>(remaining.size()));
        order.push_back(remaining[index]);
        remaining.erase(remaining.begin() + index);
    }
    std::vector<int> from;
    std::vector<int> to;
    bool hasPiece = false;
    for (int i = 0; i < BoardShape::kCellCount; ++i) {
        if (m_state.cells[i].IsEmpty()) {
            continue;
        }
        hasPiece = true;
        if (order[i] != i) {
            from.push_back(i + 1);
            to.push_back(order[i] + 1);
        }
    }
    auto report = [done](bool success) {
        if (done) {
            done(success);
        }
    };
    if (!hasPiece || from.empty()) {
        report(hasPiece);
        return;
    }
    m_state.inputEnabled = false;
    EmitCells(EventKind::PiecesShuffled, from, to);
    Later([this, from, to, report] {
        std::vector<int> pieces;
        pieces.reserve(from.size());
        for (int tag : from) {
            pieces.push_back(m_state.Cell(tag).pieceId);
            EmptyCell(tag);
        }
        m_state.inputEnabled = true;
        SetCellPieces(to, pieces, false);
        report(true);
    });
}

// Collecting a piece that carries a drop takes it off its cell and grants one roll of the drop.
bool TurnRunner::CastPickupSkill(int tag) {
    const PieceRow* piece = PieceOn(tag);
    if (piece == nullptr || piece->dropId <= 0) {
        return false;
    }
    Emit(EventKind::Collected, tag, piece->id);
    GrantDrop(tag, piece->dropId);
    EmptyCell(tag);
    return true;
}

void TurnRunner::GrantDrop(int tag, int dropId) {
    for (const DropGrant* grant : RollDrop(dropId)) {
        switch (grant->kind) {
            case kGrantPieces:
                AddLibraryItem(grant->pieceId, grant->count);
                Emit(EventKind::ItemGranted, tag, grant->pieceId, grant->count);
                break;
            case kGrantSteps:
                SetStep(m_state.step + grant->count);
                Emit(EventKind::StepsGranted, tag, 0, grant->count);
                break;
            default:
                LogError("错误的掉落类型");
                break;
        }
    }
}

// One roll of every group of the drop, group after group; an id the table lacks yields nothing,
// since the piece table and the drop table disagree.
std::vector<const DropGrant*> TurnRunner::RollDrop(int dropId) {
    const auto found = m_tables.drops.find(dropId);
    if (found == m_tables.drops.end()) {
        LogError("Configer/Drop: no drop with id " + std::to_string(dropId));
        return {};
    }
    std::vector<const DropGrant*> won;
    for (const DropGroup& group : found->second) {
        for (int i = 0; i < group.tries; ++i) {
            if (!(m_state.random.Value() < group.probability)) {
                continue;
            }
            if (group.grants.size() == 1) {
                won.push_back(&group.grants.front());
                continue;
            }
            int total = 0;
            for (const DropGrant& grant : group.grants) {
                total += grant.weight;
            }
            const int draw = m_state.random.Range(0, total);
            int runningSum = 0;
            for (const DropGrant& grant : group.grants) {
                runningSum += grant.weight;
                if (draw < runningSum) {
                    won.push_back(&grant);
                    break;
                }
            }
        }
    }
    return won;
}

void TurnRunner::PlaceStone(int tag) {
    const int stone = m_tables.Piece(PieceKind::Stone, 1)->id;
    CountPiecesMade(stone, 1);
    SetCellPiece(tag, stone);
}

// Taps wait until the piece has flown to the slot of the piece to place again.
void TurnRunner::SendToReadyCell(int tag, int pieceId) {
    m_state.inputEnabled = false;
    Emit(EventKind::Lifted, tag, pieceId);
    Later([this, pieceId] {
        m_state.inputEnabled = true;
        SetReadyPiece(pieceId);
    });
}

// ---- Buffs ---------------------------------------------------------------------------------

// Only the seed and the trap lay buffs, so the id is always one the rules know.
void TurnRunner::AddBuff(int tag, int buffId) {
    m_state.Cell(tag).buffs.push_back(BuffState{buffId, 0});
    Emit(EventKind::BuffLaid, tag, 0, buffId);
}

// A buff's effect can change the cell and so run other triggers of it: the list is read again at
// every position.
void TurnRunner::TriggerBuffs(int tag, int triggerType) {
    std::size_t position = 0;
    while (position < m_state.Cell(tag).buffs.size()) {
        BuffState buff = m_state.Cell(tag).buffs[position];
        const int buffTrigger =
            buff.id == buff_id::kSeed ? kAfterMergeCheckTrigger : kSetPieceTrigger;
        if (buffTrigger != triggerType) {
            ++position;
            continue;
        }
        const bool stays = TriggerBuff(tag, buff);
        std::vector<BuffState>& buffs = m_state.Cell(tag).buffs;
        if (position < buffs.size() && buffs[position].id == buff.id) {
            buffs[position].triggerCount = buff.triggerCount;
        }
        if (stays) {
            ++position;
            continue;
        }
        // The next buff moves into this position.
        buffs.erase(buffs.begin() + static_cast<std::ptrdiff_t>(position));
        Emit(EventKind::BuffRemoved, tag, 0, buff.id);
    }
}

bool TurnRunner::TriggerBuff(int tag, BuffState& buff) {
    if (buff.id == buff_id::kSeed) {
        return TriggerSeed(tag, buff);
    }
    // A trap turns every creature that arrives into a tomb, swapped in place: setting the piece
    // again would run this trigger once more.
    const PieceRow* piece = PieceOn(tag);
    if (piece != nullptr && piece->IsCreature()) {
        m_state.Cell(tag).pieceId = m_tables.Piece(PieceKind::Tomb, 1)->id;
    }
    return true;
}

// A seed grows into the piece that completes a merge with its neighbours; one that never grew
// leaves a stone.
bool TurnRunner::TriggerSeed(int tag, BuffState& buff) {
    ++buff.triggerCount;
    const std::vector<int> candidates = GrowablePieces(tag);
    if (!candidates.empty()) {
        const int grown = ChooseGrowth(candidates);
        // Whatever stood on the cell is collected first, so a piece with a drop is not lost.
        CastPickupSkill(tag);
        Emit(EventKind::Grown, tag, grown);
        SetPiece(tag, grown, 0);
        return true;
    }
    if (buff.triggerCount == 1) {
        const int stone = m_tables.Piece(PieceKind::Stone, 1)->id;
        CountPiecesMade(stone, 1);
        Emit(EventKind::Grown, tag, stone);
        SetPiece(tag, stone, 0);
    }
    return false;
}

std::vector<int> TurnRunner::GrowablePieces(int tag) const {
    auto mergeablePiece = [this](int neighbor) -> const PieceRow* {
        if (neighbor == BoardShape::kNoCell) {
            return nullptr;
        }
        const PieceRow* piece = PieceOn(neighbor);
        return piece != nullptr && piece->mergeable ? piece : nullptr;
    };
    CountList counts;
    for (int neighbor : BoardShape::Get().Neighbors(tag)) {
        if (const PieceRow* piece = mergeablePiece(neighbor)) {
            ++CountOf(counts, piece->id);
        }
    }
    // A piece only one neighbour holds still completes a merge when that neighbour's group has
    // another member; the seed's own cell is in that group when it holds the same piece.
    const CountList neighborCounts = counts;
    const int own = m_state.Cell(tag).pieceId;
    for (int neighbor : BoardShape::Get().Neighbors(tag)) {
        const PieceRow* piece = mergeablePiece(neighbor);
        if (piece == nullptr || CountIn(neighborCounts, piece->id) != 1) {
            continue;
        }
        int groupSize = static_cast<int>(ConnectedGroup(neighbor).size());
        if (own != 0 && own == piece->id) {
            --groupSize;
        }
        CountOf(counts, piece->id) = groupSize;
    }
    std::vector<int> candidates;
    for (const auto& [id, count] : counts) {
        if (count > 1) {
            candidates.push_back(id);
        }
    }
    return candidates;
}

// The tomb just below the top wins (its merge makes the best drop); then pieces that carry or
// will carry a drop, lowest level first; then the lowest level, the lower kind among equals.
// Earlier candidates win every remaining tie.
int TurnRunner::ChooseGrowth(const std::vector<int>& candidates) const {
    const int tombBelowTop = m_tables.MaxLevel(PieceKind::Tomb) - 1;
    for (int id : candidates) {
        const PieceRow& piece = RequirePiece(id);
        if (piece.kind == PieceKind::Tomb && piece.level == tombBelowTop) {
            return id;
        }
    }
    auto lowest = [this](const std::vector<int>& ids, bool tieOnKind) {
        const PieceRow* best = nullptr;
        for (int id : ids) {
            const PieceRow& candidate = RequirePiece(id);
            const bool better =
                best == nullptr || candidate.level < best->level ||
                (tieOnKind && candidate.level == best->level && candidate.kind < best->kind);
            if (better) {
                best = &candidate;
            }
        }
        return best->id;
    };
    std::vector<int> dropping;
    for (int id : candidates) {
        const PieceRow& piece = RequirePiece(id);
        if (piece.dropId > 0 || m_tables.NextLevel(piece, 1).dropId > 0) {
            dropping.push_back(id);
        }
    }
    if (!dropping.empty()) {
        return lowest(dropping, false);
    }
    return lowest(candidates, true);
}

}  // namespace hexmerge::model
