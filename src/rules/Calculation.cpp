/*
 * Turns groups of cells into whole-number scores. A merge adds up the members after the first two
 * and the resulting piece, then scales that sum by the merge cell's percentage; a bomb adds the
 * plain score of each occupied cell. Both add the same board bonus and drop the fraction only at
 * the end.
 */
#include "rules/Calculation.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "rules/GameLogic.h"
#include "state/Data.h"
#include "tables/Data_Constant.h"

namespace hexmerge {
namespace {
// Merge and bomb scores are computed in single precision and truncated toward zero.
int Truncate(float value) {
    return static_cast<int>(value);
}

constexpr std::size_t kUnscoredGroupMembers = 2;
}  // namespace

int Calculation::CalculationScore(const std::vector<Checker*>& sameChckerList,
                                  const PieceData* nextLevel, const Checker* fitOnChecker) {
    float sum = 0;
    for (std::size_t i = kUnscoredGroupMembers; i < sameChckerList.size(); ++i) {
        sum += static_cast<float>(sameChckerList[i]->m_pieceData->m_score);
    }
    sum += static_cast<float>(nextLevel->m_score);
    // Four pieces of 20 becoming one of 100 on a cell with coefficient 150 give (20 + 20 + 100) *
    // 1.5 = 210. The bonus follows after this line, so the merge cell's coefficient does not scale
    // it.
    sum *= static_cast<float>(fitOnChecker->m_scoreCoefficient) / 100.0f;
    sum += s_SceneAddScore();
    return Truncate(sum);
}

int Calculation::CalculationBombScore(const std::vector<Checker*>& chckerList) {
    float sum = 0;
    for (const Checker* cell : chckerList) {
        if (cell->m_pieceData != nullptr) {
            sum += static_cast<float>(cell->m_pieceData->m_score);
        }
    }
    sum += s_SceneAddScore();
    return Truncate(sum);
}

float Calculation::s_SceneAddScore() {
    // Without a running game there is no board to walk, so the bonus is zero.
    if (GameLogic::Instance == nullptr) {
        return 0;
    }
    const int topLevel = Data::Instance().GetMaxLv(PieceType::Basics);
    float sum = 0;
    for (const Checker* cell : GameLogic::Instance->m_cherkerList) {
        const PieceData* piece = cell->m_pieceData;
        if (piece != nullptr && piece->m_type == PieceType::Basics && piece->m_lv == topLevel) {
            sum += static_cast<float>(piece->m_score * cell->m_scoreCoefficient) / 100.0f;
        }
    }
    return sum * Data_Constant::Instance().m_maxLvBasicsScoreCoeff;
}

}  // namespace hexmerge
