#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace hexmerge::model {

// The kinds of piece; the values are the piece table's, stored as a 32-bit integer in the tables
// and the saved game.
enum class PieceKind : std::int32_t {
    Special = 0,
    Basics = 1,
    Animal = 2,
    Bird = 3,
    Tomb = 4,
    Stone = 5,
    Skill = 6,
};

// One row of the piece table, as the rules need it.
struct PieceRow {
    int id = 0;
    PieceKind kind = PieceKind::Special;
    int level = 0;  // 1 for the first row of its kind, in table order
    int score = 0;
    bool mergeable = false;
    int skillId = 0;  // 0 for an ordinary piece, otherwise the skill cast in place of placing it
    int dropId = 0;   // above 0 when the piece can be collected for a drop

    bool IsCreature() const { return kind == PieceKind::Animal || kind == PieceKind::Bird; }
};

// One candidate of a score tier for the next current piece.
struct WeightCandidate {
    int pieceId = 0;
    std::int32_t weight = 0;
    // Creatures and the lowest basic piece are kept off the board while the watch runs.
    bool fearsWatch = false;
};

// The candidates in force up to a score (the first tier whose threshold reaches the score).
struct WeightTier {
    std::int32_t threshold = 0;
    std::vector<WeightCandidate> candidates;
};

// What one hit of a drop group grants: steps (kind 1) or library pieces (kind 2). Other kinds are
// kept as they were read, so the rules can report them.
struct DropGrant {
    int kind = 0;
    int pieceId = 0;
    int count = 0;
    int weight = 0;
};

// A group of a drop, tried `tries` times; every try that hits grants one of its items by weight.
struct DropGroup {
    float probability = 0;
    int tries = 1;
    std::vector<DropGrant> grants;
};

struct RuleConstants {
    std::int32_t freshSteps = 0;         // the step count a fresh game is read with
    std::int32_t maxStep = 0;            // what every write of the step counter stores
    std::int64_t secondsPerStep = 0;     // real time the step clock credits one step for
    float topBasicScoreFactor = 0;       // share of the top basic pieces' worth added to scores
    std::int32_t scoreBonusPercent = 0;  // percent the score-coefficient item adds to a cell
    std::int32_t rescueSteps = 0;        // steps the no-steps rescue adds
    std::int32_t watchTurnsPerWatch = 0;
    // Items a refill grants, by position on the item bar.
    std::array<std::int32_t, 4> refillAmounts{};
};

// Every table the rules read, fixed for the whole game: pieces, new-piece weights, drops,
// constants. A plain value: it can be copied and shared between any number of games.
class RuleTables {
public:
    // Appends a row; rows of one kind must come in level order (the row's level is set here).
    void AddPiece(PieceRow row);

    // Null for an id the table lacks.
    const PieceRow* Piece(int id) const;
    // Null when the kind has no such level.
    const PieceRow* Piece(PieceKind kind, int level) const;
    int MaxLevel(PieceKind kind) const;
    // The piece a group of `groupSize` equal pieces merges into: one level up for 3-4, two for
    // 5-6, three for more; the piece itself when its kind has no such level.
    const PieceRow& NextLevel(const PieceRow& piece, int groupSize) const;

    std::vector<WeightTier> weightTiers;  // in table order
    std::map<int, std::vector<DropGroup>> drops;
    RuleConstants constants;
    // The skills whose uses the statistics count, in their shown order.
    std::vector<int> countedSkills;
    // The library items of the item bar, in bar order (trap, watch, bomb, refresh).
    std::array<int, 4> barItems{};

private:
    // Piece ids are small numbers: a row is found by its id as an index, and only ids beyond
    // kDirectIds (or below 0) go through the map.
    static constexpr int kDirectIds = 1 << 14;

    std::vector<PieceRow> m_rows;
    std::vector<int> m_rowByDirectId;  // index into m_rows, -1 for none
    std::map<int, int> m_rowByOtherId;
    std::map<PieceKind, std::vector<int>> m_idsByKind;  // level order
};

// The pieces the rules name by id; a table without them cannot be played.
namespace piece_id {
constexpr int kAxe = 601;
constexpr int kBow = 602;
constexpr int kShovel = 603;
constexpr int kSeed = 604;
constexpr int kTrap = 605;
constexpr int kWatch = 606;
constexpr int kBomb = 607;
constexpr int kRefresh = 608;
}  // namespace piece_id

// The skills by id, as the piece table's `skill` attribute names them.
namespace skill_id {
constexpr int kPickup = 1;
constexpr int kAxe = 2;
constexpr int kBow = 3;
constexpr int kShovel = 4;
constexpr int kScoreBonus = 5;
constexpr int kSeed = 6;
constexpr int kTrap = 7;
constexpr int kWatch = 8;
constexpr int kBomb = 9;
constexpr int kRefresh = 10;
}  // namespace skill_id

// The buffs a cell can carry.
namespace buff_id {
constexpr int kSeed = 1;
constexpr int kTrap = 2;
}  // namespace buff_id

}  // namespace hexmerge::model
