#pragma once

namespace hexmerge {

// The kind of a clip; each kind has its own clip cache.
enum class AudioType { BGM = 0, MainScreen = 1, EFFECT = 2 };

}  // namespace hexmerge
