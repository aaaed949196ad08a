// A copy of the game a policy tries its moves on, played with the real rules.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "model/Rules.h"

namespace hexmerge::sim {

// What a tried move did.
struct TrialOutcome {
    int points = 0;  // what the move added to the score
    // The points of the merges at the tapped cell: the placed piece's own chain, which runs before
    // any creature moves and so owes nothing to chance.
    int chainPoints = 0;
    int merges = 0;        // the merges it set off, chains and creatures' tombs included
    int largestGroup = 0;  // the largest group of equal pieces the tapped cell's piece joined
};

// The game as a policy may know it. The draws of new pieces, the creatures' moves and the drops
// are chance a player cannot see coming: the copy draws from a random source of its own, seeded
// from what the screen shows, so every move tried from one position meets the same luck and none
// of them profits from knowing the real game's next draw.
class TrialGame {
public:
    TrialGame(model::PlayState state, const model::RuleTables& tables);

    const model::PlayState& State() const { return m_state; }
    const model::RuleTables& Tables() const { return *m_tables; }
    // Null for an empty cell.
    const model::PieceRow* PieceAt(int tag) const;
    const std::vector<int>& EmptyCells() const { return m_emptyCells; }
    int EmptyNeighborCount(int tag) const;

    // Plays `actions` in turn on a copy and tells what they did; the group is that of the last
    // tap's cell.
    TrialOutcome Try(std::initializer_list<model::Action> actions) const;
    // The copy after `actions`, its chance going on from where this one's stands.
    TrialGame After(std::initializer_list<model::Action> actions) const;

    // The seed of the copy's chance: a hash of what the screen shows, never of the real source.
    static std::uint32_t ChanceSeed(const model::PlayState& state);

private:
    struct KeepChance {};
    TrialGame(model::PlayState state, const model::RuleTables& tables, KeepChance);

    void ListEmptyCells();
    model::PlayState CopyToTry() const;
    // Plays `actions` on `state`; the outcome's points and merges count from `state` as given.
    TrialOutcome PlayOn(model::PlayState& state,
                        std::initializer_list<model::Action> actions) const;
    int GroupSize(const model::PlayState& state, int tag) const;

    model::PlayState m_state;
    const model::RuleTables* m_tables;
    std::uint32_t m_chanceSeed = 0;
    std::vector<int> m_emptyCells;
    // The copies' chance, seeded and drawn from once at the first move tried: a fresh generator
    // refills its whole block at its first draw, and this way it does so once per position, not
    // once per tried move, and never for a player who tries nothing.
    mutable std::optional<engine::RandomSource> m_chanceToTry;
};

}  // namespace hexmerge::sim
