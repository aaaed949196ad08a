// A frame read back from the renderer: its pixels and writing it as a PNG file.
#include "engine/window/FrameImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::window {

Rgba FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// The PNG is made in memory and written with checked system calls: SDL's file stream reports
// no error that shows only when its buffer is flushed (a full disk, /dev/full).
bool FrameImage::SavePng(const std::filesystem::path& file, std::string* error) const {
    // The surface only borrows the pixels, which IMG_SavePNG does not change.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        *error = std::string("cannot hold the frame: ") + SDL_GetError();
        return false;
    }
    // Stored zlib blocks, row filter bytes and chunk headers are all a PNG can add to the pixels.
    std::vector<std::uint8_t> png(pixels.size() + pixels.size() / 1000 +
                                  static_cast<std::size_t>(height) + 65536);
    SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    const bool encoded = memory != nullptr && IMG_SavePNG_RW(surface, memory, 0) == 0;
    const Sint64 size = encoded ? SDL_RWtell(memory) : 0;
    if (memory != nullptr) {
        SDL_RWclose(memory);
    }
    SDL_FreeSurface(surface);
    if (!encoded || size <= 0) {
        *error = "cannot encode the frame as PNG for " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return WriteFile(file, png.data(), static_cast<std::size_t>(size), error);
}

bool FrameImage::WriteFile(const std::filesystem::path& file, const std::uint8_t* data,
                           std::size_t size, std::string* error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            *error = "cannot write " + file.string() + ": " + std::strerror(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine::window
