#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace hexmerge {

class BoardCell;

// Builds a cell object with its widgets: the cell image and button, the piece view (background,
// icon, level) and the bonus label. Board cells and the screen's piece displays share it.
BoardCell* BuildCellObject(engine::GameObject* parent, const std::string& name, float size);

}  // namespace hexmerge
