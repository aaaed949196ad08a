// Checks that a frame written as PNG reads back pixel for pixel, and that a write that fails says
// so.
#include "engine/window/FrameImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/TempDir.h"

namespace engine::window {
namespace {

// Varied colours, every pixel opaque unless `translucent`.
FrameImage MakeFrame(int width, int height, bool translucent) {
    FrameImage frame;
    frame.width = width;
    frame.height = height;
    // The pixels lie row after row without padding, four bytes each: red, green, blue, alpha. The
    // cast comes first so that the product is computed as size_t and not as int.
    frame.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &frame.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // The values wrap at 256: at x = 52, y = 30 the sum is 4654, which is stored as 46.
            pixel[0] = static_cast<std::uint8_t>(37 * x + 91 * y);
            pixel[1] = static_cast<std::uint8_t>(x * y);
            pixel[2] = static_cast<std::uint8_t>(200 - x);
            // Alpha falls by 3 with each row, so in a translucent frame of 31 rows it goes from
            // 255 at the top to 165 at the bottom.
            pixel[3] = translucent ? static_cast<std::uint8_t>(255 - 3 * y) : 255;
        }
    }
    return frame;
}

// Answers an empty frame if the file can't be loaded, which then fails the caller's size checks.
FrameImage ReadBack(const std::filesystem::path& file) {
    FrameImage read;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return read;
    }
    // The loaded surface may have another layout, such as three bytes per pixel. RGBA32 means the
    // bytes lie in the order R, G, B, A on any machine, as in FrameImage.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    read.width = rgba->w;
    read.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row can be longer than its pixels, so each row is found by its pitch and only
        // w * 4 bytes of it are copied.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        read.pixels.insert(read.pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return read;
}

TEST(FrameImageTest, APngReadsBackPixelForPixelWithOrWithoutTransparency) {
    engine_test::TempDir dir;
    for (const bool translucent : {false, true}) {
        const FrameImage frame = MakeFrame(53, 31, translucent);
        // Both rounds use the same name, so the second save also has to replace an existing file.
        const std::filesystem::path file = dir.Path() / "frame.png";
        std::string error;
        ASSERT_TRUE(frame.SavePng(file, &error)) << error;
        const FrameImage read = ReadBack(file);
        EXPECT_EQ(read.width, frame.width);
        EXPECT_EQ(read.height, frame.height);
        EXPECT_TRUE(read.pixels == frame.pixels) << "translucent: " << translucent;
    }
}

TEST(FrameImageTest, AFailedWriteOrAnEmptyFrameIsReported) {
    std::string error;
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk. The frame
    // itself is valid, so only the write can be at fault.
    EXPECT_FALSE(MakeFrame(8, 8, false).SavePng("/dev/full", &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;

    engine_test::TempDir dir;
    // Cleared so that the text checked next can only come from the empty frame.
    error.clear();
    EXPECT_FALSE(FrameImage{}.SavePng(dir.Path() / "empty.png", &error));
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;
    // Refusing an empty frame must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.png"));
}

}  // namespace
}  // namespace engine::window
