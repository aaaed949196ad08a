#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Math.h"
#include "engine/scene/Widgets.h"
#include "engine/view/ItemDrawing.h"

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
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Null for an empty text or when the font cannot be opened (said once in the log).
    const TextImage* Render(const TextLook& look);
    // Frees the textures not used for a while; call once a frame.
    void EndFrame();
    std::size_t CachedCount() const { return m_images.size(); }

private:
    struct Cached {
        TextImage image;
        long lastUsed = 0;
    };

    TTF_Font* Font(int pixelSize, int outlinePixels);
    SDL_Surface* Compose(const TextLook& look, TTF_Font* fill, TTF_Font* outline);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_fontFile;
    std::map<std::pair<int, int>, TTF_Font*> m_fonts;  // by pixel size and outline width
    std::unordered_map<std::string, Cached> m_images;
    long m_frame = 0;
    bool m_fontFailed = false;
};

}  // namespace engine::window
