#include "engine/window/FrameImage.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::window {

Rgba FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool FrameImage::SavePng(const std::filesystem::path& file, std::string* error) const {
    // The surface only borrows the pixels, which IMG_SavePNG does not change.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        *error = std::string("cannot hold the frame: ") + SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        *error = "cannot write " + file.string() + ": " + IMG_GetError();
    }
    return saved;
}

}  // namespace engine::window
