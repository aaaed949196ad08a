// Builds the game scene in code: the board, the main screen, its panels and loading screen.
#include "shell/GameScene.h"

#include <functional>
#include <utility>

#include "adverts/RewardGate.h"
#include "audio/ButtonSound.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/PieceIds.h"
#include "engine/core/Math.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesController.h"
#include "shell/GameTransfer.h"
#include "shell/Startup.h"
#include "tables/Texts.h"
#include "ui/BoardEffects.h"
#include "ui/CellObject.h"
#include "ui/DevTools.h"
#include "ui/EndOfGamePanel.h"
#include "ui/GuidePanel.h"
#include "ui/ItemBarIcon.h"
#include "ui/LogConsole.h"
#include "ui/MainScreen.h"
#include "ui/MenuPanel.h"
#include "ui/MessageBox.h"
#include "ui/OddsPanel.h"
#include "ui/PanelWidgets.h"
#include "ui/PinButton.h"
#include "ui/ScorePopup.h"
#include "ui/StatisticsPanel.h"
#include "ui/TipLine.h"
#include "ui/TranslatedText.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
// The board sits a little below the middle of the portrait screen.
constexpr engine::Vec3 kBoardCentre{0, -120, 0};
constexpr engine::Color kLoadingBackground{0.12f, 0.16f, 0.22f, 1};
constexpr engine::Color kBackdropColor{0.16f, 0.20f, 0.27f, 1};

// The object is inactive before its components are added, so Board has its cell template by the
// time it wakes.
engine::GameObject* BuildRulesController() {
    auto* object = engine::GameObject::Create("GameLogic");
    object->SetActive(false);  // wakes when the game is entered
    object->SetSize({engine::kLayoutWidth, engine::kLayoutWidth});
    // This single cell is the template handed to Board; moving it to kBoardCentre sets where the
    // board sits.
    BoardCell* centre =
        BuildCellObject(object, "Checker", static_cast<float>(BoardCell::s_diameter));
    centre->gameObject().SetLocalPosition(kBoardCentre);
    auto* board = object->AddComponent<Board>();
    board->m_cellTemplate = centre;
    object->AddComponent<RulesController>();
    return object;
}

// Layout of the portrait screen (layout units, origin at the centre, y upward). The bar and the
// stored piece are placed for an open advert banner; the screen moves them down while it is closed.
constexpr engine::Vec3 kScoreAt{0, 860, 0};
constexpr engine::Vec3 kStepAt{-380, 860, 0};
constexpr engine::Vec3 kBestAt{-380, 780, 0};
constexpr engine::Vec3 kNewBestAt{0, 790, 0};
constexpr engine::Vec3 kWatchAt{380, 860, 0};
// A counter's icon sits left of its figure, which reads from the icon on.
constexpr engine::Vec2 kCounterIconAt{-110, 0};
constexpr engine::Vec2 kCounterIconSize{64, 64};
// Taken as centres, the icon spans -142 to -78 and the text box -70 to 130, which leaves a gap of
// 8 between them. Changing one size or position means checking the others.
constexpr engine::Vec2 kCounterTextAt{30, 0};
constexpr engine::Vec2 kCounterTextSize{200, 70};
constexpr const char* kStepIcon = "Texture_Game/UI/Icon_Steps";
constexpr const char* kBestIcon = "Texture_Game/UI/Icon_Best";
constexpr const char* kWatchIcon = "Texture_Game/Icon/Skill/watch";
constexpr engine::Color kNewBestColor{1.0f, 0.84f, 0.25f, 1};
// The current and the ready piece are both built at this spot.
constexpr engine::Vec3 kCurrentPieceAt{-100, 660, 0};
constexpr engine::Vec3 kSaveRootAt{160, 830, 0};
constexpr engine::Vec3 kPieceLibAt{0, -650, 0};
constexpr engine::Vec3 kMenuButtonAt{440, 660, 0};
constexpr float kCurrentPieceSize = 180;
constexpr float kStoredPieceSize = 150;
constexpr float kLibIconSpacing = 220;
constexpr float kLibIconSize = 150;
constexpr float kSelectRingShare = 0.94f;
constexpr engine::Color kScreenText{1, 1, 1, 1};

// Only x and y of `at` are used; the box is a fixed 300 by 80, whatever the font size.
engine::Text* AddLabel(engine::GameObject* parent, const char* name, engine::Vec3 at,
                       int fontSize) {
    engine::Text* text =
        WidgetFactory::AddText(parent, name, {at.x, at.y}, {300, 80}, fontSize, kScreenText);
    text->gameObject().AddComponent<engine::Outline>();
    return text;
}

// An icon and a figure beside it, in a group of their own: the icon says what the figure counts.
engine::Text* AddCounter(engine::GameObject* parent, const char* name, engine::Vec3 at,
                         const char* icon, int fontSize) {
    auto* group = engine::GameObject::Create(name, parent);
    group->SetLocalPosition(at);
    // The icon's x is negative, so subtracting it widens the group: 200 + 110 = 310.
    group->SetSize({kCounterTextSize.x - kCounterIconAt.x, kCounterTextSize.y});
    WidgetFactory::AddImage(group, "Icon", kCounterIconAt, kCounterIconSize, icon, {1, 1, 1, 1})
        ->raycastTarget = false;
    engine::Text* text = WidgetFactory::AddText(group, "Num", kCounterTextAt, kCounterTextSize,
                                                fontSize, kScreenText, engine::Text::Align::Left);
    text->gameObject().AddComponent<engine::Outline>();
    // The caller gets the figure to write into and reaches the whole group through the figure's
    // parent, as BuildMainScreen does for the watch.
    return text;
}

// The badge starts hidden, and the object rather than its text is returned so that the screen can
// switch it on.
engine::GameObject* BuildNewBestBadge(engine::GameObject* screen) {
    engine::Text* badge = WidgetFactory::AddText(screen, "NewBest", {kNewBestAt.x, kNewBestAt.y},
                                                 {400, 70}, 44, kNewBestColor);
    badge->gameObject().AddComponent<engine::Outline>();
    badge->gameObject().AddComponent<TranslatedText>(panel_text::kNewBest);
    badge->gameObject().SetActive(false);
    return &badge->gameObject();
}

engine::GameObject* BuildItemBarIcon(engine::GameObject* bar, int index, int pieceId) {
    auto* icon = engine::GameObject::Create("LibIcon" + std::to_string(index), bar);
    // The 1.5 centres a row of four: indices 0 to 3 land at x -330, -110, 110 and 330. A bar with
    // another number of icons needs another offset here and another width in BuildMainScreen.
    icon->SetLocalPosition({(static_cast<float>(index) - 1.5f) * kLibIconSpacing, 0, 0});
    icon->SetSize({kLibIconSize, kLibIconSize});
    auto* frame = icon->AddComponent<engine::Image>();
    frame->sprite = engine::Resources::Instance().LoadSprite("Texture_Game/UI/LibSlot");
    icon->AddComponent<engine::Button>();
    // Inside the slot, under the picture: the keyboard's ring around the slot leaves it in view.
    auto* ring = engine::GameObject::Create("SelectRing", icon);
    // 150 * 0.94 = 141, so the ring stays 4.5 units inside the slot on each side.
    ring->SetSize({kLibIconSize * kSelectRingShare, kLibIconSize * kSelectRingShare});
    auto* ringImage = ring->AddComponent<engine::Image>();
    ringImage->sprite = engine::Resources::Instance().LoadSprite("Texture_Game/UI/SelectRing");
    ringImage->raycastTarget = false;
    ring->SetActive(false);
    auto* picture = engine::GameObject::Create("Ico", icon);
    picture->SetSize({kLibIconSize * 0.7f, kLibIconSize * 0.7f});
    auto* image = picture->AddComponent<engine::Image>();
    engine::Text* count = AddLabel(icon, "Num", {50, -50, 0}, 32);
    // The picture has no sprite yet; ItemBarIcon receives the image together with the piece id.
    // The ring is assigned only after AddComponent returns, so the constructor of ItemBarIcon
    // cannot use it.
    icon->AddComponent<ItemBarIcon>(image, count, pieceId)->m_selectionRing = ring;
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

// Asks before a restart that would throw away a game still in play, in the message box.
void ConfirmRestart(std::function<void()> agreed) {
    MessageBox* box =
        MainScreen::Instance != nullptr ? MainScreen::Instance->m_messageBox : nullptr;
    // With no main screen or no box there is nobody to ask, so the restart goes ahead at once
    // instead of being lost.
    if (box == nullptr) {
        agreed();
        return;
    }
    const Texts& texts = Texts::Instance();
    // The callback owns `agreed`, moved into it, so the answer may come long after this function
    // has returned.
    box->ShowMessage2(
        texts.GetContent(panel_text::kRestartQuestion),
        [agreed = std::move(agreed)](bool yes) {
            // A "no" does nothing, and the running game stays as it is.
            if (yes) {
                agreed();
            }
        },
        texts.GetContent(panel_text::kRestartYes), texts.GetContent(panel_text::kRestartNo));
}

// The panels hide themselves; the restart buttons start a new game through the rules. The menu
// lies under everything it opens: the panels, the guide and, built last, the message box.
void BuildPanels(engine::GameObject* screen, MainScreenWidgets& widgets) {
    PanelActions restart;
    restart.m_restart = [] {
        // The controller is looked up at each press, not when the panels are built; a press while
        // there is none has no effect.
        if (RulesController::Instance != nullptr) {
            RulesController::Instance->RestartGame();
        }
    };
    restart.m_confirmRestart = ConfirmRestart;
    widgets.endOfGamePanel = BuildEndOfGamePanel(screen, restart);
    widgets.statisticsPanel = BuildStatisticsPanel(screen, restart);
    widgets.oddsPanel = BuildOddsPanel(screen);
    widgets.guidePanel = BuildGuidePanel(screen);
    MenuActions actions;
    // The lambdas below copy these pointers instead of capturing `widgets`, which is a local of
    // BuildMainScreen and gone by the time a menu entry is pressed.
    EndOfGamePanel* statis2 = widgets.endOfGamePanel;
    OddsPanel* weight = widgets.oddsPanel;
    GuidePanel* guide = widgets.guidePanel;
    actions.showEndOfGamePanel = [statis2] { statis2->Show(); };
    actions.showOddsPanel = [weight] { weight->gameObject().SetActive(true); };
    actions.showGuidePanel = [guide] { guide->gameObject().SetActive(true); };
    actions.exportGame = &GameTransfer::Export;
    actions.importGame = &GameTransfer::ChooseImport;
    // Built after the three panels, because its actions need their pointers.
    widgets.menuPanel = BuildMenuPanel(screen, actions);
    // As the newest child the menu would cover the panels it opens. Taking the index of the
    // end-of-game panel, the first one built, puts it below them all: with panels at 16 to 19 and
    // the menu at 20, the menu gets 16 and the panels move to 17 to 20.
    widgets.menuPanel->gameObject().SetSiblingIndex(statis2->gameObject().GetSiblingIndex());
}

// The log console and the piece buttons are in every scene, hidden unless asked for.
void BuildDeveloperTools(engine::GameObject* screen) {
    // Asked once, so the buttons and the console get the same answer.
    const bool enabled = DevToolsRequested();
    BuildPinButtons(screen, enabled);
    BuildLogConsole(screen, enabled);
}

// Children are created from the bottom layer up, so the order of these calls decides what covers
// what. `widgets` collects the pointers on the way, and MainScreen receives them in one piece at
// the end.
engine::GameObject* BuildMainScreen() {
    auto* object = engine::GameObject::Create("UI");
    object->SetActive(false);  // wakes when the game is entered, after the store is read
    object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    MainScreenWidgets widgets;
    widgets.score = AddLabel(object, "Score", kScoreAt, 64);
    widgets.step = AddCounter(object, "Step", kStepAt, kStepIcon, 40);
    widgets.best = AddCounter(object, "Best", kBestAt, kBestIcon, 34);
    widgets.newBest = BuildNewBestBadge(object);
    widgets.watch = AddCounter(object, "Watch", kWatchAt, kWatchIcon, 40);
    // AddCounter returns the figure, so its parent is the group with the icon; hiding or moving
    // that takes both along.
    widgets.watchGroup = widgets.watch->gameObject().parent();

    widgets.currentPieceCell = BuildCellObject(object, "NewChecker", kCurrentPieceSize);
    widgets.currentPieceCell->gameObject().SetLocalPosition(kCurrentPieceAt);
    // Lies exactly on the current piece's cell and starts hidden.
    widgets.readyPieceCell = BuildCellObject(object, "ReadyChecker", kCurrentPieceSize);
    widgets.readyPieceCell->gameObject().SetLocalPosition(kCurrentPieceAt);
    widgets.readyPieceCell->gameObject().SetActive(false);
    // The stored cell hangs under a root of its own, so moving the root carries the cell and
    // everything in it.
    auto* saveRoot = engine::GameObject::Create("SaveCheckerRoot", object);
    saveRoot->SetLocalPosition(kSaveRootAt);
    saveRoot->SetSize({kStoredPieceSize, kStoredPieceSize});
    widgets.storedPieceCell = BuildCellObject(saveRoot, "SaveChecker", kStoredPieceSize);

    widgets.itemBar = engine::GameObject::Create("PieceLib", object);
    widgets.itemBar->SetLocalPosition(kPieceLibAt);
    // Four slots of 220 make 880 units, matching the row that BuildItemBarIcon lays out.
    widgets.itemBar->SetSize({4 * kLibIconSpacing, kLibIconSize});
    // The index sets an icon's name and place, the table entry its piece id; reordering
    // kItemBarPieces reorders the bar.
    for (std::size_t i = 0; i < kItemBarPieces.size(); ++i) {
        BuildItemBarIcon(widgets.itemBar, static_cast<int>(i), kItemBarPieces[i]);
    }
    widgets.menuButton = BuildMenuButton(object);
    // From here on come the parts that lie over the pieces and the item bar.
    widgets.tips = BuildTipLine(object);
    widgets.boardEffects = BuildBoardEffects(object);
    widgets.scorePopup = BuildScorePopup(object);
    widgets.rewardGate = BuildRewardGate(object);
    BuildPanels(object, widgets);
    widgets.messageBox = BuildMessageBox(object);  // over every panel
    BuildDeveloperTools(object);
    // Added last, since it takes the filled `widgets`: a pointer set after this line would not
    // reach the screen through this call.
    object->AddComponent<MainScreen>(widgets);
    return object;
}

engine::GameObject* BuildLoadingScreen() {
    // Unlike the rules and the main screen, this object is left active, so it is what shows in the
    // first frame.
    auto* object = engine::GameObject::Create("Loading");
    object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    auto* image = object->AddComponent<engine::Image>();
    // A null sprite is an accepted result here and only changes the colour chosen below.
    image->sprite = engine::Resources::Instance().LoadSprite(kLoadingPicture);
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
    // The sheet fills the whole layout, so it must not take part in hit tests, or it could catch
    // taps meant for something else.
    image->raycastTarget = false;
}

}  // namespace

Startup* GameScene::Build(int languageId) {
    // The order of these calls is the drawing order of the root objects: backdrop, board, main
    // screen, and the loading screen over them all.
    BuildBackdrop();
    engine::GameObject* rules = BuildRulesController();
    engine::GameObject* screen = BuildMainScreen();
    engine::GameObject* loading = BuildLoadingScreen();
    // Both objects are still inactive here; their components exist all the same and can be wired
    // together before anything wakes.
    auto* controller = rules->GetComponent<RulesController>();
    auto* mainScreen = screen->GetComponent<MainScreen>();
    // The flag is read each time the screen asks, so it follows the controller's changes. The
    // lambda holds a plain pointer, so the controller has to live as long as the screen may ask.
    mainScreen->m_inputAccepted = [controller] { return controller->m_inputEnabled; };
    auto* mainObject = engine::GameObject::Create("Main");
    // Startup receives the loading object and both sleeping parts, so it has what it needs to
    // enter the game; nothing in this function wakes them.
    return mainObject->AddComponent<Startup>(loading, controller, mainScreen, languageId);
}

}  // namespace hexmerge
