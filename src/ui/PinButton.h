#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace hexmerge {

// A developer button that pins the current piece to one piece id while it is selected. At most
// one button of all is selected; the selection lives in the buttons, so it survives new games.
class PinButton : public engine::ComponentOf<PinButton> {
public:
    static inline PinButton* s_selected = nullptr;

    PinButton(engine::Image* image, int id) : m_image(image), m_id(id) {}
    PinButton(const PinButton& other);
    ~PinButton() override;

    engine::Image* m_image;
    int m_id;

    bool IsSelected() const { return m_selected; }
    // Selects or deselects this button, tints it, and pins the piece when selected.
    void SetSelected(bool value);
    // Replaces the current piece by the pinned one unless it already is that piece.
    void PinCurrentPiece();
    // A tap: deselects the selected button, and selects this one unless it was that one.
    void OnTap();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    bool m_selected = false;
};

// The ids the row offers unless the scene names others: basics, creatures, a tomb and items.
std::vector<int> DefaultPinnedPieceIds();

struct PinButtonRow {
    engine::GameObject* m_root = nullptr;
    std::vector<PinButton*> m_buttons;
};

// Builds a row of piece buttons along the top of the screen under `parent`, one per id, each
// labelled with its id. With `enabled` false the row is hidden and its buttons never start.
PinButtonRow BuildPinButtons(engine::GameObject* parent, bool enabled,
                             const std::vector<int>& pieceIds = DefaultPinnedPieceIds());

}  // namespace hexmerge
