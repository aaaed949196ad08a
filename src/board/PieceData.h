#pragma once

#include <string>

#include "board/PieceType.h"

namespace engine {
struct Sprite;
}

namespace hexmerge {

// One row of the piece table. Rows are built once when the table is read and are shared by
// `const PieceData*` afterwards; there is one row per id, so a row's address is its identity.
class PieceData {
public:
    int m_id = 0;
    std::string m_name;
    PieceType m_type = PieceType::Special;
    int m_level = 0;
    int m_score = 0;
    std::string m_background;
    std::string m_icon;  // the kind's icon folder, "/", the piece's icon name
    bool m_mergeable = false;
    int m_randomWeight = 0;
    int m_skillId = 0;  // 0 for an ordinary piece, otherwise the skill cast in place of placing
    int m_dropId = 0;   // above 0 when the piece can be collected for a drop

    const engine::Sprite* IconSprite() const;
    const engine::Sprite* BackgroundSprite() const;
    // The next level of the kind, or this row when it is the highest.
    const PieceData* NextLevelPiece() const;
};

}  // namespace hexmerge
