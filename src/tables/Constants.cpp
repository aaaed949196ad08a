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

void Constants::Init() {
    const ConstantTableReader table;
    m_step = table.GetInt("step");
    m_maxStep = table.GetInt("maxStep");
    m_secondsPerStep = static_cast<std::int64_t>(table.GetInt("addStepTime"));
    m_topBasicScoreFactor = static_cast<float>(table.GetInt("maxLvBasicsScoreCoeff")) / 100.0f;
    m_scoreBonusPercent = table.GetInt("maxLvTombScoreCoeff");
    m_rescueSteps = table.GetInt("lookAdverrAddStep");
    m_watchTurnsPerWatch = table.GetInt("useWatchAddStep");
    m_refillTraps = table.GetInt("lookAdvertAddTrap");
    m_refillWatches = table.GetInt("lookAdvertAddWatch");
    m_refillBombs = table.GetInt("lookAdvertAddBomb");
    m_refillRefreshes = table.GetInt("lookAdvertAddRefresh");
}

}  // namespace hexmerge
