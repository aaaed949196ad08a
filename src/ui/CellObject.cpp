// Builds a cell object with its image, button, piece view and bonus label.
#include "ui/CellObject.h"

#include "board/BoardCell.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr engine::Color kLevelColor{1, 1, 1, 1};
constexpr engine::Color kBonusColor{1.0f, 0.85f, 0.2f, 1};

// The piece view's pictures take no taps: the cell's own hexagon decides which cell was hit.
engine::Image* AddImage(engine::GameObject* parent, const char* name, float size) {
    auto* object = engine::GameObject::Create(name, parent);
    object->SetSize({size, size});
    auto* image = object->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

engine::Text* AddText(engine::GameObject* parent, const char* name, engine::Vec2 at, int fontSize,
                      engine::Color color) {
    // The text box has the same size whatever the cell size; only its position is scaled by the
    // caller.
    engine::Text* text = WidgetFactory::AddText(parent, name, at, {120, 48}, fontSize, color);
    text->gameObject().AddComponent<engine::Outline>();
    return text;
}
}  // namespace

BoardCell* BuildCellObject(engine::GameObject* parent, const std::string& name, float size) {
    auto* cell = engine::GameObject::Create(name, parent);
    cell->SetSize({size, size});
    // This image keeps its default raycast setting, unlike the piece pictures, because it is the
    // one meant to receive the cell's taps.
    auto* cellImage = cell->AddComponent<engine::Image>();
    cellImage->sprite = engine::Resources::Instance().LoadSprite(WidgetStyle::kCellSprite);
    cell->AddComponent<engine::Button>();

    // The piece view is a child of its own, so it can be moved or scaled while the cell stays put.
    auto* piece = engine::GameObject::Create("Piece", cell);
    piece->SetSize({size, size});
    // Sizes and offsets are fractions of the cell: for a size of 150 the background is 129 wide,
    // the icon 90, and the level sits 45 below the centre.
    engine::Image* background = AddImage(piece, "BackGround", size * 0.86f);
    engine::Image* icon = AddImage(piece, "Ico", size * 0.6f);
    engine::Text* level = AddText(piece, "Lv", {0, -size * 0.3f}, 30, kLevelColor);
    // The bonus label hangs on the cell, not on the piece, so it does not follow the piece view's
    // movements. It starts hidden.
    engine::Text* bonus = AddText(cell, "AddScore", {0, size * 0.36f}, 26, kBonusColor);
    bonus->gameObject().SetActive(false);

    auto* boardCell = cell->AddComponent<BoardCell>();
    boardCell->m_piece = piece;
    boardCell->m_backgroundImage = background;
    boardCell->m_iconImage = icon;
    boardCell->m_levelText = level;
    boardCell->m_bonusText = bonus;
    // Comes after the widget pointers are assigned, so the first refresh finds them in place.
    boardCell->RefreshView();
    return boardCell;
}

}  // namespace hexmerge
