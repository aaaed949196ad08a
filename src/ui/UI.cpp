/*
 * Connects the main screen's widgets to the game state in both directions. On first activation
 * Wire subscribes to Data's change events and to the buttons, and after that the handlers redraw
 * single widgets from Data. Taps on the library bar pass through SelectLibChecker, which selects,
 * deselects or offers a refill, and keeps m_selectSkill in step with Data's m_libPiece. The refill
 * runs from a message box through the advert to a stock change and a save. Update does nothing but
 * pulse the ready piece while it is visible.
 */
#include "ui/UI.h"

#include <algorithm>

#include "adverts/LookAdvert.h"
#include "board/Checker.h"
#include "board/Data_Skill.h"
#include "board/PieceData.h"
#include "board/SkillData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "rules/GameLogic.h"
#include "save/DataSaver.h"
#include "state/Data.h"
#include "state/Data_Statis.h"
#include "tables/Data_Constant.h"
#include "tables/Data_Language.h"
#include "ui/AddScoreAnimation.h"
#include "ui/GuidePanle.h"
#include "ui/MenuPanle.h"
#include "ui/MessageBox.h"
#include "ui/PieceLibIcon.h"
#include "ui/ScaleChange.h"
#include "ui/StatisPanle.h"
#include "ui/StatisPanle2.h"
#include "ui/Tips.h"
#include "ui/WeightPanle.h"

namespace hexmerge {

UI::UI(const UIWidgets& widgets)
    : m_score_txt(widgets.score),
      m_step_txt(widgets.step),
      m_watch_txt(widgets.watch),
      m_watch(widgets.watchGroup),
      m_newChecker(widgets.newChecker),
      m_saveChecker(widgets.saveChecker),
      m_readyChecker(widgets.readyChecker),
      m_pieceLib(widgets.pieceLib),
      m_messageBox(widgets.messageBox),
      m_lookAdvert(widgets.lookAdvert),
      m_tips(widgets.tips),
      m_menu_btn(widgets.menuButton),
      m_menuPanle(widgets.menuPanle),
      m_guidePanle(widgets.guidePanle),
      m_statisPanle(widgets.statisPanle),
      m_statisPanle2(widgets.statisPanle2),
      m_weightPanle(widgets.weightPanle),
      m_addScoreAnimation(widgets.addScoreAnimation) {}

UI::~UI() {
    // Another UI may have become the current one since; destroying this one must not clear that
    // one's entry.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Covers the widgets given to the constructor. m_libCheckerList isn't among them: WireLibraryBar
// gathers it from the children of the mapped m_pieceLib at first activation.
void UI::RemapReferences(const engine::CloneMap& map) {
    m_score_txt = map.Map(m_score_txt);
    m_step_txt = map.Map(m_step_txt);
    m_watch_txt = map.Map(m_watch_txt);
    m_watch = map.Map(m_watch);
    m_newChecker = map.Map(m_newChecker);
    m_saveChecker = map.Map(m_saveChecker);
    m_readyChecker = map.Map(m_readyChecker);
    m_pieceLib = map.Map(m_pieceLib);
    m_messageBox = map.Map(m_messageBox);
    m_lookAdvert = map.Map(m_lookAdvert);
    m_tips = map.Map(m_tips);
    m_menu_btn = map.Map(m_menu_btn);
    m_menuPanle = map.Map(m_menuPanle);
    m_guidePanle = map.Map(m_guidePanle);
    m_statisPanle = map.Map(m_statisPanle);
    m_statisPanle2 = map.Map(m_statisPanle2);
    m_weightPanle = map.Map(m_weightPanle);
    m_addScoreAnimation = map.Map(m_addScoreAnimation);
}

// The accessor is valid from the screen's first activation on, before its wiring runs.
void UI::Awake() {
    Instance = this;
}

void UI::OnEnable() {
    if (!m_wired) {
        // Set before Wire, so an activation triggered during the wiring can't subscribe a second
        // time.
        m_wired = true;
        Wire();
    }
}

// Runs once, the first time the screen becomes active; no subscription is ever removed.
void UI::Wire() {
    WireMenuAndGate();
    WireStoreEvents();
    WireExchangeTaps();
    WireLibraryBar();
    ShowGuideOnFirstRun();
}

void UI::WireMenuAndGate() {
    // The optional widgets are tested for null, so a scene may leave them out; the cells, the bar
    // and the texts are used untested and must exist.
    if (m_lookAdvert != nullptr) {
        m_lookAdvert->OnLooked.Add([] { Data_Statis::Instance().LookAdver(); });
    }
    if (m_menu_btn != nullptr && m_menuPanle != nullptr) {
        m_menu_btn->onClick.Add([this] { m_menuPanle->gameObject().SetActive(true); });
    }
}

// The key lives outside the saved game, so a new game or a cleared save never shows it again.
void UI::ShowGuideOnFirstRun() {
    engine::PreferencesStore& prefs = engine::Preferences::Instance();
    if (prefs.HasKey(kNewPlayerKey)) {
        return;
    }
    // Only the key's presence is tested here, never its value. It is written even when there is no
    // guide panel, so that run still counts as the first.
    prefs.SetInt(kNewPlayerKey, 0);
    if (m_guidePanle != nullptr) {
        m_guidePanle->gameObject().SetActive(true);
    }
}

void UI::WireStoreEvents() {
    Data& data = Data::Instance();
    data.OnNewCheckerChange.Add([this] { SetNewChecker(); });
    data.OnNewCheckerChange.Add([this] { SetNewCheckerSkillTips(); });
    data.OnSaveCheckerChange.Add([this] { SetSaveChecker(); });
    data.OnReadyCheckerChange.Add([this] { OnReadyCheckerChange(); });
    data.OnScoreChange.Add([this] { OnScoreChange(); });
    data.OnStepChange.Add([this] { OnStepChange(); });
    data.OnClockChange.Add([this] { OnClockChange(); });
    // Events report later changes only, so each handler is called once by hand to draw the current
    // state. OnReadyCheckerChange comes after SetNewChecker and decides which of the two cells is
    // visible.
    SetNewChecker();
    SetNewCheckerSkillTips();
    SetSaveChecker();
    OnReadyCheckerChange();
    OnScoreChange();
    OnStepChange();
    OnClockChange();
}

// Both cells make the same exchange and ignore taps while m_handleEnable is off. Only the stored
// cell also checks for a ready piece: the new cell is hidden by OnReadyCheckerChange while there
// is one. Both cells need a Button component, or the wiring fails on a null pointer.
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
            // The order of the children matters: an icon's place in this list picks its refill
            // amount in GetLookAdvertAddNum.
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

// A missing piece, or one whose skill id is 0 or below, gives an empty kept tip, which hides the
// line. The tip therefore always follows the current new piece when this runs.
void UI::SetNewCheckerSkillTips() {
    const PieceData* piece = Data::Instance().m_newPiece;
    const SkillData* skill = piece != nullptr && piece->m_skillId > 0
                                 ? Data_Skill::Instance().GetSkillData(piece->m_skillId)
                                 : nullptr;
    ShowTips(skill != nullptr ? skill->m_SelectTips() : std::string(), true);
}

void UI::ShowTips(const std::string& content, bool keep) {
    if (m_tips == nullptr) {
        return;
    }
    if (keep) {
        m_tips->ShowTips(content);
    } else {
        m_tips->ShowTemporaryTips(content);
    }
}

void UI::SetSaveChecker() {
    m_saveChecker->SetPiece(Data::Instance().m_savePiece, 0);
    ScaleInPiece(m_saveChecker);
}

// The ready cell and the new cell are never both switched on. When the ready piece goes away, the
// new piece pops in again because its cell has just reappeared.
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
    // The scale carries over from frame to frame, and the frame time drives the step. While the
    // cell is hidden the pulse stands still, and it resumes from the same scale.
    m_animationScale = AdvancePulse(m_animationScale, m_animationFlag, engine::Time::deltaTime());
    m_readyChecker->m_Piece()->SetLocalScale(m_animationScale);
}

// The order of the tests matters. A ready piece blocks all taps on the bar. The selected icon is
// tested before the stock, so tapping it again deselects it even when its count has dropped to 0,
// instead of offering a refill.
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
        OfferRefill(skillIcon);
        return;
    }
    SelectIcon(skillIcon);
}

// An empty item can be refilled once per game through the reward gate.
void UI::OfferRefill(PieceLibIcon* skillIcon) {
    constexpr int kOfferText = 112;
    constexpr int kAlreadyRefilledText = 113;
    constexpr int kOkText = 500;
    constexpr int kYesText = 501;
    constexpr int kNoText = 502;
    if (m_messageBox == nullptr) {
        return;
    }
    const Data_Language& texts = Data_Language::Instance();
    const int id = skillIcon->m_pieceId;
    const std::vector<int>& refilled = Data::Instance().m_buySkillList;
    // The list holds the ids already refilled; a repeat gets a plain notice with no offer.
    // Declining adds nothing to it, so the offer can be made again.
    if (std::find(refilled.begin(), refilled.end(), id) != refilled.end()) {
        m_messageBox->ShowMessage1(texts.GetContent(kAlreadyRefilledText), {},
                                   texts.GetContent(kOkText));
        return;
    }
    m_messageBox->ShowMessage2(
        texts.GetContent(kOfferText),
        [this, skillIcon, id](bool accepted) {
            if (!accepted || m_lookAdvert == nullptr) {
                return;
            }
            // The stock changes only inside this callback, not when the player accepts. Both the
            // count and the id go into Data before the two writes, so the saver finds them already
            // updated.
            m_lookAdvert->LookRewardAd([this, skillIcon, id] {
                Data& data = Data::Instance();
                data.AddLibPiece(id, GetLookAdvertAddNum(skillIcon));
                data.m_buySkillList.push_back(id);
                DataSaver::Instance().WriteAdvert();
                DataSaver::Instance().WriteBaseData();
            });
        },
        texts.GetContent(kYesText), texts.GetContent(kNoText));
}

// The amount depends on the icon's place in the bar, not on its piece id: the second icon has
// index 1 and gets m_lookAdvertAddWatch. With four icons listed, an unlisted one yields index 4,
// which logs an error and adds 0. Reordering the bar's children means reordering these cases.
int UI::GetLookAdvertAddNum(PieceLibIcon* skillIcon) const {
    const auto it = std::find(m_libCheckerList.begin(), m_libCheckerList.end(), skillIcon);
    const int index = static_cast<int>(it - m_libCheckerList.begin());
    const Data_Constant& constants = Data_Constant::Instance();
    switch (index) {
        case 0:
            return constants.m_lookAdvertAddTrap;
        case 1:
            return constants.m_lookAdvertAddWatch;
        case 2:
            return constants.m_lookAdvertAddBomb;
        case 3:
            return constants.m_lookAdvertAddRefresh;
        default:
            engine::Log::Error("error index=" + std::to_string(index));
            return 0;
    }
}

// Undoes SelectIcon: the animation, the store's piece and the selection are cleared together, then
// the line returns to the new piece's own tip, if it has one.
void UI::DeselectIcon(PieceLibIcon* skillIcon) {
    skillIcon->m_animationPlay = false;
    Data::Instance().m_libPiece = nullptr;
    m_selectSkill = nullptr;
    ShowTips(std::string(), true);
    SetNewCheckerSkillTips();
}

void UI::SelectIcon(PieceLibIcon* skillIcon) {
    // Switching straight from one icon to another stops the old animation without calling
    // DeselectIcon, so the new piece's tip doesn't pop in between.
    if (m_selectSkill != nullptr) {
        m_selectSkill->m_animationPlay = false;
    }
    Data::Instance().m_libPiece = skillIcon->m_pieceData;
    m_selectSkill = skillIcon;
    skillIcon->m_animationPlay = true;
    const SkillData* skill =
        skillIcon->m_pieceData != nullptr
            ? Data_Skill::Instance().GetSkillData(skillIcon->m_pieceData->m_skillId)
            : nullptr;
    // Without a skill the previous tip stays on the line.
    if (skill != nullptr) {
        ShowTips(skill->m_SelectTips(), true);
    }
}

// Works by tapping the selected icon again, so it depends on the toggle in SelectLibChecker and
// does nothing while a piece is ready.
void UI::CancelSelectSkill() {
    if (m_selectSkill != nullptr) {
        SelectLibChecker(m_selectSkill);
    }
}

// Returns the first match. An unknown id gives a default vector, which the caller can't tell from
// a real position.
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
            // The counts are read from Data here, so its stock has to be reset before this is
            // called.
            icon->m_Num(Data::Instance().GetLibPieceNum(icon->m_pieceId));
        }
    }
    Data::Instance().m_libPiece = nullptr;
}

void UI::SetAbsEnable(bool absEnable) {
    engine::GameObject* saveRoot = m_saveChecker->gameObject().parent();
    // The starting positions are stored on the first call alone, and each shift is measured from
    // them, so repeated calls don't add up. With a stored y of 100, closing gives -70 however
    // often it is called, and opening gives 100 again. Moves made elsewhere after the first call
    // are overwritten.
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
