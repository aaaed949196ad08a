#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace hexmerge {

class PieceData;

// One item of the library bar: its picture and count. It reports taps and pulses while selected;
// the main screen decides what a tap means.
class ItemBarIcon : public engine::ComponentOf<ItemBarIcon> {
public:
    ItemBarIcon(engine::Image* ico, engine::Text* num, int pieceId)
        : m_iconImage(ico), m_countText(num), m_pieceId(pieceId) {}

    engine::Event<ItemBarIcon*> OnSelect;
    engine::Image* m_iconImage;
    engine::Text* m_countText;
    // Shown while the item is chosen; lies inside the slot. Optional.
    engine::GameObject* m_selectionRing = nullptr;
    int m_pieceId;
    const PieceData* m_pieceData = nullptr;
    bool m_animationPlay = false;
    bool m_animationFlag = false;
    float m_animationScale = 1;

    void SetLibraryItemCount(int id, int num);
    void SetCount(int value);
    // Chooses or releases the item on screen: the pulse and the selection ring.
    void SetPulsing(bool value);
    engine::Vec3 IconPosition() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;
};

// The shrink-and-grow pulse of a selected item or a waiting ready piece: from 1 down to 0.8 in
// 0.2 s, back up to 1 in 0.1 s. Answers the new scale.
float AdvancePulse(float scale, bool& growing, float dt);

}  // namespace hexmerge
