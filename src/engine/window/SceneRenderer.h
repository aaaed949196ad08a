#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/window/Letterbox.h"
#include "engine/window/SceneView.h"

struct SDL_Renderer;

namespace engine::window {

class SpriteCache;
class TextRenderer;

// Draws the scene's items into the design's place in the window.
//
// An image with a sprite draws the sprite stretched over its rectangle, tinted by its colour; an
// image without a sprite fills its rectangle with its colour, which is how masks and plain panels
// show. The saturation filter draws the grey copy of the sprite over the coloured one with the
// weight of the grey, so a fully filtered picture shows only its grey. Texts are drawn at the
// window's pixel size and then scaled with their object, so a scale animation does not lay the
// text out again every frame.
class SceneRenderer {
public:
    struct Colors {
        Color bars{0.04f, 0.05f, 0.07f, 1};      // outside the design
        Color backdrop{0.12f, 0.16f, 0.22f, 1};  // the design behind every object
    };

    SceneRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer* texts)
        : m_renderer(renderer), m_sprites(sprites), m_texts(texts) {}

    void SetColors(Colors colors) { m_colors = colors; }
    void Draw(const std::vector<ViewItem>& items, const Letterbox& box);

private:
    void DrawImage(const ViewItem& item, const Letterbox& box);
    void DrawText(const ViewItem& item, const Letterbox& box);
    void FillDesign(const Letterbox& box);

    SDL_Renderer* m_renderer;
    SpriteCache& m_sprites;
    TextRenderer* m_texts;
    Colors m_colors;
};

}  // namespace engine::window
