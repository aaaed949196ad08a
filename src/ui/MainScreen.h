#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
class Button;
}  // namespace engine

namespace hexmerge {

class ScorePopup;
class BoardEffects;
class BoardCell;
class GuidePanel;
class RewardGate;
class MenuPanel;
class MessageBox;
class ItemBarIcon;
class StatisticsPanel;
class EndOfGamePanel;
class TipLine;
class OddsPanel;

// The widgets of the main screen, built by the scene and handed to the screen controller.
struct MainScreenWidgets {
    engine::Text* score = nullptr;
    engine::Text* step = nullptr;
    engine::Text* watch = nullptr;
    engine::GameObject* watchGroup = nullptr;
    engine::Text* best = nullptr;           // the best score of this installation
    engine::GameObject* newBest = nullptr;  // shown for a moment when the game beats it
    BoardCell* currentPieceCell = nullptr;
    BoardCell* storedPieceCell = nullptr;  // its parent widget is what the layout moves
    BoardCell* readyPieceCell = nullptr;
    engine::GameObject* itemBar = nullptr;  // every child carries a ItemBarIcon
    MessageBox* messageBox = nullptr;
    RewardGate* rewardGate = nullptr;
    TipLine* tips = nullptr;
    engine::Button* menuButton = nullptr;
    MenuPanel* menuPanel = nullptr;
    GuidePanel* guidePanel = nullptr;
    StatisticsPanel* statisticsPanel = nullptr;
    EndOfGamePanel* endOfGamePanel = nullptr;
    OddsPanel* oddsPanel = nullptr;
    ScorePopup* scorePopup = nullptr;
    BoardEffects* boardEffects = nullptr;
};

// The main screen controller: shows what the store holds and turns taps on its fixed widgets into
// state changes. It redraws only from the store's change events.
class MainScreen : public engine::ComponentOf<MainScreen> {
public:
    static inline MainScreen* Instance = nullptr;
    // The preference whose presence marks an installation that has seen the guide.
    static constexpr const char* kNewPlayerKey = "IsNewPlayer";
    // How far the bar and the stored piece move down while the advert banner is closed.
    static constexpr float kClosedGateShift = 170;
    // Logged with "True" or "False" each time the bar is placed; the text is kept as it is.
    static constexpr const char* kPlacedForGateLog = "根据广告设置UI位置 absEnable=";

    explicit MainScreen(const MainScreenWidgets& widgets);
    ~MainScreen() override;

    engine::Text* m_scoreText;
    engine::Text* m_stepText;
    engine::Text* m_watchText;
    engine::GameObject* m_watch;
    engine::Text* m_bestText;
    engine::GameObject* m_newBestBadge;
    // How long the badge still shows, in seconds of game time; once a game.
    double m_newBestLeft = 0;
    bool m_newBestCelebrated = false;
    static constexpr double kNewBestSeconds = 2.5;
    BoardCell* m_currentPieceCell;
    BoardCell* m_storedPieceCell;
    BoardCell* m_readyPieceCell;
    engine::GameObject* m_itemBar;
    MessageBox* m_messageBox;
    RewardGate* m_rewardGate;
    TipLine* m_tipLine;
    engine::Button* m_menuButton;
    MenuPanel* m_menuPanel;
    GuidePanel* m_guidePanel;
    StatisticsPanel* m_statisticsPanel;
    EndOfGamePanel* m_endOfGamePanel;
    OddsPanel* m_oddsPanel;
    ScorePopup* m_scorePopup;
    BoardEffects* m_boardEffects;
    ItemBarIcon* m_selectedItem = nullptr;
    std::vector<ItemBarIcon*> m_itemIcons;
    bool m_animationFlag = false;
    float m_animationScale = 1;
    engine::Vec2 m_itemBarHome{};
    engine::Vec2 m_storedCellHome{};
    bool m_homesSaved = false;

    // Whether the rules take input now; set by start-up. Unset: every exchange tap is refused.
    std::function<bool()> m_inputAccepted;

    // `keep`: the kept tip (empty hides the line); otherwise a tip shown for a moment.
    void ShowTips(const std::string& content, bool keep);
    void SelectItem(ItemBarIcon* skillIcon);
    void CancelItemSelection();
    int RefillAmount(ItemBarIcon* skillIcon) const;
    engine::Vec3 ItemBarPosition(int id) const;
    void RestartGame();
    // With no reward gate open the bar and the stored piece move down into the space the
    // gate's banner would take.
    void PlaceForRewardGate(bool gateOpen);

    // Change-event handlers.
    void ShowCurrentPiece();
    void ShowCurrentItemTip();
    void ShowStoredPiece();
    void OnReadyPieceChange();
    void OnScoreChange();
    void OnStepChange();
    void OnClockChange();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool AcceptsInput() const;
    void Wire();
    void WireStoreEvents();
    void WireExchangeTaps();
    void WireLibraryBar();
    void WireMenuAndGate();
    void ShowGuideOnFirstRun();
    void OfferRefill(ItemBarIcon* skillIcon);
    void DeselectIcon(ItemBarIcon* skillIcon);
    void SelectIcon(ItemBarIcon* skillIcon);
    static void ScaleInPiece(BoardCell* cell);
    void ShowBestScore();
    void CelebrateNewBest();
    void AdvanceNewBestBadge(float dt);

    bool m_wired = false;
};

}  // namespace hexmerge
