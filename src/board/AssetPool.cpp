// Sprites of pieces and buffs, each loaded once and kept for the run.
#include "board/AssetPool.h"

#include "board/PieceData.h"
#include "engine/resources/Resources.h"

namespace hexmerge {

namespace {

const std::string kIconRoot = "Texture_Game/Icon/";
const std::string kBackGroundRoot = "Texture_Game/BackGround/";
const std::string kBuffIconRoot = "Texture_Game/Icon/Buff/";

// The path is only put together on a miss: icons are asked for on every redraw of a cell.
template <typename Key, typename PathOf>
const engine::Sprite* CachedSprite(std::map<Key, const engine::Sprite*>& cache, const Key& key,
                                   PathOf pathOf) {
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, engine::Resources::Instance().LoadSprite(pathOf())).first;
    }
    return found->second;
}

}  // namespace

AssetPool& AssetPool::Instance() {
    static AssetPool s_instance;
    return s_instance;
}

void AssetPool::Reset() {
    s_pieceIconSprites.clear();
    s_pieceBackgroundSprites.clear();
    s_buffIconSprites.clear();
}

const engine::Sprite* AssetPool::GetPieceIcon(const PieceData& pieceData) {
    return CachedSprite(s_pieceIconSprites[pieceData.m_type], pieceData.m_level,
                        [&] { return kIconRoot + pieceData.m_icon; });
}

const engine::Sprite* AssetPool::GetPieceBackground(const PieceData& pieceData) {
    return CachedSprite(s_pieceBackgroundSprites, pieceData.m_background,
                        [&] { return kBackGroundRoot + pieceData.m_background; });
}

const engine::Sprite* AssetPool::GetBuffIcon(const std::string& iconName) {
    return CachedSprite(s_buffIconSprites, iconName, [&] { return kBuffIconRoot + iconName; });
}

}  // namespace hexmerge
