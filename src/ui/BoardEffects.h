// Short effects on the board that show a change the rules make at once: pieces that vanish, the
// bomb's blast, a tap that does nothing.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace hexmerge {

class BoardCell;
class PieceData;

// Every effect runs on the frame clock in this component's own update, never on the shared
// routine host: it holds no input lock, no turn waits for it, and stopping the routines at a
// restart leaves none half done. The effects draw copies of what they show, so the cells
// themselves change exactly when the rules change them.
class BoardEffects : public engine::ComponentOf<BoardEffects> {
public:
    static constexpr float kVanishSeconds = 0.35f;
    static constexpr float kBlastSeconds = 0.4f;
    static constexpr float kShakeSeconds = 0.3f;
    // How far a shaken piece swings to each side (layout units).
    static constexpr float kShakeAmplitude = 12;

    BoardEffects() = default;
    // A copy starts with no effect running: the effects belong to the one that showed them.
    BoardEffects(const BoardEffects& other) : engine::ComponentOf<BoardEffects>(other) {}

    // A copy of `cell`'s piece that swells and fades where the cell is; call it just before the
    // cell is emptied. An empty cell shows nothing.
    void Vanish(const BoardCell& cell);
    // A flash over `centre` and its ring of neighbours, growing and fading.
    void Blast(engine::Vec3 centre);
    // The piece on `cell` swings sideways a few times. It stops at once, and puts the piece
    // back in place, when the cell's piece changes meanwhile.
    void Shake(BoardCell& cell);

    // Effects under way, for tests and screenshots that wait for the screen to rest.
    int RunningCount() const;

protected:
    void Update() override;

private:
    struct Fading {
        engine::GameObject* object = nullptr;
        // The free list the object goes back to when it has faded out.
        std::vector<engine::GameObject*>* pool = nullptr;
        float elapsed = 0;
        float seconds = 0;
        float fromScale = 1;
        float toScale = 1;
        float fromAlpha = 1;
    };
    struct Swing {
        BoardCell* cell = nullptr;
        const PieceData* piece = nullptr;
        float elapsed = 0;
    };

    engine::GameObject* TakeGhost();
    engine::GameObject* TakeFlash();
    static engine::GameObject* TakeFree(std::vector<engine::GameObject*>& pool);
    static void SetAlpha(engine::GameObject* object, float alpha);
    static void PlaceSwing(const Swing& swing, float offset);
    void AdvanceFadings(float dt);
    void AdvanceSwings(float dt);

    std::vector<Fading> m_fadings;
    std::vector<Swing> m_swings;
    std::vector<engine::GameObject*> m_freeGhosts;
    std::vector<engine::GameObject*> m_freeFlashes;
};

// Builds the effects' home under `screen`; objects added to `screen` later draw over them.
BoardEffects* BuildBoardEffects(engine::GameObject* screen);

}  // namespace hexmerge
