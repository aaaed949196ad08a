// The screen controls by the names the driver and the keyboard play give them.
#include "ScreenControls.h"

#include <utility>

#include "board/BoardCell.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/EndOfGamePanel.h"
#include "ui/GuidePanel.h"
#include "ui/ItemBarIcon.h"
#include "ui/MainScreen.h"
#include "ui/MenuPanel.h"
#include "ui/MessageBox.h"
#include "ui/OddsPanel.h"
#include "ui/StatisticsPanel.h"
#include "ui/TipLine.h"

namespace hexmerge::cli {
namespace {

// Looks on the component's own game object, not its children. A null component gives a null
// button, so callers can pass screen members that are not set.
engine::Button* ButtonOf(const engine::Component* component) {
    return component != nullptr ? component->gameObject().GetComponent<engine::Button>() : nullptr;
}

// Being active in the hierarchy means that the object and its parents are all active, so a panel
// under a hidden parent counts as hidden. Null counts as hidden too, here and in the overload for
// buttons.
bool Shown(const engine::Component* component) {
    return component != nullptr && component->gameObject().activeInHierarchy();
}

bool Shown(const engine::Button* button) {
    return button != nullptr && button->gameObject().activeInHierarchy();
}

// Needs a button that is not null. The label is the text on a child named "Text"; if the child or
// its text is missing, the label is empty.
std::string LabelOf(const engine::Button* button) {
    engine::GameObject* label = button->gameObject().FindChild("Text");
    const auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
}

// The digit is the index itself: '2' gives icon 2. The caller has already limited it to '0'
// through '3'; the bounds test covers a bar that holds fewer icons.
engine::Button* LibraryIcon(const MainScreen& ui, char digit) {
    const std::size_t index = static_cast<std::size_t>(digit - '0');
    return index < ui.m_itemIcons.size() ? ButtonOf(ui.m_itemIcons[index]) : nullptr;
}

// The restart and close buttons belong to whichever statistics or weight panel is on top.
engine::Button* TopPanelButton(const MainScreen& ui, bool restart) {
    // The order of the tests decides which panel wins when several are shown. The weight panel has
    // no restart button, so "restart" gives null while it is up instead of reaching a panel
    // beneath it.
    if (Shown(ui.m_oddsPanel)) {
        return restart ? nullptr : ui.m_oddsPanel->m_closeButton;
    }
    if (Shown(ui.m_statisticsPanel)) {
        return restart ? ui.m_statisticsPanel->m_restartButton
                       : ui.m_statisticsPanel->m_closeButton;
    }
    if (Shown(ui.m_endOfGamePanel)) {
        return restart ? ui.m_endOfGamePanel->m_restartButton : ui.m_endOfGamePanel->m_closeButton;
    }
    return nullptr;
}

// Gives null for a name that is not in the table as well as for a missing menu. FindControl asks
// it last, so that null is the final answer for an unknown name.
engine::Button* MenuControl(const MenuPanel* menu, const std::string& name) {
    if (menu == nullptr) {
        return nullptr;
    }
    const std::pair<const char*, engine::Button*> controls[] = {
        {"music", menu->m_musicButton},   {"sound", menu->m_soundButton},
        {"guide", menu->m_guideButton},   {"newgame", menu->m_newGameButton},
        {"return", menu->m_returnButton}, {"statis", menu->m_statisticsButton},
        {"weight", menu->m_oddsButton},   {"export", menu->m_exportButton},
        {"import", menu->m_importButton},
    };
    // "statistics" is the same control by its plain name; "statis" is the driver's contract.
    const std::string& wanted = name == "statistics" ? std::string("statis") : name;
    // `wanted` is a std::string, so this compares the characters and not the pointers.
    // "statistics" has become "statis" by now and finds m_statisticsButton.
    for (const auto& [controlName, button] : controls) {
        if (wanted == controlName) {
            return button;
        }
    }
    return nullptr;
}

// Null for a name that is not the guide's own lets FindControl go on to the menu; MessageControl
// follows the same rule.
engine::Button* GuideControl(const GuidePanel* guide, const std::string& name) {
    if (guide == nullptr) {
        return nullptr;
    }
    if (name == "guide-next") {
        return guide->m_nextButton;
    }
    if (name == "guide-back") {
        return guide->m_previousButton;
    }
    return name == "guide-close" ? guide->m_okButton : nullptr;
}

engine::Button* MessageControl(const MessageBox* box, const std::string& name) {
    if (box == nullptr) {
        return nullptr;
    }
    if (name == "yes") {
        return box->m_yesButton;
    }
    if (name == "no") {
        return box->m_noButton;
    }
    return name == "ok" ? box->m_okButton : nullptr;
}

}  // namespace

// The button is found whether or not it is shown, except for "restart" and "close", whose meaning
// depends on the panel shown at that moment. Look these up anew for each press instead of keeping
// the pointer.
engine::Button* FindControl(const std::string& name) {
    const MainScreen* ui = MainScreen::Instance;
    if (ui == nullptr) {
        return nullptr;
    }
    if (name == "new") {
        return ButtonOf(ui->m_currentPieceCell);
    }
    if (name == "save") {
        return ButtonOf(ui->m_storedPieceCell);
    }
    // The length is tested first, so name[3] exists when it is read and longer names such as
    // "lib10" do not match.
    if (name.size() == 4 && name.rfind("lib", 0) == 0 && name[3] >= '0' && name[3] <= '3') {
        return LibraryIcon(*ui, name[3]);
    }
    if (name == "menu") {
        return ui->m_menuButton;
    }
    if (name == "restart" || name == "close") {
        return TopPanelButton(*ui, name == "restart");
    }
    // Null means either that the name is not a message button or that the box or button is
    // missing; in both cases the search moves on.
    if (engine::Button* button = MessageControl(ui->m_messageBox, name)) {
        return button;
    }
    if (engine::Button* button = GuideControl(ui->m_guidePanel, name)) {
        return button;
    }
    return MenuControl(ui->m_menuPanel, name);
}

// Visibility is judged before wiring, so a hidden button without a handler is reported as Hidden,
// and Unanswered is kept for one the player could really tap.
PressResult PressButton(engine::Button* button) {
    if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable) {
        return PressResult::Hidden;
    }
    if (button->onClick.Empty()) {
        return PressResult::Unanswered;
    }
    // Tap has the last word: if it declines the tap despite the tests above, that too is reported
    // as Hidden.
    return button->Tap() ? PressResult::Pressed : PressResult::Hidden;
}

// An unknown name needs no test of its own: FindControl gives null, and PressButton answers Hidden
// for that.
PressResult PressControl(const std::string& name) {
    return PressButton(FindControl(name));
}

std::optional<OpenMessage> CurrentMessage() {
    const MainScreen* ui = MainScreen::Instance;
    if (ui == nullptr || !Shown(ui->m_messageBox)) {
        return std::nullopt;
    }
    const MessageBox& box = *ui->m_messageBox;
    OpenMessage message;
    message.content = box.m_content->text;
    const std::pair<const char*, const engine::Button*> buttons[] = {
        {"yes", box.m_yesButton}, {"no", box.m_noButton}, {"ok", box.m_okButton}};
    // Both lists grow together, so buttons[i] is the label of controls[i]. With just yes and no
    // shown, controls is {"yes", "no"}, and either can be passed to PressControl.
    for (const auto& [control, button] : buttons) {
        if (Shown(button)) {
            message.buttons.push_back(LabelOf(button));
            message.controls.emplace_back(control);
        }
    }
    return message;
}

// No value means that no tip is shown; an empty string means that the line is shown but has no
// text.
std::optional<std::string> CurrentTip() {
    const MainScreen* ui = MainScreen::Instance;
    if (ui == nullptr || !Shown(ui->m_tipLine)) {
        return std::nullopt;
    }
    return ui->m_tipLine->m_contentText->text;
}

std::vector<std::string> ShownPanels() {
    std::vector<std::string> panels;
    const MainScreen* ui = MainScreen::Instance;
    if (ui == nullptr) {
        return panels;
    }
    const std::pair<const char*, const engine::Component*> all[] = {
        {"menu", ui->m_menuPanel},         {"guide", ui->m_guidePanel},
        {"statis", ui->m_statisticsPanel}, {"statis2", ui->m_endOfGamePanel},
        {"weight", ui->m_oddsPanel},
    };
    // Panels are tested independently, so several names can come back. They follow the table's
    // order, which says nothing about which panel lies on top.
    for (const auto& [name, panel] : all) {
        if (Shown(panel)) {
            panels.emplace_back(name);
        }
    }
    return panels;
}

}  // namespace hexmerge::cli
