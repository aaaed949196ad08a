#pragma once

#include <string>

namespace hexmerge {

// The names of pieces and skills as the player reads them, in the language of the text table:
// piece id N has the text id kPieceNameBase + N and skill id N the text id kSkillNameBase + N.
// The table's own name is the fallback for an id the text table does not name, so every screen
// that names a piece names it the same way.
namespace PieceNames {
inline constexpr int kPieceNameBase = 1000;
inline constexpr int kSkillNameBase = 800;

std::string OfPiece(int pieceId);
std::string OfSkill(int skillId);
}  // namespace PieceNames

}  // namespace hexmerge
