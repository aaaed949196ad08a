// The bomb: clears a cell and its six neighbours for points, picking up drops first.
#include "skills/BombSkill.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/core/Math.h"
#include "rules/ScoreFormulas.h"
#include "skills/SkillManager.h"
#include "state/GameState.h"
#include "ui/BoardEffects.h"
#include "ui/MainScreen.h"
#include "ui/ScorePopup.h"

namespace hexmerge {
namespace {
constexpr int kPickupSkillId = 1;

// What the player sees of the blast. Called just before the area is emptied, so the copies that
// fade show what was there.
void ShowBlast(const BoardCell* centre, const std::vector<BoardCell*>& areaList, int score) {
    MainScreen* screen = MainScreen::Instance;
    if (screen == nullptr) {
        return;
    }
    const engine::Vec3 at = centre->gameObject().worldPosition();
    if (BoardEffects* effects = screen->m_boardEffects) {
        effects->Blast(at);
        for (const BoardCell* cell : areaList) {
            effects->Vanish(*cell);
        }
    }
    if (screen->m_scorePopup != nullptr && score > 0) {
        screen->m_scorePopup->Play(score, at);
    }
}
}  // namespace

void BombSkill::Cast(BoardCell* centre, CompleteCallback callback) {
    const std::vector<BoardCell*> areaList = GetArea(centre);
    if (CountPlainPieces(areaList) == 0) {
        Report(callback, false);
        return;
    }
    for (BoardCell* cell : areaList) {
        if (cell->m_pieceData->m_dropId > 0) {
            SkillManager::Instance().CastSkill(cell, kPickupSkillId, nullptr);
        }
    }
    // Scored after the pickups, which left their cells empty.
    const int score = ScoreFormulas::BombScore(areaList);
    ShowBlast(centre, areaList, score);
    for (BoardCell* cell : areaList) {
        cell->SetPiece(nullptr, 0);
    }
    GameState& data = GameState::Instance();
    data.SetScore(engine::SaturatingAdd(data.Score(), score));
    Report(callback, true);
}

std::vector<BoardCell*> BombSkill::GetArea(BoardCell* centre) {
    std::vector<BoardCell*> areaList;
    if (centre->m_pieceData != nullptr) {
        areaList.push_back(centre);
    }
    for (BoardCell* neighbor : centre->m_neighbors) {
        if (neighbor != nullptr && neighbor->m_pieceData != nullptr) {
            areaList.push_back(neighbor);
        }
    }
    return areaList;
}

// Pieces with a negative drop id are destroyed and scored like plain ones, yet only a drop id of
// exactly 0 makes the area worth a bomb.
int BombSkill::CountPlainPieces(const std::vector<BoardCell*>& areaList) {
    int count = 0;
    for (const BoardCell* cell : areaList) {
        if (cell->m_pieceData->m_dropId == 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace hexmerge
