// Piece and skill names from the text table, with the tables' own names as the fallback.
#include "ui/PieceNames.h"

#include "board/PieceData.h"
#include "board/SkillData.h"
#include "board/SkillTable.h"
#include "state/GameState.h"
#include "tables/Texts.h"

namespace hexmerge::PieceNames {
namespace {
std::string Translated(int textId, const std::string& fallback) {
    std::string text = Texts::Instance().GetContent(textId);
    return text.empty() ? fallback : text;
}
}  // namespace

std::string OfPiece(int pieceId) {
    const PieceData* piece = GameState::Instance().GetPieceData(pieceId);
    return Translated(kPieceNameBase + pieceId, piece != nullptr ? piece->m_name : std::string());
}

std::string OfSkill(int skillId) {
    const SkillData* skill = SkillTable::Instance().GetSkillData(skillId);
    return Translated(kSkillNameBase + skillId, skill != nullptr ? skill->m_name : std::string());
}

}  // namespace hexmerge::PieceNames
