#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::window {

// The one font file for every text on screen. The text renderer has no fallback between fonts,
// so the font must carry both Chinese ideographs and Latin letters in its first face (the one a
// collection file opens with). WenQuanYi Micro Hei is preferred, then Noto Sans CJK, then any
// other font that qualifies. When none is installed, `error` (if given) gets a sentence naming
// the package to install.
std::optional<std::filesystem::path> FindFont(std::string* error);

// The same choice among the fonts under `fontDirs` alone, ignoring the system's fonts.
std::optional<std::filesystem::path> FindFont(const std::vector<std::filesystem::path>& fontDirs,
                                              std::string* error);

}  // namespace engine::window
