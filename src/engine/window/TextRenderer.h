#pragma once

#include <filesystem>
#include <future>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Widgets.h"
#include "engine/view/ItemDrawing.h"
#include "engine/window/FontLookup.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine::window {

using view::TextLook;

// A text drawn into a texture; the glyphs start `padding` pixels in from each edge.
struct TextImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int padding = 0;
};

// Lays out and draws texts with one font file, keeping each drawn text as a texture while it is
// in use: a text that does not change costs nothing after its first frame.
class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile);
    // The font comes from a lookup still running, waited for when the first text is drawn.
    TextRenderer(SDL_Renderer* renderer, std::shared_future<FontFound> fontSearch);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Null for an empty text or when the font cannot be opened (said once in the log).
    const TextImage* Render(const TextLook& look);
    // The texts to keep drawn ahead of their showing (the texts of closed panels, and of
    // objects under a loading screen), replacing the last ones asked for: kept whether drawn
    // or not while they are asked for, up to `budgetBytes` of pixels.
    void KeepAhead(const std::vector<TextLook>& looks, std::size_t budgetBytes);
    // Draws the next text asked for ahead that is not drawn yet; false when none is left (or
    // the budget is spent).
    bool RenderAheadOne();
    // Frees the textures not used for a while and not kept ahead; call once a frame.
    void EndFrame();
    std::size_t CachedCount() const { return m_images.size(); }
    // The bytes of pixels held by the textures of the texts kept.
    std::size_t ResidentBytes() const;

private:
    struct Cached {
        TextImage image;
        long lastUsed = 0;
        bool keptAhead = false;
    };

    // An open font set to a size and an outline width.
    struct SizedFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
        int outlinePixels = 0;
        long lastUsed = 0;
    };

    // A font at that size and outline width: one open already, else a new one, else the least
    // recently used one set to them.
    TTF_Font* Font(int pixelSize, int outlinePixels);
    // Draws a text not kept yet and keeps it under `key` (its KeyOf); null when it cannot be.
    Cached* Draw(const TextLook& look, const std::string& key);
    SDL_Surface* Compose(const TextLook& look, TTF_Font* fill, TTF_Font* outline);
    static std::size_t Bytes(const TextImage& image);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_fontFile;
    std::shared_future<FontFound> m_fontSearch;  // valid until its answer is taken
    std::vector<SizedFont> m_fonts;
    long m_fontUses = 0;
    std::unordered_map<std::string, Cached> m_images;
    std::vector<TextLook> m_ahead;  // still to draw, the next last
    std::size_t m_aheadBudget = 0;
    std::size_t m_aheadBytes = 0;
    long m_frame = 0;
    bool m_fontFailed = false;
};

}  // namespace engine::window
