// Reading a picture file into pixels, now or on another thread.
#pragma once

#include <future>
#include <string>

struct SDL_Surface;

namespace engine::window {

// The file's pixels in the byte order B, G, R, A, or null with `error` set when they cannot be
// read. `hasAlpha` tells whether the file has transparency at all. Safe on any thread once
// IMG_Init has set up the PNG reader.
SDL_Surface* ReadPictureFile(const std::string& file, bool* hasAlpha, std::string* error);

// A picture file read on a thread of its own from the moment it is made, for the first frame's
// picture to be read while the window opens and the scene is built. Pixels nobody took are freed
// with it, after the read has ended.
class PictureRead {
public:
    PictureRead() = default;
    explicit PictureRead(std::string file);
    // Reads the file once `start` is ready: lets a test hold the read while the picture is drawn.
    PictureRead(std::string file, std::shared_future<void> start);
    ~PictureRead();
    PictureRead(PictureRead&& other) noexcept;
    PictureRead& operator=(PictureRead&& other) noexcept;
    PictureRead(const PictureRead&) = delete;
    PictureRead& operator=(const PictureRead&) = delete;

    // The file being read; empty: none (or already taken).
    const std::string& File() const { return m_file; }
    // Waits until the file has been read; the pixels stay to be taken.
    void Wait() const;
    // Whether the read has ended (or there is none), so that taking its pixels will not wait.
    bool Ended() const;
    // Waits for the read; the pixels are the caller's (null with `error` set on failure).
    SDL_Surface* Take(bool* hasAlpha, std::string* error);

private:
    struct Pixels {
        SDL_Surface* surface = nullptr;
        bool hasAlpha = false;
        std::string error;
    };
    void Drop();

    std::string m_file;
    std::future<Pixels> m_pixels;
};

}  // namespace engine::window
