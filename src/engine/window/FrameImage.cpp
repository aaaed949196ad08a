// A frame read back from the renderer: its pixels and writing it as a PNG file.
#include "engine/window/FrameImage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/window/PngWrite.h"

namespace engine::window {

Rgba FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// The PNG is made in memory and written with checked system calls, so a full disk or /dev/full
// is reported rather than lost in a stream's buffer.
bool FrameImage::SavePng(const std::filesystem::path& file, std::string* error) const {
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        *error = "cannot encode the frame as PNG for " + file.string() + ": no frame was read";
        return false;
    }
    std::string fault;
    const std::vector<std::uint8_t> png = EncodePng(pixels.data(), width, height, &fault);
    if (png.empty()) {
        *error = "cannot encode the frame as PNG for " + file.string() + ": " + fault;
        return false;
    }
    return WriteFile(file, png.data(), png.size(), error);
}

bool FrameImage::WriteFile(const std::filesystem::path& file, const std::uint8_t* data,
                           std::size_t size, std::string* error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            *error = "cannot write " + file.string() + ": " + std::strerror(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine::window
