// Reads the usual PNG layouts with libpng's own byte-order transforms, for pictures to reach the
// screen sooner.
#include "engine/window/PngRead.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace engine::window {
namespace {

constexpr int kSignatureBytes = 8;

// libpng reports errors by a jump back to the read; the read then hands the file to the
// general reader, which says what is wrong, so nothing is printed here.
[[noreturn]] void JumpBack(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

bool IsPng(std::FILE* file) {
    png_byte signature[kSignatureBytes];
    return std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
           png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

// Whether the header read so far describes a layout read here: 8 bits a channel, RGB or RGBA,
// and no transparent colour (SDL keeps one as a colour key, which this reader does not make).
bool IsTakenLayout(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    return png_get_bit_depth(png, info) == 8 &&
           (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) &&
           png_get_valid(png, info, PNG_INFO_tRNS) == 0;
}

// Decodes the rest of the file into a new surface; null for a layout not taken. Every value
// changed between setjmp and a jump back to it lives in `*surface`, which is not a local here.
void DecodeInto(png_structp png, png_infop info, SDL_Surface** surface, bool* hasAlpha) {
    png_read_info(png, info);
    if (!IsTakenLayout(png, info)) {
        return;
    }
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    *hasAlpha = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_bgr(png);
    if (!*hasAlpha) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32);
    if (*surface == nullptr || png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_error(png, "unexpected row size");
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, static_cast<png_bytep>((*surface)->pixels) + y * (*surface)->pitch,
                         nullptr);
        }
    }
}

// The decode between a setjmp and libpng's jump back on an error; false: it failed.
bool DecodeGuarded(png_structp png, png_infop info, SDL_Surface** surface, bool* hasAlpha) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    DecodeInto(png, info, surface, hasAlpha);
    return true;
}

}  // namespace

SDL_Surface* ReadPngAsBgra(const std::string& file, bool* hasAlpha) {
    std::FILE* input = std::fopen(file.c_str(), "rb");
    if (input == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    png_structp png = IsPng(input) ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                                            &JumpBack, &IgnoreWarning)
                                   : nullptr;
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr) {
        png_init_io(png, input);
        png_set_sig_bytes(png, kSignatureBytes);
        // Every chunk's CRC is still checked, which covers the compressed pixels; the second
        // sum over the inflated ones would cost a fifth of the read.
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        bool alpha = false;
        if (!DecodeGuarded(png, info, &surface, &alpha) && surface != nullptr) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
        *hasAlpha = alpha;
    }
    png_destroy_read_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr,
                            nullptr);
    std::fclose(input);
    return surface;
}

}  // namespace engine::window
