// The drawing decisions and layout maths that the window and the web backends share.
#include "engine/view/ItemDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/view/ColorFilter.h"

namespace engine::view {

// Turns view items into drawing data in window pixels and leaves the drawing to the caller. An
// image is settled by ImageOf alone. A text passes through TextLookOf, whose result gives both the
// key from KeyOf and the lines from LayOut, and PlaceText then positions the finished block. The
// item's own scale enters only in PlaceText, so one text shown at several scales keeps the same
// look and key.
WindowRect ItemDrawing::ToWindow(const DesignRect& rect, const Letterbox& box) {
    const Vec2 topLeft = box.ToWindow({rect.Left(), rect.Top()});
    return {topLeft.x, topLeft.y, rect.size.x * box.scale, rect.size.y * box.scale};
}

WindowRect ItemDrawing::Cover(const Letterbox& box, int width, int height) {
    const float windowWidth = static_cast<float>(box.windowWidth);
    const float windowHeight = static_cast<float>(box.windowHeight);
    // The larger ratio fills the window and lets the other side overhang. A 1000 x 500 picture in
    // an 800 x 600 window has ratios 0.8 and 1.2, so it becomes 1200 x 600 at x = -200. Neither
    // width nor height may be zero.
    const float scale = std::max(windowWidth / static_cast<float>(width),
                                 windowHeight / static_cast<float>(height));
    const float w = static_cast<float>(width) * scale;
    const float h = static_cast<float>(height) * scale;
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

ImageDrawing ItemDrawing::ImageOf(const ViewItem& item, const Letterbox& box) {
    const Image& image = *item.image;
    ImageDrawing drawing;
    drawing.alpha = image.color.a * item.alpha;
    // Nothing to draw: apart from alpha, the fields keep their defaults.
    if (drawing.alpha <= 0 || item.rect.size.x <= 0 || item.rect.size.y <= 0) {
        return drawing;
    }
    drawing.visible = true;
    drawing.saturation = ColorFilter::SaturationOf(image.material.get());
    drawing.rect = ToWindow(item.rect, box);
    drawing.fill = ColorFilter::Desaturate(image.color, drawing.saturation);
    // Strictly between 0 and 1 both sprites are wanted; at either end just one is.
    drawing.colouredSprite = drawing.saturation > 0;
    drawing.greySprite = drawing.saturation < 1;
    drawing.greyTint = ColorFilter::Desaturate(image.color, 0);
    // The grey sprite's share grows as saturation falls: alpha 0.8 at saturation 0.25 gives 0.8 *
    // 0.75 = 0.6.
    const float weight = drawing.saturation > 0 ? 1 - drawing.saturation : 1;
    drawing.greyAlpha = drawing.alpha * weight;
    return drawing;
}

bool ItemDrawing::ShowsText(const ViewItem& item) {
    // Tests the raw string, so a text made of nothing but tags still counts as shown.
    return !(item.alpha <= 0 || item.scale <= 0 || item.text->text.empty());
}

int ItemDrawing::PixelSizeOf(int fontSize, const Letterbox& box) {
    // At least one pixel, however small the window: size 40 at scale 0.01 would round to 0.
    return std::max(1, static_cast<int>(std::lround(fontSize * box.scale)));
}

TextLook ItemDrawing::TextLookOf(const ViewItem& item, const Letterbox& box) {
    const Text& text = *item.text;
    const auto* outline = item.object->GetComponent<Outline>();
    TextLook look;
    look.text = text.text;
    look.rich = text.richText;
    look.color = text.color;
    look.pixelSize = PixelSizeOf(text.fontSize, box);
    // Leaves out the item's scale, so the line breaks stay put while an object grows or shrinks.
    look.wrapWidth = std::max(1, static_cast<int>(std::lround(item.object->size().x * box.scale)));
    look.align = text.align;
    look.outline = outline != nullptr && outline->enabled() && text.material == nullptr;
    // Without an outline its colour and width keep their defaults, so a disabled outline cannot
    // make two equal looks differ in their keys.
    if (look.outline) {
        look.outlineColor = outline->color;
        look.outlinePixels =
            std::max(1, static_cast<int>(std::lround(outline->distance * box.scale)));
    }
    look.saturation = ColorFilter::SaturationOf(text.material.get());
    return look;
}

namespace {

// A fraction in thousandths, rounded as printing it with three decimals rounds (to the nearest,
// halves to even), so that looks too close to tell apart share one drawing.
std::int64_t Thousandths(float value) {
    const double thousandths = static_cast<double>(value) * 1000.0;
    constexpr double kLargest = 1e15;
    if (std::isnan(thousandths)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // The clamp keeps infinities and huge values within what the integer can hold.
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(thousandths, -kLargest, kLargest)));
}

template <typename Number>
void AppendBytes(std::string* key, Number value) {
    char bytes[sizeof value];
    // Copies the raw bytes, zeros included, so a key must be handled as a whole std::string and
    // never as a C string.
    std::memcpy(bytes, &value, sizeof value);
    key->append(bytes, sizeof value);
}

}  // namespace

// A key of fixed-size numbers followed by the text, built without formatting: every text of a
// frame is looked up by its key, and printing a dozen numbers cost more than the lookups.
std::string ItemDrawing::KeyOf(const TextLook& look) {
    // Whatever changes the look of the drawing has to be in the key, or two different texts would
    // share one. The two flags occupy separate bits: rich text with an outline gives 3.
    const std::int32_t numbers[] = {(look.rich ? 1 : 0) | (look.outline ? 2 : 0), look.pixelSize,
                                    look.wrapWidth, static_cast<std::int32_t>(look.align),
                                    look.outlinePixels};
    const float fractions[] = {look.saturation,     look.color.r,        look.color.g,
                               look.color.b,        look.color.a,        look.outlineColor.r,
                               look.outlineColor.g, look.outlineColor.b, look.outlineColor.a};
    std::string key;
    key.reserve(sizeof numbers + std::size(fractions) * sizeof(std::int64_t) + look.text.size());
    for (const std::int32_t number : numbers) {
        AppendBytes(&key, number);
    }
    for (const float fraction : fractions) {
        AppendBytes(&key, Thousandths(fraction));
    }
    // The numbers before it always take 5 * 4 + 9 * 8 = 92 bytes, so the text needs no separator
    // or length.
    key += look.text;
    return key;
}

TextBlock ItemDrawing::LayOut(const TextLook& look, const MeasureText& measure, int lineSkip) {
    // Parsing comes before the greying, so that colours set by tags are desaturated along with the
    // base colour.
    std::vector<TextRun> runs = RichText::Parse(look.text, look.color, look.rich);
    for (TextRun& run : runs) {
        run.color = ColorFilter::Desaturate(run.color, look.saturation);
    }
    TextBlock block;
    block.lines = RichText::BreakLines(runs, look.wrapWidth, measure);
    for (const TextLine& line : block.lines) {
        // The block is as wide as its widest line, which can be less than the wrap width.
        block.width = std::max(block.width, line.width);
    }
    block.outlineColor = ColorFilter::Desaturate(look.outlineColor, look.saturation);
    block.lineSkip = lineSkip;
    // Three lines at a skip of 48 make 144; no lines make 0.
    block.height = lineSkip * static_cast<int>(block.lines.size());
    return block;
}

int ItemDrawing::LineStart(const TextLine& line, int width, Text::Align align) {
    switch (align) {
        case Text::Align::Left:
            return 0;
        case Text::Align::Center:
            // A line of 150 in a width of 200 starts at 25. A line wider than the width starts at
            // a negative offset.
            return (width - line.width) / 2;
        case Text::Align::Right:
            return width - line.width;
    }
    return 0;
}

WindowRect ItemDrawing::PlaceText(const ViewItem& item, const Letterbox& box, int width, int height,
                                  int padding) {
    const float s = item.scale;
    WindowRect placed;
    placed.w = static_cast<float>(width) * s;
    placed.h = static_cast<float>(height) * s;
    const float pad = static_cast<float>(padding) * s;
    const WindowRect area = ToWindow(item.rect, box);
    placed.x = area.x + (area.w - placed.w) / 2;
    // The width includes the padding on both sides, so the block is pushed out by one padding to
    // bring the text itself to the edge. With an area at x = 100 and 300 wide, a block of 120 with
    // padding 10 at scale 1 starts at 90 on the left, 290 on the right and 190 when centred.
    if (item.text->align == Text::Align::Left) {
        placed.x = area.x - pad;
    } else if (item.text->align == Text::Align::Right) {
        placed.x = area.x + area.w - placed.w + pad;
    }
    // Vertically the block is centred whatever the alignment, and a taller one overhangs equally
    // above and below.
    placed.y = area.y + (area.h - placed.h) / 2;
    return placed;
}

}  // namespace engine::view
