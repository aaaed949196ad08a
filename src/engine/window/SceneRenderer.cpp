// Draws the scene's items into the window: sprites, plain fills, grey copies and texts.
#include "engine/window/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/ItemDrawing.h"
#include "engine/window/SpriteCache.h"
#include "engine/window/TextRenderer.h"

namespace engine::window {

using view::ImageDrawing;
using view::ItemDrawing;
namespace {

// Paints a list of view items into the window through SDL, later items over earlier ones, and
// reports the pixels and look of each so that a caller can repaint only what changed. Draw passes
// the whole window to DrawAreas, which clips to each area, paints margins and backdrop, and has
// DrawItems start at the last item that hides the area. Footprints and DrawItems both take an
// item's extent from Bounds, so measuring and drawing agree. Both paths set the sprite cache's
// scale before any picture is touched, and DrawAreas closes the frame once, after its last area.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

SDL_FRect ToSdl(const view::WindowRect& r) {
    return {r.x, r.y, r.w, r.h};
}

SDL_FRect WindowRect(const DesignRect& rect, const Letterbox& box) {
    return ToSdl(ItemDrawing::ToWindow(rect, box));
}

SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

// Rounds outward, so a partly covered pixel counts as covered. The right edge comes from the
// unrounded sum: x = 10.6 and w = 5 span pixels 10 to 16, a width of 6, where rounding w alone
// would give 5 and lose a column.
PixelRect Enclosing(float x, float y, float w, float h) {
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    return {left, top, static_cast<int>(std::ceil(x + w)) - left,
            static_cast<int>(std::ceil(y + h)) - top};
}

PixelRect DesignArea(const Letterbox& box) {
    return {static_cast<int>(std::lround(box.left)), static_cast<int>(std::lround(box.top)),
            static_cast<int>(std::lround(kLayoutWidth * box.scale)),
            static_cast<int>(std::lround(kLayoutHeight * box.scale))};
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// `out` is left untouched when there is no overlap, which is also the answer when either rectangle
// is empty.
bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect* out) {
    const SDL_Rect sa = ToSdl(a);
    const SDL_Rect sb = ToSdl(b);
    SDL_Rect r;
    if (SDL_IntersectRect(&sa, &sb, &r) == SDL_FALSE) {
        return false;
    }
    *out = {r.x, r.y, r.w, r.h};
    return true;
}

// `opaque`: every pixel of the texture is opaque, so at full alpha it is copied, not blended.
void DrawTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& rect, Color tint,
                 float alpha, bool opaque) {
    if (texture == nullptr || alpha <= 0) {
        return;
    }
    // The rounded byte decides between copying and blending, so an alpha of 0.999 (254.7, rounded
    // to 255) already counts as full.
    const std::uint8_t alphaByte = Byte(alpha);
    // These settings stay on the texture between draws, and several items may share one texture,
    // so each draw sets all of them again.
    SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, alphaByte);
    SDL_SetTextureBlendMode(texture,
                            opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer, texture, nullptr, &rect);
}

void Fill(SDL_Renderer* renderer, const PixelRect& area, Color color) {
    const SDL_Rect rect = ToSdl(area);
    // Overwrites what the last frame left there; the colour's own alpha is ignored.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderFillRect(renderer, &rect);
}

}  // namespace

std::vector<Footprint> SceneRenderer::Footprints(const std::vector<ViewItem>& items,
                                                 const Letterbox& box) {
    m_sprites.SetPixelScale(box.scale);  // before any picture is read, at the size it is kept
    std::vector<Footprint> prints;
    prints.reserve(items.size());
    // Under a picture that hides the whole window nothing shows, so the texts there are not
    // laid out for their bounds: a first frame under a loading screen opens no font.
    const std::size_t firstShown =
        FirstVisible(items, box, {0, 0, box.windowWidth, box.windowHeight});
    const void* below = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ViewItem& item = items[i];
        // The object drawn just before is part of the look: a change of drawing order is a
        // change of both.
        const std::uint64_t order = reinterpret_cast<std::uintptr_t>(below) * 0x9E3779B97F4A7C15ULL;
        // A hidden item gets its rectangle alone, since measuring its text would mean rendering
        // it.
        const PixelRect bounds = i < firstShown ? RectBounds(item, box) : Bounds(item, box);
        if (item.image != nullptr && item.image->sprite != nullptr) {
            // Keeps a picture that stands still from ageing: areas that did not change are not
            // redrawn, and the cache drops screen-sized pictures unused for more than 120 frames.
            // It loads nothing.
            m_sprites.MarkShown(*item.image->sprite);
        }
        // The first item has nothing below it, so its order is 0 and its digest stays as it is. If
        // two items swap places, the value of each changes even though their own looks do not.
        prints.push_back({item.object, bounds, SceneView::Digest(item) ^ order});
        below = item.object;
    }
    return prints;
}

void SceneRenderer::Draw(const std::vector<ViewItem>& items, const Letterbox& box) {
    DrawAreas(items, box, {{0, 0, box.windowWidth, box.windowHeight}});
}

void SceneRenderer::DrawAreas(const std::vector<ViewItem>& items, const Letterbox& box,
                              const std::vector<PixelRect>& areas) {
    // Returns at once for the same scale; a new one drops every cached texture, so it must come
    // before any drawing.
    m_sprites.SetPixelScale(box.scale);
    const PixelRect design = DesignArea(box);
    for (const PixelRect& area : areas) {
        SDL_Rect clip = ToSdl(area);
        SDL_RenderSetClipRect(m_renderer, &clip);
        // Comes before the clip is narrowed to the design, because the margins need the whole
        // area. The backdrop then covers whatever part of the margins picture lies under the
        // design.
        if (!Contains(design, area)) {
            DrawMargins(area, box);
        }
        PixelRect inside;
        if (Intersect(area, design, &inside)) {
            clip = ToSdl(inside);
            SDL_RenderSetClipRect(m_renderer, &clip);
            Fill(m_renderer, inside, m_colors.backdrop);
            DrawItems(items, box, inside);
        }
    }
    // The clip belongs to the renderer, so one left behind would cut off whatever is drawn next.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Once per call, not per area: the sprite cache counts frames here to age its pictures and
    // copies. An empty list of areas still counts as a frame.
    EndFrame();
}

// The picture covers the window whatever its shape, centred, its aspect kept; the design is
// drawn over its middle afterwards.
void SceneRenderer::DrawMargins(const PixelRect& area, const Letterbox& box) {
    int width = 0;
    int height = 0;
    // The picture's size gives the aspect to keep; without a usable one the margins take the plain
    // colour.
    if (m_margins == nullptr ||
        SDL_QueryTexture(m_margins, nullptr, nullptr, &width, &height) != 0 || width <= 0 ||
        height <= 0) {
        Fill(m_renderer, area, m_colors.bars);
        return;
    }
    // This rectangle may reach far beyond the area; the clip set by DrawAreas cuts it. Passed as
    // opaque, the picture is copied without blending.
    DrawTexture(m_renderer, m_margins, ToSdl(ItemDrawing::Cover(box, width, height)),
                Color{1, 1, 1, 1}, 1, true);
}

// An image without a sprite is a plain fill, so its alpha alone decides; a colour alpha of 1 under
// a group alpha of 0.99 does not hide. Asking about a sprite loads it, and one that failed to load
// hides nothing. Text never counts.
bool SceneRenderer::HidesWhatIsBelow(const ViewItem& item) {
    const Image* image = item.image;
    return image != nullptr && image->color.a * item.alpha >= 1 &&
           (image->sprite == nullptr || m_sprites.IsOpaque(*image->sprite));
}

std::size_t SceneRenderer::FirstVisible(const std::vector<ViewItem>& items, const Letterbox& box,
                                        const PixelRect& area) {
    // The index is tested before it is lowered, so the unsigned loop reaches item 0, stops there,
    // and copes with an empty list.
    for (std::size_t i = items.size(); i-- > 0;) {
        // Compared unrounded: an item starting at x = 0.3 does not cover an area starting at 0,
        // whose first column would be only partly painted.
        const SDL_FRect r = WindowRect(items[i].rect, box);
        const bool covers = r.x <= static_cast<float>(area.x) &&
                            r.y <= static_cast<float>(area.y) &&
                            r.x + r.w >= static_cast<float>(area.x + area.w) &&
                            r.y + r.h >= static_cast<float>(area.y + area.h);
        // Coverage is tested first because the other test may have to read a picture from disk.
        if (covers && HidesWhatIsBelow(items[i])) {
            return i;
        }
    }
    return 0;
}

void SceneRenderer::DrawItems(const std::vector<ViewItem>& items, const Letterbox& box,
                              const PixelRect& area) {
    for (std::size_t i = FirstVisible(items, box, area); i < items.size(); ++i) {
        const ViewItem& item = items[i];
        PixelRect overlap;
        // Bounds includes the text, so a text that spills out of its rectangle into the area is
        // still drawn.
        if (!Intersect(Bounds(item, box), area, &overlap)) {
            continue;
        }
        // The image goes first, so an item's text lies on top of its own picture.
        if (item.image != nullptr) {
            DrawImage(item, box);
        }
        if (item.text != nullptr && m_texts != nullptr) {
            DrawText(item, box);
        }
    }
}

void SceneRenderer::EndFrame() {
    m_sprites.EndFrame();
    if (m_texts != nullptr) {
        m_texts->EndFrame();
    }
}

PixelRect SceneRenderer::RectBounds(const ViewItem& item, const Letterbox& box) {
    const SDL_FRect r = WindowRect(item.rect, box);
    return Enclosing(r.x, r.y, r.w, r.h);
}

PixelRect SceneRenderer::Bounds(const ViewItem& item, const Letterbox& box) {
    PixelRect bounds = RectBounds(item, box);
    if (item.text != nullptr && m_texts != nullptr) {
        const PlacedText placed = PlaceText(item, box);
        if (placed.image != nullptr) {
            const view::WindowRect& drawn = placed.rect;
            const PixelRect text = Enclosing(drawn.x, drawn.y, drawn.w, drawn.h);
            const SDL_Rect a = ToSdl(bounds);
            const SDL_Rect b = ToSdl(text);
            SDL_Rect u;
            // A text wider than its rectangle extends the bounds: 0 to 100 joined with 90 to 130
            // gives 0 to 130. Otherwise the overhang would be missing from the footprint and could
            // stay on screen after a change.
            SDL_UnionRect(&a, &b, &u);
            bounds = {u.x, u.y, u.w, u.h};
        }
    }
    return bounds;
}

void SceneRenderer::DrawImage(const ViewItem& item, const Letterbox& box) {
    const Image& image = *item.image;
    const ImageDrawing drawing = ItemDrawing::ImageOf(item, box);
    if (!drawing.visible) {
        return;
    }
    const SDL_FRect rect = ToSdl(drawing.rect);
    if (image.sprite == nullptr) {
        FillRect(rect, drawing.fill, drawing.alpha);
        return;
    }
    // A picture of one colour needs no texture: its colour times the tint is filled in, so a red
    // of 0.8 under a tint of 0.5 gives 0.4. Below full saturation the grey copy takes part, so the
    // shortcut does not apply.
    if (drawing.saturation >= 1) {
        if (const std::optional<Color> plain = m_sprites.UniformColor(*image.sprite)) {
            const Color tint = image.color;
            FillRect(rect, {tint.r * plain->r, tint.g * plain->g, tint.b * plain->b, 1},
                     drawing.alpha * plain->a);
            return;
        }
    }
    if (drawing.colouredSprite) {
        DrawSprite(*image.sprite, false, rect, image.color, drawing.alpha);
    }
    if (drawing.greySprite) {
        DrawSprite(*image.sprite, true, rect, drawing.greyTint, drawing.greyAlpha);
    }
}

void SceneRenderer::FillRect(const SDL_FRect& rect, Color color, float alpha) {
    const std::uint8_t alphaByte = Byte(alpha);
    SDL_SetRenderDrawBlendMode(m_renderer,
                               alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, Byte(color.r), Byte(color.g), Byte(color.b), alphaByte);
    SDL_RenderFillRectF(m_renderer, &rect);
}

void SceneRenderer::DrawSprite(const Sprite& sprite, bool grey, const SDL_FRect& rect, Color tint,
                               float alpha) {
    // Holds for the grey and scaled copies too, since making them leaves the alpha as it was.
    const bool opaque = m_sprites.IsOpaque(sprite);
    // Position and size are both rounded so that the copy lands pixel on pixel with no further
    // scaling: x = 10.4 and w = 99.6 become 10 and 100.
    if (m_slowScaling) {
        const SDL_Rect pixels{
            static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
            static_cast<int>(std::lround(rect.w)), static_cast<int>(std::lround(rect.h))};
        // Null while a size has not proved worth a copy, as in an animation that asks for a new
        // size every frame; the full picture is then scaled below.
        if (SDL_Texture* copy = m_sprites.Scaled(sprite, grey, pixels.w, pixels.h)) {
            const SDL_FRect exact{static_cast<float>(pixels.x), static_cast<float>(pixels.y),
                                  static_cast<float>(pixels.w), static_cast<float>(pixels.h)};
            DrawTexture(m_renderer, copy, exact, tint, alpha, opaque);
            return;
        }
    }
    // A picture that failed to load gives null here, and DrawTexture then draws nothing.
    DrawTexture(m_renderer, grey ? m_sprites.GreyTexture(sprite) : m_sprites.Texture(sprite), rect,
                tint, alpha, opaque);
}

SceneRenderer::PlacedText SceneRenderer::PlaceText(const ViewItem& item, const Letterbox& box) {
    if (!ItemDrawing::ShowsText(item)) {
        return {};
    }
    // m_texts is not tested here: Bounds and DrawItems check it before any path that leads to this
    // call.
    const TextImage* drawn = m_texts->Render(ItemDrawing::TextLookOf(item, box));
    if (drawn == nullptr) {
        return {};
    }
    PlacedText placed;
    placed.image = drawn;
    placed.rect = ItemDrawing::PlaceText(item, box, drawn->width, drawn->height, drawn->padding);
    return placed;
}

void SceneRenderer::DrawText(const ViewItem& item, const Letterbox& box) {
    const PlacedText placed = PlaceText(item, box);
    if (placed.image == nullptr) {
        return;
    }
    // White leaves the text image's colours unchanged, and passing false for opaque keeps it
    // blended even at full alpha, so the background shows between the letters.
    DrawTexture(m_renderer, placed.image->texture, ToSdl(placed.rect), {1, 1, 1, 1}, item.alpha,
                false);
}

}  // namespace engine::window
