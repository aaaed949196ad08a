/*
 * Holds what one board cell contains, its piece, buffs and score bonus, and redraws the cell's
 * view from that. SetPiece, AddBuff, SetSaveData and Clear change the state first and call
 * UpdateShow afterwards, so the picture is derived from the stored fields and not kept in step by
 * hand. SetSaveData fills the cell without firing the buff trigger that SetPiece fires. The
 * m_neighbors links read by MoveEnable are set from outside, by Checkerboard.
 */
#include "board/Checker.h"

#include <utility>

#include "board/PieceData.h"
#include "save/SaveCheckerData.h"
#include "skills/BuffManager.h"
#include "skills/IBuff.h"
#include "state/Data.h"
#include "ui/AssetPool.h"
#include "ui/ScaleChange.h"

namespace hexmerge {
namespace {
// Cell pixels more transparent than this let a tap through to whatever lies below.
constexpr float kTapAlphaThreshold = 0.1f;
// The icon sits above the level text when a level is shown.
constexpr float kIconLiftWithLevel = 9;
}  // namespace

// Takes over the view references only; piece, buffs, neighbours and m_tapWired are not taken from
// the source, so a copy wires its own tap. The references name the source's view objects until
// RemapReferences has run.
Checker::Checker(const Checker& other)
    : engine::ComponentOf<Checker>(other),
      m_piece(other.m_piece),
      m_backGround_img(other.m_backGround_img),
      m_ico_img(other.m_ico_img),
      m_lv_txt(other.m_lv_txt),
      m_addScore_txt(other.m_addScore_txt) {}

void Checker::RemapReferences(const engine::CloneMap& map) {
    m_piece = map.Map(m_piece);
    m_backGround_img = map.Map(m_backGround_img);
    m_ico_img = map.Map(m_ico_img);
    m_lv_txt = map.Map(m_lv_txt);
    m_addScore_txt = map.Map(m_addScore_txt);
}

// Empties the neighbours, so Checkerboard may link a cell only after this has run; a later call
// would cut the links on this side alone.
void Checker::Awake() {
    gameObject().SetName(std::to_string(s_name_index++));
    m_neighbors = {};
}

void Checker::OnEnable() {
    // Without this guard a second enable would add another listener, and one tap would fire
    // OnClick twice.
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

void Checker::SetPiece(const PieceData* pieceData, int dataIndex) {
    m_pieceData = pieceData;
    if (pieceData != nullptr) {
        // An index of 0 or less keeps the earlier one: on a cell with index 5, a piece set with 0
        // leaves 5, while setting no piece resets it to 0.
        if (dataIndex > 0) {
            m_dataIndex = dataIndex;
        }
        // The piece is stored before the trigger, so a buff finds the new piece on the cell; the
        // redraw below then shows whatever the buffs left there.
        BuffManager::Instance().TrigBuff(this, BuffTriggerType::SetPiece);
    } else {
        m_dataIndex = 0;
    }
    UpdateShow();
}

void Checker::SetSaveData(const SaveCheckerData& saveData) {
    m_pieceData =
        saveData.m_pieceId != 0 ? Data::Instance().GetPieceData(saveData.m_pieceId) : nullptr;
    m_dataIndex = saveData.m_dataIndex;
    SetScoreCoefficient(saveData.m_scoreCoefficient);
    for (int buffId : saveData.m_buffIdList) {
        // AppendBuff ignores a null buff, so an id that yields none is skipped. Saved order
        // matters, as it decides which icon wins.
        AppendBuff(BuffManager::Instance().CreatBuff(this, buffId));
    }
    // A restore only puts the buffs back; none of them acts.
    UpdateShow();
}

// The value is a percentage with 100 as neutral: 150 shows "+50%", and 100 hides the label. It is
// stored even when the cell has no label.
void Checker::SetScoreCoefficient(int value) {
    m_scoreCoefficient = value;
    if (m_addScore_txt == nullptr) {
        return;
    }
    m_addScore_txt->text = "+" + std::to_string(value - 100) + "%";
    m_addScore_txt->gameObject().SetActive(value > 100);
}

void Checker::AddScoreCoefficient(int addNum, std::function<void()> completeCallback) {
    SetScoreCoefficient(m_scoreCoefficient + addNum);
    if (m_addScore_txt == nullptr) {
        // With no label there is nothing to animate, so the callback runs at once and a caller
        // waiting for it still goes on.
        if (completeCallback) {
            completeCallback();
        }
        return;
    }
    ScaleChange::ChangeOne(&m_addScore_txt->gameObject(), 0, 1, std::move(completeCallback));
}

bool Checker::MoveEnable(bool birdsFlyEnable) const {
    for (const Checker* neighbor : m_neighbors) {
        // A null slot is the edge of the board and offers no room.
        if (neighbor == nullptr) {
            continue;
        }
        if (neighbor->m_pieceData == nullptr) {
            return true;
        }
        if (birdsFlyEnable && neighbor->m_pieceData->m_type == PieceType::Bird) {
            return true;
        }
    }
    return false;
}

bool Checker::HasBuff(int buffId) const {
    for (const auto& buff : m_buffList) {
        if (buff->m_id == buffId) {
            return true;
        }
    }
    return false;
}

void Checker::AddBuff(int buffId) {
    if (!AppendBuff(BuffManager::Instance().CreatBuff(this, buffId))) {
        return;
    }
    UpdateShow();
    // The animation has to start after UpdateShow, which sets the scale back to 1.
    if (!m_buffIco.empty() && m_piece != nullptr) {
        ScaleChange::ChangeOne(m_piece, 0, 1);
    }
}

bool Checker::AppendBuff(std::shared_ptr<IBuff> buff) {
    if (!buff) {
        return false;
    }
    // The icon of the buff added last is the one shown.
    if (!buff->m_buffIco.empty()) {
        // Copied before the move below, which leaves `buff` null.
        m_buffIco = buff->m_buffIco;
    }
    m_buffList.push_back(std::move(buff));
    return true;
}

void Checker::RemoveBuff(const std::shared_ptr<IBuff>& buff) {
    std::erase(m_buffList, buff);
    buff->Clear();
    if (!buff->m_buffIco.empty()) {
        m_buffIco.clear();
        UpdateShow();
    }
}

void Checker::UpdateShow() {
    if (m_piece == nullptr) {
        return;
    }
    if (m_pieceData != nullptr) {
        m_piece->SetActive(true);
        // Needed because the buff branch below switches the background off.
        m_backGround_img->SetEnabled(true);
        m_backGround_img->sprite = m_pieceData->m_BackGround();
        m_ico_img->sprite = m_pieceData->m_Ico();
        // A kind with a single level shows no number, and the icon then stays centred.
        const bool showsLevel = m_pieceData->m_type != PieceType::Skill &&
                                Data::Instance().GetMaxLv(m_pieceData->m_type) != 1;
        m_lv_txt->text = showsLevel ? std::to_string(m_pieceData->m_lv) : std::string();
        m_ico_img->gameObject().SetLocalPosition({0, showsLevel ? kIconLiftWithLevel : 0, 0});
    } else if (!m_buffIco.empty()) {
        m_piece->SetActive(true);
        m_backGround_img->SetEnabled(false);
        m_lv_txt->text.clear();
        m_ico_img->gameObject().SetLocalPosition({0, 0, 0});
        m_ico_img->sprite = AssetPool::Instance().GetBuffIco(m_buffIco);
    } else {
        m_piece->SetActive(false);
    }
    // Ends the visible trace of any animation that moved or scaled the piece view.
    m_piece->SetLocalPosition({0, 0, 0});
    // Done for a hidden view too, so that it is at rest when next shown.
    m_piece->SetLocalScale(1);
}

// Leaves m_neighbors alone, since the links belong to the board's shape; the cell can be filled
// again straight away.
void Checker::Clear() {
    m_dataIndex = 0;
    m_buffIco.clear();
    m_pieceData = nullptr;
    m_buffList.clear();
    SetScoreCoefficient(100);
    UpdateShow();
}

}  // namespace hexmerge
