#pragma once

#include <map>
#include <string>

#include "board/PieceType.h"

namespace engine {
struct Sprite;
}

namespace hexmerge {

class PieceData;

// Sprites of pieces and buffs, each loaded once from the resources and kept for the run. A
// sprite the resources do not hold is remembered as nullptr and not looked for again.
class AssetPool {
public:
    static AssetPool& Instance();
    // Forgets every cached sprite (between test cases; the resource cache must go with it).
    static void Reset();

    const engine::Sprite* GetPieceIcon(const PieceData& pieceData);
    const engine::Sprite* GetPieceBackground(const PieceData& pieceData);
    const engine::Sprite* GetBuffIcon(const std::string& iconName);

private:
    AssetPool() = default;

    // Kind and level identify a piece row, so icons are kept by them rather than by path.
    inline static std::map<PieceType, std::map<int, const engine::Sprite*>> s_pieceIconSprites;
    inline static std::map<std::string, const engine::Sprite*> s_pieceBackgroundSprites;
    inline static std::map<std::string, const engine::Sprite*> s_buffIconSprites;
};

}  // namespace hexmerge
