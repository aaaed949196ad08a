// Fuzzes the advert settings reader ("Configer/Advert").
#include "FuzzSupport.h"
#include "adverts/AdvertSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexmerge::fuzz::ReadTable(hexmerge::AdvertSettings::kXmlPath, data, size, [] {
        // Load logs a table it cannot parse and returns defaults, so Selected also runs after
        // malformed input, on empty test ids.
        const hexmerge::AdvertSettings settings = hexmerge::AdvertSettings::Load();
        (void)settings.Selected();
    });
    return 0;
}
