// The scene drawn on the page's canvas, with the page's pointer and keys as input.
#include "engine/web/WebFrontEnd.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/ColorFilter.h"
#include "engine/view/HitTest.h"
#include "engine/view/RichText.h"

// The page side of the drawing lives in web/view.js as the global HexmergeView.
// clang-format off
EM_JS(int, hm_canvas_width, (), { return HexmergeView.canvasWidth(); });
EM_JS(int, hm_canvas_height, (), { return HexmergeView.canvasHeight(); });
EM_JS(void, hm_begin_frame, (float left, float top, float width, float height), {
    HexmergeView.beginFrame(left, top, width, height);
});
EM_JS(void, hm_end_frame, (), { HexmergeView.endFrame(); });
EM_JS(void, hm_fill, (float x, float y, float w, float h, float r, float g, float b, float a), {
    HexmergeView.fill(x, y, w, h, r, g, b, a);
});
EM_JS(void, hm_register_sprite, (int id, const char* file), {
    HexmergeView.registerSprite(id, UTF8ToString(file));
});
EM_JS(void, hm_sprite, (int id, int grey, float x, float y, float w, float h, float r, float g,
                        float b, float alpha), {
    HexmergeView.sprite(id, grey !== 0, x, y, w, h, r, g, b, alpha);
});
EM_JS(float, hm_sprite_alpha, (int id, float u, float v), {
    return HexmergeView.spriteAlpha(id, u, v);
});
EM_JS(int, hm_measure_text, (const char* text, int pixelSize), {
    return HexmergeView.measureText(UTF8ToString(text), pixelSize);
});
EM_JS(int, hm_line_skip, (int pixelSize), { return HexmergeView.lineSkip(pixelSize); });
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

WebFrontEnd* s_current = nullptr;

struct WindowRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

WindowRect ToWindow(const view::DesignRect& rect, const view::Letterbox& box) {
    const Vec2 topLeft = box.ToWindow({rect.Left(), rect.Top()});
    return {topLeft.x, topLeft.y, rect.size.x * box.scale, rect.size.y * box.scale};
}

void Fill(const WindowRect& r, Color color, float alpha) {
    hm_fill(r.x, r.y, r.w, r.h, color.r, color.g, color.b, alpha);
}

float SaturationOf(const std::shared_ptr<Material>& material) {
    return view::ColorFilter::SaturationOf(material.get());
}

int LineStart(const view::TextLine& line, int width, Text::Align align) {
    switch (align) {
        case Text::Align::Left:
            return 0;
        case Text::Align::Center:
            return (width - line.width) / 2;
        case Text::Align::Right:
            return width - line.width;
    }
    return 0;
}

struct TextLook {
    int pixelSize = 1;
    int wrapWidth = 1;
    bool outline = false;
    int outlinePixels = 0;
    Color outlineColor;
    float saturation = 1;
};

std::string KeyOf(const Text& text, const TextLook& look) {
    char numbers[256];
    std::snprintf(
        numbers, sizeof numbers, "%d|%d|%d|%d|%d|%d|%.3f|%.3f,%.3f,%.3f,%.3f|%.3f,%.3f,%.3f,%.3f|",
        text.richText ? 1 : 0, look.pixelSize, look.wrapWidth, static_cast<int>(text.align),
        look.outline ? 1 : 0, look.outlinePixels, look.saturation, text.color.r, text.color.g,
        text.color.b, text.color.a, look.outlineColor.r, look.outlineColor.g, look.outlineColor.b,
        look.outlineColor.a);
    return numbers + text.text;
}

}  // namespace

WebFrontEnd::WebFrontEnd() {
    s_current = this;
}

WebFrontEnd::~WebFrontEnd() {
    if (s_current == this) {
        s_current = nullptr;
    }
}

WebFrontEnd* WebFrontEnd::Current() {
    return s_current;
}

view::Letterbox WebFrontEnd::CurrentLetterbox() const {
    return view::Letterbox::Fit(hm_canvas_width(), hm_canvas_height());
}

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
    m_pointerDown = true;
    m_pressed = ButtonAt(CurrentLetterbox().ToDesign(pixel));
}

// A tap is a press and a release on the same button, as on a phone: sliding off cancels it.
void WebFrontEnd::PointerUp(Vec2 pixel) {
    if (!m_pointerDown) {
        return;
    }
    m_pointerDown = false;
    Button* pressed = m_pressed;
    m_pressed = nullptr;
    if (pressed != nullptr && ButtonAt(CurrentLetterbox().ToDesign(pixel)) == pressed) {
        pressed->Tap();
    }
}

void WebFrontEnd::DispatchInput() {
    const std::vector<PointerEvent> pointer = std::move(m_pointer);
    m_pointer.clear();
    for (const PointerEvent& event : pointer) {
        if (event.down) {
            PointerDown(event.pixel);
        } else {
            PointerUp(event.pixel);
        }
    }
    const std::vector<view::KeyPress> keys = std::move(m_keys);
    m_keys.clear();
    for (const view::KeyPress& press : keys) {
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
    if (m_margins == nullptr || m_margins->width <= 0 || m_margins->height <= 0) {
        Fill({0, 0, width, height}, kBars, 1);
        return;
    }
    const float scale = std::max(width / static_cast<float>(m_margins->width),
                                 height / static_cast<float>(m_margins->height));
    const float w = static_cast<float>(m_margins->width) * scale;
    const float h = static_cast<float>(m_margins->height) * scale;
    Fill({0, 0, width, height}, kBars, 1);
    hm_sprite(SpriteId(*m_margins), 0, (width - w) / 2, (height - h) / 2, w, h, 1, 1, 1, 1);
}

void WebFrontEnd::Draw() {
    ++m_frame;
    const std::vector<view::ViewItem> items = view::SceneView::Collect();
    const std::uint64_t fingerprint = view::SceneView::Fingerprint(items);
    if (!m_dirty && fingerprint == m_lastFingerprint) {
        return;
    }
    const view::Letterbox box = CurrentLetterbox();
    hm_begin_frame(box.left, box.top, kLayoutWidth * box.scale, kLayoutHeight * box.scale);
    DrawMargins(box);
    Fill({box.left, box.top, kLayoutWidth * box.scale, kLayoutHeight * box.scale}, kBackdrop, 1);
    for (const view::ViewItem& item : items) {
        DrawItem(item, box);
    }
    hm_end_frame();
    ForgetUnusedTexts();
    m_lastFingerprint = fingerprint;
    m_dirty = false;
    ++m_drawn;
}

void WebFrontEnd::DrawItem(const view::ViewItem& item, const view::Letterbox& box) {
    if (item.image != nullptr) {
        DrawImage(item, box);
    }
    if (item.text != nullptr) {
        DrawText(item, box);
    }
}

void WebFrontEnd::DrawImage(const view::ViewItem& item, const view::Letterbox& box) {
    const Image& image = *item.image;
    const float alpha = image.color.a * item.alpha;
    if (alpha <= 0 || item.rect.size.x <= 0 || item.rect.size.y <= 0) {
        return;
    }
    const float saturation = SaturationOf(image.material);
    const WindowRect rect = ToWindow(item.rect, box);
    if (image.sprite == nullptr) {
        Fill(rect, view::ColorFilter::Desaturate(image.color, saturation), alpha);
        return;
    }
    const int id = SpriteId(*image.sprite);
    if (saturation > 0) {
        hm_sprite(id, 0, rect.x, rect.y, rect.w, rect.h, image.color.r, image.color.g,
                  image.color.b, alpha);
    }
    if (saturation < 1) {
        const Color grey = view::ColorFilter::Desaturate(image.color, 0);
        const float weight = saturation > 0 ? 1 - saturation : 1;
        hm_sprite(id, 1, rect.x, rect.y, rect.w, rect.h, grey.r, grey.g, grey.b, alpha * weight);
    }
}

// Laid out at the canvas's pixel size and scaled with the object, as the window does, so a scale
// animation does not lay the text out again every frame.
const WebFrontEnd::TextLayout* WebFrontEnd::LayOut(const view::ViewItem& item,
                                                   const view::Letterbox& box) {
    const Text& text = *item.text;
    const auto* outline = item.object->GetComponent<Outline>();
    TextLook look;
    look.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * box.scale)));
    look.wrapWidth = std::max(1, static_cast<int>(std::lround(item.object->size().x * box.scale)));
    look.outline = outline != nullptr && outline->enabled() && text.material == nullptr;
    if (look.outline) {
        look.outlineColor = outline->color;
        look.outlinePixels =
            std::max(1, static_cast<int>(std::lround(outline->distance * box.scale)));
    }
    look.saturation = SaturationOf(text.material);
    const std::string key = KeyOf(text, look);
    if (auto found = m_texts.find(key); found != m_texts.end()) {
        found->second.lastUsed = m_frame;
        return &found->second;
    }
    std::vector<view::TextRun> runs = view::RichText::Parse(text.text, text.color, text.richText);
    for (view::TextRun& run : runs) {
        run.color = view::ColorFilter::Desaturate(run.color, look.saturation);
    }
    const int size = look.pixelSize;
    const std::vector<view::TextLine> lines = view::RichText::BreakLines(
        runs, look.wrapWidth,
        [size](const std::string& piece) { return hm_measure_text(piece.c_str(), size); });
    int width = 0;
    for (const view::TextLine& line : lines) {
        width = std::max(width, line.width);
    }
    const int lineSkip = hm_line_skip(size);
    const int height = lineSkip * static_cast<int>(lines.size());
    if (width == 0 || height == 0) {
        return nullptr;
    }
    TextLayout layout;
    layout.id = m_nextTextId++;
    layout.padding = look.outline ? look.outlinePixels : 0;
    layout.width = width + 2 * layout.padding;
    layout.height = height + 2 * layout.padding;
    layout.lastUsed = m_frame;
    const Color outlineColor = view::ColorFilter::Desaturate(look.outlineColor, look.saturation);
    hm_text_begin(layout.id, layout.width, layout.height);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const int x0 = LineStart(lines[l], width, text.align) + layout.padding;
        const int y = static_cast<int>(l) * lineSkip + layout.padding;
        for (const view::LinePiece& piece : lines[l].pieces) {
            hm_text_piece(layout.id, piece.text.c_str(), size, x0 + piece.x, y, piece.color.r,
                          piece.color.g, piece.color.b, piece.color.a,
                          look.outline ? look.outlinePixels : 0, outlineColor.r, outlineColor.g,
                          outlineColor.b, outlineColor.a);
        }
    }
    return &m_texts.emplace(key, layout).first->second;
}

void WebFrontEnd::DrawText(const view::ViewItem& item, const view::Letterbox& box) {
    if (item.alpha <= 0 || item.scale <= 0 || item.text->text.empty()) {
        return;
    }
    const TextLayout* layout = LayOut(item, box);
    if (layout == nullptr) {
        return;
    }
    const float s = item.scale;
    const float w = static_cast<float>(layout->width) * s;
    const float h = static_cast<float>(layout->height) * s;
    const float pad = static_cast<float>(layout->padding) * s;
    const WindowRect area = ToWindow(item.rect, box);
    float x = area.x + (area.w - w) / 2;
    if (item.text->align == Text::Align::Left) {
        x = area.x - pad;
    } else if (item.text->align == Text::Align::Right) {
        x = area.x + area.w - w + pad;
    }
    hm_text_draw(layout->id, x, area.y + (area.h - h) / 2, w, h, item.alpha);
}

void WebFrontEnd::ForgetUnusedTexts() {
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (m_frame - it->second.lastUsed > kUnusedFrames) {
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
    if (auto* frontEnd = engine::web::WebFrontEnd::Current()) {
        frontEnd->QueuePointer(down != 0, x, y);
    }
}

// `key` is the position of the key in engine::view::Key; `character` a lower-case letter or a
// digit for Key::Character.
EMSCRIPTEN_KEEPALIVE void hexmerge_key(int key, int character, int shift, int repeat) {
    auto* frontEnd = engine::web::WebFrontEnd::Current();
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
        frontEnd->CanvasResized();
    }
}
}
