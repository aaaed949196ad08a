// The score popup: the points of a merge shown for one second where it scored.
#include "ui/ScorePopup.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"

namespace hexmerge {
namespace {
constexpr int kLabelFontSize = 56;
constexpr engine::Color kLabelColor{1.0f, 0.86f, 0.25f, 1};
constexpr engine::Vec2 kLabelSize{320, 80};
// Spots closer than half a cell (world units) count as one.
constexpr float kSameSpot = 0.4f;
}  // namespace

// A copy shows nothing yet: labels belong to the popup that showed them.
ScorePopup::ScorePopup(const ScorePopup& other)
    : engine::ComponentOf<ScorePopup>(other), m_popupTemplate(other.m_popupTemplate) {}

void ScorePopup::RemapReferences(const engine::CloneMap& map) {
    m_popupTemplate = map.Map(m_popupTemplate);
}

void ScorePopup::Play(int score, engine::Vec3 position) {
    m_timeList.push_back(engine::Time::time());
    engine::GameObject* label = TakeLabel();
    label->FindChild("Text")->GetComponent<engine::Text>()->text = "+" + std::to_string(score);
    const int level = StackLevelAt(position);
    const float lift = kStackStep * static_cast<float>(level) / engine::kLayoutUnitsPerWorldUnit;
    m_popupPool.push_back(label);
    m_spots.push_back({position, level});
    label->SetWorldPosition({position.x, position.y + lift, position.z});
    label->SetActive(true);
}

// One above the highest label still shown on the spot, so a new label never lands on one.
int ScorePopup::StackLevelAt(engine::Vec3 position) const {
    int level = 0;
    for (const Spot& spot : m_spots) {
        if ((spot.position - position).Length() < kSameSpot) {
            level = std::max(level, spot.level + 1);
        }
    }
    return level;
}

engine::GameObject* ScorePopup::TakeLabel() {
    if (!m_pool.empty()) {
        engine::GameObject* label = m_pool.front();
        m_pool.pop_front();
        return label;
    }
    return engine::GameObject::Instantiate(*m_popupTemplate, &gameObject());
}

void ScorePopup::Update() {
    if (m_popupPool.empty() || engine::Time::time() - m_timeList.front() < kShowSeconds) {
        return;
    }
    engine::GameObject* label = m_popupPool.front();
    label->SetActive(false);
    m_popupPool.pop_front();
    m_timeList.pop_front();
    m_spots.pop_front();
    m_pool.push_back(label);
}

ScorePopup* BuildScorePopup(engine::GameObject* screen) {
    auto* home = engine::GameObject::Create("AddScoreAnimation", screen);
    home->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});

    // The template is never shown itself; its copies are.
    auto* label = engine::GameObject::Create("AddScore", home);
    label->SetSize(kLabelSize);
    label->SetActive(false);
    auto* textObject = engine::GameObject::Create("Text", label);
    textObject->SetSize(kLabelSize);
    auto* text = textObject->AddComponent<engine::Text>();
    text->fontSize = kLabelFontSize;
    text->color = kLabelColor;
    textObject->AddComponent<engine::Outline>();

    auto* animation = home->AddComponent<ScorePopup>();
    animation->m_popupTemplate = label;
    return animation;
}

}  // namespace hexmerge
