// Checks that pictures shrunk for the window keep their colours, their edges and their alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/window/PictureReduction.h"

namespace {

using engine::window::PixelBlock;
using engine::window::ReducePicture;

struct Rgba {
    std::uint8_t r, g, b, a;
};

std::vector<std::uint8_t> Pixels(const std::vector<Rgba>& colours) {
    std::vector<std::uint8_t> bytes;
    for (const Rgba& c : colours) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    return bytes;
}

Rgba At(const PixelBlock& block, int x, int y) {
    const std::uint8_t* p =
        block.bytes.data() + (static_cast<std::size_t>(y) * block.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(PictureReductionTest, HalvingAveragesEachSquareOfFourPixels) {
    const Rgba red{200, 0, 0, 255};
    const Rgba blue{0, 0, 100, 255};
    // Left half red, right half: a square of red and blue pixels.
    const auto source = Pixels({red, red, red, blue,  //
                                red, red, blue, red});
    const PixelBlock half = ReducePicture(source.data(), 4, 2, 16, 2, 1);
    ASSERT_EQ(half.bytes.size(), 8u);
    const Rgba left = At(half, 0, 0);
    const Rgba right = At(half, 1, 0);
    EXPECT_EQ(left.r, 200);
    EXPECT_EQ(left.b, 0);
    EXPECT_EQ(right.r, 100);
    EXPECT_EQ(right.b, 50);
    EXPECT_EQ(right.a, 255);
}

TEST(PictureReductionTest, TransparentPixelsDoNotDarkenTheColourBesideThem) {
    const Rgba white{255, 255, 255, 255};
    const Rgba clear{0, 0, 0, 0};
    const auto source = Pixels({white, clear,  //
                                clear, clear});
    const PixelBlock one = ReducePicture(source.data(), 2, 2, 8, 1, 1);
    const Rgba pixel = At(one, 0, 0);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.a, 64);  // a quarter covered
}

TEST(PictureReductionTest, AnUnevenStepSharesTheSourcePixelOnTheBoundary) {
    // Three pixels into two: the middle one is split between both.
    const auto source = Pixels({{0, 0, 0, 255}, {90, 0, 0, 255}, {180, 0, 0, 255}});
    // Rows are padded to show that the pitch, not the width, steps between rows.
    std::vector<std::uint8_t> padded(source);
    padded.resize(16, 7);
    const PixelBlock two = ReducePicture(padded.data(), 3, 1, 16, 2, 1);
    EXPECT_EQ(At(two, 0, 0).r, 30);   // (0 + 90 / 2) / 1.5
    EXPECT_EQ(At(two, 1, 0).r, 150);  // (90 / 2 + 180) / 1.5
}

}  // namespace
