// Checks that picture files read into the window's byte order keep every pixel as SDL converts it.
#include "engine/window/PictureRead.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TempDir.h"

namespace engine::window {
namespace {

struct Case {
    const char* name;
    Uint32 format;  // of the surface written as PNG
    Uint32 loaded;  // the layout the PNG reader gives it in
};

class PictureReadTest : public ::testing::TestWithParam<Case> {
protected:
    // A picture of varied pixels, alpha included where the format has it.
    std::string WritePicture(Uint32 format) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, format);
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                const auto value = static_cast<Uint8>(37 * x + 91 * y);
                const SDL_Rect pixel{x, y, 1, 1};
                SDL_FillRect(
                    picture, &pixel,
                    SDL_MapRGBA(picture->format, value, static_cast<Uint8>(255 - value),
                                static_cast<Uint8>(value * 3), static_cast<Uint8>(x * 40)));
            }
        }
        const std::string file = (m_dir.Path() / "picture.png").string();
        EXPECT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
        SDL_FreeSurface(picture);
        return file;
    }

    static std::vector<std::uint8_t> Bytes(const SDL_Surface* surface) {
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(y) * surface->pitch;
            bytes.insert(bytes.end(), row, row + surface->w * 4);
        }
        return bytes;
    }

    engine_test::TempDir m_dir;
};

TEST_P(PictureReadTest, ThePixelsAreThoseSdlConvertsTo) {
    const std::string file = WritePicture(GetParam().format);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SDL_GetPixelFormatName(loaded->format->format),
              std::string(SDL_GetPixelFormatName(GetParam().loaded)));
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_BGRA32, 0);
    SDL_FreeSurface(loaded);

    bool hasAlpha = false;
    std::string error;
    SDL_Surface* read = ReadPictureFile(file, &hasAlpha, &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_BGRA32));
    EXPECT_EQ(Bytes(read), Bytes(expected));
    EXPECT_EQ(hasAlpha, SDL_ISPIXELFORMAT_ALPHA(GetParam().format));

    PictureRead background(file);
    SDL_Surface* readAside = background.Take(&hasAlpha, &error);
    ASSERT_NE(readAside, nullptr) << error;
    EXPECT_EQ(Bytes(readAside), Bytes(expected)) << "the same on a thread of its own";
    SDL_FreeSurface(readAside);
    SDL_FreeSurface(read);
    SDL_FreeSurface(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureReadTest,
    ::testing::Values(Case{"Opaque", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB24},
                      Case{"WithAlpha", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PictureReadFailureTest, AFileThatIsNoPictureIsSaid) {
    bool hasAlpha = false;
    std::string error;
    EXPECT_EQ(ReadPictureFile("/no/such/picture.png", &hasAlpha, &error), nullptr);
    EXPECT_NE(error.find("cannot read the image /no/such/picture.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::window
