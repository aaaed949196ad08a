#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/PieceData.h"
#include "board/PieceType.h"
#include "board/SkillData.h"
#include "board/XMLDecode.h"

namespace hexmerge {

// Reads the piece and skill table "Configer/Config". The rows it builds are owned by `m_rows`
// until the state store takes them over; every other collection refers into `m_rows`.
class ConfigDecode : public XMLDecode {
public:
    static constexpr const char* kXmlPath = "Configer/Config";

    // What a kind contributes to its pieces; needed only while the pieces are read.
    struct PieceTypeData {
        PieceType m_type = PieceType::Special;
        std::string m_icoFolder;
        std::string m_backGround;
    };

    // Loads and reads the table; throws ConfigError when it is missing or malformed.
    ConfigDecode();

    std::vector<std::unique_ptr<PieceData>> m_rows;
    std::map<PieceType, PieceTypeData> m_pieceTypeDataDic;
    std::map<PieceType, std::vector<const PieceData*>> m_pieceDataDic;  // level order
    std::map<int, const PieceData*> m_pieceDataDic2;                    // by piece id
    std::vector<SkillData> m_skillDataList;                             // file order

private:
    void Init(const engine::XmlNode& root);
    void ReadSkill(const engine::XmlNode& node);
    void ReadPieceType(const engine::XmlNode& node);
    void ReadPiece(const engine::XmlNode& node);
    const PieceTypeData& KindOf(const engine::XmlNode& piece, int type, int id) const;
};

}  // namespace hexmerge
