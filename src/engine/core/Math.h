#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color, Color) = default;
};

// a + b, held at the ends of the 32-bit range instead of overflowing.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    if (b > kHigh - a) {
        return static_cast<std::int32_t>(kHigh);
    }
    if (b < kLow - a) {
        return static_cast<std::int32_t>(kLow);
    }
    return static_cast<std::int32_t>(a + b);
}

// `value` truncated toward zero, held at the ends of the 32-bit range (NaN gives 0).
inline std::int32_t SaturatingTruncate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// The screen is 1080 x 1920 layout units and 10 world units high.
inline constexpr float kLayoutWidth = 1080.0f;
inline constexpr float kLayoutHeight = 1920.0f;
inline constexpr float kLayoutUnitsPerWorldUnit = 192.0f;

}  // namespace engine
