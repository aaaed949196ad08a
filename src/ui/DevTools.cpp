// Whether the developer console and piece buttons are on: HEXMERGE_DEV_TOOLS set to 1.
#include "ui/DevTools.h"

#include <cstdlib>
#include <string_view>

namespace hexmerge {

bool DevToolsRequested() {
    const char* value = std::getenv("HEXMERGE_DEV_TOOLS");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace hexmerge
