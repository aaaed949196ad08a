// The developer buttons that pin the current piece to one piece id.
#include "ui/PinButton.h"

#include <string>

#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr engine::Color kSelectedTint{1, 0, 0, 1};
constexpr engine::Color kIdleTint{1, 1, 1, 1};
constexpr float kRowY = 900;
constexpr float kButtonSize = 80;
constexpr float kButtonSpacing = 88;
constexpr int kIdFontSize = 26;
constexpr engine::Color kIdColor{0.1f, 0.1f, 0.1f, 1};
}  // namespace

// m_selected is left at false on purpose: s_selected still names the original, and a copy that was
// selected too would pin a second piece.
PinButton::PinButton(const PinButton& other)
    : engine::ComponentOf<PinButton>(other), m_image(other.m_image), m_id(other.m_id) {}

PinButton::~PinButton() {
    // The static pointer outlives the button, and the next tap would call SetSelected on a
    // destroyed object if it were not cleared.
    if (s_selected == this) {
        s_selected = nullptr;
    }
}

void PinButton::Start() {
    // This subscription keeps the pin in force: whenever the current piece changes, the selected
    // button puts its own piece back.
    GameState::Instance().OnCurrentPieceChange.Add([this] { PinCurrentPiece(); });
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.Add([this] { OnTap(); });
    }
}

void PinButton::OnTap() {
    // The old selection is kept in a local for the comparison below. With A selected, a tap on B
    // deselects A and selects B; a second tap on B finds itself here, so it only deselects and
    // clears s_selected.
    PinButton* selected = s_selected;
    if (selected != nullptr) {
        selected->SetSelected(false);
    }
    if (selected != this) {
        s_selected = this;
        SetSelected(true);
    } else {
        s_selected = nullptr;
    }
}

void PinButton::SetSelected(bool value) {
    m_selected = value;
    m_image->color = value ? kSelectedTint : kIdleTint;
    // Must follow the assignment of m_selected, which PinCurrentPiece tests first. On deselecting
    // it returns at once, and the current piece stays as it is.
    PinCurrentPiece();
}

void PinButton::PinCurrentPiece() {
    if (!m_selected) {
        return;
    }
    GameState& data = GameState::Instance();
    // This check ends the recursion: SetCurrentPiece raises the change event, which calls this
    // method again, and by then the id matches. With no current piece the pin goes ahead.
    if (data.m_currentPiece != nullptr && data.m_currentPiece->m_id == m_id) {
        return;
    }
    const PieceData* pinned = data.GetPieceData(m_id);
    if (pinned == nullptr) {
        // Pinning nothing would re-raise the change forever.
        engine::Log::Error("GMButton: no piece id=" + std::to_string(m_id));
        return;
    }
    data.SetCurrentPiece(pinned);
}

void PinButton::RemapReferences(const engine::CloneMap& map) {
    m_image = map.Map(m_image);
}

std::vector<int> DefaultPinnedPieceIds() {
    return {101, 102, 201, 301, 401, 601, 602, 603, 605, 606, 607, 608};
}

PinButtonRow BuildPinButtons(engine::GameObject* parent, bool enabled,
                             const std::vector<int>& pieceIds) {
    PinButtonRow row;
    row.m_root = engine::GameObject::Create("GMButtons", parent);
    // Set before the buttons are added, so those of a disabled row are created under an inactive
    // parent.
    row.m_root->SetActive(enabled);
    row.m_root->SetAnchoredPosition({0, kRowY});
    const float rowWidth = kButtonSpacing * static_cast<float>(pieceIds.size());
    row.m_root->SetSize({rowWidth, kButtonSize});
    const engine::Sprite* sprite =
        engine::Resources::Instance().LoadSprite(WidgetStyle::kButtonSprite);
    // Centres the row on x 0. Twelve ids give -88 * 11 / 2 = -484 for the first button and 484 for
    // the last.
    float x = -kButtonSpacing * static_cast<float>(pieceIds.size() - 1) / 2;
    for (int id : pieceIds) {
        auto* object = engine::GameObject::Create("GMButton_" + std::to_string(id), row.m_root);
        object->SetAnchoredPosition({x, 0});
        object->SetSize({kButtonSize, kButtonSize});
        auto* image = object->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->color = kIdleTint;
        object->AddComponent<engine::Button>();
        auto* label = engine::GameObject::Create("Text", object);
        label->SetSize({kButtonSize, kButtonSize});
        auto* text = label->AddComponent<engine::Text>();
        text->text = std::to_string(id);
        text->fontSize = kIdFontSize;
        text->color = kIdColor;
        row.m_buttons.push_back(object->AddComponent<PinButton>(image, id));
        x += kButtonSpacing;
    }
    return row;
}

}  // namespace hexmerge
