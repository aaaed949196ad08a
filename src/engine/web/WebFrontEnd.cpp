// The scene drawn on the page's canvas, with the page's pointer and keys as input.
#include "engine/web/WebFrontEnd.h"

#include <emscripten.h>

#include <set>

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/HitTest.h"
#include "engine/view/ItemDrawing.h"

// The page side of the drawing lives in web/view.js as the global HexmergeView.
// clang-format off
EM_JS(int, hm_canvas_width, (), { return HexmergeView.canvasWidth(); });
EM_JS(int, hm_canvas_height, (), { return HexmergeView.canvasHeight(); });
EM_JS(void, hm_begin_frame, (float left, float top, float width, float height), {
    HexmergeView.beginFrame(left, top, width, height);
});
EM_JS(void, hm_end_frame, (), { HexmergeView.endFrame(); });
EM_JS(int, hm_needs_redraw, (), { return HexmergeView.needsRedraw() ? 1 : 0; });
EM_JS(void, hm_fill, (float x, float y, float w, float h, float r, float g, float b, float a), {
    HexmergeView.fill(x, y, w, h, r, g, b, a);
});
EM_JS(void, hm_register_sprite, (int id, const char* file), {
    HexmergeView.registerSprite(id, UTF8ToString(file));
});
EM_JS(void, hm_sprite_hit_tested, (int id), { HexmergeView.spriteHitTested(id); });
EM_JS(void, hm_prepare_tint, (int id, float r, float g, float b), {
    HexmergeView.prepareTint(id, r, g, b);
});
EM_JS(void, hm_sprite, (int id, int grey, float x, float y, float w, float h, float r, float g,
                        float b, float alpha), {
    HexmergeView.sprite(id, grey !== 0, x, y, w, h, r, g, b, alpha);
});
// A negative answer means the alpha is not known; `Probe` turns it into an empty optional.
EM_JS(float, hm_sprite_alpha, (int id, float u, float v), {
    return HexmergeView.spriteAlpha(id, u, v);
});
EM_JS(int, hm_measure_text, (const char* text, int pixelSize), {
    return HexmergeView.measureText(UTF8ToString(text), pixelSize);
});
EM_JS(int, hm_line_skip, (int pixelSize), { return HexmergeView.lineSkip(pixelSize); });
// `sizes` is a byte address while HEAP32 is indexed in 4-byte integers, hence the shift: address
// 4096 is index 1024. Array.from copies the numbers, so the page keeps no view of memory that the
// caller frees after the call.
EM_JS(void, hm_warm_fonts, (const int* sizes, int count), {
    HexmergeView.warmFonts(Array.from(HEAP32.subarray(sizes >> 2, (sizes >> 2) + count)));
});
EM_JS(void, hm_text_begin, (int id, int width, int height), {
    HexmergeView.textBegin(id, width, height);
});
EM_JS(void, hm_text_piece, (int id, const char* text, int pixelSize, int x, int y, float r,
                            float g, float b, float a, int outlinePixels, float or_, float og,
                            float ob, float oa), {
    HexmergeView.textPiece(id, UTF8ToString(text), pixelSize, x, y, [r, g, b, a], outlinePixels,
                           [or_, og, ob, oa]);
});
EM_JS(void, hm_text_draw, (int id, float x, float y, float w, float h, float alpha), {
    HexmergeView.textDraw(id, x, y, w, h, alpha);
});
EM_JS(void, hm_text_forget, (int id), { HexmergeView.textForget(id); });
// clang-format on

namespace engine::web {
namespace {

// Frames a text may go undrawn before the page forgets its picture.
constexpr long kUnusedFrames = 120;
const Color kBars{0.04f, 0.05f, 0.07f, 1};
const Color kBackdrop{0.12f, 0.16f, 0.22f, 1};

// The page's events arrive through plain C functions that carry no object, so they find the front
// end here. The one constructed last takes the place.
WebFrontEnd* s_current = nullptr;

using view::ItemDrawing;
using view::WindowRect;

// The colour's own alpha is not used; the caller gives the alpha to draw with.
void Fill(const WindowRect& r, Color color, float alpha) {
    hm_fill(r.x, r.y, r.w, r.h, color.r, color.g, color.b, alpha);
}

// What the scene, shown or not yet, draws: its texts' font sizes, and its sprites shown in a
// colour.
struct SceneLooks {
    std::set<int> fontSizes;
    std::vector<const Image*> tintedImages;
};

// Walks the whole subtree without asking whether an object is active, so looks that appear later
// are gathered too. The images are kept as pointers into the scene, so the result must be used
// before the scene changes.
void CollectLooks(const GameObject& object, SceneLooks& looks) {
    if (const auto* text = object.GetComponent<Text>()) {
        looks.fontSizes.insert(text->fontSize);
    }
    // A sprite shown in full white needs no tinted copy. One component below 1 is enough to need
    // it: {1, 0.5, 1} is collected, {1, 1, 1} is not.
    if (const auto* image = object.GetComponent<Image>();
        image != nullptr && image->sprite != nullptr &&
        (image->color.r < 1 || image->color.g < 1 || image->color.b < 1)) {
        looks.tintedImages.push_back(image);
    }
    for (const GameObject* child : object.children()) {
        CollectLooks(*child, looks);
    }
}

}  // namespace

WebFrontEnd::WebFrontEnd() {
    s_current = this;
}

WebFrontEnd::~WebFrontEnd() {
    // A newer front end may have taken the place already; clearing it then would cut that one off
    // from the page's events.
    if (s_current == this) {
        s_current = nullptr;
    }
}

WebFrontEnd* WebFrontEnd::Current() {
    return s_current;
}

// Measured from the canvas at each call and not stored, so taps and drawing follow a resize
// without further bookkeeping.
view::Letterbox WebFrontEnd::CurrentLetterbox() const {
    return view::Letterbox::Fit(hm_canvas_width(), hm_canvas_height());
}

// Gives a sprite its number on the page, registering its file the first time. Sprites are told
// apart by address, so a sprite must stay at its address while this front end is in use. Entries
// are not removed, which is why size + 1 gives a fresh number: 1, 2, 3 and so on.
int WebFrontEnd::SpriteId(const Sprite& sprite) {
    const auto found = m_spriteIds.find(&sprite);
    if (found != m_spriteIds.end()) {
        return found->second;
    }
    const int id = static_cast<int>(m_spriteIds.size()) + 1;
    m_spriteIds.emplace(&sprite, id);
    hm_register_sprite(id, sprite.file.string().c_str());
    return id;
}

// The probe holds `this` and may register a sprite when asked about it, so it must not outlive the
// front end.
view::AlphaProbe WebFrontEnd::Probe() {
    return [this](const Sprite& sprite, Vec2 fraction) -> std::optional<float> {
        const float alpha = hm_sprite_alpha(SpriteId(sprite), fraction.x, fraction.y);
        if (alpha < 0) {
            return std::nullopt;
        }
        return alpha;
    };
}

Button* WebFrontEnd::ButtonAt(Vec2 design) {
    // The margins around the design belong to no button, even if an object reaches out into them.
    if (!view::Letterbox::OnDesign(design)) {
        return nullptr;
    }
    return view::HitTest::ButtonAt(view::SceneView::Collect(), design, Probe());
}

std::vector<view::TapTarget> WebFrontEnd::ReachableButtons() {
    return view::HitTest::Reachable(view::SceneView::Collect(), Probe());
}

void WebFrontEnd::QueuePointer(bool down, float x, float y) {
    m_pointer.push_back({down, {x, y}});
}

void WebFrontEnd::QueueKey(const view::KeyPress& press) {
    m_keys.push_back(press);
}

void WebFrontEnd::PointerDown(Vec2 pixel) {
    // The pixel is converted with the letterbox of the moment the event is dispatched, not of the
    // moment it was queued.
    m_taps.Down(CurrentLetterbox().ToDesign(pixel));
}

void WebFrontEnd::PointerUp(Vec2 pixel) {
    m_taps.Up(CurrentLetterbox().ToDesign(pixel));
}

void WebFrontEnd::DispatchInput() {
    // The queue is taken out before any event is handled, so whatever a handler queues waits for
    // the next call and does not disturb this loop. The clear is needed because a moved-from
    // vector is not guaranteed to be empty.
    const std::vector<PointerEvent> pointer = std::move(m_pointer);
    m_pointer.clear();
    for (const PointerEvent& event : pointer) {
        if (event.down) {
            PointerDown(event.pixel);
        } else {
            PointerUp(event.pixel);
        }
    }
    // Keys come after all pointer events of the frame; the order between a tap and a key that
    // arrived in the same frame is not kept.
    const std::vector<view::KeyPress> keys = std::move(m_keys);
    m_keys.clear();
    for (const view::KeyPress& press : keys) {
        // Checked for each press, since handling one may replace or remove the handler. Without a
        // handler the presses are dropped, not saved up.
        if (m_keyHandler) {
            m_keyHandler(press);
        }
    }
}

// The picture covers the canvas whatever its shape, centred, its aspect kept; the design is
// drawn over its middle afterwards.
void WebFrontEnd::DrawMargins(const view::Letterbox& box) {
    const float width = static_cast<float>(box.windowWidth);
    const float height = static_cast<float>(box.windowHeight);
    // A picture without a usable size cannot be scaled to cover the canvas, so the bars colour
    // stands in for it.
    if (m_margins == nullptr || m_margins->width <= 0 || m_margins->height <= 0) {
        Fill({0, 0, width, height}, kBars, 1);
        return;
    }
    const WindowRect cover = ItemDrawing::Cover(box, m_margins->width, m_margins->height);
    // The bars colour goes under the picture too, and shows wherever the picture does not paint.
    Fill({0, 0, width, height}, kBars, 1);
    hm_sprite(SpriteId(*m_margins), 0, cover.x, cover.y, cover.w, cover.h, 1, 1, 1, 1);
}

void WebFrontEnd::Draw() {
    // Counts calls, including those that draw nothing; the age of unused texts is measured in it.
    // `m_drawn` counts the frames really drawn.
    ++m_frame;
    const std::vector<view::ViewItem> items = view::SceneView::Collect();
    const std::uint64_t fingerprint = view::SceneView::Fingerprint(items);
    // Pictures are decoded beside the game: one that a frame had to leave out shows in the next.
    if (!m_dirty && fingerprint == m_lastFingerprint && hm_needs_redraw() == 0) {
        return;
    }
    const view::Letterbox box = CurrentLetterbox();
    // The prepared scale starts at 0, so the first drawn frame prepares; later it happens when the
    // scale changes, because the fonts' pixel sizes depend on it.
    if (box.scale != m_preparedScale) {
        PrepareAhead(box);
    }
    hm_begin_frame(box.left, box.top, kLayoutWidth * box.scale, kLayoutHeight * box.scale);
    DrawMargins(box);
    // The order matters: margins picture, then the backdrop over its middle, then the items in the
    // order they were collected, later ones on top.
    Fill({box.left, box.top, kLayoutWidth * box.scale, kLayoutHeight * box.scale}, kBackdrop, 1);
    for (const view::ViewItem& item : items) {
        DrawItem(item, box);
    }
    hm_end_frame();
    // Must follow the items: drawing a text marks it as used in this frame. After 300 unchanged
    // frames the texts still on screen would otherwise look too old and be dropped.
    ForgetUnusedTexts();
    m_lastFingerprint = fingerprint;
    m_dirty = false;
    ++m_drawn;
}

// The first text of a font size waits for the browser to find its fonts at that size, and the
// first sprite of a colour for its tinted copy: for what the scene holds, shown or not yet, both
// are done between frames instead.
void WebFrontEnd::PrepareAhead(const view::Letterbox& box) {
    SceneLooks looks;
    for (const GameObject* root : Scene::Roots()) {
        CollectLooks(*root, looks);
    }
    std::vector<int> pixelSizes;
    for (const int fontSize : looks.fontSizes) {
        pixelSizes.push_back(ItemDrawing::PixelSizeOf(fontSize, box));
    }
    hm_warm_fonts(pixelSizes.data(), static_cast<int>(pixelSizes.size()));
    for (const Image* image : looks.tintedImages) {
        hm_prepare_tint(SpriteId(*image->sprite), image->color.r, image->color.g, image->color.b);
    }
    // Remembered so that the following frames at this scale skip the walk through the scene.
    m_preparedScale = box.scale;
}

void WebFrontEnd::DrawItem(const view::ViewItem& item, const view::Letterbox& box) {
    // On an object that has both, the text goes over the image.
    if (item.image != nullptr) {
        DrawImage(item, box);
    }
    if (item.text != nullptr) {
        DrawText(item, box);
    }
}

void WebFrontEnd::DrawImage(const view::ViewItem& item, const view::Letterbox& box) {
    const Image& image = *item.image;
    const view::ImageDrawing drawing = ItemDrawing::ImageOf(item, box);
    if (!drawing.visible) {
        return;
    }
    const WindowRect& rect = drawing.rect;
    // An image without a sprite is a plain rectangle, and needs no number on the page.
    if (image.sprite == nullptr) {
        Fill(rect, drawing.fill, drawing.alpha);
        return;
    }
    const int id = SpriteId(*image.sprite);
    // `insert(...).second` is true the first time a number goes in, so the page is told once per
    // sprite however many images share it. The threshold is looked at on each draw, so one set
    // later is still noticed.
    if (image.alphaHitTestMinimumThreshold > 0 && m_alphaTested.insert(id).second) {
        hm_sprite_hit_tested(id);
    }
    // Both copies may be wanted in one frame; the coloured one must come first, as the grey one is
    // laid over it with its own alpha.
    if (drawing.colouredSprite) {
        hm_sprite(id, 0, rect.x, rect.y, rect.w, rect.h, image.color.r, image.color.g,
                  image.color.b, drawing.alpha);
    }
    if (drawing.greySprite) {
        const Color grey = drawing.greyTint;
        hm_sprite(id, 1, rect.x, rect.y, rect.w, rect.h, grey.r, grey.g, grey.b, drawing.greyAlpha);
    }
}

// Laid out at the canvas's pixel size and scaled with the object, as the window does, so a scale
// animation does not lay the text out again every frame.
const WebFrontEnd::TextLayout* WebFrontEnd::LayOut(const view::ViewItem& item,
                                                   const view::Letterbox& box) {
    const view::TextLook look = ItemDrawing::TextLookOf(item, box);
    const std::string key = ItemDrawing::KeyOf(look);
    // Texts with the same key share one layout and one picture on the page. Finding it renews
    // `lastUsed`, which keeps it from being forgotten.
    if (auto found = m_texts.find(key); found != m_texts.end()) {
        found->second.lastUsed = m_frame;
        return &found->second;
    }
    const int size = look.pixelSize;
    const view::TextBlock block = ItemDrawing::LayOut(
        look, [size](const std::string& piece) { return hm_measure_text(piece.c_str(), size); },
        hm_line_skip(size));
    // Nothing is stored for an empty text and no number is used up; `DrawText` takes the null as
    // nothing to draw.
    if (block.Empty()) {
        return nullptr;
    }
    TextLayout layout;
    layout.id = m_nextTextId++;
    // The outline reaches beyond the letters, so the picture gets room for it on all sides: a
    // block of 100 by 40 with an outline of 3 becomes a picture of 106 by 46, its text starting 3
    // pixels in.
    layout.padding = look.outline ? look.outlinePixels : 0;
    layout.width = block.width + 2 * layout.padding;
    layout.height = block.height + 2 * layout.padding;
    layout.lastUsed = m_frame;
    const Color outlineColor = block.outlineColor;
    hm_text_begin(layout.id, layout.width, layout.height);
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const view::TextLine& line = block.lines[l];
        const int x0 = ItemDrawing::LineStart(line, block.width, look.align) + layout.padding;
        // With a line skip of 30 and a padding of 3, the lines start at 3, 33 and 63.
        const int y = static_cast<int>(l) * block.lineSkip + layout.padding;
        for (const view::LinePiece& piece : line.pieces) {
            // An outline width of 0 is how the page learns that there is none; the outline colour
            // is passed either way.
            hm_text_piece(layout.id, piece.text.c_str(), size, x0 + piece.x, y, piece.color.r,
                          piece.color.g, piece.color.b, piece.color.a,
                          look.outline ? look.outlinePixels : 0, outlineColor.r, outlineColor.g,
                          outlineColor.b, outlineColor.a);
        }
    }
    // The pointer stays good while other texts are added, since an unordered_map does not move its
    // elements when it grows. Erasing ends it, and that happens in `ForgetUnusedTexts`, after the
    // items are drawn.
    return &m_texts.emplace(key, layout).first->second;
}

void WebFrontEnd::DrawText(const view::ViewItem& item, const view::Letterbox& box) {
    if (!ItemDrawing::ShowsText(item)) {
        return;
    }
    const TextLayout* layout = LayOut(item, box);
    if (layout == nullptr) {
        return;
    }
    const WindowRect placed =
        ItemDrawing::PlaceText(item, box, layout->width, layout->height, layout->padding);
    // The item's alpha goes with this call and not into the pieces of the picture.
    hm_text_draw(layout->id, placed.x, placed.y, placed.w, placed.h, item.alpha);
}

void WebFrontEnd::ForgetUnusedTexts() {
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // A text last used in frame 100 is kept in frame 220 and goes in a frame from 221 on.
        if (m_frame - it->second.lastUsed > kUnusedFrames) {
            // The page is told first, while the entry that holds the number still exists. A later
            // use of the same text lays it out again under a new number.
            hm_text_forget(it->second.id);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::web

// The page's events (web/view.js), in canvas pixels; they wait for the next frame's input phase.
extern "C" {

EMSCRIPTEN_KEEPALIVE void hexmerge_pointer(int down, float x, float y) {
    // Events that arrive while no front end exists are dropped.
    if (auto* frontEnd = engine::web::WebFrontEnd::Current()) {
        frontEnd->QueuePointer(down != 0, x, y);
    }
}

// `key` is the position of the key in engine::view::Key; `character` a lower-case letter or a
// digit for Key::Character.
EMSCRIPTEN_KEEPALIVE void hexmerge_key(int key, int character, int shift, int repeat) {
    auto* frontEnd = engine::web::WebFrontEnd::Current();
    // The number is checked before the cast, so that no value outside the enumeration gets in;
    // `Key::Other` is the highest accepted.
    if (frontEnd == nullptr || key < 0 || key > static_cast<int>(engine::view::Key::Other)) {
        return;
    }
    engine::view::KeyPress press;
    press.key = static_cast<engine::view::Key>(key);
    press.character = static_cast<char>(character);
    press.shift = shift != 0;
    press.repeat = repeat != 0;
    frontEnd->QueueKey(press);
}

EMSCRIPTEN_KEEPALIVE void hexmerge_canvas_resized() {
    if (auto* frontEnd = engine::web::WebFrontEnd::Current()) {
        // The new size is not passed along: this forces the next `Draw`, which reads it from the
        // canvas.
        frontEnd->CanvasResized();
    }
}
}
