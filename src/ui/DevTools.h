#pragma once

namespace hexmerge {

// Whether the developer console and the piece buttons are turned on for this run: the
// environment variable HEXMERGE_DEV_TOOLS set to "1". They stay in the scene either way,
// hidden when off.
bool DevToolsRequested();

}  // namespace hexmerge
