#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/PieceData.h"
#include "board/PieceType.h"
#include "board/SkillData.h"
#include "tables/XmlTable.h"

namespace hexmerge {

// Reads the piece and skill table "Configer/Config". The rows it builds are owned by `m_rows`
// until the state store takes them over; every other collection refers into `m_rows`.
class PieceTableReader : public XmlTable {
public:
    static constexpr const char* kXmlPath = "Configer/Config";

    // What a kind contributes to its pieces; needed only while the pieces are read.
    struct PieceKindRow {
        PieceType m_type = PieceType::Special;
        std::string m_iconFolder;
        std::string m_background;
    };

    // Loads and reads the table; throws ConfigError when it is missing or malformed.
    PieceTableReader();

    std::vector<std::unique_ptr<PieceData>> m_rows;
    std::map<PieceType, PieceKindRow> m_kindsByType;
    std::map<PieceType, std::vector<const PieceData*>> m_piecesByKind;  // level order
    std::map<int, const PieceData*> m_piecesById;                       // by piece id
    std::vector<SkillData> m_skills;                                    // file order

private:
    void Init(const engine::XmlNode& root);
    void ReadSkill(const engine::XmlNode& node);
    void ReadPieceType(const engine::XmlNode& node);
    void ReadPiece(const engine::XmlNode& node);
    const PieceKindRow& KindOf(const engine::XmlNode& piece, int type, int id) const;
};

}  // namespace hexmerge
