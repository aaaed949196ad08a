#include "ui/ScorePopup.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"

namespace hexmerge {
namespace {
constexpr int kLabelFontSize = 56;
constexpr engine::Color kLabelColor{1.0f, 0.86f, 0.25f, 1};
constexpr engine::Vec2 kLabelSize{320, 80};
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
    m_popupPool.push_back(label);
    label->SetWorldPosition(position);
    label->SetActive(true);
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
