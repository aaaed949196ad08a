#include "ui/OddsPanel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{900, 1300};

std::string PieceName(int pieceId) {
    const PieceData* piece = GameState::Instance().GetPieceData(pieceId);
    return piece != nullptr ? piece->m_name : std::string();
}

// With nothing left to draw every candidate shows 0 rather than a division by zero.
float Share(std::int32_t weight, std::int32_t total) {
    if (total == 0) {
        return 0;
    }
    return static_cast<float>(weight) / static_cast<float>(total) * 100.0f;
}
}  // namespace

OddsPanel::OddsPanel(engine::Text* content, engine::Button* close, PanelActions actions,
                     PanelLabels labels)
    : m_contentText(content),
      m_closeButton(close),
      m_actions(std::move(actions)),
      m_labels(std::move(labels)) {}

void OddsPanel::OnEnable() {
    if (m_firstActivation.First()) {
        panel::WireHideButton(m_closeButton, &gameObject(), &m_actions.m_close);
        m_labels.Fill();
    }
    m_contentText->text = OddsText();
}

std::string OddsPanel::OddsText() {
    const std::vector<WeightedCandidate>& candidates = PieceWeights::Instance().CandidatesInForce();
    const std::int32_t total = PieceWeights::TotalWeight(candidates);
    std::string text;
    for (const WeightedCandidate& candidate : candidates) {
        text += PieceName(candidate.m_id);
        text += "：<color=#00ff00>";
        text += FormatShare(Share(candidate.WeightInForce(), total));
        text += "%</color>\n";
    }
    return text;
}

std::string OddsPanel::FormatShare(float share) {
    // The product of a float and 100 is exact in double, so the rounding below sees the true
    // value and a half of a hundredth always rounds up in magnitude.
    const long long hundredths = std::llround(static_cast<double>(share) * 100.0);
    const long long magnitude = std::llabs(hundredths);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                  magnitude / 100, magnitude % 100);
    return buffer;
}

void OddsPanel::RemapReferences(const engine::CloneMap& map) {
    m_contentText = map.Map(m_contentText);
    m_closeButton = map.Map(m_closeButton);
    m_labels.Remap(map);
}

OddsPanel* BuildOddsPanel(engine::GameObject* parent, PanelActions actions) {
    engine::GameObject* root = panel::CreateRoot(parent, "WeightPanle");
    engine::GameObject* window = panel::AddWindow(root, kWindowSize);
    PanelLabels labels;
    labels.Add(panel::AddText(window, "Title", {0, 560}, {760, 90}, 64, panel::kGold),
               panel_text::kWeightTitle);
    engine::Text* content = panel::AddText(window, "Content_txt", {0, -20}, {780, 1040}, 40,
                                           panel::kWhite, engine::Text::Align::Left);
    engine::Button* close = panel::AddCloseButton(window);
    return root->AddComponent<OddsPanel>(content, close, std::move(actions), std::move(labels));
}

}  // namespace hexmerge
