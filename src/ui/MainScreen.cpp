// The main screen: shows what the store holds and turns taps on its widgets into actions.
#include "ui/MainScreen.h"

#include <algorithm>
#include <cmath>

#include "adverts/RewardGate.h"
#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "board/SkillData.h"
#include "board/SkillTable.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "motion/ScaleTween.h"
#include "save/SaveStore.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "tables/Constants.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/BestScore.h"
#include "ui/BoardEffects.h"
#include "ui/EndOfGamePanel.h"
#include "ui/GuidePanel.h"
#include "ui/ItemBarIcon.h"
#include "ui/MenuPanel.h"
#include "ui/MessageBox.h"
#include "ui/OddsPanel.h"
#include "ui/PanelWidgets.h"
#include "ui/ScorePopup.h"
#include "ui/StatisticsPanel.h"
#include "ui/TipLine.h"

namespace hexmerge {

// Some widgets may be null: the methods here check the best score text, the badge, the message
// box, the reward gate, the tip line, the menu button, the menu panel and the guide before using
// them. The score, step and watch widgets, the three piece cells and the item bar are used
// unchecked and must be given.
MainScreen::MainScreen(const MainScreenWidgets& widgets)
    : m_scoreText(widgets.score),
      m_stepText(widgets.step),
      m_watchText(widgets.watch),
      m_watch(widgets.watchGroup),
      m_bestText(widgets.best),
      m_newBestBadge(widgets.newBest),
      m_currentPieceCell(widgets.currentPieceCell),
      m_storedPieceCell(widgets.storedPieceCell),
      m_readyPieceCell(widgets.readyPieceCell),
      m_itemBar(widgets.itemBar),
      m_messageBox(widgets.messageBox),
      m_rewardGate(widgets.rewardGate),
      m_tipLine(widgets.tips),
      m_menuButton(widgets.menuButton),
      m_menuPanel(widgets.menuPanel),
      m_guidePanel(widgets.guidePanel),
      m_statisticsPanel(widgets.statisticsPanel),
      m_endOfGamePanel(widgets.endOfGamePanel),
      m_oddsPanel(widgets.oddsPanel),
      m_scorePopup(widgets.scorePopup),
      m_boardEffects(widgets.boardEffects) {}

MainScreen::~MainScreen() {
    // If another screen has taken over Instance since, it stays in place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Every pointer the constructor takes is mapped here. A new widget needs its line too, or a clone
// would go on driving the widget of the screen it was copied from.
void MainScreen::RemapReferences(const engine::CloneMap& map) {
    m_scoreText = map.Map(m_scoreText);
    m_stepText = map.Map(m_stepText);
    m_watchText = map.Map(m_watchText);
    m_watch = map.Map(m_watch);
    m_bestText = map.Map(m_bestText);
    m_newBestBadge = map.Map(m_newBestBadge);
    m_currentPieceCell = map.Map(m_currentPieceCell);
    m_storedPieceCell = map.Map(m_storedPieceCell);
    m_readyPieceCell = map.Map(m_readyPieceCell);
    m_itemBar = map.Map(m_itemBar);
    m_messageBox = map.Map(m_messageBox);
    m_rewardGate = map.Map(m_rewardGate);
    m_tipLine = map.Map(m_tipLine);
    m_menuButton = map.Map(m_menuButton);
    m_menuPanel = map.Map(m_menuPanel);
    m_guidePanel = map.Map(m_guidePanel);
    m_statisticsPanel = map.Map(m_statisticsPanel);
    m_endOfGamePanel = map.Map(m_endOfGamePanel);
    m_oddsPanel = map.Map(m_oddsPanel);
    m_scorePopup = map.Map(m_scorePopup);
    m_boardEffects = map.Map(m_boardEffects);
}

// The accessor is valid from the screen's first activation on, before its wiring runs.
void MainScreen::Awake() {
    Instance = this;
}

void MainScreen::OnEnable() {
    // OnEnable runs at every activation, but wiring twice would make one tap swap the pieces twice
    // and so undo itself.
    if (!m_wired) {
        m_wired = true;
        Wire();
    }
}

// Runs once, the first time the screen becomes active; no subscription is ever removed.
void MainScreen::Wire() {
    // Has to come before WireStoreEvents, which calls OnScoreChange at once, and that asks
    // BestScore for the record and whether it is beaten.
    BestScore::BeginGame();
    WireMenuAndGate();
    WireStoreEvents();
    WireExchangeTaps();
    WireLibraryBar();
    ShowGuideOnFirstRun();
    // A save problem found while the game was read waited for this screen.
    SaveStore::Instance().RepeatUnshownNotice();
}

void MainScreen::WireMenuAndGate() {
    if (m_rewardGate != nullptr) {
        m_rewardGate->OnRewardGranted.Add([] { PlayStatistics::Instance().CountRewardView(); });
    }
    if (m_menuButton != nullptr && m_menuPanel != nullptr) {
        m_menuButton->onClick.Add([this] { m_menuPanel->gameObject().SetActive(true); });
    }
}

// The key lives outside the saved game, so a new game or a cleared save never shows it again.
void MainScreen::ShowGuideOnFirstRun() {
    engine::PreferencesStore& prefs = engine::Preferences::Instance();
    if (prefs.HasKey(kNewPlayerKey)) {
        return;
    }
    // Only the presence of the key counts, not its value. It is written even when the screen has
    // no guide panel.
    prefs.SetInt(kNewPlayerKey, 0);
    if (m_guidePanel != nullptr) {
        m_guidePanel->gameObject().SetActive(true);
    }
}

void MainScreen::WireStoreEvents() {
    GameState& data = GameState::Instance();
    data.OnCurrentPieceChange.Add([this] { ShowCurrentPiece(); });
    data.OnCurrentPieceChange.Add([this] { ShowCurrentItemTip(); });
    data.OnStoredPieceChange.Add([this] { ShowStoredPiece(); });
    data.OnReadyPieceChange.Add([this] { OnReadyPieceChange(); });
    data.OnScoreChange.Add([this] { OnScoreChange(); });
    data.OnStepChange.Add([this] { OnStepChange(); });
    data.OnClockChange.Add([this] { OnClockChange(); });
    // Each handler is also called once by hand, because changes made before the subscription
    // reached no one. OnReadyPieceChange follows ShowCurrentPiece, as it decides which of the two
    // cells is visible.
    ShowCurrentPiece();
    ShowCurrentItemTip();
    ShowStoredPiece();
    OnReadyPieceChange();
    OnScoreChange();
    OnStepChange();
    OnClockChange();
}

// Without a callback set, the answer is no, so the exchange taps do nothing until one is supplied.
bool MainScreen::AcceptsInput() const {
    return m_inputAccepted && m_inputAccepted();
}

// Both cells must carry a Button, as the lookup is not checked. The current cell needs no test for
// a ready piece because OnReadyPieceChange hides it while one waits; the stored cell stays visible
// and has to ask.
void MainScreen::WireExchangeTaps() {
    m_currentPieceCell->gameObject().GetComponent<engine::Button>()->onClick.Add([this] {
        if (AcceptsInput()) {
            GameState::Instance().SwapCurrentAndStored();
        }
    });
    m_storedPieceCell->gameObject().GetComponent<engine::Button>()->onClick.Add([this] {
        if (AcceptsInput() && GameState::Instance().m_readyPiece == nullptr) {
            GameState::Instance().SwapCurrentAndStored();
        }
    });
}

void MainScreen::WireLibraryBar() {
    for (engine::GameObject* child : m_itemBar->children()) {
        if (auto* icon = child->GetComponent<ItemBarIcon>()) {
            // The order of the children becomes the order of m_itemIcons, and RefillAmount picks
            // the amount by that position.
            m_itemIcons.push_back(icon);
            icon->OnSelect.Add([this](ItemBarIcon* tapped) { SelectItem(tapped); });
        }
    }
}

void MainScreen::ScaleInPiece(BoardCell* cell) {
    ScaleTween::ChangeOne(cell->PieceView(), 0, 1, {});
}

void MainScreen::ShowCurrentPiece() {
    m_currentPieceCell->SetPiece(GameState::Instance().m_currentPiece, 0);
    ScaleInPiece(m_currentPieceCell);
}

// Without a piece, a positive skill id or a skill entry, an empty text is shown, which replaces
// the tip of the piece before.
void MainScreen::ShowCurrentItemTip() {
    const PieceData* piece = GameState::Instance().m_currentPiece;
    const SkillData* skill = piece != nullptr && piece->m_skillId > 0
                                 ? SkillTable::Instance().GetSkillData(piece->m_skillId)
                                 : nullptr;
    ShowTips(skill != nullptr ? skill->SelectTip() : std::string(), true);
}

void MainScreen::ShowTips(const std::string& content, bool keep) {
    if (m_tipLine == nullptr) {
        return;
    }
    if (keep) {
        m_tipLine->ShowTips(content);
    } else {
        m_tipLine->ShowTemporaryTips(content);
    }
}

void MainScreen::ShowStoredPiece() {
    m_storedPieceCell->SetPiece(GameState::Instance().m_storedPiece, 0);
    ScaleInPiece(m_storedPieceCell);
}

// The ready cell and the current cell take turns: exactly one of them is active. When the ready
// piece goes, the current piece grows in again as its cell returns.
void MainScreen::OnReadyPieceChange() {
    const PieceData* ready = GameState::Instance().ReadyPiece();
    m_readyPieceCell->SetPiece(ready, 0);
    m_readyPieceCell->gameObject().SetActive(ready != nullptr);
    m_currentPieceCell->gameObject().SetActive(ready == nullptr);
    if (ready == nullptr) {
        ScaleInPiece(m_currentPieceCell);
    }
}

void MainScreen::OnScoreChange() {
    m_scoreText->text = std::to_string(GameState::Instance().Score());
    ShowBestScore();
    // The flag keeps later gains in the same game from starting the badge again; RestartGame
    // clears it.
    if (!m_newBestCelebrated && BestScore::BeatenThisGame()) {
        CelebrateNewBest();
    }
}

void MainScreen::ShowBestScore() {
    if (m_bestText != nullptr) {
        m_bestText->text = Texts::Instance().GetContent(panel_text::kBestLabel) + " " +
                           std::to_string(BestScore::Shown());
    }
}

// The badge shows for a moment the first time in a game that the score passes the record.
void MainScreen::CelebrateNewBest() {
    // Set even without a badge, so the check in OnScoreChange is settled for this game.
    m_newBestCelebrated = true;
    if (m_newBestBadge != nullptr) {
        m_newBestLeft = kNewBestSeconds;
        m_newBestBadge->SetActive(true);
    }
}

// A gentle throb while it shows; drawn only, it holds up nothing.
void MainScreen::AdvanceNewBestBadge(float dt) {
    // A remaining time of 0 or less stands for "not showing", which is also how RestartGame stops
    // the badge.
    if (m_newBestLeft <= 0 || m_newBestBadge == nullptr) {
        return;
    }
    m_newBestLeft -= dt;
    // The phase is the time shown so far times 6, in radians, so the scale swings between 0.88 and
    // 1.12 about once a second. After 0.26 s the phase is 1.56 and the scale is close to 1.12.
    const double phase = (kNewBestSeconds - m_newBestLeft) * 6.0;
    m_newBestBadge->SetLocalScale(1.0f + 0.12f * static_cast<float>(std::sin(phase)));
    if (m_newBestLeft <= 0) {
        m_newBestBadge->SetActive(false);
    }
}

// The step budget is held at its maximum, so the count itself is never shown, only that word in
// the player's language.
void MainScreen::OnStepChange() {
    m_stepText->text = Texts::Instance().GetContent(kMaxStepsText);
}

void MainScreen::OnClockChange() {
    const int watch = GameState::Instance().Watch();
    // The whole watch group disappears at 0, not just its number.
    m_watch->SetActive(watch > 0);
    m_watchText->text = std::to_string(watch);
}

void MainScreen::Update() {
    // Stands before the early return, so the badge runs on when no ready piece is showing.
    AdvanceNewBestBadge(engine::Time::deltaTime());
    if (!m_readyPieceCell->gameObject().activeInHierarchy()) {
        return;
    }
    // Scale and direction are kept between ready pieces, so the next one takes up the pulse where
    // the last one left it.
    m_animationScale = AdvancePulse(m_animationScale, m_animationFlag, engine::Time::deltaTime());
    m_readyPieceCell->PieceView()->SetLocalScale(m_animationScale);
}

// The order of the checks matters. A waiting ready piece blocks every tap. The selected icon is
// tested before its count, so an item that has run down to 0 can still be released instead of
// bringing up the refill offer.
void MainScreen::SelectItem(ItemBarIcon* skillIcon) {
    GameState& data = GameState::Instance();
    if (data.m_readyPiece != nullptr) {
        return;
    }
    if (skillIcon == m_selectedItem) {
        DeselectIcon(skillIcon);
        return;
    }
    if (data.LibraryItemCount(skillIcon->m_pieceId) == 0) {
        OfferRefill(skillIcon);
        return;
    }
    SelectIcon(skillIcon);
}

// An empty item can be refilled once per game through the reward gate.
void MainScreen::OfferRefill(ItemBarIcon* skillIcon) {
    if (m_messageBox == nullptr) {
        return;
    }
    const Texts& texts = Texts::Instance();
    const int id = skillIcon->m_pieceId;
    const std::vector<int>& refilled = GameState::Instance().m_refilledItems;
    // An id enters this list only when a reward is granted, so a declined offer can be made again.
    if (std::find(refilled.begin(), refilled.end(), id) != refilled.end()) {
        m_messageBox->ShowMessage1(texts.GetContent(kAlreadyRefilledText), {},
                                   texts.GetContent(kOkText));
        return;
    }
    m_messageBox->ShowMessage2(
        texts.GetContent(kRefillOfferText),
        [this, skillIcon, id](bool accepted) {
            if (!accepted || m_rewardGate == nullptr) {
                return;
            }
            m_rewardGate->RequestReward([this, skillIcon, id] {
                GameState& data = GameState::Instance();
                data.AddLibraryItem(id, RefillAmount(skillIcon));
                data.m_refilledItems.push_back(id);
                // Saved after both changes, so that the added items and the mark that the refill
                // is used up are in the state by then.
                SaveStore::Instance().WriteAdvert();
                SaveStore::Instance().WriteBaseData();
            });
        },
        texts.GetContent(kYesText), texts.GetContent(kNoText));
}

// The position in the bar decides the amount, so the icons must stand in the order traps, watches,
// bombs, refreshes. In a bar of four, an icon that is not found gets index 4, which logs an error
// and refills 0.
int MainScreen::RefillAmount(ItemBarIcon* skillIcon) const {
    const auto it = std::find(m_itemIcons.begin(), m_itemIcons.end(), skillIcon);
    const int index = static_cast<int>(it - m_itemIcons.begin());
    const Constants& constants = Constants::Instance();
    switch (index) {
        case 0:
            return constants.m_refillTraps;
        case 1:
            return constants.m_refillWatches;
        case 2:
            return constants.m_refillBombs;
        case 3:
            return constants.m_refillRefreshes;
        default:
            engine::Log::Error("error index=" + std::to_string(index));
            return 0;
    }
}

void MainScreen::DeselectIcon(ItemBarIcon* skillIcon) {
    skillIcon->SetPulsing(false);
    GameState::Instance().m_chosenItem = nullptr;
    m_selectedItem = nullptr;
    ShowTips(std::string(), true);
    // Brings back the tip of the current piece, which the item's own tip had replaced.
    ShowCurrentItemTip();
}

// The icon selected before only has to stop pulsing: the chosen item and m_selectedItem are
// overwritten here, so DeselectIcon is not needed.
void MainScreen::SelectIcon(ItemBarIcon* skillIcon) {
    if (m_selectedItem != nullptr) {
        m_selectedItem->SetPulsing(false);
    }
    GameState::Instance().m_chosenItem = skillIcon->m_pieceData;
    m_selectedItem = skillIcon;
    skillIcon->SetPulsing(true);
    const SkillData* skill =
        skillIcon->m_pieceData != nullptr
            ? SkillTable::Instance().GetSkillData(skillIcon->m_pieceData->m_skillId)
            : nullptr;
    // An item without a skill leaves the tip line as it was.
    if (skill != nullptr) {
        ShowTips(skill->SelectTip(), true);
    }
}

// Acts as a second tap on the selected icon, which SelectItem answers by releasing it. Like any
// tap, it has no effect while a ready piece waits.
void MainScreen::CancelItemSelection() {
    if (m_selectedItem != nullptr) {
        SelectItem(m_selectedItem);
    }
}

// The first icon with that id answers. If the bar has none, the result is a default Vec3, which a
// caller can't tell from a real position.
engine::Vec3 MainScreen::ItemBarPosition(int id) const {
    for (engine::GameObject* child : m_itemBar->children()) {
        const auto* icon = child->GetComponent<ItemBarIcon>();
        if (icon != nullptr && icon->m_pieceId == id) {
            return icon->IconPosition();
        }
    }
    return {};
}

// Resets what the screen shows, not the game itself. The item counts are read from GameState here,
// so the store must already hold those of the new game.
void MainScreen::RestartGame() {
    CancelItemSelection();
    BestScore::BeginGame();
    m_newBestCelebrated = false;
    m_newBestLeft = 0;
    if (m_newBestBadge != nullptr) {
        m_newBestBadge->SetActive(false);
    }
    // After BeginGame, so the text shows the record as it stands for the new game.
    ShowBestScore();
    for (engine::GameObject* child : m_itemBar->children()) {
        if (auto* icon = child->GetComponent<ItemBarIcon>()) {
            icon->SetCount(GameState::Instance().LibraryItemCount(icon->m_pieceId));
        }
    }
    GameState::Instance().m_chosenItem = nullptr;
}

void MainScreen::PlaceForRewardGate(bool gateOpen) {
    // The parent of the stored cell is moved, so whatever else lies in that group moves with it.
    engine::GameObject* saveRoot = m_storedPieceCell->gameObject().parent();
    // The homes are taken once, before the first move, and every later position is worked out from
    // them. Two calls in a row with the gate closed therefore lower the bar by kClosedGateShift
    // once, not twice, and an open gate puts it back exactly.
    if (!m_homesSaved) {
        m_itemBarHome = m_itemBar->anchoredPosition();
        m_storedCellHome = saveRoot->anchoredPosition();
        m_homesSaved = true;
    }
    engine::Log::Info(std::string(kPlacedForGateLog) + (gateOpen ? "True" : "False"));
    const float shift = gateOpen ? 0 : kClosedGateShift;
    m_itemBar->SetAnchoredPosition({m_itemBarHome.x, m_itemBarHome.y - shift});
    saveRoot->SetAnchoredPosition({m_storedCellHome.x, m_storedCellHome.y - shift});
}

}  // namespace hexmerge
