#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Engine.h"
#include "engine/view/KeyPress.h"
#include "engine/view/Letterbox.h"
#include "engine/view/PointerTaps.h"
#include "engine/view/SceneView.h"
#include "engine/view/TapSurface.h"

namespace engine {
struct Sprite;
}

namespace engine::web {

// The scene on the page's canvas (drawn by web/view.js), with the page's pointer and keys.
//
// Frame: `DispatchInput` (input phase) hands over the pointer presses and keys the page queued
// since the last frame; `Draw` (drawing phase) draws the scene when it shows something other than
// the last frame did. Drawing follows the window backend: sprites stretched over their rectangle
// and tinted by their colour, plain rectangles for images without a sprite, the grey copy of a
// sprite drawn over it with the grey's weight, canvas-group alpha on every picture and text under
// the group, texts laid out with the window's rich-text rules in the browser's fonts, all of it
// letterboxed into the canvas and clipped to the design.
class WebFrontEnd : public FrontEnd, public view::TapSurface {
public:
    WebFrontEnd();
    ~WebFrontEnd() override;
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    // The front end the page's events go to, or null.
    static WebFrontEnd* Current();

    void DispatchInput() override;
    void Draw() override;

    Button* ButtonAt(Vec2 design) override;
    std::vector<view::TapTarget> ReachableButtons() override;
    void SetKeyHandler(view::KeyHandler handler) override { m_keyHandler = std::move(handler); }

    // From the page: a pointer went down or up at a canvas pixel; a key was pressed; the canvas
    // changed size.
    void QueuePointer(bool down, float x, float y);
    void QueueKey(const view::KeyPress& press);
    void CanvasResized() { m_dirty = true; }
    // Drawn over the whole canvas, covering it, where the design leaves margins; null: the
    // margins take the bars colour.
    void SetMarginsPicture(const Sprite* picture) {
        m_margins = picture;
        m_dirty = true;
    }
    // Where a design point is on the canvas, in its pixels.
    Vec2 DesignToCanvas(Vec2 design) const { return CurrentLetterbox().ToWindow(design); }
    // Frames drawn so far (unchanged frames are not).
    std::uint64_t DrawnFrames() const { return m_drawn; }

private:
    struct PointerEvent {
        bool down = false;
        Vec2 pixel;
    };
    struct TextLayout {
        int id = 0;
        int width = 0;
        int height = 0;
        int padding = 0;
        long lastUsed = 0;
    };

    view::Letterbox CurrentLetterbox() const;
    view::AlphaProbe Probe();
    int SpriteId(const Sprite& sprite);
    void DrawMargins(const view::Letterbox& box);
    void DrawItem(const view::ViewItem& item, const view::Letterbox& box);
    void DrawImage(const view::ViewItem& item, const view::Letterbox& box);
    void DrawText(const view::ViewItem& item, const view::Letterbox& box);
    const TextLayout* LayOut(const view::ViewItem& item, const view::Letterbox& box);
    void ForgetUnusedTexts();
    void PrepareAhead(const view::Letterbox& box);
    void PointerDown(Vec2 pixel);
    void PointerUp(Vec2 pixel);

    std::vector<PointerEvent> m_pointer;
    std::vector<view::KeyPress> m_keys;
    view::KeyHandler m_keyHandler;
    view::PointerTaps m_taps{*this};
    bool m_dirty = true;
    std::uint64_t m_lastFingerprint = 0;
    std::uint64_t m_drawn = 0;
    long m_frame = 0;
    std::unordered_map<const Sprite*, int> m_spriteIds;
    // Sprites whose alpha taps test, as the page has been told.
    std::unordered_set<int> m_alphaTested;
    const Sprite* m_margins = nullptr;
    std::unordered_map<std::string, TextLayout> m_texts;
    int m_nextTextId = 1;
    // The letterbox scale the scene's looks were last prepared for.
    float m_preparedScale = 0;
};

}  // namespace engine::web
