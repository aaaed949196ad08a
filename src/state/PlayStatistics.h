#pragma once

#include "model/CountList.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace hexmerge {

// What happened in the current game, for the statistics panels.
class PlayStatistics {
public:
    // (key, count) pairs in insertion order.
    using CountList = model::CountList;

    static PlayStatistics& Instance();
    // Drops the singleton; the next Instance() starts from zero (between test cases).
    static void ResetInstance();

    std::int32_t m_rewardViews = 0;  // completed reward-gate views
    std::int32_t m_stepsUsed = 0;    // one per current piece drawn in a turn
    std::int32_t m_mergeCount = 0;   // merges
    CountList m_drawnPieces;         // piece id -> times drawn as the current piece
    CountList m_skillUses;           // tracked skill id -> times used by the player
    CountList m_piecesMade;          // piece id -> pieces of it that came into being
    // The skills whose use is counted; the pickup (1) and the score bonus (5) are not.
    const std::vector<int> m_countedSkills{2, 3, 4, 6, 7, 8, 9, 10};

    void CountRewardView();
    void CountMerge();
    // Counts a draw of `pieceId` as the current piece, and the step it used.
    void CountDraw(int pieceId);
    // Counts a use of `skillId` when it is tracked; ignores any other id.
    void CountSkillUse(int skillId);
    void CountPiecesMade(int pieceId, int num);

    // Every tracked skill, in tracking order, with its count or 0.
    CountList SkillUses() const;
    // The draws by piece, in ascending order of piece id.
    CountList DrawnPieces() const;
    // The pieces that came into being, in the order each first appeared.
    const CountList& PiecesMade() const { return m_piecesMade; }

private:
    PlayStatistics() = default;
};

}  // namespace hexmerge
