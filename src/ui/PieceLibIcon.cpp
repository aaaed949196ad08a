/*
 * Keeps one library item's picture and count in step with Data and animates its scale. Start loads
 * both once, then subscribes to count changes and to the button's tap, which is passed on through
 * OnSelect. Update moves the scale on by frame time, with the direction held in m_animationFlag
 * between calls.
 */
#include "ui/PieceLibIcon.h"

#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "state/Data.h"
#include "ui/AssetPool.h"

namespace hexmerge {
namespace {
constexpr float kPulseLow = 0.8f;
constexpr float kPulseGrowPerSecond = 2.0f;
constexpr float kPulseShrinkPerSecond = 1.0f;
}  // namespace

float AdvancePulse(float scale, bool& growing, float dt) {
    if (growing) {
        scale += kPulseGrowPerSecond * dt;
        // Overshoot is cut off at the limit, so a long frame can't leave the range: growing from
        // 0.9 with dt 0.2 gives 1.3, which becomes 1 and turns the direction.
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

void PieceLibIcon::RemapReferences(const engine::CloneMap& map) {
    m_ico_img = map.Map(m_ico_img);
    m_num_txt = map.Map(m_num_txt);
}

void PieceLibIcon::Start() {
    Data& data = Data::Instance();
    m_pieceData = data.GetPieceData(m_pieceId);
    if (m_pieceData != nullptr) {
        m_ico_img->sprite = AssetPool::Instance().GetPieceIco(*m_pieceData);
    }
    m_Num(data.GetLibPieceNum(m_pieceId));
    data.OnPieceLibChange.Add([this](int id, int num) { SetLibPieceNum(id, num); });
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.Add([this] { OnSelect.Fire(this); });
    }
}

void PieceLibIcon::Update() {
    // Switching the animation off lets a started pulse finish: from 0.9 while shrinking it still
    // goes down to 0.8 and then up to 1, where it rests.
    if (!m_animationPlay && m_animationScale >= 1) {
        return;
    }
    m_animationScale = AdvancePulse(m_animationScale, m_animationFlag, engine::Time::deltaTime());
    m_ico_img->gameObject().SetLocalScale(m_animationScale);
}

void PieceLibIcon::SetLibPieceNum(int id, int num) {
    // The event reports changes of any piece, so other ids are ignored.
    if (id == m_pieceId) {
        m_Num(num);
    }
}

void PieceLibIcon::m_Num(int value) {
    m_num_txt->text = std::to_string(value);
}

engine::Vec3 PieceLibIcon::m_IcoPos() const {
    return m_ico_img->gameObject().worldPosition();
}

}  // namespace hexmerge
