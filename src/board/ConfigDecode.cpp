/*
 * Turns the XML table of skills, piece kinds and pieces into rows and lookups while the object is
 * being constructed. A piece copies its background and icon folder from its kind, so it needs
 * nothing from the kind table afterwards. Each piece is allocated on its own, which keeps the raw
 * pointers in the id and level maps valid while m_rows grows. Duplicate ids and unknown kinds end
 * in Fail, and the code after it counts on Fail not returning.
 */
#include "board/ConfigDecode.h"

#include <algorithm>

#include "board/ExtendsXmlNode.h"

namespace hexmerge {

ConfigDecode::ConfigDecode() {
    Init(LoadXml(kXmlPath));
}

void ConfigDecode::Init(const engine::XmlNode& root) {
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

void ConfigDecode::ReadSkill(const engine::XmlNode& node) {
    SkillData skill;
    skill.m_id = ExtendsXmlNode::GetIntAttr(node, "id", *this);
    skill.m_name = ExtendsXmlNode::GetStringAttr(node, "name");
    skill.m_selectTipsId = ExtendsXmlNode::GetIntAttr(node, "selectTips", *this);
    skill.m_castFailTipsId = ExtendsXmlNode::GetIntAttr(node, "castFailTips", *this);
    // The list keeps file order and has no index, so a scan looks for the id before the row is
    // added.
    const bool taken = std::any_of(m_skillDataList.begin(), m_skillDataList.end(),
                                   [&](const SkillData& row) { return row.m_id == skill.m_id; });
    if (taken) {
        Fail(node, "skill id " + std::to_string(skill.m_id) + " is used twice");
    }
    m_skillDataList.push_back(std::move(skill));
}

void ConfigDecode::ReadPieceType(const engine::XmlNode& node) {
    PieceTypeData kind;
    const int value = ExtendsXmlNode::GetIntAttr(node, "value", *this);
    // The number is cast as it stands; whether a kind exists is settled later by the lookup in
    // KindOf.
    kind.m_type = static_cast<PieceType>(value);
    kind.m_icoFolder = ExtendsXmlNode::GetStringAttr(node, "icoFolder");
    kind.m_backGround = ExtendsXmlNode::GetStringAttr(node, "backGround");
    // emplace leaves an existing row in place and answers false, so insertion and duplicate check
    // are one step.
    if (!m_pieceTypeDataDic.emplace(kind.m_type, kind).second) {
        Fail(node, "pieceType value " + std::to_string(value) + " is used twice");
    }
}

// `id` serves the error message only. The result refers into m_pieceTypeDataDic, where later
// insertions would not move it.
const ConfigDecode::PieceTypeData& ConfigDecode::KindOf(const engine::XmlNode& piece, int type,
                                                        int id) const {
    const auto found = m_pieceTypeDataDic.find(static_cast<PieceType>(type));
    if (found == m_pieceTypeDataDic.end()) {
        Fail(piece, "piece id " + std::to_string(id) + " has type " + std::to_string(type) +
                        ", which has no pieceType row");
    }
    return found->second;
}

void ConfigDecode::ReadPiece(const engine::XmlNode& node) {
    const int type = ExtendsXmlNode::GetIntAttr(node, "type", *this);
    const int id = ExtendsXmlNode::GetIntAttr(node, "id", *this);
    const PieceTypeData& kind = KindOf(node, type, id);
    // Checked before the piece enters any collection, so the three of them stay in step.
    if (m_pieceDataDic2.count(id) != 0) {
        Fail(node, "piece id " + std::to_string(id) + " is used twice");
    }
    // Creates an empty list at the first piece of a kind, which makes that piece level 1.
    std::vector<const PieceData*>& levels = m_pieceDataDic[kind.m_type];

    auto piece = std::make_unique<PieceData>();
    piece->m_id = id;
    piece->m_name = ExtendsXmlNode::GetStringAttr(node, "name");
    piece->m_type = kind.m_type;
    // The level is not read from the file but counted: with two rows of the kind already read,
    // this one becomes level 3. Reordering the rows of a kind therefore changes their levels.
    piece->m_lv = static_cast<int>(levels.size()) + 1;
    piece->m_score = ExtendsXmlNode::GetIntAttr(node, "score", *this);
    piece->m_backGround = kind.m_backGround;
    // A folder "a" and an icon name "b" give "a/b".
    piece->m_ico = kind.m_icoFolder + "/" + ExtendsXmlNode::GetStringAttr(node, "ico");
    piece->m_fitEnable = ExtendsXmlNode::GetBoolAttr(node, "fitEnable");
    piece->m_randomWeight = ExtendsXmlNode::GetIntAttr(node, "ramdomWeight", *this);
    piece->m_skillId = ExtendsXmlNode::GetIntAttr(node, "skill", *this);
    piece->m_dropId = ExtendsXmlNode::GetIntAttr(node, "drop", *this);

    // Both maps take the raw pointer before the move below, after which `piece` is null.
    levels.push_back(piece.get());
    m_pieceDataDic2.emplace(id, piece.get());
    m_rows.push_back(std::move(piece));
}

}  // namespace hexmerge
