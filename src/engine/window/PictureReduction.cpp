// Shrinking a picture to its shown size by averaging the pixels each one covers.
#include "engine/window/PictureReduction.h"

#include <algorithm>
#include <cmath>

namespace engine::window {
namespace {

// How much of each source cell [i, i + 1) falls in each destination cell, along one axis.
struct Weight {
    int source = 0;
    float share = 0;
};

std::vector<std::vector<Weight>> Coverage(int sourceSize, int size) {
    std::vector<std::vector<Weight>> coverage(static_cast<std::size_t>(size));
    const double step = static_cast<double>(sourceSize) / size;
    for (int d = 0; d < size; ++d) {
        const double from = d * step;
        const double to = std::min<double>(sourceSize, (d + 1) * step);
        for (int s = static_cast<int>(std::floor(from)); s < sourceSize && s < to; ++s) {
            const double overlap = std::min<double>(s + 1, to) - std::max<double>(s, from);
            if (overlap > 0) {
                coverage[static_cast<std::size_t>(d)].push_back(
                    {s, static_cast<float>(overlap / step)});
            }
        }
    }
    return coverage;
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// One source row reduced along its length into premultiplied channels and alpha.
void ReduceRow(const std::uint8_t* line, const std::vector<std::vector<Weight>>& across,
               std::vector<float>& out) {
    std::fill(out.begin(), out.end(), 0.0f);
    float* cell = out.data();
    for (const auto& weights : across) {
        for (const Weight& w : weights) {
            const std::uint8_t* p = line + static_cast<std::ptrdiff_t>(w.source) * 4;
            const float alpha = w.share * p[3];
            cell[0] += alpha * p[0];
            cell[1] += alpha * p[1];
            cell[2] += alpha * p[2];
            cell[3] += alpha;
        }
        cell += 4;
    }
}

}  // namespace

PixelBlock ReducePicture(const std::uint8_t* pixels, int sourceWidth, int sourceHeight, int pitch,
                         int width, int height) {
    PixelBlock result;
    result.width = width;
    result.height = height;
    result.bytes.resize(static_cast<std::size_t>(width) * height * 4);
    const auto across = Coverage(sourceWidth, width);
    const auto down = Coverage(sourceHeight, height);

    // Each output row sums the source rows it covers, each reduced along its length, in
    // premultiplied values; a source row on a boundary is reduced twice rather than kept.
    std::vector<float> reduced(static_cast<std::size_t>(width) * 4);
    std::vector<float> sum(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Weight& row : down[static_cast<std::size_t>(y)]) {
            ReduceRow(pixels + static_cast<std::ptrdiff_t>(row.source) * pitch, across, reduced);
            for (std::size_t i = 0; i < sum.size(); ++i) {
                sum[i] += row.share * reduced[i];
            }
        }
        std::uint8_t* out = result.bytes.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::size_t i = 0; i < sum.size(); i += 4, out += 4) {
            const float alpha = sum[i + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                out[c] = alpha > 0 ? ToByte(sum[i + c] / alpha) : 0;
            }
            out[3] = ToByte(alpha);
        }
    }
    return result;
}

}  // namespace engine::window
