// Fuzzes the drop table reader ("Configer/Drop") and a roll of every drop it read.
#include "FuzzSupport.h"
#include "tables/DropTable.h"
#include "tables/DropTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexmerge::fuzz::LoadPiecesOnce();
    hexmerge::fuzz::ReadTable(hexmerge::DropTableReader::kXmlPath, data, size, [] {
        hexmerge::DropTable& drops = hexmerge::DropTable::Instance();
        drops.Init();
        for (int id = 0; id < 8; ++id) {
            (void)drops.GetDropList(id);
        }
    });
    hexmerge::DropTable::ResetInstance();
    return 0;
}
