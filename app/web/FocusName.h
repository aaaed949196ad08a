// What a screen reader says of the control the keys have highlighted, in the game's language:
// a board cell by its number and piece, an item of the bar by its name and count, another
// button by its caption.
#pragma once

#include <string>

namespace engine {
class Button;
}

namespace hexmerge::app {

class FocusName {
public:
    // Once a frame: the name of the highlighted control when the highlight has moved to another
    // control or its piece has changed since the last call, else empty.
    std::string AfterFrame(const engine::Button* focus);

    static std::string Of(const engine::Button& control);

private:
    std::string m_lastName;
};

}  // namespace hexmerge::app
