#pragma once

#include <functional>

namespace engine::view {

enum class Key { Up, Down, Left, Right, Enter, Space, Escape, Tab, Character, Other };

// A key pressed in the window. Letters and digits come as `Key::Character` with `character` the
// lower-case ASCII letter or the digit, whatever the keyboard layout's shift state.
struct KeyPress {
    Key key = Key::Other;
    char character = 0;
    bool shift = false;
    bool repeat = false;  // the key is held down and the system repeats it
};

// Answers whether the key was used; unused keys go to the window's own keys (F11: full screen).
using KeyHandler = std::function<bool(const KeyPress& press)>;

}  // namespace engine::view
