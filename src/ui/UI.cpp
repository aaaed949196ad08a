#include "ui/UI.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "rules/GameLogic.h"
#include "state/Data.h"
#include "ui/PieceLibIcon.h"
#include "ui/ScaleChange.h"

namespace hexmerge {

UI::UI(const UIWidgets& widgets)
    : m_score_txt(widgets.score),
      m_step_txt(widgets.step),
      m_watch_txt(widgets.watch),
      m_watch(widgets.watchGroup),
      m_newChecker(widgets.newChecker),
      m_saveChecker(widgets.saveChecker),
      m_readyChecker(widgets.readyChecker),
      m_pieceLib(widgets.pieceLib) {}

UI::~UI() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void UI::RemapReferences(const engine::CloneMap& map) {
    m_score_txt = map.Map(m_score_txt);
    m_step_txt = map.Map(m_step_txt);
    m_watch_txt = map.Map(m_watch_txt);
    m_watch = map.Map(m_watch);
    m_newChecker = map.Map(m_newChecker);
    m_saveChecker = map.Map(m_saveChecker);
    m_readyChecker = map.Map(m_readyChecker);
    m_pieceLib = map.Map(m_pieceLib);
}

// The accessor is valid from the screen's first activation on, before its wiring runs.
void UI::Awake() {
    Instance = this;
}

void UI::OnEnable() {
    if (!m_wired) {
        m_wired = true;
        Wire();
    }
}

// Runs once, the first time the screen becomes active; no subscription is ever removed.
void UI::Wire() {
    WireStoreEvents();
    WireExchangeTaps();
    WireLibraryBar();
}

void UI::WireStoreEvents() {
    Data& data = Data::Instance();
    data.OnNewCheckerChange.Add([this] { SetNewChecker(); });
    data.OnSaveCheckerChange.Add([this] { SetSaveChecker(); });
    data.OnReadyCheckerChange.Add([this] { OnReadyCheckerChange(); });
    data.OnScoreChange.Add([this] { OnScoreChange(); });
    data.OnStepChange.Add([this] { OnStepChange(); });
    data.OnClockChange.Add([this] { OnClockChange(); });
    SetNewChecker();
    SetSaveChecker();
    OnReadyCheckerChange();
    OnScoreChange();
    OnStepChange();
    OnClockChange();
}

void UI::WireExchangeTaps() {
    m_newChecker->gameObject().GetComponent<engine::Button>()->onClick.Add([] {
        if (GameLogic::Instance != nullptr && GameLogic::Instance->m_handleEnable) {
            Data::Instance().ExchangeNewAndSave();
        }
    });
    m_saveChecker->gameObject().GetComponent<engine::Button>()->onClick.Add([] {
        if (GameLogic::Instance != nullptr && GameLogic::Instance->m_handleEnable &&
            Data::Instance().m_readyPiece == nullptr) {
            Data::Instance().ExchangeNewAndSave();
        }
    });
}

void UI::WireLibraryBar() {
    for (engine::GameObject* child : m_pieceLib->children()) {
        if (auto* icon = child->GetComponent<PieceLibIcon>()) {
            m_libCheckerList.push_back(icon);
            icon->OnSelect.Add([this](PieceLibIcon* tapped) { SelectLibChecker(tapped); });
        }
    }
}

void UI::ScaleInPiece(Checker* cell) {
    ScaleChange::ChangeOne(cell->m_Piece(), 0, 1, {});
}

void UI::SetNewChecker() {
    m_newChecker->SetPiece(Data::Instance().m_newPiece, 0);
    ScaleInPiece(m_newChecker);
}

void UI::SetSaveChecker() {
    m_saveChecker->SetPiece(Data::Instance().m_savePiece, 0);
    ScaleInPiece(m_saveChecker);
}

void UI::OnReadyCheckerChange() {
    const PieceData* ready = Data::Instance().m_ReadyPiece();
    m_readyChecker->SetPiece(ready, 0);
    m_readyChecker->gameObject().SetActive(ready != nullptr);
    m_newChecker->gameObject().SetActive(ready == nullptr);
    if (ready == nullptr) {
        ScaleInPiece(m_newChecker);
    }
}

void UI::OnScoreChange() {
    m_score_txt->text = std::to_string(Data::Instance().m_Score());
}

// The step budget is held at its maximum, so the count itself is never shown.
void UI::OnStepChange() {
    m_step_txt->text = "Max";
}

void UI::OnClockChange() {
    const int watch = Data::Instance().m_Watch();
    m_watch->SetActive(watch > 0);
    m_watch_txt->text = std::to_string(watch);
}

void UI::Update() {
    if (!m_readyChecker->gameObject().activeInHierarchy()) {
        return;
    }
    m_animationScale = AdvancePulse(m_animationScale, m_animationFlag, engine::Time::deltaTime());
    m_readyChecker->m_Piece()->SetLocalScale(m_animationScale);
}

void UI::SelectLibChecker(PieceLibIcon* skillIcon) {
    Data& data = Data::Instance();
    if (data.m_readyPiece != nullptr) {
        return;
    }
    if (skillIcon == m_selectSkill) {
        DeselectIcon(skillIcon);
        return;
    }
    if (data.GetLibPieceNum(skillIcon->m_pieceId) == 0) {
        return;  // an empty item is refilled through the reward offer
    }
    SelectIcon(skillIcon);
}

void UI::DeselectIcon(PieceLibIcon* skillIcon) {
    skillIcon->m_animationPlay = false;
    Data::Instance().m_libPiece = nullptr;
    m_selectSkill = nullptr;
}

void UI::SelectIcon(PieceLibIcon* skillIcon) {
    if (m_selectSkill != nullptr) {
        m_selectSkill->m_animationPlay = false;
    }
    Data::Instance().m_libPiece = skillIcon->m_pieceData;
    m_selectSkill = skillIcon;
    skillIcon->m_animationPlay = true;
}

void UI::CancelSelectSkill() {
    if (m_selectSkill != nullptr) {
        SelectLibChecker(m_selectSkill);
    }
}

engine::Vec3 UI::GetLibPiecePos(int id) const {
    for (engine::GameObject* child : m_pieceLib->children()) {
        const auto* icon = child->GetComponent<PieceLibIcon>();
        if (icon != nullptr && icon->m_pieceId == id) {
            return icon->m_IcoPos();
        }
    }
    return {};
}

void UI::ReStartGame() {
    CancelSelectSkill();
    for (engine::GameObject* child : m_pieceLib->children()) {
        if (auto* icon = child->GetComponent<PieceLibIcon>()) {
            icon->m_Num(Data::Instance().GetLibPieceNum(icon->m_pieceId));
        }
    }
    Data::Instance().m_libPiece = nullptr;
}

void UI::SetAbsEnable(bool absEnable) {
    engine::GameObject* saveRoot = m_saveChecker->gameObject().parent();
    if (!isSaveYuanShiPos) {
        pos_pieceLib = m_pieceLib->anchoredPosition();
        pos_saveChecker = saveRoot->anchoredPosition();
        isSaveYuanShiPos = true;
    }
    engine::Log::Info(std::string("根据广告设置UI位置 absEnable=") +
                      (absEnable ? "True" : "False"));
    const float shift = absEnable ? 0 : kClosedGateShift;
    m_pieceLib->SetAnchoredPosition({pos_pieceLib.x, pos_pieceLib.y - shift});
    saveRoot->SetAnchoredPosition({pos_saveChecker.x, pos_saveChecker.y - shift});
}

}  // namespace hexmerge
