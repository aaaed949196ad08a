#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::window {

// Encodes rows of RGBA pixels (top first, four bytes a pixel) as a PNG in memory. A frame whose
// every pixel is opaque is written without its alpha channel. Tuned for screens of flat colours
// and pictures: the fastest deflate level and no row filters, which here make smaller files than
// the usual adaptive filters at a fifth of the time. Empty with `error` set on failure.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height,
                                    std::string* error);

}  // namespace engine::window
