// Reads the piece and skill table: skills, piece kinds and the pieces of each kind.
#include "board/PieceTableReader.h"

#include <algorithm>

#include "tables/XmlAttributes.h"

namespace hexmerge {

// The reader is filled once constructed. PieceCatalogue::Load then moves out the rows and both
// piece maps, while the skills and kinds stay behind in the reader.
PieceTableReader::PieceTableReader() {
    Init(LoadXml(kXmlPath));
}

void PieceTableReader::Init(const engine::XmlNode& root) {
    // Skills and kinds come first so that every piece finds its kind whatever the file order.
    for (const engine::XmlNode& node : root.Children("skill")) {
        ReadSkill(node);
    }
    for (const engine::XmlNode& node : root.Children("pieceType")) {
        ReadPieceType(node);
    }
    for (const engine::XmlNode& node : root.Children("piece")) {
        ReadPiece(node);
    }
}

void PieceTableReader::ReadSkill(const engine::XmlNode& node) {
    SkillData skill;
    skill.m_id = XmlAttributes::GetIntAttr(node, "id", *this);
    skill.m_name = XmlAttributes::GetStringAttr(node, "name");
    skill.m_selectTipId = XmlAttributes::GetIntAttr(node, "selectTips", *this);
    skill.m_castFailTipId = XmlAttributes::GetIntAttr(node, "castFailTips", *this);
    // Compares the new id with the skills read so far, so the error names the second of two equal
    // rows.
    const bool taken = std::any_of(m_skills.begin(), m_skills.end(),
                                   [&](const SkillData& row) { return row.m_id == skill.m_id; });
    if (taken) {
        Fail(node, "skill id " + std::to_string(skill.m_id) + " is used twice");
    }
    m_skills.push_back(std::move(skill));
}

void PieceTableReader::ReadPieceType(const engine::XmlNode& node) {
    PieceKindRow kind;
    const int value = XmlAttributes::GetIntAttr(node, "value", *this);
    // No range check happens here: a number without a name in PieceType still becomes a key of its
    // own.
    kind.m_type = static_cast<PieceType>(value);
    kind.m_iconFolder = XmlAttributes::GetStringAttr(node, "icoFolder");
    kind.m_background = XmlAttributes::GetStringAttr(node, "backGround");
    // `kind` is copied into the map; if the type is taken, the first row stays and Fail reports
    // the second.
    if (!m_kindsByType.emplace(kind.m_type, kind).second) {
        Fail(node, "pieceType value " + std::to_string(value) + " is used twice");
    }
}

// Dereferencing `found` after the check is valid only because Fail does not return. The reference
// stays good while pieces are read, as std::map does not move its entries.
const PieceTableReader::PieceKindRow& PieceTableReader::KindOf(const engine::XmlNode& piece,
                                                               int type, int id) const {
    const auto found = m_kindsByType.find(static_cast<PieceType>(type));
    if (found == m_kindsByType.end()) {
        Fail(piece, "piece id " + std::to_string(id) + " has type " + std::to_string(type) +
                        ", which has no pieceType row");
    }
    return found->second;
}

void PieceTableReader::ReadPiece(const engine::XmlNode& node) {
    const int type = XmlAttributes::GetIntAttr(node, "type", *this);
    const int id = XmlAttributes::GetIntAttr(node, "id", *this);
    const PieceKindRow& kind = KindOf(node, type, id);
    // Has to come before the level list is touched, since a repeated id would otherwise take up a
    // level of its kind.
    if (m_piecesById.count(id) != 0) {
        Fail(node, "piece id " + std::to_string(id) + " is used twice");
    }
    std::vector<const PieceData*>& levels = m_piecesByKind[kind.m_type];

    auto piece = std::make_unique<PieceData>();
    piece->m_id = id;
    piece->m_name = XmlAttributes::GetStringAttr(node, "name");
    piece->m_type = kind.m_type;
    // File order within a kind sets the level: the first row gets 0 + 1 = 1, the next 2. Rows of
    // other kinds in between do not count, as each kind has its own list.
    piece->m_level = static_cast<int>(levels.size()) + 1;
    piece->m_score = XmlAttributes::GetIntAttr(node, "score", *this);
    // Copied from the kind, so the finished piece does not depend on the reader's kind table,
    // which PieceCatalogue does not take over.
    piece->m_background = kind.m_background;
    piece->m_icon = kind.m_iconFolder + "/" + XmlAttributes::GetStringAttr(node, "ico");
    piece->m_mergeable = XmlAttributes::GetBoolAttr(node, "fitEnable");
    // The attribute name has to match the spelling in the table, so it cannot be changed here
    // alone.
    piece->m_randomWeight = XmlAttributes::GetIntAttr(node, "ramdomWeight", *this);
    piece->m_skillId = XmlAttributes::GetIntAttr(node, "skill", *this);
    piece->m_dropId = XmlAttributes::GetIntAttr(node, "drop", *this);

    // `levels` still refers to the right list, because nothing was inserted into m_piecesByKind
    // since it was fetched.
    levels.push_back(piece.get());
    m_piecesById.emplace(id, piece.get());
    // Ownership passes to m_rows last; the piece itself stays at its address, so the two pointers
    // stored above remain valid.
    m_rows.push_back(std::move(piece));
}

}  // namespace hexmerge
