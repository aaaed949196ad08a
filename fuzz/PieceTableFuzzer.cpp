// Fuzzes the piece and skill table reader ("Configer/Config").
#include "FuzzSupport.h"
#include "board/PieceCatalogue.h"
#include "board/PieceTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // LoadPiecesOnce is not called here: the input itself is the piece table, so the catalogue is
    // filled from it alone.
    hexmerge::fuzz::ReadTable(hexmerge::PieceTableReader::kXmlPath, data, size, [] {
        hexmerge::PieceCatalogue::Instance().Load(hexmerge::PieceTableReader());
    });
    hexmerge::PieceCatalogue::ResetInstance();
    return 0;
}
