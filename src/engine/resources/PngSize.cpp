// Reads the size a PNG file's header gives, for sprites and pictures to be sized unread.
#include "engine/resources/PngSize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

namespace engine {
namespace {

std::uint32_t ReadBigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

bool ReadPngSize(const std::filesystem::path& file, int* width, int* height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the header chunk: its length, its name, the width and the height.
    std::array<unsigned char, 24> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    if (!std::equal(std::begin(kSignature), std::end(kSignature), header.begin()) ||
        std::string_view(reinterpret_cast<const char*>(header.data()) + 12, 4) != "IHDR") {
        return false;
    }
    const std::uint32_t pngWidth = ReadBigEndian32(header.data() + 16);
    const std::uint32_t pngHeight = ReadBigEndian32(header.data() + 20);
    // PNG limits both to 1 .. 2^31 - 1, so they fit an int; anything else is a damaged header.
    if (pngWidth == 0 || pngHeight == 0 || pngWidth > INT32_MAX || pngHeight > INT32_MAX) {
        return false;
    }
    *width = static_cast<int>(pngWidth);
    *height = static_cast<int>(pngHeight);
    return true;
}

}  // namespace engine
