#include "ui/DevTools.h"

#include <cstdlib>
#include <string_view>

namespace hexmerge {

bool DevToolsRequested() {
    const char* value = std::getenv("HEXMERGE_DEV_TOOLS");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace hexmerge
