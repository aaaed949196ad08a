// Lays out and draws texts with the one font, keeping each drawn text as a texture.
#include "engine/window/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/window/TextureFromSurface.h"

namespace engine::window {

using view::ItemDrawing;
using view::LinePiece;
using view::TextBlock;
using view::TextLine;
namespace {

// Fonts open at once, each at its own size and outline: every open face of the large font file
// holds its own tables (about 200 KB), and each keeps the glyphs it drew for its next texts.
constexpr std::size_t kOpenFonts = 4;
// Frames a text may go undrawn before its texture is freed.
constexpr long kUnusedFrames = 120;

std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(Color color) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

// Draws `source` over `target` at (x, y), both with alpha last and straight (not premultiplied).
// SDL's own blending would darken the edges of glyphs drawn on a transparent target.
void CompositeOver(SDL_Surface* target, const SDL_Surface* source, int x, int y) {
    for (int sy = 0; sy < source->h; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target->h) {
            continue;
        }
        const auto* src = static_cast<const std::uint8_t*>(source->pixels) +
                          static_cast<std::ptrdiff_t>(sy) * source->pitch;
        auto* dst = static_cast<std::uint8_t*>(target->pixels) +
                    static_cast<std::ptrdiff_t>(ty) * target->pitch;
        for (int sx = 0; sx < source->w; ++sx) {
            const int tx = x + sx;
            const std::uint8_t* s = src + 4 * sx;
            if (tx < 0 || tx >= target->w || s[3] == 0) {
                continue;
            }
            std::uint8_t* d = dst + 4 * tx;
            // Over nothing, or opaque, the source pixel is what the blend below gives exactly.
            if (d[3] == 0 || s[3] == 255) {
                std::copy_n(s, 4, d);
                continue;
            }
            const float sa = s[3] / 255.0f;
            const float da = d[3] / 255.0f;
            const float outA = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                d[c] = static_cast<std::uint8_t>(
                    std::lround((s[c] * sa + d[c] * da * (1 - sa)) / outA));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
        }
    }
}

// Surfaces are composed in the byte order B, G, R, A, which SDL_ttf draws and the renderers take.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_BGRA32;

// A run drawn by SDL_ttf; null for an empty string.
SDL_Surface* DrawRun(TTF_Font* font, const std::string& text, Color color) {
    if (text.empty()) {
        return nullptr;
    }
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(color));
    if (drawn == nullptr) {
        return nullptr;
    }
    if (drawn->format->format == kPixelFormat) {
        return drawn;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, kPixelFormat, 0);
    SDL_FreeSurface(drawn);
    return converted;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : m_renderer(renderer), m_fontFile(std::move(fontFile)) {}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::shared_future<FontFound> fontSearch)
    : m_renderer(renderer), m_fontSearch(std::move(fontSearch)) {}

TextRenderer::~TextRenderer() {
    for (auto& [key, cached] : m_images) {
        SDL_DestroyTexture(cached.image.texture);
    }
    for (const SizedFont& sized : m_fonts) {
        TTF_CloseFont(sized.font);
    }
}

TTF_Font* TextRenderer::Font(int pixelSize, int outlinePixels) {
    ++m_fontUses;
    SizedFont* leastUsed = nullptr;
    for (SizedFont& sized : m_fonts) {
        if (sized.pixelSize == pixelSize && sized.outlinePixels == outlinePixels) {
            sized.lastUsed = m_fontUses;
            return sized.font;
        }
        if (leastUsed == nullptr || sized.lastUsed < leastUsed->lastUsed) {
            leastUsed = &sized;
        }
    }
    if (m_fonts.size() >= kOpenFonts) {
        // Set to the new size and outline: the least used font's glyphs are drawn again later.
        if (TTF_SetFontSize(leastUsed->font, pixelSize) != 0) {
            return nullptr;
        }
        TTF_SetFontOutline(leastUsed->font, outlinePixels);
        *leastUsed = {leastUsed->font, pixelSize, outlinePixels, m_fontUses};
        return leastUsed->font;
    }
    if (m_fontSearch.valid()) {
        m_fontFile = m_fontSearch.get().file.value_or(std::filesystem::path());
        m_fontSearch = {};
        m_fontFailed = m_fontFile.empty();  // the game has said why
    }
    if (m_fontFailed) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(m_fontFile.string().c_str(), pixelSize);
    if (font == nullptr) {
        m_fontFailed = true;
        Log::Error("cannot open the font " + m_fontFile.string() + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(font, outlinePixels);
    m_fonts.push_back({font, pixelSize, outlinePixels, m_fontUses});
    return font;
}

SDL_Surface* TextRenderer::Compose(const TextLook& look, TTF_Font* fill, TTF_Font* outline) {
    const auto measure = [fill](const std::string& text) {
        int width = 0;
        TTF_SizeUTF8(fill, text.c_str(), &width, nullptr);
        return width;
    };
    const TextBlock block = ItemDrawing::LayOut(look, measure, TTF_FontLineSkip(fill));
    const int pad = outline != nullptr ? look.outlinePixels : 0;
    if (block.Empty()) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, block.width + 2 * pad,
                                                          block.height + 2 * pad, 32, kPixelFormat);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, 0);
    // The outline goes behind every line first, so no outline covers a neighbouring glyph.
    for (int pass = outline != nullptr ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t l = 0; l < block.lines.size(); ++l) {
            const TextLine& line = block.lines[l];
            const int x0 = ItemDrawing::LineStart(line, block.width, look.align);
            const int y = static_cast<int>(l) * block.lineSkip;
            for (const LinePiece& piece : line.pieces) {
                SDL_Surface* drawn = pass == 0 ? DrawRun(outline, piece.text, block.outlineColor)
                                               : DrawRun(fill, piece.text, piece.color);
                if (drawn == nullptr) {
                    continue;
                }
                // An outlined glyph is drawn `pad` pixels up and left of the plain one.
                const int offset = pass == 0 ? 0 : pad;
                CompositeOver(surface, drawn, x0 + piece.x + offset, y + offset);
                SDL_FreeSurface(drawn);
            }
        }
    }
    return surface;
}

const TextImage* TextRenderer::Render(const TextLook& look) {
    if (look.text.empty() || look.pixelSize <= 0) {
        return nullptr;
    }
    const std::string key = ItemDrawing::KeyOf(look);
    if (auto it = m_images.find(key); it != m_images.end()) {
        it->second.lastUsed = m_frame;
        return &it->second.image;
    }
    Cached* drawn = Draw(look, key);
    return drawn != nullptr ? &drawn->image : nullptr;
}

TextRenderer::Cached* TextRenderer::Draw(const TextLook& look, const std::string& key) {
    TTF_Font* fill = Font(look.pixelSize, 0);
    TTF_Font* outline = look.outline ? Font(look.pixelSize, look.outlinePixels) : nullptr;
    if (fill == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = Compose(look, fill, outline);
    if (surface == nullptr) {
        return nullptr;
    }
    TextImage image;
    image.texture = TextureFromSurface(m_renderer, surface);
    image.width = surface->w;
    image.height = surface->h;
    image.padding = outline != nullptr ? look.outlinePixels : 0;
    SDL_FreeSurface(surface);
    if (image.texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    Cached& cached = m_images[key];
    cached.image = image;
    cached.lastUsed = m_frame;
    return &cached;
}

std::size_t TextRenderer::Bytes(const TextImage& image) {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

std::size_t TextRenderer::ResidentBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, cached] : m_images) {
        bytes += Bytes(cached.image);
    }
    return bytes;
}

void TextRenderer::KeepAhead(const std::vector<TextLook>& looks, std::size_t budgetBytes) {
    for (auto& [key, cached] : m_images) {
        cached.keptAhead = false;
    }
    m_aheadBudget = budgetBytes;
    m_aheadBytes = 0;
    m_ahead.clear();
    for (auto look = looks.rbegin(); look != looks.rend(); ++look) {
        if (look->text.empty() || look->pixelSize <= 0) {
            continue;
        }
        if (auto it = m_images.find(ItemDrawing::KeyOf(*look)); it != m_images.end()) {
            if (!it->second.keptAhead) {
                it->second.keptAhead = true;
                m_aheadBytes += Bytes(it->second.image);
            }
        } else {
            m_ahead.push_back(*look);
        }
    }
}

bool TextRenderer::RenderAheadOne() {
    while (!m_ahead.empty() && m_aheadBytes < m_aheadBudget) {
        const TextLook look = std::move(m_ahead.back());
        m_ahead.pop_back();
        const std::string key = ItemDrawing::KeyOf(look);
        if (m_images.find(key) != m_images.end()) {
            continue;
        }
        Cached* drawn = Draw(look, key);
        if (drawn == nullptr) {
            continue;
        }
        drawn->keptAhead = true;
        m_aheadBytes += Bytes(drawn->image);
        return true;
    }
    return false;
}

void TextRenderer::EndFrame() {
    ++m_frame;
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (!it->second.keptAhead && m_frame - it->second.lastUsed > kUnusedFrames) {
            SDL_DestroyTexture(it->second.image.texture);
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::window
