// Fuzzes the text table reader ("Configer/Language") and its lookups.
#include "FuzzSupport.h"
#include "tables/Texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexmerge::fuzz::ReadTable(hexmerge::Texts::kXmlPath, data, size, [] {
        hexmerge::Texts& texts = hexmerge::Texts::Instance();
        texts.Init(1);
        // Ids 0 to 3 are looked up whether or not the table holds them; when Init throws a
        // ConfigError, the lookups are skipped.
        for (int id = 0; id < 4; ++id) {
            (void)texts.GetContent(id);
        }
    });
    hexmerge::Texts::ResetInstance();
    return 0;
}
