/*
 * Turns the highlighted control into a spoken name, and hands that name out only when it differs
 * from the previous one. Of looks through the control's object and children for a board cell, then
 * an item icon, then a text, and falls back to the object's own name. Cell and item names come
 * from translated templates whose fields Fill replaces. AfterFrame compares names, not controls,
 * so moving between two controls with equal names yields nothing.
 */
#include "web/FocusName.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/ItemBarIcon.h"
#include "ui/PieceNames.h"

namespace hexmerge::app {
namespace {

void Fill(std::string& text, const std::string& field, const std::string& value) {
    const std::size_t at = text.find(field);
    // A text without the field stays as it is, so callers may fill a field that the chosen
    // template lacks.
    if (at != std::string::npos) {
        text.replace(at, field.size(), value);
    }
}

std::string CellName(const BoardCell& cell) {
    const Texts& texts = Texts::Instance();
    const PieceData* piece = cell.m_pieceData;
    std::string name;
    if (cell.m_tag > 0) {
        name = texts.GetContent(piece != nullptr ? kFocusCellText : kFocusEmptyCellText);
        Fill(name, "{cell}", std::to_string(cell.m_tag));
    } else {
        name = "{piece}";  // a piece in hand: its cell has no number
    }
    Fill(name, "{piece}", piece != nullptr ? PieceNames::OfPiece(piece->m_id) : std::string());
    return name;
}

std::string ItemName(const ItemBarIcon& icon) {
    std::string name = Texts::Instance().GetContent(kFocusItemText);
    Fill(name, "{piece}", PieceNames::OfPiece(icon.m_pieceId));
    Fill(name, "{count}", icon.m_countText != nullptr ? icon.m_countText->text : std::string());
    return name;
}

}  // namespace

std::string FocusName::Of(const engine::Button& control) {
    const engine::GameObject& object = control.gameObject();
    if (const auto* cell = object.GetComponentInChildren<BoardCell>()) {
        return CellName(*cell);
    }
    if (const auto* icon = object.GetComponentInChildren<ItemBarIcon>()) {
        return ItemName(*icon);
    }
    if (const auto* caption = object.GetComponentInChildren<engine::Text>()) {
        return engine::Text::StripTags(caption->text);
    }
    return object.name();
}

std::string FocusName::AfterFrame(const engine::Button* focus) {
    const std::string name = focus != nullptr ? Of(*focus) : std::string();
    if (name == m_lastName) {
        return {};
    }
    // No focus is remembered as an empty name, so a control highlighted again after the ring was
    // hidden is named again.
    m_lastName = name;
    return name;
}

}  // namespace hexmerge::app
