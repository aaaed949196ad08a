#pragma once

namespace hexmerge {

class Startup;

// The loading screen's picture; the window also shows it before the first frame is drawn.
inline constexpr const char* kLoadingPicture = "Texture_Game/UI/Loading";
// What the window and the page draw in the margins around the board's portrait.
inline constexpr const char* kMarginsPicture = "Texture_Game/UI/Margins";

// Builds the game scene in code: the rules controller's object with the board's template cell,
// the main screen, the loading screen over both, and the start-up component.
class GameScene {
public:
    static Startup* Build(int languageId);
};

}  // namespace hexmerge
