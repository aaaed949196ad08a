// Writes frames as PNG with libpng, at the settings that suit screenshots.
#include "engine/window/PngWrite.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace engine::window {
namespace {

// Turns a block of RGBA pixels into the bytes of a PNG held in memory. EncodePng checks the size,
// looks for transparency, creates libpng's structs and runs Encode under a setjmp. One Output
// serves as both libpng's error pointer and its write pointer, so it gathers the bytes from Append
// and the message from JumpBack. On an error the message is stored before the jump, and EncodePng
// then frees the structs and returns no bytes.
struct Output {
    std::vector<std::uint8_t> bytes;
    std::string error;
};

void Append(png_structp png, png_bytep data, png_size_t size) {
    auto* output = static_cast<Output*>(png_get_io_ptr(png));
    output->bytes.insert(output->bytes.end(), data, data + size);
}

void Flush(png_structp /*png*/) {}

[[noreturn]] void JumpBack(png_structp png, png_const_charp message) {
    static_cast<Output*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

bool IsOpaque(const std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4 + 3] != 0xff) {
            return false;
        }
    }
    return true;
}

void Encode(png_structp png, png_infop info, const std::uint8_t* rgba, int width, int height,
            bool opaque) {
    png_set_write_fn(png, png_get_error_ptr(png), Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // Must follow png_write_info, which sets the channel count this call changes. The input rows
    // stay four bytes a pixel either way, so one stride serves both cases.
    if (opaque) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);  // the alpha byte of each pixel is dropped
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgba + static_cast<std::size_t>(y) * stride);
    }
    png_write_end(png, info);
}

// libpng reports an error by a jump back here.
bool EncodeOrJumpBack(png_structp png, png_infop info, const std::uint8_t* rgba, int width,
                      int height, bool opaque) {
    // setjmp gives 0 at first and 1 after JumpBack. The jump runs no destructors, so neither this
    // function nor Encode may hold objects that own memory.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    Encode(png, info, rgba, width, height, opaque);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height,
                                    std::string* error) {
    Output output;
    if (width <= 0 || height <= 0) {
        *error = "the frame is empty";
        return {};
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const bool opaque = IsOpaque(rgba, pixels);
    // A first guess of one byte a pixel, a quarter of the raw size: 1920 x 1080 reserves 2,073,600
    // bytes. Append grows it if needed.
    output.bytes.reserve(pixels);
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, JumpBack, IgnoreWarning);
    // Stays null when the first struct could not be made, so one test covers both failures.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        *error = "out of memory";
        return {};
    }
    const bool encoded = EncodeOrJumpBack(png, info, rgba, width, height, opaque);
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        *error = output.error;
        return {};
    }
    // A member of a local is not moved by a plain return; without std::move the bytes would be
    // copied.
    return std::move(output.bytes);
}

}  // namespace engine::window
