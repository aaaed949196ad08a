#include "engine/window/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine::window {
namespace {

// Luma weights of the usual television standard: how bright each channel looks.
std::uint8_t Luma(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

void MakeGrey(SDL_Surface* surface) {
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        std::uint8_t* p = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x, p += 4) {
            p[0] = p[1] = p[2] = Luma(p[0], p[1], p[2]);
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
    for (auto& [file, entry] : m_entries) {
        if (entry.color != nullptr) {
            SDL_DestroyTexture(entry.color);
        }
        if (entry.grey != nullptr) {
            SDL_DestroyTexture(entry.grey);
        }
    }
}

SDL_Surface* SpriteCache::ReadPixels(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        Log::Error("cannot read the image " + file + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Error("cannot convert the image " + file + ": " + SDL_GetError());
    }
    return rgba;
}

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface) const {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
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
    SDL_Surface* surface = ReadPixels(file);
    if (surface == nullptr) {
        entry.failed = true;
        return entry;
    }
    entry.width = surface->w;
    entry.height = surface->h;
    entry.alpha = AlphaOf(surface);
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
    if (SDL_Surface* surface = ReadPixels(sprite.file.string())) {
        MakeGrey(surface);
        entry.grey = MakeTexture(surface);
        SDL_FreeSurface(surface);
    }
    return entry.grey;
}

std::optional<float> SpriteCache::AlphaAt(const Sprite& sprite, Vec2 fraction) {
    const Entry& entry = Load(sprite);
    if (entry.failed || entry.alpha.empty()) {
        return std::nullopt;
    }
    const int x = std::clamp(static_cast<int>(fraction.x * static_cast<float>(entry.width)), 0,
                             entry.width - 1);
    const int y = std::clamp(static_cast<int>(fraction.y * static_cast<float>(entry.height)), 0,
                             entry.height - 1);
    return static_cast<float>(entry.alpha[static_cast<std::size_t>(y) * entry.width + x]) /
           255.0f;
}

}  // namespace engine::window
