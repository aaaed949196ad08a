#pragma once

namespace hexmerge {

class Main;

// Builds the game scene in code: the rules controller's object with the board's template cell,
// the main screen, the loading screen over both, and the start-up component.
class GameScene {
public:
    static Main* Build(int languageId);
};

}  // namespace hexmerge
