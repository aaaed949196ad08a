/*
 * Turns the driver's control names into the game's buttons and reports which message, tip and
 * panels are showing. Everything is read afresh from UI::Instance, and a null instance gives an
 * empty result. FindControl tries the fixed names first and then the message box, guide and menu
 * lookups; apart from "restart" and "close", which depend on the panel showing, it returns a
 * button whether or not it is visible. The control names listed by CurrentMessage are ones that
 * FindControl accepts, so a caller can press what it was shown.
 */
#include "ScreenControls.h"

#include <utility>

#include "board/Checker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/GuidePanle.h"
#include "ui/MenuPanle.h"
#include "ui/MessageBox.h"
#include "ui/PieceLibIcon.h"
#include "ui/StatisPanle.h"
#include "ui/StatisPanle2.h"
#include "ui/Tips.h"
#include "ui/UI.h"
#include "ui/WeightPanle.h"

namespace hexmerge::cli {
namespace {

// Gives null both for a null component and for an object that carries no Button, so callers can
// pass UI fields straight in.
engine::Button* ButtonOf(const engine::Component* component) {
    return component != nullptr ? component->gameObject().GetComponent<engine::Button>() : nullptr;
}

// Asks for the state in the hierarchy, so a component under an inactive parent counts as not shown
// even if its own flag is set.
bool Shown(const engine::Component* component) {
    return component != nullptr && component->gameObject().activeInHierarchy();
}

bool Shown(const engine::Button* button) {
    return button != nullptr && button->gameObject().activeInHierarchy();
}

// The caption is read from the Text component on the child named "Text"; if either is missing the
// label is empty. The button must not be null, which CurrentMessage ensures by testing Shown
// first.
std::string LabelOf(const engine::Button* button) {
    engine::GameObject* label = button->gameObject().FindChild("Text");
    const auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
}

// The digit must be '0' or above, as FindControl checks, or the subtraction would wrap. '2' gives
// index 2, and a list shorter than that gives null.
engine::Button* LibraryIcon(const UI& ui, char digit) {
    const std::size_t index = static_cast<std::size_t>(digit - '0');
    return index < ui.m_libCheckerList.size() ? ButtonOf(ui.m_libCheckerList[index]) : nullptr;
}

// The restart and close buttons belong to whichever statistics or weight panel is on top.
engine::Button* TopPanelButton(const UI& ui, bool restart) {
    // The order of these tests decides which panel wins when several are shown. The weight panel
    // comes first and has no restart button, so while it is up "restart" gives null even if a
    // statistics panel is shown beneath it.
    if (Shown(ui.m_weightPanle)) {
        return restart ? nullptr : ui.m_weightPanle->m_close_btn;
    }
    if (Shown(ui.m_statisPanle)) {
        return restart ? ui.m_statisPanle->m_restart_btn : ui.m_statisPanle->m_close_btn;
    }
    if (Shown(ui.m_statisPanle2)) {
        return restart ? ui.m_statisPanle2->m_restart_btn : ui.m_statisPanle2->m_close_btn;
    }
    return nullptr;
}

engine::Button* MenuControl(const MenuPanle* menu, const std::string& name) {
    if (menu == nullptr) {
        return nullptr;
    }
    // The table is rebuilt on each call because it holds the menu's current button pointers. A
    // name that is not in it gives null.
    const std::pair<const char*, engine::Button*> controls[] = {
        {"music", menu->m_musicSwitch_btn}, {"sound", menu->m_soundSwitch_btn},
        {"guide", menu->m_guide_btn},       {"newgame", menu->m_reStartGame_btn},
        {"return", menu->m_return_btn},     {"statis", menu->m_statis_btn},
        {"weight", menu->m_weight_btn},
    };
    for (const auto& [controlName, button] : controls) {
        if (name == controlName) {
            return button;
        }
    }
    return nullptr;
}

engine::Button* GuideControl(const GuidePanle* guide, const std::string& name) {
    if (guide == nullptr) {
        return nullptr;
    }
    if (name == "guide-next") {
        return guide->m_next_btn;
    }
    if (name == "guide-back") {
        return guide->m_last_btn;
    }
    return name == "guide-close" ? guide->m_ok_btn : nullptr;
}

engine::Button* MessageControl(const MessageBox* box, const std::string& name) {
    if (box == nullptr) {
        return nullptr;
    }
    if (name == "yes") {
        return box->m_yes_btn;
    }
    if (name == "no") {
        return box->m_no_btn;
    }
    return name == "ok" ? box->m_ok_btn : nullptr;
}

}  // namespace

engine::Button* FindControl(const std::string& name) {
    const UI* ui = UI::Instance;
    if (ui == nullptr) {
        return nullptr;
    }
    if (name == "new") {
        return ButtonOf(ui->m_newChecker);
    }
    if (name == "save") {
        return ButtonOf(ui->m_saveChecker);
    }
    // rfind with position 0 is a prefix test. The length is tested first, so name[3] exists by the
    // time it is read; "lib0" to "lib3" pass, "lib4" and "lib12" do not.
    if (name.size() == 4 && name.rfind("lib", 0) == 0 && name[3] >= '0' && name[3] <= '3') {
        return LibraryIcon(*ui, name[3]);
    }
    if (name == "menu") {
        return ui->m_menu_btn;
    }
    if (name == "restart" || name == "close") {
        return TopPanelButton(*ui, name == "restart");
    }
    // The three lookups share no names, so their order does not affect the result. A known name
    // whose button is null simply falls through and ends as null.
    if (engine::Button* button = MessageControl(ui->m_messageBox, name)) {
        return button;
    }
    if (engine::Button* button = GuideControl(ui->m_guidePanle, name)) {
        return button;
    }
    return MenuControl(ui->m_menuPanle, name);
}

std::optional<OpenMessage> CurrentMessage() {
    const UI* ui = UI::Instance;
    if (ui == nullptr || !Shown(ui->m_messageBox)) {
        return std::nullopt;
    }
    const MessageBox& box = *ui->m_messageBox;
    OpenMessage message;
    message.content = box.m_content->text;
    const std::pair<const char*, const engine::Button*> buttons[] = {
        {"yes", box.m_yes_btn}, {"no", box.m_no_btn}, {"ok", box.m_ok_btn}};
    // Label and control name are pushed together, so the same index in both lists means the same
    // button; ShowBoard relies on this. Hidden buttons are left out: with yes and no shown,
    // controls is "yes", "no".
    for (const auto& [control, button] : buttons) {
        if (Shown(button)) {
            message.buttons.push_back(LabelOf(button));
            message.controls.emplace_back(control);
        }
    }
    return message;
}

// No value means that no tip is showing, which differs from a shown tip whose text is empty.
std::optional<std::string> CurrentTip() {
    const UI* ui = UI::Instance;
    if (ui == nullptr || !Shown(ui->m_tips)) {
        return std::nullopt;
    }
    return ui->m_tips->m_content_txt->text;
}

std::vector<std::string> ShownPanels() {
    std::vector<std::string> panels;
    const UI* ui = UI::Instance;
    if (ui == nullptr) {
        return panels;
    }
    // Panels are reported in this fixed order, not in the order they were opened, and several can
    // be listed at once.
    const std::pair<const char*, const engine::Component*> all[] = {
        {"menu", ui->m_menuPanle},     {"guide", ui->m_guidePanle},
        {"statis", ui->m_statisPanle}, {"statis2", ui->m_statisPanle2},
        {"weight", ui->m_weightPanle},
    };
    for (const auto& [name, panel] : all) {
        if (Shown(panel)) {
            panels.emplace_back(name);
        }
    }
    return panels;
}

}  // namespace hexmerge::cli
