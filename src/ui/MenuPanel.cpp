// The menu: music and sound switches, the guide, statistics, odds and a new game.
#include "ui/MenuPanel.h"

#include "audio/AudioManager.h"
#include "audio/ButtonSound.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/TranslatedText.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
// AddSwitch gives the children these names and RefreshSwitch finds them by the same names, so both
// must keep using the constants.
constexpr const char* kOffMarkName = "Off_img";
constexpr const char* kMusicLabelName = "Music_txt";
constexpr const char* kSoundLabelName = "Soundeffect_txt";

// Calling an empty std::function throws std::bad_function_call, so the test is what turns an
// action left unset into a tap without effect.
void Run(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

// Redraws one switch from the state passed in and keeps nothing itself. Both children are looked
// up by name and used without a null check, so the button must have come from AddSwitch or carry
// the same two children.
void RefreshSwitch(const engine::Button* button, const char* labelName, bool on, int onText,
                   int offText) {
    button->gameObject().FindChild(kOffMarkName)->SetActive(!on);
    button->gameObject().FindChild(labelName)->GetComponent<engine::Text>()->text =
        Texts::Instance().GetContent(on ? onText : offText);
}
}  // namespace

// The state is read from AudioManager on every call and not stored in the menu. A switch changed
// elsewhere therefore shows here only after the next refresh.
void MenuPanel::RefreshMusicButton() {
    RefreshSwitch(m_musicButton, kMusicLabelName, AudioManager::Instance()->MusicSwitch(),
                  kMusicOnText, kMusicOffText);
}

void MenuPanel::RefreshSoundButton() {
    RefreshSwitch(m_soundButton, kSoundLabelName, AudioManager::Instance()->SoundSwitch(),
                  kSoundOnText, kSoundOffText);
}

void MenuPanel::ShowMayBeCleared(bool mayBe) {
    m_storageNote->gameObject().SetActive(mayBe);
}

// Swaps each widget pointer for its counterpart in the map, so that a cloned menu works on its own
// widgets. A new widget field needs a line here too. The actions are not widgets and stay as they
// are.
void MenuPanel::RemapReferences(const engine::CloneMap& map) {
    m_musicButton = map.Map(m_musicButton);
    m_soundButton = map.Map(m_soundButton);
    m_guideButton = map.Map(m_guideButton);
    m_newGameButton = map.Map(m_newGameButton);
    m_returnButton = map.Map(m_returnButton);
    m_statisticsButton = map.Map(m_statisticsButton);
    m_oddsButton = map.Map(m_oddsButton);
    m_exportButton = map.Map(m_exportButton);
    m_importButton = map.Map(m_importButton);
    m_storageNote = map.Map(m_storageNote);
}

// Every button field must be set before this runs, because the handlers are attached through them
// without a check. The two refreshes come first because AddSwitch leaves the state labels without
// text and the off marks hidden, whatever the real state is.
void MenuPanel::Awake() {
    RefreshMusicButton();
    RefreshSoundButton();
    m_musicButton->onClick.Add([this] {
        AudioManager* audio = AudioManager::Instance();
        // Writes the opposite of the current state; the refresh then reads it back from
        // AudioManager, so the button shows what was actually stored.
        audio->SetMusicSwitch(!audio->MusicSwitch());
        RefreshMusicButton();
    });
    m_soundButton->onClick.Add([this] {
        AudioManager* audio = AudioManager::Instance();
        audio->SetSoundSwitch(!audio->SoundSwitch());
        RefreshSoundButton();
    });
    m_newGameButton->onClick.Add([this] {
        Run(m_actions.showEndOfGamePanel);
        Hide();
    });
    // The menu is hidden before the action runs, so it is already inactive when the guide opens.
    m_guideButton->onClick.Add([this] {
        Hide();
        Run(m_actions.showGuidePanel);
    });
    m_returnButton->onClick.Add([this] { Hide(); });
    // Neither this handler nor the odds one calls Hide, so the menu stays active beneath the panel
    // they open.
    m_statisticsButton->onClick.Add([this] { Run(m_actions.showEndOfGamePanel); });
    m_oddsButton->onClick.Add([this] { Run(m_actions.showOddsPanel); });
    // What they show (a message, the browser's file chooser) shows over the game.
    m_exportButton->onClick.Add([this] {
        Hide();
        Run(m_actions.exportGame);
    });
    m_importButton->onClick.Add([this] {
        Hide();
        Run(m_actions.importGame);
    });
}

// The component sits on the panel's root, so this takes the frame and all buttons away with it.
void MenuPanel::Hide() {
    gameObject().SetActive(false);
}

namespace {
constexpr engine::Vec2 kFrameSize{800, 1520};
constexpr engine::Vec2 kTitleAt{0, 530};
constexpr engine::Vec2 kTitleSize{700, 90};
constexpr engine::Vec2 kButtonSize{640, 120};
constexpr engine::Vec2 kMarkSize{90, 90};
constexpr engine::Vec2 kMarkAt{-240, 0};
// The off mark is a small badge on the icon's lower right, so the icon still says which switch
// it is.
constexpr engine::Vec2 kOffMarkSize{54, 54};
constexpr engine::Vec2 kOffMarkAt{-200, -26};
constexpr engine::Vec2 kSwitchLabelAt{40, 0};
constexpr engine::Vec2 kSwitchLabelSize{480, 100};
constexpr float kFirstRow = 380;
// Export and import share the last row.
constexpr engine::Vec2 kHalfButtonSize{310, 120};
// Half of 310 is 155, so the two buttons span -320 to -10 and 10 to 320: a gap of 20, and together
// the 640 width of a full button.
constexpr float kHalfButtonOffset = 165;
// The note's box reaches from -750 up to -660, which is exactly where the last row ends (-600 less
// half of 120). Another row or a taller note needs the layout moved.
constexpr engine::Vec2 kStorageNoteAt{0, -705};
constexpr engine::Vec2 kStorageNoteSize{760, 90};
constexpr int kStorageNoteFontSize = 34;
// With buttons 120 high this leaves 20 between rows.
constexpr float kRowStep = 140;
constexpr engine::Color kMarkColor{1, 1, 1, 1};
constexpr const char* kMusicIcon = "Texture_Game/UI/Icon_Music";
constexpr const char* kSoundIcon = "Texture_Game/UI/Icon_Sound";
constexpr const char* kOffMarkSprite = "Texture_Game/UI/Icon_Off";

// Turns a row index into a vertical position, counting downwards: Row(0) is 380, Row(2) is 100 and
// Row(7) is -600.
float Row(int index) {
    return kFirstRow - kRowStep * static_cast<float>(index);
}

// A switch: the button, its icon, the off mark over the icon and the state label.
engine::Button* AddSwitch(engine::GameObject* frame, const char* name, float row, const char* icon,
                          const char* labelName) {
    engine::Image* image = WidgetFactory::AddImage(
        frame, name, {0, row}, kButtonSize, WidgetStyle::kButtonSprite, WidgetStyle::kNeutralColor);
    engine::GameObject* object = &image->gameObject();
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<ButtonSound>();
    WidgetFactory::AddImage(object, "Icon", kMarkAt, kMarkSize, icon, kMarkColor);
    WidgetFactory::AddImage(object, kOffMarkName, kOffMarkAt, kOffMarkSize, kOffMarkSprite,
                            kMarkColor)
        ->gameObject()
        .SetActive(false);
    engine::Text* label =
        WidgetFactory::AddText(object, labelName, kSwitchLabelAt, kSwitchLabelSize,
                               WidgetStyle::kLabelFontSize, WidgetStyle::kLabelColor);
    label->gameObject().AddComponent<engine::Outline>();
    return button;
}
}  // namespace

// Awake uses the button fields, which are filled only after AddComponent has returned, so the root
// must not become active before this function is done.
MenuPanel* BuildMenuPanel(engine::GameObject* parent, MenuActions actions) {
    engine::GameObject* root = WidgetFactory::CreateModalPanel("MenuPanle", parent);
    engine::GameObject* frame = WidgetFactory::AddFrame(root, {0, 0}, kFrameSize);
    WidgetFactory::AddLabel(frame, "Title", kTitleAt, kTitleSize, WidgetStyle::kTitleFontSize,
                            MenuTexts::kTitle);

    auto* menu = root->AddComponent<MenuPanel>(std::move(actions));
    menu->m_musicButton = AddSwitch(frame, "MusicSwitch_btn", Row(0), kMusicIcon, kMusicLabelName);
    menu->m_soundButton = AddSwitch(frame, "SoundSwitch_btn", Row(1), kSoundIcon, kSoundLabelName);
    // Serves the full-width rows 2 to 6; the switches above and the half-width pair below are
    // placed separately.
    const auto addEntry = [frame](const char* name, int row, engine::Color color, int textId) {
        return WidgetFactory::AddButton(frame, name, {0, Row(row)}, kButtonSize, color, textId);
    };
    menu->m_guideButton = addEntry("Guide_btn", 2, WidgetStyle::kNeutralColor, MenuTexts::kGuide);
    menu->m_statisticsButton =
        addEntry("Statis_btn", 3, WidgetStyle::kNeutralColor, MenuTexts::kStatistics);
    menu->m_oddsButton = addEntry("Weight_btn", 4, WidgetStyle::kNeutralColor, MenuTexts::kWeight);
    menu->m_newGameButton =
        addEntry("ReStartGame_btn", 5, WidgetStyle::kConfirmColor, MenuTexts::kNewGame);
    menu->m_returnButton =
        addEntry("Return_btn", 6, WidgetStyle::kNeutralColor, MenuTexts::kReturn);
    menu->m_exportButton =
        WidgetFactory::AddButton(frame, "ExportGame_btn", {-kHalfButtonOffset, Row(7)},
                                 kHalfButtonSize, WidgetStyle::kNeutralColor, kExportGameText);
    menu->m_importButton =
        WidgetFactory::AddButton(frame, "ImportGame_btn", {kHalfButtonOffset, Row(7)},
                                 kHalfButtonSize, WidgetStyle::kNeutralColor, kImportGameText);
    menu->m_storageNote =
        WidgetFactory::AddLabel(frame, "StorageNote_txt", kStorageNoteAt, kStorageNoteSize,
                                kStorageNoteFontSize, kMayBeClearedText);
    menu->m_storageNote->gameObject().SetActive(false);
    return menu;
}

}  // namespace hexmerge
