#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace hexmerge::cli {

// The screen controls a player can press, by their names in the driver's contract: new, save,
// lib0 to lib3, menu, yes, no, ok, restart, close, music, sound, guide, newgame, return,
// statis (also as statistics), weight, guide-next, guide-back, guide-close. Null when the name is
// unknown; whether the control is shown is the button's own answer to a tap.
engine::Button* FindControl(const std::string& name);

// What a player's tap on a control came to.
enum class PressResult {
    Pressed,     // a handler took it
    Hidden,      // the control is unknown, not shown or not accepting taps
    Unanswered,  // the control is shown but nothing handles its tap (not wired)
};
PressResult PressButton(engine::Button* button);
PressResult PressControl(const std::string& name);

// The open message: its content and the labels of its shown buttons (yes, no, ok order).
struct OpenMessage {
    std::string content;
    std::vector<std::string> buttons;
    std::vector<std::string> controls;  // the press names of those buttons
};
std::optional<OpenMessage> CurrentMessage();
// The tip line's text while it is shown.
std::optional<std::string> CurrentTip();
// The names of the shown panels among menu, guide, statis, statis2, weight.
std::vector<std::string> ShownPanels();

}  // namespace hexmerge::cli
