#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/view/ItemDrawing.h"
#include "engine/view/Letterbox.h"
#include "engine/view/SceneView.h"
#include "engine/window/DamageTracker.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
struct Sprite;
}

namespace engine::window {

using view::DesignRect;
using view::Letterbox;
using view::SceneView;
using view::ViewItem;

class SpriteCache;
class TextRenderer;
struct TextImage;

// Draws the scene's items into the design's place in the window.
//
// An image with a sprite draws the sprite stretched over its rectangle, tinted by its colour; an
// image without a sprite fills its rectangle with its colour, which is how masks and plain panels
// show; so does a sprite of one colour, tinted. The saturation filter draws the grey copy of the
// sprite over the coloured one with the weight of the grey, so a fully filtered picture shows only
// its grey. Texts are drawn at the window's pixel size and then scaled with their object, so a
// scale animation does not lay the text out again every frame. Canvas-group alpha multiplies the
// alpha of each picture and text under the group, one by one. Everything is clipped to the design,
// so a piece flying in from outside does not show on a bar.
class SceneRenderer {
public:
    struct Colors {
        Color bars{0.04f, 0.05f, 0.07f, 1};      // outside the design
        Color backdrop{0.12f, 0.16f, 0.22f, 1};  // the design behind every object
    };

    // `slowScaling`: the renderer scales pictures slowly (the software one), so pictures are
    // drawn from copies kept at the size they are shown at.
    SceneRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer* texts,
                  bool slowScaling)
        : m_renderer(renderer), m_sprites(sprites), m_texts(texts), m_slowScaling(slowScaling) {}

    void SetColors(Colors colors) { m_colors = colors; }
    // Drawn over the whole window, covering it, where the design leaves margins; null: the
    // margins take the bars colour. Owned by the caller.
    void SetMarginsPicture(SDL_Texture* picture) { m_margins = picture; }
    // Where each item's pixels go and what it shows, for finding what changed between frames.
    std::vector<Footprint> Footprints(const std::vector<ViewItem>& items, const Letterbox& box);
    // Draws the whole window.
    void Draw(const std::vector<ViewItem>& items, const Letterbox& box);
    // Draws only the given areas of the window, leaving the rest of the last frame as it is.
    void DrawAreas(const std::vector<ViewItem>& items, const Letterbox& box,
                   const std::vector<PixelRect>& areas);

private:
    struct PlacedText {
        const TextImage* image = nullptr;
        view::WindowRect rect;
    };

    void DrawItems(const std::vector<ViewItem>& items, const Letterbox& box, const PixelRect& area);
    // The index of the last item that hides the whole area under opaque pixels (0 if none):
    // nothing before it needs drawing there.
    std::size_t FirstVisible(const std::vector<ViewItem>& items, const Letterbox& box,
                             const PixelRect& area);
    bool HidesWhatIsBelow(const ViewItem& item);
    void DrawImage(const ViewItem& item, const Letterbox& box);
    void DrawText(const ViewItem& item, const Letterbox& box);
    PlacedText PlaceText(const ViewItem& item, const Letterbox& box);
    // The pixels the item's rectangle covers, and with its drawn text.
    PixelRect RectBounds(const ViewItem& item, const Letterbox& box);
    PixelRect Bounds(const ViewItem& item, const Letterbox& box);
    // Fills the rectangle with the colour at that alpha, blending only below full alpha.
    void FillRect(const SDL_FRect& rect, Color color, float alpha);
    void DrawSprite(const Sprite& sprite, bool grey, const SDL_FRect& rect, Color tint,
                    float alpha);
    void EndFrame();
    void DrawMargins(const PixelRect& area, const Letterbox& box);

    SDL_Renderer* m_renderer;
    SDL_Texture* m_margins = nullptr;
    SpriteCache& m_sprites;
    TextRenderer* m_texts;
    bool m_slowScaling;
    Colors m_colors;
};

}  // namespace engine::window
