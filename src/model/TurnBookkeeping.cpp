// The game's counters and slots: draws of new pieces, score, steps, watch, the item library,
// the statistics, and the item bar.
#include <algorithm>
#include <string>

#include "engine/core/Math.h"
#include "model/TurnRunner.h"

namespace hexmerge::model {

// Draws the next current piece and closes the draw; a draw that yields nothing keeps the
// current piece.
void TurnRunner::DrawNewPiece() {
    const int drawn = DrawPiece();
    if (drawn == 0) {
        ReportEmptyDraw();
    }
    CloseDraw(drawn);
}

// The first tier whose threshold reaches the score, else the last; null without tiers.
const WeightTier* TurnRunner::TierInForce() const {
    const std::vector<WeightTier>& tiers = m_tables.weightTiers;
    for (const WeightTier& tier : tiers) {
        if (tier.threshold >= m_state.score) {
            return &tier;
        }
    }
    return tiers.empty() ? nullptr : &tiers.back();
}

// One weighted draw from the tier in force; 0 when its weights in force add up to nothing.
int TurnRunner::DrawPiece() {
    const WeightTier* tier = TierInForce();
    if (tier == nullptr) {
        return 0;
    }
    auto weightInForce = [this](const WeightCandidate& candidate) {
        return candidate.fearsWatch && m_state.watch > 0 ? 0 : candidate.weight;
    };
    std::int32_t total = 0;
    for (const WeightCandidate& candidate : tier->candidates) {
        total += weightInForce(candidate);
    }
    const std::int32_t roll = m_state.random.Range(0, total);
    std::int32_t runningSum = 0;
    for (const WeightCandidate& candidate : tier->candidates) {
        runningSum += weightInForce(candidate);
        if (roll < runningSum) {
            return candidate.pieceId;
        }
    }
    return 0;
}

// The watch turn is spent even when nothing was drawn, so a tier emptied by the watch serves
// again once the watch has run out.
void TurnRunner::CloseDraw(int drawn) {
    if (drawn != 0) {
        m_state.currentPiece = drawn;
        CountOf(m_state.statistics.drawnPieces, drawn) =
            engine::SaturatingAdd(CountOf(m_state.statistics.drawnPieces, drawn), 1);
        m_state.statistics.stepsUsed = engine::SaturatingAdd(m_state.statistics.stepsUsed, 1);
    }
    SetStep(m_state.step - 1);
    SetWatch(m_state.watch - 1);
    Emit(EventKind::CurrentChanged, 0, m_state.currentPiece);
}

void TurnRunner::ReportEmptyDraw() {
    const WeightTier* tier = TierInForce();
    const std::string tierName =
        tier != nullptr ? "the tier of score " + std::to_string(tier->threshold) : "no tier";
    const std::string kept =
        m_state.currentPiece != 0 ? std::to_string(m_state.currentPiece) : "none";
    const std::string when = " at score " + std::to_string(m_state.score) + " with watch " +
                             std::to_string(m_state.watch);
    LogError("Configer/RamdomWeight: " + tierName + " has no candidate of positive weight" + when +
             "; this is a configuration fault of the weight table." + " The current piece stays " +
             kept + ".");
}

// Drawing before anything moves lets an empty draw leave both slots as they were.
void TurnRunner::SwapCurrentAndStored() {
    if (m_state.storedPiece != 0) {
        std::swap(m_state.currentPiece, m_state.storedPiece);
        Emit(EventKind::StoredChanged, 0, m_state.storedPiece);
        Emit(EventKind::CurrentChanged, 0, m_state.currentPiece);
        return;
    }
    const int drawn = DrawPiece();
    if (drawn == 0) {
        ReportEmptyDraw();
        return;
    }
    m_state.storedPiece = std::exchange(m_state.currentPiece, 0);
    Emit(EventKind::StoredChanged, 0, m_state.storedPiece);
    CloseDraw(drawn);
}

void TurnRunner::SetScore(std::int32_t score) {
    m_state.score = score;
    Emit(EventKind::ScoreChanged, 0, 0, score);
}

void TurnRunner::AddScore(std::int32_t amount) {
    SetScore(engine::SaturatingAdd(m_state.score, amount));
}

// The step counter is held at its configured maximum: every write stores that.
void TurnRunner::SetStep(std::int32_t /*value*/) {
    m_state.step = m_tables.constants.maxStep;
    Emit(EventKind::StepChanged, 0, 0, m_state.step);
}

void TurnRunner::SetWatch(std::int32_t value) {
    m_state.watch = std::max(value, 0);
    Emit(EventKind::WatchChanged, 0, 0, m_state.watch);
}

void TurnRunner::SetReadyPiece(int pieceId) {
    m_state.readyPiece = pieceId;
    Emit(EventKind::ReadyChanged, 0, pieceId);
}

void TurnRunner::SetCurrentPiece(int pieceId) {
    m_state.currentPiece = pieceId;
    Emit(EventKind::CurrentChanged, 0, pieceId);
}

void TurnRunner::AddLibraryItem(int itemId, std::int32_t count) {
    auto it = std::find_if(m_state.library.begin(), m_state.library.end(),
                           [itemId](const auto& entry) { return entry.first == itemId; });
    if (it == m_state.library.end()) {
        m_state.library.emplace_back(itemId, 0);
        it = std::prev(m_state.library.end());
    }
    it->second = engine::SaturatingAdd(it->second, count);
    Emit(EventKind::LibraryChanged, 0, itemId, it->second);
}

void TurnRunner::RemoveLibraryItem(int itemId) {
    auto it = std::find_if(m_state.library.begin(), m_state.library.end(),
                           [itemId](const auto& entry) { return entry.first == itemId; });
    if (it == m_state.library.end() || it->second <= 0) {
        return;
    }
    it->second -= 1;
    Emit(EventKind::LibraryChanged, 0, itemId, it->second);
}

void TurnRunner::CountSkillUse(int skillId) {
    const std::vector<int>& counted = m_tables.countedSkills;
    if (std::find(counted.begin(), counted.end(), skillId) == counted.end()) {
        return;
    }
    std::int32_t& uses = CountOf(m_state.statistics.skillUses, skillId);
    uses = engine::SaturatingAdd(uses, 1);
}

void TurnRunner::CountPiecesMade(int pieceId, std::int32_t count) {
    std::int32_t& made = CountOf(m_state.statistics.piecesMade, pieceId);
    made = engine::SaturatingAdd(made, count);
}

void TurnRunner::CountMerge() {
    m_state.statistics.mergeCount = engine::SaturatingAdd(m_state.statistics.mergeCount, 1);
}

void TurnRunner::CountRewardView() {
    m_state.statistics.rewardViews = engine::SaturatingAdd(m_state.statistics.rewardViews, 1);
}

// ---- The item bar --------------------------------------------------------------------------

// Choosing again releases; an empty item offers its one refill of the game.
void TurnRunner::TapBarItem(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_tables.barItems.size())) {
        return;
    }
    if (m_state.readyPiece != 0) {
        return;
    }
    const int itemId = m_tables.barItems[slot];
    if (itemId == m_state.chosenItem) {
        ReleaseItem();
        return;
    }
    if (m_state.LibraryCount(itemId) == 0) {
        OfferRefill(itemId, slot);
        return;
    }
    ChooseItem(itemId);
}

void TurnRunner::ChooseItem(int itemId) {
    m_state.chosenItem = itemId;
    Emit(EventKind::ItemChosen, 0, itemId);
}

void TurnRunner::ReleaseItem() {
    const int released = std::exchange(m_state.chosenItem, 0);
    Emit(EventKind::ItemReleased, 0, released);
}

void TurnRunner::CancelItemSelection() {
    if (m_state.chosenItem != 0 && m_state.readyPiece == 0) {
        ReleaseItem();
    }
}

void TurnRunner::OfferRefill(int itemId, int /*slot*/) {
    const std::vector<int>& refilled = m_state.refilledItems;
    if (std::find(refilled.begin(), refilled.end(), itemId) != refilled.end()) {
        Ask(Question::AlreadyRefilled);
        return;
    }
    Ask(Question::RefillOffer, itemId);
}

}  // namespace hexmerge::model
