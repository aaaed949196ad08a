// Reads picture files into pixels, on the calling thread or on one of their own.
#include "engine/window/PictureRead.h"
#include "engine/window/PngRead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <utility>

namespace engine::window {
namespace {

// Pixels are kept in the byte order B, G, R, A (ARGB8888 on the usual little-endian machines),
// the layout the renderers draw from without converting.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_BGRA32;

}  // namespace

SDL_Surface* ReadPictureFile(const std::string& file, bool* hasAlpha, std::string* error) {
    if (SDL_Surface* direct = ReadPngAsBgra(file, hasAlpha)) {
        return direct;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        *error = "cannot read the image " + file + ": " + IMG_GetError();
        return nullptr;
    }
    *hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr ||
                SDL_HasColorKey(loaded) == SDL_TRUE;
    if (loaded->format->format == kPixelFormat) {
        return loaded;
    }
    // The layouts ReadPngAsBgra leaves to this reader are rare enough for SDL's general
    // conversion to serve.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, kPixelFormat, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        *error = "cannot convert the image " + file + ": " + SDL_GetError();
    }
    return converted;
}

PictureRead::PictureRead(std::string file) : PictureRead(std::move(file), {}) {}

PictureRead::PictureRead(std::string file, std::shared_future<void> start)
    : m_file(std::move(file)) {
    m_pixels = std::async(std::launch::async, [path = m_file, start = std::move(start)] {
        if (start.valid()) {
            start.wait();
        }
        Pixels pixels;
        pixels.surface = ReadPictureFile(path, &pixels.hasAlpha, &pixels.error);
        // SDL keeps an error text for each thread that set one; this thread ends here.
        SDL_TLSCleanup();
        return pixels;
    });
}

PictureRead::PictureRead(PictureRead&& other) noexcept
    : m_file(std::exchange(other.m_file, {})), m_pixels(std::move(other.m_pixels)) {}

PictureRead::~PictureRead() {
    Drop();
}

PictureRead& PictureRead::operator=(PictureRead&& other) noexcept {
    if (this != &other) {
        Drop();
        m_file = std::move(other.m_file);
        m_pixels = std::move(other.m_pixels);
        other.m_file.clear();
    }
    return *this;
}

void PictureRead::Wait() const {
    if (m_pixels.valid()) {
        m_pixels.wait();
    }
}

bool PictureRead::Ended() const {
    return !m_pixels.valid() ||
           m_pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SDL_Surface* PictureRead::Take(bool* hasAlpha, std::string* error) {
    m_file.clear();
    if (!m_pixels.valid()) {
        *error = "the picture was taken already";
        return nullptr;
    }
    Pixels pixels = m_pixels.get();
    *hasAlpha = pixels.hasAlpha;
    *error = std::move(pixels.error);
    return pixels.surface;
}

void PictureRead::Drop() {
    if (m_pixels.valid()) {
        if (SDL_Surface* unused = m_pixels.get().surface) {
            SDL_FreeSurface(unused);
        }
    }
    m_file.clear();
}

}  // namespace engine::window
