#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
struct Sprite;
}

namespace engine::window {

// The pixels of every sprite the window has drawn, loaded once from the sprite's file: a texture,
// a grey copy made on first need for the saturation filter, and a copy of the alpha channel kept
// in memory for the taps that look at transparency. Entries are keyed by file, so they outlive
// the resource cache's own entries.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null when the file cannot be read as an image (said once in the log).
    SDL_Texture* Texture(const Sprite& sprite);
    SDL_Texture* GreyTexture(const Sprite& sprite);
    // The alpha (0..1) at a fraction across the sprite (0..1 from the left and from the top).
    std::optional<float> AlphaAt(const Sprite& sprite, Vec2 fraction);
    // Whether every pixel of the sprite is fully opaque.
    bool IsOpaque(const Sprite& sprite);
    // The sprite (or its grey copy) already scaled to width x height, for a renderer that scales
    // slowly (the software one) to draw at one pixel per pixel. Null until the same size is asked
    // for again in a later frame, so the sizes of a scale animation are not copied.
    SDL_Texture* Scaled(const Sprite& sprite, bool grey, int width, int height);
    // Frees the scaled copies not used for a while; call once a frame.
    void EndFrame();
    std::size_t LoadedCount() const { return m_entries.size(); }

private:
    struct Entry {
        SDL_Texture* color = nullptr;
        SDL_Texture* grey = nullptr;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> alpha;  // row by row, top first; empty: all opaque
        bool failed = false;
        bool greyTried = false;
        bool opaque = false;
    };

    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        long lastAsked = 0;
    };

    Entry& Load(const Sprite& sprite);
    SDL_Texture* MakeScaledCopy(SDL_Texture* source, int width, int height) const;
    // The file's pixels, or null (logged) when they cannot be read. `hasAlpha` (if given) tells
    // whether the file has transparency at all.
    static SDL_Surface* ReadPixels(const std::string& file, bool* hasAlpha);
    SDL_Texture* MakeTexture(SDL_Surface* surface) const;

    SDL_Renderer* m_renderer;
    std::unordered_map<std::string, Entry> m_entries;
    std::unordered_map<std::string, ScaledCopy> m_scaled;
    long m_frame = 1;
};

}  // namespace engine::window
