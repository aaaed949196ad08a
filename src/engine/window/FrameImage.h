#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::window {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(Rgba, Rgba) = default;
};

// A frame read back from the renderer: rows top to bottom, four bytes R, G, B, A a pixel.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Rgba At(int x, int y) const;
    // Writes a PNG; false with `error` set when the file cannot be written.
    bool SavePng(const std::filesystem::path& file, std::string* error) const;

private:
    static bool WriteFile(const std::filesystem::path& file, const std::uint8_t* data,
                          std::size_t size, std::string* error);
};

}  // namespace engine::window
