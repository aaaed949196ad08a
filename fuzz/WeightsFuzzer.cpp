// Fuzzes the new-piece weight table reader ("Configer/RamdomWeight") and a draw from it, over
// the game's own piece table.
#include "FuzzSupport.h"
#include "state/PieceWeights.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexmerge::fuzz::LoadPiecesOnce();
    hexmerge::fuzz::ReadTable(hexmerge::WeightTableReader::kXmlPath, data, size, [] {
        hexmerge::PieceWeights& weights = hexmerge::PieceWeights::Instance();
        weights.Init();
        (void)hexmerge::PieceWeights::TotalWeight(weights.CandidatesInForce());
        (void)weights.GetNewPiece();
    });
    hexmerge::PieceWeights::ResetInstance();
    return 0;
}
