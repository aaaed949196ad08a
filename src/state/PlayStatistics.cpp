// The counts of what happened in the current game, for the statistics panels and the save.
#include "state/PlayStatistics.h"

#include "engine/core/Math.h"
#include "model/CountList.h"
#include "state/SavedGame.h"

#include <algorithm>
#include <memory>

namespace hexmerge {
namespace {
// Without a current saved game the write is skipped, and the counts stay in memory only.
void WriteToSave() {
    if (SavedGame* saved = SavedGame::Current()) {
        saved->WriteStatistics();
    }
}

std::unique_ptr<PlayStatistics>& Slot() {
    static std::unique_ptr<PlayStatistics> s_instance;
    return s_instance;
}

}  // namespace

PlayStatistics& PlayStatistics::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new PlayStatistics());
    }
    return *slot;
}

void PlayStatistics::ResetInstance() {
    Slot().reset();
}

void PlayStatistics::CountRewardView() {
    m_rewardViews = engine::SaturatingAdd(m_rewardViews, 1);
    WriteToSave();
}

void PlayStatistics::CountMerge() {
    m_mergeCount = engine::SaturatingAdd(m_mergeCount, 1);
    WriteToSave();
}

// Both the piece's count and the step count change before the single write, so the save does not
// receive one without the other.
void PlayStatistics::CountDraw(int pieceId) {
    std::int32_t& draws = model::CountOf(m_drawnPieces, pieceId);
    draws = engine::SaturatingAdd(draws, 1);
    m_stepsUsed = engine::SaturatingAdd(m_stepsUsed, 1);
    WriteToSave();
}

void PlayStatistics::CountSkillUse(int skillId) {
    // An untracked id, such as 1 or 5, neither creates an entry nor triggers a write.
    const bool tracked =
        std::find(m_countedSkills.begin(), m_countedSkills.end(), skillId) != m_countedSkills.end();
    if (tracked) {
        std::int32_t& uses = model::CountOf(m_skillUses, skillId);
        uses = engine::SaturatingAdd(uses, 1);
        WriteToSave();
    }
}

void PlayStatistics::CountPiecesMade(int pieceId, int num) {
    std::int32_t& made = model::CountOf(m_piecesMade, pieceId);
    made = engine::SaturatingAdd(made, num);
    WriteToSave();
}

// Walks the tracked ids rather than the recorded uses, so skills not yet used appear too. Recorded
// uses of 7 twice and then 2 once give 2:1, 3:0, 4:0, 6:0, 7:2, and 0 for the rest.
PlayStatistics::CountList PlayStatistics::SkillUses() const {
    CountList counts;
    for (int skillId : m_countedSkills) {
        counts.emplace_back(skillId, model::CountIn(m_skillUses, skillId));
    }
    return counts;
}

PlayStatistics::CountList PlayStatistics::DrawnPieces() const {
    // Sorting works on a copy, which leaves m_drawnPieces in insertion order. Entries 5:2, 3:1
    // come back as 3:1, 5:2.
    CountList counts = m_drawnPieces;
    std::sort(counts.begin(), counts.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return counts;
}

}  // namespace hexmerge
