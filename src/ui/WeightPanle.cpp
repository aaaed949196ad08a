/*
 * Shows the chance of drawing each candidate piece as a percentage list in a window. The builder
 * creates the widgets and hands them to the component, which sets up its close button and fixed
 * labels once. The list itself is computed anew at each enabling: the candidate weights are
 * summed, each is turned into a share of that sum, and the share is rounded to two decimals.
 */
#include "ui/WeightPanle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/Data.h"
#include "state/Data_RandomPiece.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{900, 1300};

std::string PieceName(int pieceId) {
    // An id without piece data gives an empty name, so its line still appears with its share.
    const PieceData* piece = Data::Instance().GetPieceData(pieceId);
    return piece != nullptr ? piece->m_name : std::string();
}

// With nothing left to draw every candidate shows 0 rather than a division by zero.
float Share(std::int32_t weight, std::int32_t total) {
    if (total == 0) {
        return 0;
    }
    // The casts come before the division to keep the fraction: weight 1 of 3 gives 33.33, where
    // integer division would give 0.
    return static_cast<float>(weight) / static_cast<float>(total) * 100.0f;
}
}  // namespace

WeightPanle::WeightPanle(engine::Text* content, engine::Button* close, PanelActions actions,
                         PanelLabels labels)
    : m_content_txt(content),
      m_close_btn(close),
      m_actions(std::move(actions)),
      m_labels(std::move(labels)) {}

void WeightPanle::OnEnable() {
    if (m_firstActivation.First()) {
        panel::WireHideButton(m_close_btn, &gameObject(), &m_actions.m_close);
        m_labels.Fill();
    }
    // This stays outside the first-activation block so that weights changed while the panel was
    // hidden show at the next enabling.
    m_content_txt->text = WeightContent();
}

std::string WeightPanle::WeightContent() {
    const std::vector<RamdomPiece>& candidates = Data_RandomPiece::Instance().m_RandomList();
    // The total is taken over the same list that is printed, so weights 1 and 3 give 25.00% and
    // 75.00%.
    const std::int32_t total = Data_RandomPiece::TotalWeight(candidates);
    std::string text;
    for (const RamdomPiece& candidate : candidates) {
        text += PieceName(candidate.m_id);
        text += "：<color=#00ff00>";
        text += FormatShare(Share(candidate.m_Weight(), total));
        text += "%</color>\n";
    }
    return text;
}

std::string WeightPanle::FormatShare(float share) {
    // The product of a float and 100 is exact in double, so the rounding below sees the true
    // value and a half of a hundredth always rounds up in magnitude.
    const long long hundredths = std::llround(static_cast<double>(share) * 100.0);
    // The sign is printed apart from the digits: -0.5 becomes -50 hundredths, and -50 / 100 is 0,
    // which would lose the minus.
    const long long magnitude = std::llabs(hundredths);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                  magnitude / 100, magnitude % 100);
    return buffer;
}

void WeightPanle::RemapReferences(const engine::CloneMap& map) {
    // A clone must write to its own widgets, so the pointers held here are exchanged for their
    // counterparts in the clone.
    m_content_txt = map.Map(m_content_txt);
    m_close_btn = map.Map(m_close_btn);
    m_labels.Remap(map);
}

WeightPanle* BuildWeightPanle(engine::GameObject* parent, PanelActions actions) {
    engine::GameObject* root = panel::CreateRoot(parent, "WeightPanle");
    engine::GameObject* window = panel::AddWindow(root, kWindowSize);
    PanelLabels labels;
    labels.Add(panel::AddText(window, "Title", {0, 560}, {760, 90}, 64, panel::kGold),
               panel_text::kWeightTitle);
    // Unlike the title, this text is not added to the labels, because OnEnable writes it.
    engine::Text* content = panel::AddText(window, "Content_txt", {0, -20}, {780, 1040}, 40,
                                           panel::kWhite, engine::Text::Align::Left);
    engine::Button* close = panel::AddCloseButton(window);
    return root->AddComponent<WeightPanle>(content, close, std::move(actions), std::move(labels));
}

}  // namespace hexmerge
