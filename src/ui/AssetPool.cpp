/*
 * Hands out the sprites for piece icons, piece backgrounds and buff icons, loading each one on its
 * first request and answering later ones from a map. Each getter picks its map, its key and a path
 * builder, and the lookup itself is shared. Reset empties the maps, so the next request for a key
 * loads it again.
 */
#include "ui/AssetPool.h"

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
        // Whatever LoadSprite returns is stored, so a key is loaded once until Reset.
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
    s_pieceIcoSpriteDic.clear();
    s_pieceBackGroundSpriteDic.clear();
    s_buffIcoSpriteDic.clear();
}

const engine::Sprite* AssetPool::GetPieceIco(const PieceData& pieceData) {
    // The key is type, then level; m_ico only names the file, so pieces equal in both share the
    // first one's icon.
    return CachedSprite(s_pieceIcoSpriteDic[pieceData.m_type], pieceData.m_lv,
                        [&] { return kIconRoot + pieceData.m_ico; });
}

const engine::Sprite* AssetPool::GetPieceBackGround(const PieceData& pieceData) {
    return CachedSprite(s_pieceBackGroundSpriteDic, pieceData.m_backGround,
                        [&] { return kBackGroundRoot + pieceData.m_backGround; });
}

const engine::Sprite* AssetPool::GetBuffIco(const std::string& icoName) {
    return CachedSprite(s_buffIcoSpriteDic, icoName, [&] { return kBuffIconRoot + icoName; });
}

}  // namespace hexmerge
