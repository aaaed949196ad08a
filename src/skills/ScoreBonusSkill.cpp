// The score bonus: raises the score coefficient of the cell it is cast on.
#include "skills/ScoreBonusSkill.h"

#include <utility>

#include "board/BoardCell.h"
#include "tables/Constants.h"

namespace hexmerge {

void ScoreBonusSkill::Cast(BoardCell* cell, CompleteCallback callback) {
    cell->AddScoreCoefficient(Constants::Instance().m_scoreBonusPercent,
                              [callback = std::move(callback)] { Report(callback, true); });
}

}  // namespace hexmerge
