#include "engine/window/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/window/ColorFilter.h"
#include "engine/window/SpriteCache.h"
#include "engine/window/TextRenderer.h"

namespace engine::window {
namespace {

std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

SDL_FRect WindowRect(const DesignRect& rect, const Letterbox& box) {
    const Vec2 topLeft = box.ToWindow({rect.Left(), rect.Top()});
    return {topLeft.x, topLeft.y, rect.size.x * box.scale, rect.size.y * box.scale};
}

void DrawTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& rect, Color tint,
                 float alpha) {
    if (texture == nullptr || alpha <= 0) {
        return;
    }
    SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, Byte(alpha));
    SDL_RenderCopyF(renderer, texture, nullptr, &rect);
}

float SaturationOf(const std::shared_ptr<Material>& material) {
    return ColorFilter::SaturationOf(material.get());
}

}  // namespace

void SceneRenderer::Draw(const std::vector<ViewItem>& items, const Letterbox& box) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, Byte(m_colors.bars.r), Byte(m_colors.bars.g),
                           Byte(m_colors.bars.b), 255);
    SDL_RenderClear(m_renderer);
    FillDesign(box);
    for (const ViewItem& item : items) {
        if (item.image != nullptr) {
            DrawImage(item, box);
        }
        if (item.text != nullptr && m_texts != nullptr) {
            DrawText(item, box);
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (m_texts != nullptr) {
        m_texts->EndFrame();
    }
}

// Everything is clipped to the design, so a piece flying in from outside does not show on a bar.
void SceneRenderer::FillDesign(const Letterbox& box) {
    const SDL_Rect design{static_cast<int>(std::lround(box.left)),
                          static_cast<int>(std::lround(box.top)),
                          static_cast<int>(std::lround(kLayoutWidth * box.scale)),
                          static_cast<int>(std::lround(kLayoutHeight * box.scale))};
    SDL_RenderSetClipRect(m_renderer, &design);
    SDL_SetRenderDrawColor(m_renderer, Byte(m_colors.backdrop.r), Byte(m_colors.backdrop.g),
                           Byte(m_colors.backdrop.b), 255);
    SDL_RenderFillRect(m_renderer, &design);
}

void SceneRenderer::DrawImage(const ViewItem& item, const Letterbox& box) {
    const Image& image = *item.image;
    const float alpha = image.color.a * item.alpha;
    if (alpha <= 0 || item.rect.size.x <= 0 || item.rect.size.y <= 0) {
        return;
    }
    const float saturation = SaturationOf(image.material);
    const SDL_FRect rect = WindowRect(item.rect, box);
    if (image.sprite == nullptr) {
        const Color fill = ColorFilter::Desaturate(image.color, saturation);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(alpha));
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    if (saturation > 0) {
        DrawTexture(m_renderer, m_sprites.Texture(*image.sprite), rect, image.color, alpha);
    }
    if (saturation < 1) {
        const Color grey = ColorFilter::Desaturate(image.color, 0);
        const float weight = saturation > 0 ? 1 - saturation : 1;
        DrawTexture(m_renderer, m_sprites.GreyTexture(*image.sprite), rect, grey, alpha * weight);
    }
}

void SceneRenderer::DrawText(const ViewItem& item, const Letterbox& box) {
    const Text& text = *item.text;
    const float alpha = item.alpha;
    if (alpha <= 0 || item.scale <= 0 || text.text.empty()) {
        return;
    }
    const auto* outline = item.object->GetComponent<Outline>();
    TextLook look;
    look.text = text.text;
    look.rich = text.richText;
    look.color = text.color;
    look.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * box.scale)));
    look.wrapWidth = std::max(
        1, static_cast<int>(std::lround(item.object->size().x * box.scale)));
    look.align = text.align;
    look.outline = outline != nullptr && outline->enabled() && text.material == nullptr;
    if (look.outline) {
        look.outlineColor = outline->color;
        look.outlinePixels =
            std::max(1, static_cast<int>(std::lround(outline->distance * box.scale)));
    }
    look.saturation = SaturationOf(text.material);
    const TextImage* drawn = m_texts->Render(look);
    if (drawn == nullptr) {
        return;
    }
    // The text's box before scaling is the object's own size; the picture scales with the object.
    const float s = item.scale;
    const float width = static_cast<float>(drawn->width) * s;
    const float height = static_cast<float>(drawn->height) * s;
    const float pad = static_cast<float>(drawn->padding) * s;
    const SDL_FRect area = WindowRect(item.rect, box);
    float x = area.x + (area.w - width) / 2;
    if (text.align == Text::Align::Left) {
        x = area.x - pad;
    } else if (text.align == Text::Align::Right) {
        x = area.x + area.w - width + pad;
    }
    const SDL_FRect rect{x, area.y + (area.h - height) / 2, width, height};
    DrawTexture(m_renderer, drawn->texture, rect, {1, 1, 1, 1}, alpha);
}

}  // namespace engine::window
