// One cell: its piece, placement stamp, score coefficient, buffs, neighbours and its view.
#include "board/BoardCell.h"

#include <utility>

#include "board/AssetPool.h"
#include "board/IBuff.h"
#include "board/PieceCatalogue.h"
#include "board/PieceData.h"
#include "board/SavedCell.h"
#include "engine/core/Math.h"
#include "motion/ScaleTween.h"

namespace hexmerge {
namespace {
// Cell pixels more transparent than this let a tap through to whatever lies below.
constexpr float kTapAlphaThreshold = 0.1f;
// The icon sits above the level text when a level is shown.
constexpr float kIconLiftWithLevel = 9;
}  // namespace

// Tag, stamp, buffs, neighbours and click subscribers take their defaults. m_tapWired is false
// again as well, so the copy wires its own button when enabled.
BoardCell::BoardCell(const BoardCell& other)
    : engine::ComponentOf<BoardCell>(other),
      m_piece(other.m_piece),
      m_backgroundImage(other.m_backgroundImage),
      m_iconImage(other.m_iconImage),
      m_levelText(other.m_levelText),
      m_bonusText(other.m_bonusText) {}

void BoardCell::RemapReferences(const engine::CloneMap& map) {
    m_piece = map.Map(m_piece);
    m_backgroundImage = map.Map(m_backgroundImage);
    m_iconImage = map.Map(m_iconImage);
    m_levelText = map.Map(m_levelText);
    m_bonusText = map.Map(m_bonusText);
}

void BoardCell::Awake() {
    // The counter is shared by all cells, including those used as displays off the board, so the
    // name is not the tag.
    gameObject().SetName(std::to_string(s_nameIndex++));
    m_neighbors = {};
}

void BoardCell::OnEnable() {
    // Enabling can happen repeatedly; a second handler on the button would fire OnClick twice for
    // one tap.
    if (m_tapWired) {
        return;
    }
    m_tapWired = true;
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        image->alphaHitTestMinimumThreshold = kTapAlphaThreshold;
    }
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.Add([this] { OnClick.Fire(this); });
    }
}

// Piece and stamp are stored before the buffs are triggered, so a buff handed this cell sees its
// new state, and the view is refreshed last to show what the buffs left. A stamp of zero or less
// keeps the old one; a null piece resets it to 0 and triggers no buffs.
void BoardCell::SetPiece(const PieceData* pieceData, int placementStamp) {
    m_pieceData = pieceData;
    if (pieceData != nullptr) {
        if (placementStamp > 0) {
            m_placementStamp = placementStamp;
        }
        if (const BuffProvider* buffs = BuffProvider::Current()) {
            buffs->TriggerBuffs(this, BuffTriggerType::SetPiece);
        }
    } else {
        m_placementStamp = 0;
    }
    RefreshView();
}

// Piece id 0 means an empty cell. The piece is assigned directly because SetPiece would trigger
// buffs. Saved buffs are appended to the list, not swapped in, so the cell should have none
// beforehand.
void BoardCell::Restore(const SavedCell& saveData) {
    m_pieceData = saveData.m_pieceId != 0
                      ? PieceCatalogue::Instance().GetPieceData(saveData.m_pieceId)
                      : nullptr;
    m_placementStamp = saveData.m_placementStamp;
    SetScoreCoefficient(saveData.m_scoreCoefficient);
    for (int buffId : saveData.m_buffIds) {
        AppendBuff(NewBuff(buffId));
    }
    // A restore only puts the buffs back; none of them acts.
    RefreshView();
}

// The coefficient is a percentage with 100 as neutral: 150 shows "+50%", while 100 or less hides
// the text.
void BoardCell::SetScoreCoefficient(int value) {
    m_scoreCoefficient = value;
    if (m_bonusText == nullptr) {
        return;
    }
    m_bonusText->text = "+" + std::to_string(value - 100) + "%";
    m_bonusText->gameObject().SetActive(value > 100);
}

void BoardCell::AddScoreCoefficient(int amount, std::function<void()> completeCallback) {
    SetScoreCoefficient(engine::SaturatingAdd(m_scoreCoefficient, amount));
    // With no bonus text there is nothing to animate, so the completion runs at once and the
    // caller's sequence still goes on; otherwise it is handed to the tween.
    if (m_bonusText == nullptr) {
        if (completeCallback) {
            completeCallback();
        }
        return;
    }
    ScaleTween::ChangeOne(&m_bonusText->gameObject(), 0, 1, std::move(completeCallback));
}

// A null neighbour is the edge of the board. A display cell without neighbours therefore cannot
// move.
bool BoardCell::CanMove(bool birdsMayFly) const {
    for (const BoardCell* neighbor : m_neighbors) {
        if (neighbor == nullptr) {
            continue;
        }
        if (neighbor->m_pieceData == nullptr) {
            return true;
        }
        if (birdsMayFly && neighbor->m_pieceData->m_type == PieceType::Bird) {
            return true;
        }
    }
    return false;
}

bool BoardCell::HasBuff(int buffId) const {
    for (const auto& buff : m_buffs) {
        if (buff->m_id == buffId) {
            return true;
        }
    }
    return false;
}

void BoardCell::AddBuff(int buffId) {
    if (!AppendBuff(NewBuff(buffId))) {
        return;
    }
    RefreshView();
    // The animation starts after RefreshView, which resets the scale to 1 and would otherwise undo
    // its start.
    if (!m_buffIcon.empty() && m_piece != nullptr) {
        ScaleTween::ChangeOne(m_piece, 0, 1);
    }
}

// Returns null when no provider is set; AppendBuff turns that into false, so callers need no check
// of their own.
std::shared_ptr<IBuff> BoardCell::NewBuff(int buffId) {
    const BuffProvider* buffs = BuffProvider::Current();
    return buffs != nullptr ? buffs->CreateBuff(this, buffId) : nullptr;
}

bool BoardCell::AppendBuff(std::shared_ptr<IBuff> buff) {
    if (!buff) {
        return false;
    }
    // The icon of the buff added last is the one shown.
    if (!buff->m_buffIcon.empty()) {
        m_buffIcon = buff->m_buffIcon;
    }
    m_buffs.push_back(std::move(buff));
    return true;
}

void BoardCell::RemoveBuff(const std::shared_ptr<IBuff>& buff) {
    std::erase(m_buffs, buff);
    buff->Clear();
    if (!buff->m_buffIcon.empty()) {
        m_buffIcon.clear();
        RefreshView();
    }
}

// A piece takes precedence over a buff icon, and a cell with neither hides its view. Only m_piece
// is checked, so a cell that has it must have the background, icon and level widgets too.
void BoardCell::RefreshView() {
    if (m_piece == nullptr) {
        return;
    }
    if (m_pieceData != nullptr) {
        m_piece->SetActive(true);
        m_backgroundImage->SetEnabled(true);
        m_backgroundImage->sprite = m_pieceData->BackgroundSprite();
        m_iconImage->sprite = m_pieceData->IconSprite();
        // The level is left out for skills and for kinds whose maximum level is 1, where the
        // number would tell nothing.
        const bool showsLevel = m_pieceData->m_type != PieceType::Skill &&
                                PieceCatalogue::Instance().GetMaxLevel(m_pieceData->m_type) != 1;
        m_levelText->text = showsLevel ? std::to_string(m_pieceData->m_level) : std::string();
        m_iconImage->gameObject().SetLocalPosition({0, showsLevel ? kIconLiftWithLevel : 0, 0});
    } else if (!m_buffIcon.empty()) {
        m_piece->SetActive(true);
        // Only the icon is wanted for a buff without a piece; the piece branch switches the
        // background on again.
        m_backgroundImage->SetEnabled(false);
        m_levelText->text.clear();
        m_iconImage->gameObject().SetLocalPosition({0, 0, 0});
        m_iconImage->sprite = AssetPool::Instance().GetBuffIcon(m_buffIcon);
    } else {
        m_piece->SetActive(false);
    }
    // Ends the visible trace of any animation that moved or scaled the piece view.
    m_piece->SetLocalPosition({0, 0, 0});
    m_piece->SetLocalScale(1);
}

// Tag, neighbours and click subscribers stay, so the cell keeps its place on the board.
// RefreshView comes last because it reads the piece and buff icon reset here.
void BoardCell::Clear() {
    m_placementStamp = 0;
    m_buffIcon.clear();
    m_pieceData = nullptr;
    m_buffs.clear();
    SetScoreCoefficient(100);
    RefreshView();
}

}  // namespace hexmerge
