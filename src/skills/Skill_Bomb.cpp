#include "skills/Skill_Bomb.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "rules/Calculation.h"
#include "skills/SkillManager.h"
#include "state/Data.h"

namespace hexmerge {
namespace {
constexpr int kPickupSkillId = 1;
}

void Skill_Bomb::Cast(Checker* checker, CompleteCallback callback) {
    const std::vector<Checker*> areaList = GetAreaList(checker);
    if (CountPlainPieces(areaList) == 0) {
        Report(callback, false);
        return;
    }
    for (Checker* cell : areaList) {
        if (cell->m_pieceData->m_dropId > 0) {
            SkillManager::Instance().CastSkill(cell, kPickupSkillId, nullptr);
        }
    }
    // Scored after the pickups, which left their cells empty.
    const int score = Calculation::CalculationBombScore(areaList);
    for (Checker* cell : areaList) {
        cell->SetPiece(nullptr, 0);
    }
    Data& data = Data::Instance();
    data.m_Score(data.m_Score() + score);
    Report(callback, true);
}

std::vector<Checker*> Skill_Bomb::GetAreaList(Checker* checker) {
    std::vector<Checker*> areaList;
    if (checker->m_pieceData != nullptr) {
        areaList.push_back(checker);
    }
    for (Checker* neighbor : checker->m_neighbors) {
        if (neighbor != nullptr && neighbor->m_pieceData != nullptr) {
            areaList.push_back(neighbor);
        }
    }
    return areaList;
}

// Pieces with a negative drop id are destroyed and scored like plain ones, yet only a drop id of
// exactly 0 makes the area worth a bomb.
int Skill_Bomb::CountPlainPieces(const std::vector<Checker*>& areaList) {
    int count = 0;
    for (const Checker* cell : areaList) {
        if (cell->m_pieceData->m_dropId == 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace hexmerge
