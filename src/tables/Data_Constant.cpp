/*
 * Keeps the tuning constants in one object that Instance builds on first use. Init fills the
 * fields by asking a ConstantDecode, which lives only for that call, for one named constant after
 * another, so it has to run before the fields hold table values.
 */
#include "tables/Data_Constant.h"

#include <memory>

#include "tables/ConstantDecode.h"

namespace hexmerge {

namespace {

std::unique_ptr<Data_Constant>& Slot() {
    static std::unique_ptr<Data_Constant> s_instance;
    return s_instance;
}

}  // namespace

Data_Constant& Data_Constant::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Data_Constant());
    }
    return *slot;
}

void Data_Constant::ResetInstance() {
    Slot().reset();
}

void Data_Constant::Init() {
    const ConstantDecode table;
    m_step = table.GetInt("step");
    m_maxStep = table.GetInt("maxStep");
    m_addStepSpaceTime = static_cast<std::int64_t>(table.GetInt("addStepTime"));
    // The table gives this one in percent: 150 becomes 1.5. Dividing by 100.0f keeps the fraction
    // that an integer division would drop.
    m_maxLvBasicsScoreCoeff = static_cast<float>(table.GetInt("maxLvBasicsScoreCoeff")) / 100.0f;
    m_maxLvTombScoreCoeff = table.GetInt("maxLvTombScoreCoeff");
    m_lookAdverrAddStep = table.GetInt("lookAdverrAddStep");
    m_useWatchAddStep = table.GetInt("useWatchAddStep");
    m_lookAdvertAddTrap = table.GetInt("lookAdvertAddTrap");
    m_lookAdvertAddWatch = table.GetInt("lookAdvertAddWatch");
    m_lookAdvertAddBomb = table.GetInt("lookAdvertAddBomb");
    m_lookAdvertAddRefresh = table.GetInt("lookAdvertAddRefresh");
}

}  // namespace hexmerge
