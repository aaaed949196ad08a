// What the window and the web backends draw for the scene's items, worked out once for both.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Widgets.h"
#include "engine/view/Letterbox.h"
#include "engine/view/RichText.h"
#include "engine/view/SceneView.h"

namespace engine::view {

// A rectangle in window pixels, by its top-left corner and size.
struct WindowRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// How an item's image is drawn. Without a sprite its rectangle is filled with its colour, which
// is how masks and plain panels show. With one, the saturation filter draws the grey copy of the
// sprite over the coloured one with the weight of the grey, so a fully filtered picture shows
// only its grey.
struct ImageDrawing {
    bool visible = false;  // false: no alpha or no area, nothing to draw
    WindowRect rect;
    float alpha = 0;              // the image's alpha times the canvas groups' over it
    float saturation = 1;         // of the image's material; 0: grey
    Color fill;                   // for an image without a sprite
    bool colouredSprite = false;  // the sprite in colour, tinted by the image's colour, at `alpha`
    bool greySprite = false;      // the grey copy, tinted by `greyTint`, at `greyAlpha`
    Color greyTint;
    float greyAlpha = 0;
};

// What a text looks like at one pixel size, before its object's scale and alpha.
struct TextLook {
    std::string text;
    bool rich = true;
    Color color;
    int pixelSize = 12;
    int wrapWidth = 0;  // pixels; 0: no wrapping
    Text::Align align = Text::Align::Center;
    bool outline = false;
    Color outlineColor;
    int outlinePixels = 1;
    float saturation = 1;  // 0: grey
};

// A text's lines in the colours they are drawn in; `width` is the widest line's.
struct TextBlock {
    std::vector<TextLine> lines;
    Color outlineColor;
    int width = 0;
    int lineSkip = 0;
    int height = 0;  // lineSkip a line
    bool Empty() const { return width == 0 || height == 0; }
};

class ItemDrawing {
public:
    static WindowRect ToWindow(const DesignRect& rect, const Letterbox& box);
    // Where a picture `width` x `height` pixels large goes to cover the whole window, whatever
    // its shape: centred, its aspect kept.
    static WindowRect Cover(const Letterbox& box, int width, int height);
    static ImageDrawing ImageOf(const ViewItem& item, const Letterbox& box);

    // Whether the item's text shows at all: some alpha, some scale, some text.
    static bool ShowsText(const ViewItem& item);
    // Texts are laid out at the window's pixel size and then scaled with their object, so a
    // scale animation does not lay the text out again every frame.
    static TextLook TextLookOf(const ViewItem& item, const Letterbox& box);
    // The pixel size a text of `fontSize` design units is laid out at in this box.
    static int PixelSizeOf(int fontSize, const Letterbox& box);
    // Equal keys for equal looks, for keeping drawn texts.
    static std::string KeyOf(const TextLook& look);
    static TextBlock LayOut(const TextLook& look, const MeasureText& measure, int lineSkip);
    // How far in from the block's left edge a line starts.
    static int LineStart(const TextLine& line, int width, Text::Align align);
    // Where the picture of the item's text goes, drawn `width` x `height` pixels with the glyphs
    // `padding` pixels in from each edge: scaled with the object, aligned in its rectangle.
    static WindowRect PlaceText(const ViewItem& item, const Letterbox& box, int width, int height,
                                int padding);
};

}  // namespace engine::view
