#pragma once

namespace hexmerge {

class Startup;

// Builds the game scene in code: the rules controller's object with the board's template cell,
// the main screen, the loading screen over both, and the start-up component.
class GameScene {
public:
    static Startup* Build(int languageId);
};

}  // namespace hexmerge
