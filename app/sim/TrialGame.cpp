// Moves tried with the real rules on a copy of the game that has chance of its own.
#include "TrialGame.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hexmerge::sim {
namespace {

// Mixes whole values in, each with a multiply and a shift, as a 64-bit hash of SplitMix's kind.
class StateHash {
public:
    // The multiply carries low bits upward and the shift brings high bits back down. Each value is
    // mixed into the result of those before it, so the order counts: the same pieces on other
    // cells give another hash.
    void Add(std::int64_t value) {
        m_hash = (m_hash ^ static_cast<std::uint64_t>(value)) * 0xBF58476D1CE4E5B9ull;
        m_hash ^= m_hash >> 31;
    }
    // Mixes once more without changing the hash, then takes the upper half, which the multiply
    // stirs best.
    std::uint32_t Seed() const {
        const std::uint64_t mixed = (m_hash ^ (m_hash >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>(mixed >> 32);
    }

private:
    // The start must not be zero: zeros added to a zero hash would leave it zero, and an empty
    // cell adds a zero.
    std::uint64_t m_hash = 0x9E3779B97F4A7C15ull;
};

// Copying a generator costs less than seeding one.
const engine::RandomSource& BlankSource() {
    static const engine::RandomSource blank;
    return blank;
}

}  // namespace

// The seed is taken from m_state, since `state` has been moved from by then; this relies on
// m_state being declared before m_chanceSeed.
TrialGame::TrialGame(model::PlayState state, const model::RuleTables& tables)
    : m_state(std::move(state)), m_tables(&tables), m_chanceSeed(ChanceSeed(m_state)) {
    // The real source leaves the copy at once; the copy's own is seeded when a move is tried.
    m_state.random = BlankSource();
    ListEmptyCells();
}

// Used by After: the random source inside `state` goes on as the chance for further tries, so
// m_chanceSeed stays 0 and is not read.
TrialGame::TrialGame(model::PlayState state, const model::RuleTables& tables, KeepChance)
    : m_state(std::move(state)), m_tables(&tables), m_chanceToTry(m_state.random) {
    ListEmptyCells();
}

std::uint32_t TrialGame::ChanceSeed(const model::PlayState& state) {
    StateHash hash;
    for (const model::CellState& cell : state.cells) {
        hash.Add(cell.pieceId);
        for (const model::BuffState& buff : cell.buffs) {
            hash.Add(buff.id);
        }
    }
    // The casts give the list one element type. With score and turn number in the hash, the same
    // board on a later turn meets other luck.
    for (std::int64_t value : {std::int64_t{state.currentPiece}, std::int64_t{state.storedPiece},
                               std::int64_t{state.readyPiece}, std::int64_t{state.chosenItem},
                               std::int64_t{state.score}, std::int64_t{state.turnNumber}}) {
        hash.Add(value);
    }
    for (const auto& [item, count] : state.library) {
        hash.Add(item);
        hash.Add(count);
    }
    return hash.Seed();
}

// Both constructors call this last. m_state does not change afterwards, so the list stays true for
// the life of the object.
void TrialGame::ListEmptyCells() {
    m_emptyCells.clear();
    for (int tag = 1; tag <= model::BoardShape::kCellCount; ++tag) {
        if (m_state.Cell(tag).IsEmpty()) {
            m_emptyCells.push_back(tag);
        }
    }
}

const model::PieceRow* TrialGame::PieceAt(int tag) const {
    const int id = m_state.Cell(tag).pieceId;
    return id != 0 ? m_tables->Piece(id) : nullptr;
}

int TrialGame::EmptyNeighborCount(int tag) const {
    int count = 0;
    for (int neighbor : model::BoardShape::Get().Neighbors(tag)) {
        // The neighbour list can hold kNoCell, which must be ruled out before Cell() is asked.
        count += neighbor != model::BoardShape::kNoCell && m_state.Cell(neighbor).IsEmpty() ? 1 : 0;
    }
    return count;
}

model::PlayState TrialGame::CopyToTry() const {
    if (!m_chanceToTry) {
        // The first draw is spent here, before any copy is made, so the moves tried start from the
        // second.
        m_chanceToTry.emplace(m_chanceSeed);
        m_chanceToTry->Value();
    }
    model::PlayState copy = m_state;
    // Copied by value: playing the move advances the copy's source and leaves m_chanceToTry where
    // it was for the next try.
    copy.random = *m_chanceToTry;
    return copy;
}

TrialOutcome TrialGame::Try(std::initializer_list<model::Action> actions) const {
    model::PlayState copy = CopyToTry();
    return PlayOn(copy, actions);
}

// The outcome is dropped and the played state kept. KeepChance matters here: the public
// constructor would replace the advanced source with one seeded from the new position.
TrialGame TrialGame::After(std::initializer_list<model::Action> actions) const {
    model::PlayState copy = CopyToTry();
    PlayOn(copy, actions);
    return TrialGame(std::move(copy), *m_tables, KeepChance{});
}

TrialOutcome TrialGame::PlayOn(model::PlayState& state,
                               std::initializer_list<model::Action> actions) const {
    TrialOutcome outcome;
    const std::int32_t scoreBefore = state.score;
    int tapped = 0;
    for (const model::Action& action : actions) {
        for (const model::Event& event : model::Play(state, action, *m_tables)) {
            if (event.kind != model::EventKind::MergeStarted) {
                continue;
            }
            ++outcome.merges;
            // Merges elsewhere, or set off by an action other than a tap, count in `merges` but
            // not in the chain.
            if (event.cell == action.cell && action.kind == model::ActionKind::TapCell) {
                outcome.chainPoints += event.amount;
                // The cells that fly onto the merged cell, and the cell itself.
                outcome.largestGroup =
                    std::max(outcome.largestGroup, static_cast<int>(event.cells.size()) + 1);
            }
        }
        tapped = action.kind == model::ActionKind::TapCell ? action.cell : tapped;
    }
    // Taken from the score itself, so it includes whatever the actions paid besides merges.
    outcome.points = state.score - scoreBefore;
    // Also measures the piece left on the tapped cell at the end. A piece placed beside one equal
    // piece, with no merge, gives 2; a tapped cell that ended empty gives 0, which the 1 raises.
    if (tapped != 0) {
        outcome.largestGroup = std::max({outcome.largestGroup, GroupSize(state, tapped), 1});
    }
    return outcome;
}

// The connected cells holding the same mergeable piece as `tag` (0 for an empty cell).
int TrialGame::GroupSize(const model::PlayState& state, int tag) const {
    const int piece = state.Cell(tag).pieceId;
    const model::PieceRow* row = piece != 0 ? m_tables->Piece(piece) : nullptr;
    // A piece that cannot merge is a group of one, even beside its equals.
    if (row == nullptr || !row->mergeable) {
        return piece != 0 ? 1 : 0;
    }
    // Tags start at 1, hence the extra slot.
    std::array<bool, model::BoardShape::kCellCount + 1> seen{};
    std::vector<int> group{tag};
    seen[static_cast<std::size_t>(tag)] = true;
    // `group` is both result and queue: cells found are appended and visited later. The index
    // stays good when push_back moves the vector's storage, which an iterator would not.
    for (std::size_t next = 0; next < group.size(); ++next) {
        for (int neighbor : model::BoardShape::Get().Neighbors(group[next])) {
            if (neighbor != model::BoardShape::kNoCell &&
                !seen[static_cast<std::size_t>(neighbor)] &&
                state.Cell(neighbor).pieceId == piece) {
                // Marked when queued, not when visited, so a cell reached from two sides is
                // counted once.
                seen[static_cast<std::size_t>(neighbor)] = true;
                group.push_back(neighbor);
            }
        }
    }
    return static_cast<int>(group.size());
}

}  // namespace hexmerge::sim
