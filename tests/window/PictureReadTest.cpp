// Checks that picture files read into the window's byte order keep every pixel as SDL converts it.
#include "engine/window/PictureRead.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/resources/PngSize.h"
#include "engine/window/PngRead.h"

namespace engine::window {
namespace {

// Checks that ReadPictureFile gives the same bytes, alpha flag and BGRA32 layout as loading with
// SDL_image and converting with SDL. PictureReadTest saves surfaces through SDL and also compares
// a PictureRead taken from the same file. PictureLayoutTest writes files with libpng instead, to
// reach interlaced, 16-bit, grey and palette layouts, and cuts them short to see the read fail.
// ReadBySdl produces the reference and ExpectReadAsSdlReads compares against it, for those layouts
// and for the game's own pictures. Surfaces are compared as tightly packed bytes, so row padding
// plays no part.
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
                // The cast wraps the sum at 256, which keeps neighbouring pixels far apart: the
                // last pixel, x 6 and y 4, gives 222 + 364 = 586, stored as 74.
                const auto value = static_cast<Uint8>(37 * x + 91 * y);
                const SDL_Rect pixel{x, y, 1, 1};
                // SDL_FillRect stores the mapped value without blending, so an alpha of 0 in the
                // first column still keeps its colour in the file. Alpha then grows by 40 a column
                // up to 240. For a format without alpha SDL_MapRGBA drops that argument.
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

    // Copies row by row through the pitch, because SDL may pad rows and two equal pictures may
    // then differ in their padding. It takes 4 bytes a pixel, so the surface must be 32-bit: a 7 x
    // 5 picture gives 140 bytes.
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
    // Pins the layout SDL_image hands over, so that each case really exercises the conversion it
    // is meant for. One side is a std::string, which makes this a comparison of text and not of
    // two pointers.
    EXPECT_EQ(SDL_GetPixelFormatName(loaded->format->format),
              std::string(SDL_GetPixelFormatName(GetParam().loaded)));
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_BGRA32, 0);
    SDL_FreeSurface(loaded);

    bool hasAlpha = false;
    std::string error;
    SDL_Surface* read = ReadPictureFile(file, &hasAlpha, &error);
    ASSERT_NE(read, nullptr) << error;
    // BGRA32 names the order of the bytes in memory, blue first, whichever byte order the
    // processor has. That is what makes the byte comparison below meaningful.
    EXPECT_EQ(read->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_BGRA32));
    EXPECT_EQ(Bytes(read), Bytes(expected));
    EXPECT_EQ(hasAlpha, SDL_ISPIXELFORMAT_ALPHA(GetParam().format));

    // The read belongs to this object until Take hands over the surface, which the test then has
    // to free like the other two.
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

// Does the same as the fixture's Bytes, but as a free function, since the helpers below are
// outside that class and cannot reach its protected member.
std::vector<std::uint8_t> BytesOf(const SDL_Surface* surface) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        bytes.insert(bytes.end(), row, row + surface->w * 4);
    }
    return bytes;
}

// What SDL's own reader and conversion make of a file: the pixels every faster way must match.
struct SdlRead {
    std::vector<std::uint8_t> bytes;
    // Tells whether the file can carry transparency, not whether some pixel uses it.
    bool hasAlpha = false;
};

// Returns a value, so it cannot use an ASSERT, which needs a void function. A file SDL cannot load
// is recorded as a failure and yields empty bytes, and the caller's comparison goes on with those.
SdlRead ReadBySdl(const std::string& file) {
    SdlRead read;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        ADD_FAILURE() << "SDL cannot read " << file << ": " << IMG_GetError();
        return read;
    }
    // Judged on the surface as loaded, because the converted one has an alpha channel whatever the
    // file held. A palette counts even if its colours are all opaque, so the plain palette layout
    // is expected to report alpha too.
    read.hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr ||
                    SDL_HasColorKey(loaded) == SDL_TRUE;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_BGRA32, 0);
    read.bytes = BytesOf(converted);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
    return read;
}

// The ASSERT inside leaves just this helper, not the test that called it. A loop over many files
// therefore goes on to the next one after an unreadable picture.
void ExpectReadAsSdlReads(const std::string& file) {
    const SdlRead expected = ReadBySdl(file);
    // Starts as the opposite of the expected answer, so a read that forgets to set the flag fails
    // the comparison below.
    bool hasAlpha = !expected.hasAlpha;
    std::string error;
    SDL_Surface* read = ReadPictureFile(file, &hasAlpha, &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_BGRA32)) << file;
    EXPECT_EQ(BytesOf(read), expected.bytes) << file;
    EXPECT_EQ(hasAlpha, expected.hasAlpha) << file;
    SDL_FreeSurface(read);
}

// A PNG layout as libpng writes it: every colour type, bit depth and interlacing a file may use.
struct Layout {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    // Asks for a tRNS chunk: alpha values for the first palette entries in a palette picture, one
    // colour that counts as transparent in the others.
    bool transparentColor;
};

// Samples of a channel at the layout's depth that differ from pixel to pixel and channel to
// channel, big-endian for 16 bits as PNG stores them.
std::vector<png_byte> SampleRow(const Layout& layout, int width, int y) {
    const int channels = layout.colorType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : layout.colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : layout.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                         : 1;
    std::vector<png_byte> row;
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < channels; ++c) {
            // The mask wraps the sum to a byte. For x 1, y 1 and channel 2 it is 37 + 91 + 118 =
            // 246, and the step of 59 between channels makes swapped channels show up.
            const int value = (37 * x + 91 * y + 59 * c) & 255;
            if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
                // A palette sample is an index and must stay below the 16 entries that
                // WriteLayoutGuarded defines: 165 becomes index 5.
                row.push_back(static_cast<png_byte>(value % 16));
            } else if (layout.bitDepth == 16) {
                // The high byte goes first. The low byte is its complement, never equal to it, so
                // a reader that keeps the wrong half of the sample gives other pixels: 246 is
                // stored as 246, 9.
                row.push_back(static_cast<png_byte>(value));
                row.push_back(static_cast<png_byte>(255 - value));
            } else {
                row.push_back(static_cast<png_byte>(value));
            }
        }
    }
    return row;
}

// libpng reports an error by jumping back to the setjmp, which then returns nonzero and ends the
// function with false. The structs and the open file belong to WriteLayout, so its clean-up runs
// after success and failure alike.
bool WriteLayoutGuarded(png_structp png, png_infop info, const Layout& layout, int width,
                        int height) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // The header has to be set before the palette and the transparency, which libpng checks
    // against the colour type and depth given here.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        for (int i = 0; i < 16; ++i) {
            palette[i] = png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i),
                                   static_cast<png_byte>(i * 7)};
        }
        png_set_PLTE(png, info, palette, 16);
    }
    if (layout.transparentColor) {
        // Entry 0 becomes fully transparent and entry 1 about half. PNG treats the 14 entries
        // without a value as opaque.
        png_byte paletteAlpha[2] = {0, 128};
        png_color_16 color{};
        color.red = color.green = color.blue = color.gray = 59;
        // The count is 0 for pictures without a palette, where the single colour is what counts.
        // It is 2 for a palette, where the two alpha values are.
        png_set_tRNS(png, info, paletteAlpha, layout.colorType == PNG_COLOR_TYPE_PALETTE ? 2 : 0,
                     &color);
    }
    png_write_info(png, info);
    // Gives 7 passes for Adam7 and 1 without interlacing. The full set of rows is handed over in
    // each pass and libpng picks the pixels that belong to it, so SampleRow must give the same row
    // for the same y each time.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::vector<png_byte> row = SampleRow(layout, width, y);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    return true;
}

// Returns false if the file cannot be opened or libpng reports an error. In the second case a
// partly written file stays on disk, so callers must check the result before reading it.
bool WriteLayout(const std::string& file, const Layout& layout, int width, int height) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    const bool written = WriteLayoutGuarded(png, info, layout, width, height);
    // Frees the info struct along with the writer, and comes before the file that the writer was
    // given is closed.
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return written;
}

class PictureLayoutTest : public ::testing::TestWithParam<Layout> {
protected:
    engine_test::TempDir m_dir;
};

TEST_P(PictureLayoutTest, ThePixelsAndTransparencyAreThoseOfSdlsReader) {
    const std::string file = (m_dir.Path() / "layout.png").string();
    // The sides differ, so a swapped width and height would show. Neither is a multiple of 8, so
    // the 8 x 8 blocks of Adam7 are cut off at the right and bottom edges.
    ASSERT_TRUE(WriteLayout(file, GetParam(), 13, 9));
    ExpectReadAsSdlReads(file);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPngSize(file, &width, &height));
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 9);
}

// Cut short in its pixel data a file is a failure, never a picture half read.
TEST_P(PictureLayoutTest, AFileCutShortIsAFailure) {
    const std::string file = (m_dir.Path() / "layout.png").string();
    ASSERT_TRUE(WriteLayout(file, GetParam(), 64, 48));
    // The header, palette and transparency chunks stand before the pixels in the file, so dropping
    // the last third leaves them whole and the failure has to come from decoding.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) * 2 / 3);
    bool hasAlpha = false;
    std::string error;
    SDL_Surface* read = ReadPictureFile(file, &hasAlpha, &error);
    EXPECT_EQ(read, nullptr);
    EXPECT_NE(error.find("cannot read the image " + file), std::string::npos) << error;
    // Null is what the test expects here, and SDL_FreeSurface accepts it. The call matters when
    // the expectation above fails and a surface did come back.
    SDL_FreeSurface(read);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureLayoutTest,
    ::testing::Values(Layout{"Rgb", PNG_COLOR_TYPE_RGB, 8, false, false},
                      Layout{"Rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
                      Layout{"RgbInterlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
                      Layout{"RgbaInterlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
                      Layout{"RgbTransparentColor", PNG_COLOR_TYPE_RGB, 8, false, true},
                      Layout{"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
                      Layout{"Rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
                      Layout{"Gray", PNG_COLOR_TYPE_GRAY, 8, false, false},
                      Layout{"GrayAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                      Layout{"Palette", PNG_COLOR_TYPE_PALETTE, 8, false, false},
                      Layout{"PaletteTransparent", PNG_COLOR_TYPE_PALETTE, 8, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GamePicturesReadTest, EveryPictureOfTheGameReadsAsSdlReadsIt) {
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(HEXMERGE_GAME_RESOURCES)) {
        // The comparison is exact, so a file ending in .PNG in capitals would be passed over.
        if (entry.path().extension() == ".png") {
            ExpectReadAsSdlReads(entry.path().string());
            ++pictures;
        }
    }
    // Without this check a wrong or empty folder would let the test pass with nothing compared.
    EXPECT_GT(pictures, 0) << "no pictures under " << HEXMERGE_GAME_RESOURCES;
}

TEST(PictureReadFailureTest, AFileThatIsNoPictureIsSaid) {
    bool hasAlpha = false;
    std::string error;
    EXPECT_EQ(ReadPictureFile("/no/such/picture.png", &hasAlpha, &error), nullptr);
    EXPECT_NE(error.find("cannot read the image /no/such/picture.png"), std::string::npos) << error;
}

TEST(PictureReadFailureTest, OnlyAPngHeaderGivesASize) {
    engine_test::TempDir dir;
    const std::string notPng = (dir.Path() / "picture.png").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before it
    // is read. A PNG's size ends at byte 24 and the text is longer, so the refusal must come from
    // the content and not from the length.
    std::ofstream(notPng) << "GIF89a, not a PNG, though long enough for a header";
    // A size of -1 cannot come from a file, so finding it afterwards shows that both failures left
    // the outputs alone.
    int width = -1;
    int height = -1;
    EXPECT_FALSE(ReadPngSize(notPng, &width, &height));
    EXPECT_FALSE(ReadPngSize("/no/such/picture.png", &width, &height));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
}

}  // namespace
}  // namespace engine::window
