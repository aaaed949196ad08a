/*
 * Hands the configured coefficient to the cell along with a callback that reports success, so
 * completion comes from the cell, not from Cast.
 */
#include "skills/Skill_AddCheckerScore.h"

#include <utility>

#include "board/Checker.h"
#include "tables/Data_Constant.h"

namespace hexmerge {

void Skill_AddCheckerScore::Cast(Checker* checker, CompleteCallback callback) {
    // The callback is moved into the lambda because it has to outlive this call.
    checker->AddScoreCoefficient(Data_Constant::Instance().m_maxLvTombScoreCoeff,
                                 [callback = std::move(callback)] { Report(callback, true); });
}

}  // namespace hexmerge
