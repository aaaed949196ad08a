// Fuzzes the constant table reader ("Configer/Constant").
#include "FuzzSupport.h"
#include "tables/ConstantTableReader.h"
#include "tables/Constants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexmerge::fuzz::ReadTable(hexmerge::ConstantTableReader::kXmlPath, data, size,
                              [] { hexmerge::Constants::Instance().Init(); });
    // ReadTable has already caught any ConfigError, so this reset runs after a refused table too
    // and no constants carry over to the next input.
    hexmerge::Constants::ResetInstance();
    return 0;
}
