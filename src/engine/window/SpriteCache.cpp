// The window's sprite pixels: textures, grey copies and alpha, loaded once at the shown size.
#include "engine/window/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/PngSize.h"
#include "engine/resources/Resources.h"
#include "engine/window/PictureReduction.h"
#include "engine/window/TextureFromSurface.h"

namespace engine::window {
namespace {

// Frames a scaled copy may go unused before it is freed.
constexpr long kUnusedFrames = 120;
// Of the design's pixels, what a picture covers at least to count as a screen of its own.
constexpr double kScreenShare = 0.75;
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

// A picture's copy at half its size, rendered beside it for windows that need no more.
constexpr float kHalfScale = 0.5f;
constexpr float kScaleSlack = 1e-4f;

std::filesystem::path HalfSizeFile(const std::filesystem::path& file) {
    std::filesystem::path half = file;
    half.replace_filename(file.stem().string() + "@0.5x" + file.extension().string());
    return half;
}

// The surface shrunk to width x height by averaging; the source is freed.
SDL_Surface* Reduce(SDL_Surface* source, int width, int height) {
    PixelBlock reduced = ReducePicture(static_cast<const std::uint8_t*>(source->pixels), source->w,
                                       source->h, source->pitch, width, height);
    SDL_FreeSurface(source);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (surface == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        std::copy_n(reduced.bytes.data() + static_cast<std::size_t>(y) * width * 4, width * 4,
                    static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch);
    }
    return surface;
}

// The colour every pixel has, if they all have the same.
std::optional<Color> UniformColorOf(const SDL_Surface* surface) {
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    const std::uint8_t* first = bytes;
    for (int y = 0; y < surface->h; ++y) {
        const std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            if (!std::equal(row + 4 * x, row + 4 * x + 4, first)) {
                return std::nullopt;
            }
        }
    }
    // Bytes B, G, R, A.
    return Color{first[2] / 255.0f, first[1] / 255.0f, first[0] / 255.0f, first[3] / 255.0f};
}

}  // namespace

SpriteCache::~SpriteCache() {
    DropAll();
}

void SpriteCache::SetPixelScale(float scale) {
    if (scale == m_pixelScale) {
        return;
    }
    m_pixelScale = scale;
    DropAll();
    m_firstRead = {};  // of the size kept before
}

void SpriteCache::QueueReadAhead(const std::vector<const Sprite*>& sprites) {
    for (const Sprite* sprite : sprites) {
        if (sprite != nullptr && !IsLoaded(*sprite)) {
            m_readAhead.push_back(*sprite);
        }
    }
}

bool SpriteCache::ReadAheadOne() {
    while (!m_readAhead.empty()) {
        const Sprite sprite = std::move(m_readAhead.back());
        m_readAhead.pop_back();
        if (!IsLoaded(sprite)) {
            Load(sprite);
            return true;
        }
    }
    return false;
}

bool SpriteCache::IsLoaded(const Sprite& sprite) const {
    return m_entries.find(sprite.file.native()) != m_entries.end();
}

void SpriteCache::DropAll() {
    for (auto& [key, copy] : m_scaled) {
        DestroyCopy(copy);
    }
    for (auto& [file, entry] : m_entries) {
        DestroyTextures(entry);
    }
    m_scaled.clear();
    m_entries.clear();
    FreeFirstPixels();
}

std::string SpriteCache::KeptFile(const std::filesystem::path& file, float pixelScale) {
    std::error_code error;
    const std::filesystem::path half = HalfSizeFile(file);
    const bool fromHalf =
        pixelScale <= kHalfScale + kScaleSlack && std::filesystem::exists(half, error);
    return (fromHalf ? half : file).string();
}

void SpriteCache::Adopt(const std::filesystem::path& picture, PictureRead read) {
    if (read.File() == KeptFile(picture, m_pixelScale)) {
        m_firstRead = std::move(read);
    }
}

std::pair<int, int> SpriteCache::KeptSize(const Sprite& sprite, bool fromHalf, int fileWidth,
                                          int fileHeight) const {
    // The size the window shows the picture at, one pixel per pixel, from its full size.
    const float fullScale = fromHalf ? 1 / kHalfScale : 1;
    const int fullWidth = sprite.width > 0 ? sprite.width : std::lround(fileWidth * fullScale);
    const int fullHeight = sprite.height > 0 ? sprite.height : std::lround(fileHeight * fullScale);
    const int width = std::max(1, static_cast<int>(std::lround(fullWidth * m_pixelScale)));
    const int height = std::max(1, static_cast<int>(std::lround(fullHeight * m_pixelScale)));
    if (width >= fileWidth || height >= fileHeight) {
        return {fileWidth, fileHeight};  // never enlarged
    }
    return {width, height};
}

SDL_Surface* SpriteCache::ReadPicture(const Sprite& sprite, const std::string& file,
                                      bool* hasAlpha) {
    SDL_Surface* surface = ReadPixels(file, hasAlpha);
    if (surface == nullptr) {
        return nullptr;
    }
    const auto [width, height] =
        KeptSize(sprite, file != sprite.file.string(), surface->w, surface->h);
    if (width == surface->w && height == surface->h) {
        return surface;
    }
    return Reduce(surface, width, height);
}

SDL_Surface* SpriteCache::ReadPixels(const std::string& file, bool* hasAlpha) {
    bool alpha = true;
    std::string error;
    SDL_Surface* surface = file == m_firstRead.File() ? m_firstRead.Take(&alpha, &error)
                                                      : ReadPictureFile(file, &alpha, &error);
    if (surface == nullptr) {
        Log::Error(error);
    }
    if (hasAlpha != nullptr) {
        *hasAlpha = alpha;
    }
    return surface;
}

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface) const {
    SDL_Texture* texture = TextureFromSurface(m_renderer, surface);
    if (texture != nullptr) {
        SetDrawingModes(texture);
    }
    return texture;
}

void SpriteCache::SetDrawingModes(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

// Making a texture as large as the window takes about a millisecond, most of it the system
// handing out fresh memory; while the first frame's picture is still being read that time would
// be spent waiting, so the texture is made then, at the size the file's header gives.
SDL_Texture* SpriteCache::TextureAheadOfFirstRead(const Sprite& sprite,
                                                  const std::string& file) const {
    int fileWidth = 0;
    int fileHeight = 0;
    if (m_firstRead.Ended() || !ReadPngSize(file, &fileWidth, &fileHeight)) {
        return nullptr;
    }
    const auto [width, height] =
        KeptSize(sprite, file != sprite.file.string(), fileWidth, fileHeight);
    return SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width,
                             height);
}

SDL_Texture* SpriteCache::FillTexture(SDL_Texture* made, SDL_Surface* surface) const {
    Uint32 format = 0;
    int width = 0;
    int height = 0;
    if (made != nullptr && SDL_QueryTexture(made, &format, nullptr, &width, &height) == 0 &&
        format == surface->format->format && width == surface->w && height == surface->h &&
        SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch) == 0) {
        SetDrawingModes(made);
        return made;
    }
    if (made != nullptr) {
        SDL_DestroyTexture(made);
    }
    return MakeTexture(surface);
}

void SpriteCache::FreeFirstPixels() {
    if (m_firstPixelsSpent != nullptr) {
        SDL_FreeSurface(m_firstPixelsSpent);
        m_firstPixelsSpent = nullptr;
    }
}

SpriteCache::Entry& SpriteCache::Load(const Sprite& sprite) {
    // Looked up without building a string: this runs for every picture of every frame.
    if (auto found = m_entries.find(sprite.file.native()); found != m_entries.end()) {
        found->second.lastUsed = m_frame;
        return found->second;
    }
    const std::string file = sprite.file.string();
    Entry& entry = m_entries[file];
    entry.lastUsed = m_frame;
    const std::string kept = KeptFile(sprite.file, m_pixelScale);
    const bool firstRead = !m_firstRead.File().empty() && kept == m_firstRead.File();
    SDL_Texture* made = firstRead ? TextureAheadOfFirstRead(sprite, kept) : nullptr;
    bool hasAlpha = true;
    SDL_Surface* surface = ReadPicture(sprite, kept, &hasAlpha);
    if (surface == nullptr) {
        if (made != nullptr) {
            SDL_DestroyTexture(made);
        }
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
    if (entry.opaque) {
        entry.alpha = {};  // every tap hits an opaque picture
    }
    entry.uniform = UniformColorOf(surface);
    entry.color = FillTexture(made, surface);
    entry.failed = entry.color == nullptr;
    if (firstRead) {
        // Freeing a picture as large as the window returns its memory to the system, which
        // takes a while: not in the first frame, but at the end of the next one.
        m_firstPixelsSpent = surface;
        m_firstFrameShown = m_frame;
    } else {
        SDL_FreeSurface(surface);
    }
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
    if (SDL_Surface* surface = ReadPicture(sprite, KeptFile(sprite.file, m_pixelScale), nullptr)) {
        MakeGrey(surface);
        entry.grey = MakeTexture(surface);
        SDL_FreeSurface(surface);
    }
    return entry.grey;
}

void SpriteCache::MarkShown(const Sprite& sprite) {
    if (auto found = m_entries.find(sprite.file.native()); found != m_entries.end()) {
        found->second.lastUsed = m_frame;
    }
}

bool SpriteCache::IsOpaque(const Sprite& sprite) {
    const Entry& entry = Load(sprite);
    return !entry.failed && entry.opaque;
}

std::optional<Color> SpriteCache::UniformColor(const Sprite& sprite) {
    const Entry& entry = Load(sprite);
    return entry.failed ? std::nullopt : entry.uniform;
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
    const Entry& entry = Load(sprite);
    if (width == entry.width && height == entry.height) {
        return grey ? GreyTexture(sprite) : entry.color;  // kept at that size already
    }
    auto [it, inserted] = m_scaled.try_emplace(ScaledKey{&entry, grey, width, height});
    ScaledCopy& copy = it->second;
    const bool askedLately =
        !inserted && copy.lastAsked < m_frame && m_frame - copy.lastAsked <= kRepeatFrames;
    copy.lastAsked = m_frame;
    if (copy.texture == nullptr && (askedLately || m_copiesAtFirstAsk)) {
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

namespace {

std::size_t TextureBytes(SDL_Texture* texture) {
    int width = 0;
    int height = 0;
    if (texture == nullptr || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::size_t SpriteCache::ResidentBytes() const {
    std::size_t bytes = 0;
    for (const auto& [file, entry] : m_entries) {
        bytes += TextureBytes(entry.color) + TextureBytes(entry.grey) + entry.alpha.size();
    }
    for (const auto& [key, copy] : m_scaled) {
        bytes += TextureBytes(copy.texture);
    }
    return bytes;
}

void SpriteCache::EndFrame() {
    ++m_frame;
    if (m_frame > m_firstFrameShown + 1) {
        FreeFirstPixels();
    }
    DropUnusedScreens();
    DropUnusedCopies();
}

void SpriteCache::DestroyCopy(ScaledCopy& copy) {
    if (copy.texture != nullptr) {
        SDL_DestroyTexture(copy.texture);
        copy.texture = nullptr;
    }
}

void SpriteCache::DestroyTextures(Entry& entry) {
    for (SDL_Texture** texture : {&entry.color, &entry.grey}) {
        if (*texture != nullptr) {
            SDL_DestroyTexture(*texture);
            *texture = nullptr;
        }
    }
}

void SpriteCache::DropEntry(std::unordered_map<std::string, Entry>::iterator entry) {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (it->first.entry == &entry->second) {
            DestroyCopy(it->second);
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
    DestroyTextures(entry->second);
    m_entries.erase(entry);
}

void SpriteCache::DropUnusedScreens() {
    const double screen = static_cast<double>(kLayoutWidth * m_pixelScale) *
                          static_cast<double>(kLayoutHeight * m_pixelScale) * kScreenShare;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const Entry& entry = it->second;
        const bool isScreen = static_cast<double>(entry.width) * entry.height >= screen;
        if (isScreen && m_frame - entry.lastUsed > kUnusedFrames) {
            auto next = std::next(it);
            DropEntry(it);
            it = next;
        } else {
            ++it;
        }
    }
}

void SpriteCache::DropUnusedCopies() {
    std::size_t bytes = 0;
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (m_frame - it->second.lastAsked > kUnusedFrames) {
            DestroyCopy(it->second);
            it = m_scaled.erase(it);
        } else {
            bytes += TextureBytes(it->second.texture);
            ++it;
        }
    }
    const std::size_t budget = static_cast<std::size_t>(kLayoutWidth * m_pixelScale) *
                               static_cast<std::size_t>(kLayoutHeight * m_pixelScale) * 4;
    while (bytes > budget) {
        // The copy asked for longest ago, unless every copy was asked for in the last frame.
        auto oldest = m_scaled.end();
        for (auto it = m_scaled.begin(); it != m_scaled.end(); ++it) {
            const bool older =
                oldest == m_scaled.end() || it->second.lastAsked < oldest->second.lastAsked;
            if (it->second.texture != nullptr && it->second.lastAsked < m_frame - 1 && older) {
                oldest = it;
            }
        }
        if (oldest == m_scaled.end()) {
            break;
        }
        bytes -= TextureBytes(oldest->second.texture);
        DestroyCopy(oldest->second);
        m_scaled.erase(oldest);
    }
}

}  // namespace engine::window
