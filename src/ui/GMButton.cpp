/*
 * Pins one piece at a time as the store's new piece, from a row of buttons that each stand for a
 * piece id. A tap moves the shared selection s_selectGMButton, recolours the buttons concerned and
 * hands the chosen piece to Data. Each started button also listens to the store's new-piece
 * change, so when another piece comes up, the selected button puts its own back.
 */
#include "ui/GMButton.h"

#include <string>

#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/Data.h"

namespace hexmerge {
namespace {
constexpr const char* kButtonSprite = "Texture_Game/UI/Button";
constexpr engine::Color kSelectedTint{1, 0, 0, 1};
constexpr engine::Color kIdleTint{1, 1, 1, 1};
constexpr float kRowY = 900;
constexpr float kButtonSize = 80;
constexpr float kButtonSpacing = 88;
constexpr int kIdFontSize = 26;
constexpr engine::Color kIdColor{0.1f, 0.1f, 0.1f, 1};
}  // namespace

// The selection flag is left out of the copy, because s_selectGMButton still names the source and
// at most one button may be selected.
GMButton::GMButton(const GMButton& other)
    : engine::ComponentOf<GMButton>(other), m_image(other.m_image), m_id(other.m_id) {}

// Without this, the next tap would call m_IsSelect through a pointer to a destroyed button.
GMButton::~GMButton() {
    if (s_selectGMButton == this) {
        s_selectGMButton = nullptr;
    }
}

void GMButton::Start() {
    Data::Instance().OnNewCheckerChange.Add([this] { ChangeNewPiece(); });
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.Add([this] { OnTap(); });
    }
}

// The old button is released before the new one is chosen. With 101 selected, a tap on 201 turns
// 101 white and then 201 red; a second tap on 201 only releases it and leaves nothing selected.
void GMButton::OnTap() {
    GMButton* selected = s_selectGMButton;
    if (selected != nullptr) {
        selected->m_IsSelect(false);
    }
    if (selected != this) {
        s_selectGMButton = this;
        m_IsSelect(true);
    } else {
        s_selectGMButton = nullptr;
    }
}

void GMButton::m_IsSelect(bool value) {
    // Set before ChangeNewPiece, which reads it: a released button returns there at once and
    // leaves the store's piece as it is.
    m_isSelect = value;
    m_image->color = value ? kSelectedTint : kIdleTint;
    ChangeNewPiece();
}

void GMButton::ChangeNewPiece() {
    if (!m_isSelect) {
        return;
    }
    Data& data = Data::Instance();
    // Ends the loop between button and store: SetNewPiece raises the change that calls this method
    // again, and the second time the ids match.
    if (data.m_newPiece != nullptr && data.m_newPiece->m_id == m_id) {
        return;
    }
    const PieceData* pinned = data.GetPieceData(m_id);
    if (pinned == nullptr) {
        // Pinning nothing would re-raise the change forever.
        engine::Log::Error("GMButton: no piece id=" + std::to_string(m_id));
        return;
    }
    data.SetNewPiece(pinned);
}

void GMButton::RemapReferences(const engine::CloneMap& map) {
    m_image = map.Map(m_image);
}

std::vector<int> DefaultGMPieceIds() {
    return {101, 102, 201, 301, 401, 601, 602, 603, 605, 606, 607, 608};
}

GMButtonRow BuildGMButtons(engine::GameObject* parent, bool enabled,
                           const std::vector<int>& pieceIds) {
    GMButtonRow row;
    row.m_root = engine::GameObject::Create("GMButtons", parent);
    row.m_root->SetActive(enabled);
    row.m_root->SetAnchoredPosition({0, kRowY});
    const float rowWidth = kButtonSpacing * static_cast<float>(pieceIds.size());
    row.m_root->SetSize({rowWidth, kButtonSize});
    const engine::Sprite* sprite = engine::Resources::Instance().LoadSprite(kButtonSprite);
    // Centres the row on its parent: 12 ids give -88 * 11 / 2 = -484 for the first button and +484
    // for the last.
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
        row.m_buttons.push_back(object->AddComponent<GMButton>(image, id));
        x += kButtonSpacing;
    }
    return row;
}

}  // namespace hexmerge
