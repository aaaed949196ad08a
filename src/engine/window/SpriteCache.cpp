#include "engine/window/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/window/TextureFromSurface.h"

namespace engine::window {
namespace {

// Frames a scaled copy may go unused before it is freed.
constexpr long kUnusedFrames = 120;
// A size asked for again within this many frames is worth a copy; a scale animation asks for a
// new size every frame.
constexpr long kRepeatFrames = 30;

// Luma weights of the usual television standard: how bright each channel looks.
std::uint8_t Luma(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// Pixels are kept in the byte order B, G, R, A (ARGB8888 on the usual little-endian machines),
// the layout the renderers draw from without converting.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_BGRA32;

void MakeGrey(SDL_Surface* surface) {
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        std::uint8_t* p = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x, p += 4) {
            p[0] = p[1] = p[2] = Luma(p[2], p[1], p[0]);
        }
    }
}

std::vector<std::uint8_t> AlphaOf(const SDL_Surface* surface) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(surface->w) * surface->h);
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const std::uint8_t* p = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            alpha[static_cast<std::size_t>(y) * surface->w + x] = p[4 * x + 3];
        }
    }
    return alpha;
}

}  // namespace

SpriteCache::~SpriteCache() {
    for (auto& [key, copy] : m_scaled) {
        if (copy.texture != nullptr) {
            SDL_DestroyTexture(copy.texture);
        }
    }
    for (auto& [file, entry] : m_entries) {
        if (entry.color != nullptr) {
            SDL_DestroyTexture(entry.color);
        }
        if (entry.grey != nullptr) {
            SDL_DestroyTexture(entry.grey);
        }
    }
}

SDL_Surface* SpriteCache::ReadPixels(const std::string& file, bool* hasAlpha) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        Log::Error("cannot read the image " + file + ": " + IMG_GetError());
        return nullptr;
    }
    if (hasAlpha != nullptr) {
        *hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr ||
                    SDL_HasColorKey(loaded) == SDL_TRUE;
    }
    if (loaded->format->format == kPixelFormat) {
        return loaded;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, kPixelFormat, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        Log::Error("cannot convert the image " + file + ": " + SDL_GetError());
    }
    return converted;
}

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface) const {
    SDL_Texture* texture = TextureFromSurface(m_renderer, surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

SpriteCache::Entry& SpriteCache::Load(const Sprite& sprite) {
    const std::string file = sprite.file.string();
    auto [it, inserted] = m_entries.try_emplace(file);
    Entry& entry = it->second;
    if (!inserted) {
        return entry;
    }
    bool hasAlpha = true;
    SDL_Surface* surface = ReadPixels(file, &hasAlpha);
    if (surface == nullptr) {
        entry.failed = true;
        return entry;
    }
    entry.width = surface->w;
    entry.height = surface->h;
    if (hasAlpha) {
        entry.alpha = AlphaOf(surface);
    }
    entry.opaque = std::all_of(entry.alpha.begin(), entry.alpha.end(),
                               [](std::uint8_t a) { return a == 255; });
    entry.color = MakeTexture(surface);
    entry.failed = entry.color == nullptr;
    SDL_FreeSurface(surface);
    return entry;
}

SDL_Texture* SpriteCache::Texture(const Sprite& sprite) {
    return Load(sprite).color;
}

SDL_Texture* SpriteCache::GreyTexture(const Sprite& sprite) {
    Entry& entry = Load(sprite);
    if (entry.failed || entry.greyTried) {
        return entry.grey;
    }
    entry.greyTried = true;
    // Read again rather than keep every picture's pixels for the few that are ever greyed.
    if (SDL_Surface* surface = ReadPixels(sprite.file.string(), nullptr)) {
        MakeGrey(surface);
        entry.grey = MakeTexture(surface);
        SDL_FreeSurface(surface);
    }
    return entry.grey;
}

bool SpriteCache::IsOpaque(const Sprite& sprite) {
    const Entry& entry = Load(sprite);
    return !entry.failed && entry.opaque;
}

std::optional<float> SpriteCache::AlphaAt(const Sprite& sprite, Vec2 fraction) {
    const Entry& entry = Load(sprite);
    if (entry.failed) {
        return std::nullopt;
    }
    if (entry.alpha.empty()) {
        return 1.0f;  // a picture without an alpha channel
    }
    const int x = std::clamp(static_cast<int>(fraction.x * static_cast<float>(entry.width)), 0,
                             entry.width - 1);
    const int y = std::clamp(static_cast<int>(fraction.y * static_cast<float>(entry.height)), 0,
                             entry.height - 1);
    return static_cast<float>(entry.alpha[static_cast<std::size_t>(y) * entry.width + x]) / 255.0f;
}

}  // namespace engine::window

namespace engine::window {

SDL_Texture* SpriteCache::Scaled(const Sprite& sprite, bool grey, int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const std::string key = sprite.file.string() + (grey ? "|g|" : "|c|") + std::to_string(width) +
                            "x" + std::to_string(height);
    auto [it, inserted] = m_scaled.try_emplace(key);
    ScaledCopy& copy = it->second;
    const bool askedLately =
        !inserted && copy.lastAsked < m_frame && m_frame - copy.lastAsked <= kRepeatFrames;
    copy.lastAsked = m_frame;
    if (copy.texture == nullptr && askedLately) {
        SDL_Texture* source = grey ? GreyTexture(sprite) : Texture(sprite);
        if (source != nullptr) {
            copy.texture = MakeScaledCopy(source, width, height);
        }
    }
    return copy.texture;
}

SDL_Texture* SpriteCache::MakeScaledCopy(SDL_Texture* source, int width, int height) const {
    SDL_Texture* copy = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
    if (copy == nullptr) {
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(m_renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE;
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);

    // The pixels are copied as they are, alpha included, for the copy to be blended later.
    SDL_SetRenderTarget(m_renderer, copy);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(m_renderer, source, nullptr, nullptr);

    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetRenderTarget(m_renderer, target);
    SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}

void SpriteCache::EndFrame() {
    ++m_frame;
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (m_frame - it->second.lastAsked > kUnusedFrames) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::window
