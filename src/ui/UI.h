#pragma once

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

class AddScoreAnimation;
class Checker;
class GuidePanle;
class LookAdvert;
class MenuPanle;
class MessageBox;
class PieceLibIcon;
class StatisPanle;
class StatisPanle2;
class Tips;
class WeightPanle;

// The widgets of the main screen, built by the scene and handed to the screen controller.
struct UIWidgets {
    engine::Text* score = nullptr;
    engine::Text* step = nullptr;
    engine::Text* watch = nullptr;
    engine::GameObject* watchGroup = nullptr;
    Checker* newChecker = nullptr;
    Checker* saveChecker = nullptr;  // its parent widget is what the layout moves
    Checker* readyChecker = nullptr;
    engine::GameObject* pieceLib = nullptr;  // every child carries a PieceLibIcon
    MessageBox* messageBox = nullptr;
    LookAdvert* lookAdvert = nullptr;
    Tips* tips = nullptr;
    engine::Button* menuButton = nullptr;
    MenuPanle* menuPanle = nullptr;
    GuidePanle* guidePanle = nullptr;
    StatisPanle* statisPanle = nullptr;
    StatisPanle2* statisPanle2 = nullptr;
    WeightPanle* weightPanle = nullptr;
    AddScoreAnimation* addScoreAnimation = nullptr;
};

// The main screen controller: shows what the store holds and turns taps on its fixed widgets into
// state changes. It redraws only from the store's change events.
class UI : public engine::ComponentOf<UI> {
public:
    static inline UI* Instance = nullptr;
    // The preference whose presence marks an installation that has seen the guide.
    static constexpr const char* kNewPlayerKey = "IsNewPlayer";
    // How far the bar and the stored piece move down while the advert banner is closed.
    static constexpr float kClosedGateShift = 170;

    explicit UI(const UIWidgets& widgets);
    ~UI() override;

    engine::Text* m_score_txt;
    engine::Text* m_step_txt;
    engine::Text* m_watch_txt;
    engine::GameObject* m_watch;
    Checker* m_newChecker;
    Checker* m_saveChecker;
    Checker* m_readyChecker;
    engine::GameObject* m_pieceLib;
    MessageBox* m_messageBox;
    LookAdvert* m_lookAdvert;
    Tips* m_tips;
    engine::Button* m_menu_btn;
    MenuPanle* m_menuPanle;
    GuidePanle* m_guidePanle;
    StatisPanle* m_statisPanle;
    StatisPanle2* m_statisPanle2;
    WeightPanle* m_weightPanle;
    AddScoreAnimation* m_addScoreAnimation;
    PieceLibIcon* m_selectSkill = nullptr;
    std::vector<PieceLibIcon*> m_libCheckerList;
    bool m_animationFlag = false;
    float m_animationScale = 1;
    engine::Vec2 pos_pieceLib{};
    engine::Vec2 pos_saveChecker{};
    bool isSaveYuanShiPos = false;

    // `keep`: the kept tip (empty hides the line); otherwise a tip shown for a moment.
    void ShowTips(const std::string& content, bool keep);
    void SelectLibChecker(PieceLibIcon* skillIcon);
    void CancelSelectSkill();
    int GetLookAdvertAddNum(PieceLibIcon* skillIcon) const;
    engine::Vec3 GetLibPiecePos(int id) const;
    void ReStartGame();
    void SetAbsEnable(bool absEnable);

    // Change-event handlers.
    void SetNewChecker();
    void SetNewCheckerSkillTips();
    void SetSaveChecker();
    void OnReadyCheckerChange();
    void OnScoreChange();
    void OnStepChange();
    void OnClockChange();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Wire();
    void WireStoreEvents();
    void WireExchangeTaps();
    void WireLibraryBar();
    void WireMenuAndGate();
    void ShowGuideOnFirstRun();
    void OfferRefill(PieceLibIcon* skillIcon);
    void DeselectIcon(PieceLibIcon* skillIcon);
    void SelectIcon(PieceLibIcon* skillIcon);
    static void ScaleInPiece(Checker* cell);

    bool m_wired = false;
};

}  // namespace hexmerge
