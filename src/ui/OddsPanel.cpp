// The odds panel: the picture, name and chance of every candidate of the next draw.
#include "ui/OddsPanel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "board/BoardCell.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"
#include "ui/CellObject.h"
#include "ui/PieceNames.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kFrameSize{960, 1500};
constexpr engine::Vec2 kTitleAt{0, 660};
constexpr engine::Vec2 kTitleSize{760, 90};
// Eight rows fit one column: row 0 sits at y 520 and row 7 at 520 - 7 * 150 = -530, inside a frame
// that is 1500 high.
constexpr int kRowsPerColumn = 8;
constexpr float kFirstRowY = 520;
constexpr float kRowStep = 150;
constexpr float kColumnX[] = {-230, 230};
constexpr float kCellSize = 110;
constexpr float kCellX = -150;
constexpr float kNameX = 30;
constexpr engine::Vec2 kNameSize{240, 56};
constexpr float kShareX = 30;
constexpr engine::Vec2 kShareSize{240, 56};
constexpr int kNameFontSize = 36;
constexpr int kShareFontSize = 40;

// With nothing left to draw every candidate shows 0 rather than a division by zero.
float Share(std::int32_t weight, std::int32_t total) {
    if (total == 0) {
        return 0;
    }
    // Both weights are cast before dividing, because an integer division would turn every share
    // below the whole into 0. Weight 1 of 3 gives about 33.33.
    return static_cast<float>(weight) / static_cast<float>(total) * 100.0f;
}

// Fills the left column from the top before the right one. Index 10 gives column 1 and row 2, so
// {230, 520 - 300} = {230, 220}. The modulo by 2 keeps the column inside kColumnX; indexes 0 to 15
// have places of their own.
engine::Vec2 RowPosition(std::size_t index) {
    const std::size_t column = (index / kRowsPerColumn) % 2;
    const std::size_t row = index % kRowsPerColumn;
    return {kColumnX[column], kFirstRowY - kRowStep * static_cast<float>(row)};
}
}  // namespace

OddsPanel::OddsPanel(engine::GameObject* frame, engine::Button* close, PanelActions actions)
    : m_frame(frame), m_closeButton(close), m_actions(std::move(actions)) {}

void OddsPanel::OnEnable() {
    // OnEnable runs at every showing, but the handler may be added only once, or one tap would run
    // the close action several times.
    if (m_firstActivation.First()) {
        panel::WireHideButton(m_closeButton, &gameObject(), &m_actions.m_close);
    }
    ShowLines(OddsLines());
}

std::vector<OddsLine> OddsPanel::OddsLines() {
    const std::vector<WeightedCandidate>& candidates = PieceWeights::Instance().CandidatesInForce();
    // The total comes from the same list the loop walks, so numerator and denominator belong to
    // one draw. Each share is rounded by itself, so the column need not add up to 100: three equal
    // weights show 33.33% each, 99.99% together.
    const std::int32_t total = PieceWeights::TotalWeight(candidates);
    std::vector<OddsLine> lines;
    for (const WeightedCandidate& candidate : candidates) {
        lines.push_back({candidate.m_id, PieceNames::OfPiece(candidate.m_id),
                         FormatShare(Share(candidate.WeightInForce(), total)) + "%"});
    }
    return lines;
}

std::string OddsPanel::FormatShare(float share) {
    // The product of a float and 100 is exact in double, so the rounding below sees the true
    // value and a half of a hundredth always rounds up in magnitude.
    const long long hundredths = std::llround(static_cast<double>(share) * 100.0);
    // The sign is printed separately because the integer part alone can lose it: -0.5 gives -50
    // hundredths, and -50 / 100 is 0. The two-digit padding keeps 505 hundredths as "5.05" instead
    // of "5.5".
    const long long magnitude = std::llabs(hundredths);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                  magnitude / 100, magnitude % 100);
    return buffer;
}

void OddsPanel::ShowLines(const std::vector<OddsLine>& lines) {
    // Rows are added but not removed here, so m_rows can be longer than `lines`. The loop below
    // therefore runs over the rows and reads lines[i] only where i is in range.
    while (m_rows.size() < lines.size()) {
        AddRow();
    }
    const GameState& data = GameState::Instance();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const OddsRow& row = m_rows[i];
        const bool used = i < lines.size();
        // The cell's parent is the line object made by AddRow, so switching it shows or hides
        // picture, name and share together.
        row.m_cell->gameObject().parent()->SetActive(used);
        if (used) {
            row.m_cell->SetPiece(data.GetPieceData(lines[i].m_pieceId), 0);
            row.m_name->text = lines[i].m_name;
            row.m_share->text = lines[i].m_share;
        }
    }
}

void OddsPanel::AddRow() {
    // Read before the push at the end, the size is the number of the new row and fixes both its
    // object name and its place.
    const std::size_t index = m_rows.size();
    auto* line = engine::GameObject::Create("Line" + std::to_string(index), m_frame);
    const engine::Vec2 at = RowPosition(index);
    line->SetAnchoredPosition(at);
    line->SetSize({kFrameSize.x / 2, kRowStep});
    OddsRow row;
    row.m_cell = BuildCellObject(line, "Piece", kCellSize);
    row.m_cell->gameObject().SetAnchoredPosition({kCellX, 0});
    // A picture, not a control.
    row.m_cell->gameObject().GetComponent<engine::Button>()->interactable = false;
    // Name and share lie 28 above and 28 below the same point, 56 apart, which equals the height
    // of each box, so they don't overlap.
    row.m_name = WidgetFactory::AddText(line, "Name", {kNameX, 28}, kNameSize, kNameFontSize,
                                        WidgetStyle::kInkColor, engine::Text::Align::Left);
    row.m_share = WidgetFactory::AddText(line, "Share", {kShareX, -28}, kShareSize, kShareFontSize,
                                         WidgetStyle::kFigureColor, engine::Text::Align::Left);
    // Stored only once all three pointers are set, since ShowLines uses them without a null check.
    m_rows.push_back(row);
}

void OddsPanel::RemapReferences(const engine::CloneMap& map) {
    m_frame = map.Map(m_frame);
    m_closeButton = map.Map(m_closeButton);
    // A copied panel also copies m_rows, whose pointers still name the source's widgets. Each has
    // to be mapped, or filling the copy would write into the source's rows.
    for (OddsRow& row : m_rows) {
        row.m_cell = map.Map(row.m_cell);
        row.m_name = map.Map(row.m_name);
        row.m_share = map.Map(row.m_share);
    }
}

OddsPanel* BuildOddsPanel(engine::GameObject* parent, PanelActions actions) {
    engine::GameObject* root = WidgetFactory::CreateModalPanel("WeightPanle", parent);
    engine::GameObject* frame = WidgetFactory::AddFrame(root, {0, 0}, kFrameSize);
    WidgetFactory::AddLabel(frame, "Title", kTitleAt, kTitleSize, WidgetStyle::kTitleFontSize,
                            panel_text::kWeightTitle);
    engine::Button* close = WidgetFactory::AddCloseButton(frame);
    // The component starts with no rows; the first OnEnable makes them.
    return root->AddComponent<OddsPanel>(frame, close, std::move(actions));
}

}  // namespace hexmerge
