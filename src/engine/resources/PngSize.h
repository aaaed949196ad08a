// Reading a PNG file's width and height from its header alone.
#pragma once

#include <filesystem>

namespace engine {

// The width and height the PNG signature and the IHDR chunk that must follow it give, read
// without decoding anything; false (both left as they were) when the file is no PNG, cannot be
// read or gives a size no picture has.
bool ReadPngSize(const std::filesystem::path& file, int* width, int* height);

}  // namespace engine
