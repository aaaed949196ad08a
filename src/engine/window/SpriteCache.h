#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/window/PictureRead.h"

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
//
// Pictures are kept at the size the window shows them: a large picture is read from its copy at
// half the size (`Name@0.5x.png` beside `Name.png`) when the window needs no more pixels, and a
// picture larger than the window needs is reduced once, when it is read. Its grey copy and its
// alpha follow the same size.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The window's pixels per layout unit, which says how large a picture is kept. A change
    // drops every picture, to be read again at the new size when next drawn.
    void SetPixelScale(float scale);
    // The file a picture is read from at that pixel scale: its half-size copy where it serves.
    static std::string KeptFile(const std::filesystem::path& file, float pixelScale);
    // Takes the picture file `picture` being read on another thread, for its first drawing to
    // use: kept while it reads the file the current pixel scale reads from, else dropped.
    void Adopt(const std::filesystem::path& picture, PictureRead read);
    // Pictures to read ahead of their first drawing, one a call of ReadAheadOne: the window
    // reads them in frames with nothing to draw, so that a panel opening finds them ready.
    void QueueReadAhead(const std::vector<const Sprite*>& sprites);
    // Reads the next queued picture not read yet; false when none is left.
    bool ReadAheadOne();
    // On: Scaled makes a copy at the first ask, for a single frame that is to look as a window
    // at rest shows it (a screenshot).
    void SetCopiesAtFirstAsk(bool on) { m_copiesAtFirstAsk = on; }
    // Null when the file cannot be read as an image (said once in the log).
    SDL_Texture* Texture(const Sprite& sprite);
    SDL_Texture* GreyTexture(const Sprite& sprite);
    // The alpha (0..1) at a fraction across the sprite (0..1 from the left and from the top).
    std::optional<float> AlphaAt(const Sprite& sprite, Vec2 fraction);
    // The sprite is in the frame, drawn or not (an area that did not change is not drawn): a
    // picture read already counts as used, one not read yet is not read for this.
    void MarkShown(const Sprite& sprite);
    // Whether every pixel of the sprite is fully opaque.
    bool IsOpaque(const Sprite& sprite);
    // The colour of a sprite whose pixels are all the same (a plain mask), which a renderer
    // fills faster than it stretches a picture.
    std::optional<Color> UniformColor(const Sprite& sprite);
    // The sprite (or its grey copy) already scaled to width x height, for a renderer that scales
    // slowly (the software one) to draw at one pixel per pixel. Null until the same size is asked
    // for again in a later frame, so the sizes of a scale animation are not copied.
    SDL_Texture* Scaled(const Sprite& sprite, bool grey, int width, int height);
    // Frees what has not been used for a while; call once a frame. Scaled copies go after a
    // while unused, the least recently used first as soon as they hold more pixels than the
    // window has. A picture as large as the window is a screen of its own (a loading screen):
    // it goes after a while out of the frame, and is read again should it ever show again;
    // smaller pictures stay, so a panel opening again finds them ready.
    void EndFrame();
    std::size_t LoadedCount() const { return m_entries.size(); }
    // The bytes of pixels held: textures, grey copies, scaled copies and alpha.
    std::size_t ResidentBytes() const;

private:
    struct Entry {
        SDL_Texture* color = nullptr;  // width x height, as are the grey copy and the alpha
        SDL_Texture* grey = nullptr;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> alpha;  // row by row, top first; empty: all opaque
        bool failed = false;
        bool greyTried = false;
        bool opaque = false;
        std::optional<Color> uniform;
        long lastUsed = 0;  // the frame it was last asked for
    };

    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        long lastAsked = 0;
    };

    // Entries stay where they are until every one is dropped, copies with them.
    struct ScaledKey {
        const Entry* entry = nullptr;
        bool grey = false;
        int width = 0;
        int height = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& key) const {
            const std::size_t size = (static_cast<std::size_t>(key.width) << 32) ^
                                     static_cast<std::size_t>(key.height) << 1 ^
                                     static_cast<std::size_t>(key.grey);
            return std::hash<const void*>()(key.entry) ^ (size * 0x9E3779B97F4A7C15ULL);
        }
    };

    Entry& Load(const Sprite& sprite);
    bool IsLoaded(const Sprite& sprite) const;
    void DropAll();
    void DropEntry(std::unordered_map<std::string, Entry>::iterator entry);
    void DropUnusedScreens();
    void DropUnusedCopies();
    static void DestroyCopy(ScaledCopy& copy);
    static void DestroyTextures(Entry& entry);
    // The sprite's pixels at the size they are kept at, read from `file` (its KeptFile), or null
    // (logged).
    SDL_Surface* ReadPicture(const Sprite& sprite, const std::string& file, bool* hasAlpha);
    // The size a picture is kept at, from the size of the file it is read from (its half-size
    // copy or not): the size shown, but never larger than the file.
    std::pair<int, int> KeptSize(const Sprite& sprite, bool fromHalf, int fileWidth,
                                 int fileHeight) const;
    // A texture for the picture being read on a thread for the first frame (from `file`, its
    // KeptFile), made while it is still being read; null once it has been.
    SDL_Texture* TextureAheadOfFirstRead(const Sprite& sprite, const std::string& file) const;
    // The surface's pixels in `made` when it fits them, else in a texture of their own.
    SDL_Texture* FillTexture(SDL_Texture* made, SDL_Surface* surface) const;
    static void SetDrawingModes(SDL_Texture* texture);
    void FreeFirstPixels();
    SDL_Texture* MakeScaledCopy(SDL_Texture* source, int width, int height) const;
    // The file's pixels, from the picture read on another thread if it reads that file, else read
    // now; or null (logged) when they cannot be read. `hasAlpha` (if given) tells whether the
    // file has transparency at all.
    SDL_Surface* ReadPixels(const std::string& file, bool* hasAlpha);
    SDL_Texture* MakeTexture(SDL_Surface* surface) const;

    SDL_Renderer* m_renderer;
    std::unordered_map<std::string, Entry> m_entries;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> m_scaled;
    long m_frame = 1;
    float m_pixelScale = 1;
    std::vector<Sprite> m_readAhead;  // copies: the resource cache may drop its own first
    PictureRead m_firstRead;
    bool m_copiesAtFirstAsk = false;
    // The first frame's picture as read, freed after the frame that follows it.
    SDL_Surface* m_firstPixelsSpent = nullptr;
    long m_firstFrameShown = 0;
};

}  // namespace engine::window
