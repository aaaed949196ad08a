// Shrinks a picture once to the size a window shows it, averaging the pixels each one covers.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::window {

// Pixels four bytes each (any channel order with alpha last), row by row without padding.
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

// The picture at `width` x `height` (each no larger than the source's): every pixel is the
// average of the source area it covers, weighted by alpha so transparent pixels do not darken
// the edges. `pitch` is the source's bytes per row.
PixelBlock ReducePicture(const std::uint8_t* pixels, int sourceWidth, int sourceHeight, int pitch,
                         int width, int height);

}  // namespace engine::window
