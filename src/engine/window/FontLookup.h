#pragma once

#include <filesystem>
#include <future>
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

// What FindFont answered: the font, or no font and the sentence saying why.
struct FontFound {
    std::optional<std::filesystem::path> file;
    std::string error;
};

// FindFont run on a thread of its own, started now: reading the font configuration takes a few
// milliseconds that the window's start spends opening the window and building the scene.
std::shared_future<FontFound> FindFontInBackground();

// The same choice among the fonts under `fontDirs` alone, ignoring the system's fonts.
std::optional<std::filesystem::path> FindFont(const std::vector<std::filesystem::path>& fontDirs,
                                              std::string* error);

}  // namespace engine::window
