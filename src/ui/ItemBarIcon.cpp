// One item of the bar: its picture and count, its taps and its pulse while selected.
#include "ui/ItemBarIcon.h"

#include "board/AssetPool.h"
#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "state/GameState.h"

namespace hexmerge {
namespace {
constexpr float kPulseLow = 0.8f;
constexpr float kPulseGrowPerSecond = 2.0f;
constexpr float kPulseShrinkPerSecond = 1.0f;
}  // namespace

// A step that overshoots is cut at the limit and turns the direction. Shrinking from 0.85 with dt
// 0.1 gives 0.75, which becomes 0.8 and starts growing; growing from 0.9 with the same dt gives
// 1.1, which becomes 1.
float AdvancePulse(float scale, bool& growing, float dt) {
    if (growing) {
        scale += kPulseGrowPerSecond * dt;
        if (scale >= 1) {
            scale = 1;
            growing = false;
        }
    } else {
        scale -= kPulseShrinkPerSecond * dt;
        if (scale <= kPulseLow) {
            scale = kPulseLow;
            growing = true;
        }
    }
    return scale;
}

void ItemBarIcon::RemapReferences(const engine::CloneMap& map) {
    m_iconImage = map.Map(m_iconImage);
    m_countText = map.Map(m_countText);
    m_selectionRing = map.Map(m_selectionRing);
}

// The scale is left alone here; Update brings it back to full size after the pulse is switched
// off.
void ItemBarIcon::SetPulsing(bool value) {
    m_animationPlay = value;
    if (m_selectionRing != nullptr) {
        m_selectionRing->SetActive(value);
    }
}

void ItemBarIcon::Start() {
    GameState& data = GameState::Instance();
    m_pieceData = data.GetPieceData(m_pieceId);
    // An unknown piece id keeps the picture the icon was built with; count and taps still work.
    if (m_pieceData != nullptr) {
        m_iconImage->sprite = AssetPool::Instance().GetPieceIcon(*m_pieceData);
    }
    SetCount(data.LibraryItemCount(m_pieceId));
    data.OnLibraryChange.Add([this](int id, int num) { SetLibraryItemCount(id, num); });
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.Add([this] { OnSelect.Fire(this); });
    }
}

void ItemBarIcon::Update() {
    // A released icon goes on pulsing until it reaches 1, so it does not freeze half shrunk. If it
    // was shrinking, it first goes down to 0.8.
    if (!m_animationPlay && m_animationScale >= 1) {
        return;
    }
    m_animationScale = AdvancePulse(m_animationScale, m_animationFlag, engine::Time::deltaTime());
    m_iconImage->gameObject().SetLocalScale(m_animationScale);
}

// The store reports changes of every item to each icon, so the id picks out its own.
void ItemBarIcon::SetLibraryItemCount(int id, int num) {
    if (id == m_pieceId) {
        SetCount(num);
    }
}

void ItemBarIcon::SetCount(int value) {
    m_countText->text = std::to_string(value);
}

engine::Vec3 ItemBarIcon::IconPosition() const {
    return m_iconImage->gameObject().worldPosition();
}

}  // namespace hexmerge
