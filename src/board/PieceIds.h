// The ids, in the piece table, of the pieces the code names; one list for every folder and the
// simulator, so the rules, the screen, the save and the policies never disagree on a number.
#pragma once

#include <array>

#include "model/RuleTables.h"

namespace hexmerge {

inline constexpr int kAxePiece = model::piece_id::kAxe;
inline constexpr int kShovelPiece = model::piece_id::kShovel;
// Not an item: the seed pouch plants it, and it stands on its cell until the seed grows.
inline constexpr int kSeedPiece = model::piece_id::kSeed;
inline constexpr int kTrapPiece = model::piece_id::kTrap;
inline constexpr int kWatchPiece = model::piece_id::kWatch;
inline constexpr int kBombPiece = model::piece_id::kBomb;
inline constexpr int kRefreshPiece = model::piece_id::kRefresh;

// The item bar from left to right; the position fixes each item's refill amount, and a fresh
// game starts with one of each.
inline constexpr std::array<int, 4> kItemBarPieces{kTrapPiece, kWatchPiece, kBombPiece,
                                                   kRefreshPiece};

// Every piece above: a piece table without one of them cannot be played. The order is the order
// of the checks, so the first missing one is the one reported.
inline constexpr std::array<int, 7> kPiecesTheCodeNames{
    kAxePiece, kShovelPiece, kSeedPiece, kTrapPiece, kWatchPiece, kBombPiece, kRefreshPiece};

// Held in hand, these can still take a piece off a full board.
constexpr bool ClearsACell(int pieceId) {
    return pieceId == kAxePiece || pieceId == kShovelPiece;
}

// On the bar, these can still free a cell of a full board.
constexpr bool FreesAFullBoard(int pieceId) {
    return pieceId == kBombPiece || pieceId == kRefreshPiece;
}

}  // namespace hexmerge
