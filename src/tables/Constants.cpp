// The tuning constants, read once at start-up.
#include "tables/Constants.h"

#include <memory>

#include "tables/ConstantTableReader.h"

namespace hexmerge {

namespace {

std::unique_ptr<Constants>& Slot() {
    static std::unique_ptr<Constants> s_instance;
    return s_instance;
}

}  // namespace

Constants& Constants::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Constants());
    }
    return *slot;
}

void Constants::ResetInstance() {
    Slot().reset();
}

// Step counts, periods and grants below zero make no game: the step clock would run backwards
// and a grant would take items away.
void Constants::Init() {
    const ConstantTableReader table;
    m_step = table.GetNonNegativeInt("step");
    m_maxStep = table.GetNonNegativeInt("maxStep");
    m_secondsPerStep = static_cast<std::int64_t>(table.GetNonNegativeInt("addStepTime"));
    m_topBasicScoreFactor = static_cast<float>(table.GetInt("maxLvBasicsScoreCoeff")) / 100.0f;
    m_scoreBonusPercent = table.GetInt("maxLvTombScoreCoeff");
    m_rescueSteps = table.GetNonNegativeInt("lookAdverrAddStep");
    m_watchTurnsPerWatch = table.GetNonNegativeInt("useWatchAddStep");
    m_refillTraps = table.GetNonNegativeInt("lookAdvertAddTrap");
    m_refillWatches = table.GetNonNegativeInt("lookAdvertAddWatch");
    m_refillBombs = table.GetNonNegativeInt("lookAdvertAddBomb");
    m_refillRefreshes = table.GetNonNegativeInt("lookAdvertAddRefresh");
}

}  // namespace hexmerge
