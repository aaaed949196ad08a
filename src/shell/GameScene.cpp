#include "shell/GameScene.h"

#include "adverts/LookAdvert.h"
#include "audio/ButtonSound.h"
#include "board/Checker.h"
#include "board/CheckerPrefab.h"
#include "board/Checkerboard.h"
#include "engine/core/Math.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "rules/GameLogic.h"
#include "shell/Main.h"
#include "ui/AddScoreAnimation.h"
#include "ui/DevTools.h"
#include "ui/GMButton.h"
#include "ui/GuidePanle.h"
#include "ui/MenuPanle.h"
#include "ui/MessageBox.h"
#include "ui/PanelWidgets.h"
#include "ui/PieceLibIcon.h"
#include "ui/StatisPanle.h"
#include "ui/StatisPanle2.h"
#include "ui/Tips.h"
#include "ui/UI.h"
#include "ui/VarnDebug.h"
#include "ui/WeightPanle.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
// The board sits a little below the middle of the portrait screen.
constexpr engine::Vec3 kBoardCentre{0, -120, 0};
constexpr engine::Color kLoadingBackground{0.12f, 0.16f, 0.22f, 1};
constexpr engine::Color kBackdropColor{0.16f, 0.20f, 0.27f, 1};

engine::GameObject* BuildRulesController() {
    auto* object = engine::GameObject::Create("GameLogic");
    object->SetActive(false);  // wakes when the game is entered
    object->SetSize({engine::kLayoutWidth, engine::kLayoutWidth});
    Checker* centre =
        BuildCheckerObject(object, "Checker", static_cast<float>(Checker::s_diameter));
    centre->gameObject().SetLocalPosition(kBoardCentre);
    auto* board = object->AddComponent<Checkerboard>();
    board->m_checkerSource = centre;
    object->AddComponent<GameLogic>();
    return object;
}

// Layout of the portrait screen (layout units, origin at the centre, y upward). The bar and the
// stored piece are placed for an open advert banner; the screen moves them down while it is closed.
constexpr engine::Vec3 kScoreAt{0, 860, 0};
constexpr engine::Vec3 kStepAt{-380, 860, 0};
constexpr engine::Vec3 kWatchAt{380, 860, 0};
constexpr engine::Vec3 kNewCheckerAt{-100, 660, 0};
constexpr engine::Vec3 kSaveRootAt{160, 830, 0};
constexpr engine::Vec3 kPieceLibAt{0, -650, 0};
constexpr engine::Vec3 kMenuButtonAt{440, 660, 0};
constexpr float kNewCheckerSize = 180;
constexpr float kSaveCheckerSize = 150;
constexpr float kLibIconSpacing = 220;
constexpr float kLibIconSize = 150;
// The bar's items, in the order that fixes each one's reward amount: trap, watch, bomb, refresh.
constexpr int kLibItems[] = {605, 606, 607, 608};
constexpr engine::Color kScreenText{1, 1, 1, 1};

engine::Text* AddLabel(engine::GameObject* parent, const char* name, engine::Vec3 at,
                       int fontSize) {
    engine::Text* text =
        WidgetFactory::AddText(parent, name, {at.x, at.y}, {300, 80}, fontSize, kScreenText);
    text->gameObject().AddComponent<engine::Outline>();
    return text;
}

engine::GameObject* BuildLibIcon(engine::GameObject* bar, int index, int pieceId) {
    auto* icon = engine::GameObject::Create("LibIcon" + std::to_string(index), bar);
    icon->SetLocalPosition({(static_cast<float>(index) - 1.5f) * kLibIconSpacing, 0, 0});
    icon->SetSize({kLibIconSize, kLibIconSize});
    auto* frame = icon->AddComponent<engine::Image>();
    frame->sprite = engine::Resources::Instance().LoadSprite("Texture_Game/UI/LibSlot");
    icon->AddComponent<engine::Button>();
    auto* picture = engine::GameObject::Create("Ico", icon);
    picture->SetSize({kLibIconSize * 0.7f, kLibIconSize * 0.7f});
    auto* image = picture->AddComponent<engine::Image>();
    engine::Text* count = AddLabel(icon, "Num", {50, -50, 0}, 32);
    icon->AddComponent<PieceLibIcon>(image, count, pieceId);
    return icon;
}

engine::Button* BuildMenuButton(engine::GameObject* screen) {
    auto* object = engine::GameObject::Create("MenuButton", screen);
    object->SetLocalPosition(kMenuButtonAt);
    object->SetSize({110, 110});
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Resources::Instance().LoadSprite("Texture_Game/UI/Menu");
    object->AddComponent<ButtonSound>();
    return object->AddComponent<engine::Button>();
}

// The panels hide themselves; the restart buttons start a new game through the rules.
void BuildPanels(engine::GameObject* screen, UIWidgets& widgets) {
    PanelActions restart;
    restart.m_restart = [] {
        if (GameLogic::Instance != nullptr) {
            GameLogic::Instance->ReStartGame();
        }
    };
    widgets.statisPanle2 = BuildStatisPanle2(screen, restart);
    widgets.statisPanle = BuildStatisPanle(screen, restart);
    widgets.weightPanle = BuildWeightPanle(screen);
    widgets.guidePanle = BuildGuidePanle(screen);
    MenuActions actions;
    StatisPanle2* statis2 = widgets.statisPanle2;
    WeightPanle* weight = widgets.weightPanle;
    GuidePanle* guide = widgets.guidePanle;
    actions.showStatisPanle2 = [statis2] { statis2->Show(); };
    actions.showWeightPanle = [weight] { weight->gameObject().SetActive(true); };
    actions.showGuidePanle = [guide] { guide->gameObject().SetActive(true); };
    widgets.menuPanle = BuildMenuPanle(screen, actions);
}

// The log console and the piece buttons are in every scene, hidden unless asked for.
void BuildDeveloperTools(engine::GameObject* screen) {
    const bool enabled = DevToolsRequested();
    BuildGMButtons(screen, enabled);
    BuildVarnDebug(screen, enabled);
}

engine::GameObject* BuildMainScreen() {
    auto* object = engine::GameObject::Create("UI");
    object->SetActive(false);  // wakes when the game is entered, after the store is read
    object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    UIWidgets widgets;
    widgets.score = AddLabel(object, "Score", kScoreAt, 64);
    widgets.step = AddLabel(object, "Step", kStepAt, 40);
    widgets.watchGroup = engine::GameObject::Create("Watch", object);
    widgets.watchGroup->SetLocalPosition(kWatchAt);
    widgets.watch = AddLabel(widgets.watchGroup, "WatchNum", {0, 0, 0}, 40);

    widgets.newChecker = BuildCheckerObject(object, "NewChecker", kNewCheckerSize);
    widgets.newChecker->gameObject().SetLocalPosition(kNewCheckerAt);
    widgets.readyChecker = BuildCheckerObject(object, "ReadyChecker", kNewCheckerSize);
    widgets.readyChecker->gameObject().SetLocalPosition(kNewCheckerAt);
    widgets.readyChecker->gameObject().SetActive(false);
    auto* saveRoot = engine::GameObject::Create("SaveCheckerRoot", object);
    saveRoot->SetLocalPosition(kSaveRootAt);
    saveRoot->SetSize({kSaveCheckerSize, kSaveCheckerSize});
    widgets.saveChecker = BuildCheckerObject(saveRoot, "SaveChecker", kSaveCheckerSize);

    widgets.pieceLib = engine::GameObject::Create("PieceLib", object);
    widgets.pieceLib->SetLocalPosition(kPieceLibAt);
    widgets.pieceLib->SetSize({4 * kLibIconSpacing, kLibIconSize});
    for (int i = 0; i < 4; ++i) {
        BuildLibIcon(widgets.pieceLib, i, kLibItems[i]);
    }
    widgets.menuButton = BuildMenuButton(object);
    widgets.tips = BuildTips(object);
    widgets.addScoreAnimation = BuildAddScoreAnimation(object);
    widgets.lookAdvert = BuildLookAdvert(object);
    BuildPanels(object, widgets);
    widgets.messageBox = BuildMessageBox(object);  // over every panel
    BuildDeveloperTools(object);
    object->AddComponent<UI>(widgets);
    return object;
}

engine::GameObject* BuildLoadingScreen() {
    auto* object = engine::GameObject::Create("Loading");
    object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Resources::Instance().LoadSprite("Texture_Game/UI/Loading");
    // Without its picture the loading screen is a plain dark sheet.
    image->color = image->sprite != nullptr ? engine::Color{1, 1, 1, 1} : kLoadingBackground;
    object->AddComponent<engine::CanvasGroup>();
    return object;
}

// The screen's backdrop, drawn first, under the board.
void BuildBackdrop() {
    auto* object = engine::GameObject::Create("Backdrop");
    object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    auto* image = object->AddComponent<engine::Image>();
    image->color = kBackdropColor;
    image->raycastTarget = false;
}

}  // namespace

Main* GameScene::Build(int languageId) {
    BuildBackdrop();
    engine::GameObject* rules = BuildRulesController();
    engine::GameObject* screen = BuildMainScreen();
    engine::GameObject* loading = BuildLoadingScreen();
    auto* mainObject = engine::GameObject::Create("Main");
    return mainObject->AddComponent<Main>(loading, rules->GetComponent<GameLogic>(),
                                          screen->GetComponent<UI>(), languageId);
}

}  // namespace hexmerge
