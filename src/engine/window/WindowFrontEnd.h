#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/view/HitTest.h"
#include "engine/view/KeyPress.h"
#include "engine/view/Letterbox.h"
#include "engine/view/PointerTaps.h"
#include "engine/view/TapSurface.h"
#include "engine/window/DamageTracker.h"
#include "engine/window/FontLookup.h"
#include "engine/window/FrameClock.h"
#include "engine/window/FrameImage.h"
#include "engine/window/RendererPick.h"
#include "engine/window/SceneRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine::window {

using view::AlphaProbe;
using view::HitTest;
using view::Key;
using view::KeyHandler;
using view::KeyPress;
using view::Letterbox;
using view::SceneView;
using view::TapTarget;
using view::ViewItem;

class SpriteCache;
class TextRenderer;

// Gives the windows to come the desktop's name for the program (its .desktop file's name without
// the extension), so the desktop shows them under the program's entry and icon; the user's own
// setting wins. It writes the environment, which no other thread may read meanwhile: call it
// before starting any (FindFontInBackground reads it). Not called: SDL's default.
void NameApplication(const std::string& appId);

struct WindowOptions {
    std::string title = "hexmerge";
    bool fullscreen = false;
    // 0 x 0: a portrait window as large as 540 x 960 that fits the display.
    int width = 0;
    int height = 0;
    // No window at all: the frames are drawn in memory at width x height by the software
    // renderer (screenshots, machines without a display).
    bool offscreen = false;
    std::filesystem::path font;  // empty: texts are not drawn, unless a font search is given
    // A font lookup still running (see FindFontInBackground), used in place of `font`: the
    // first text drawn waits for its answer; no font found: texts are not drawn.
    std::shared_future<FontFound> fontSearch;
    std::filesystem::path icon;  // empty: the system's default icon
    // A picture that fills the window behind the design, scaled to cover it and centred, so a
    // window of another shape shows it in its margins; empty: the margins are plain.
    std::filesystem::path margins;
    // The picture the first frame shows, read on another thread while the window opens and the
    // scene is built; empty: none.
    std::filesystem::path firstPicture;
    // The smallest window the player can make (window coordinates); 0: a quarter of the default.
    int minimumWidth = 0;
    int minimumHeight = 0;
    // Sleep out the rest of a frame that did not wait for the display; off for tests and
    // measurements, which run frames as fast as they can.
    bool holdFrameRate = true;
    // Off: frames are not drawn, only captured; a screenshot needs no frame before its own.
    bool drawFrames = true;
    // A window's renderer (frames in memory always use the software one).
    RendererChoice renderer = RendererChoice::Automatic;
    SceneRenderer::Colors colors;
};

// The scene in a window: draws every frame, turns clicks and touches into button taps and hands
// keys to the key handler.
//
// Frame: `DispatchInput` (input phase) reads the window's events; `Draw` (drawing phase) draws
// the scene and presents it, on the display's vertical sync where the renderer has it. When the
// scene shows exactly what the last presented frame showed, `Draw` presents nothing and waits out
// the frame instead, so a game at rest costs almost no processor time. With the software
// renderer, whose frame stays in the window, only the areas that changed are drawn again.
class WindowFrontEnd : public FrontEnd, public view::TapSurface {
public:
    // Starts SDL's video, images and fonts and opens the window; null with `error` set on failure.
    static std::unique_ptr<WindowFrontEnd> Open(const WindowOptions& options, std::string* error);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    void DispatchInput() override;
    void Draw() override;

    void SetKeyHandler(KeyHandler handler) override { m_keyHandler = std::move(handler); }
    // Called with the path of every file dropped onto the window.
    void SetFileDropHandler(std::function<void(const std::string& path)> handler) {
        m_fileDropHandler = std::move(handler);
    }
    // The window was closed (or the system asked the program to quit).
    bool QuitRequested() const { return m_quit; }
    // Seconds of real time since the previous frame, capped (see FrameClock).
    float NextFrameTime() { return m_clock.Tick(); }

    // Where the design is in the window's pixels now.
    Letterbox CurrentLetterbox() const;
    // Where a design point is in window coordinates as mouse events give them (which differ
    // from pixels on a HiDPI display).
    Vec2 DesignToPointer(Vec2 design) const;
    // The button a tap at a design point reaches now, or null.
    Button* ButtonAt(Vec2 design) override;
    // The buttons a tap on their own centre reaches now, in drawing order.
    std::vector<TapTarget> ReachableButtons() override;
    // Draws the scene as it is now and reads the frame back.
    FrameImage Capture();
    // Reads back the frame as the last Draw left it, without drawing (meaningful for the
    // software renderer, whose frame stays in place).
    FrameImage LastFrame();
    // Renders and presents whatever the scene shows, even an unchanged frame.
    void Redraw();
    // The number of frames drawn and presented so far (unchanged frames are not).
    std::uint64_t PresentedFrames() const { return m_presented; }
    const char* RendererName() const;
    // The bytes of pixels the window keeps for pictures and for texts, beside its frame.
    std::size_t PictureBytes() const;
    std::size_t TextBytes() const;

private:
    WindowFrontEnd() = default;
    bool Create(const WindowOptions& options, std::string* error);
    bool CreateRenderer(const WindowOptions& options, std::string* error);
    void CreateWindowRenderer(RendererChoice choice);
    void Handle(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void PointerDown(Vec2 pixel);
    void PointerUp(Vec2 pixel);
    Vec2 PointerToPixel(int x, int y) const;
    AlphaProbe Probe();
    // Draws what changed since the last frame drawn (all of it when `whole`); answers the areas
    // drawn.
    std::vector<PixelRect> Render(const std::vector<ViewItem>& items, bool whole);
    // Shows the frame drawn in `areas` (the last Render's) on the display.
    void Present(const std::vector<PixelRect>& areas);
    void WaitOutFrame();
    void ReadAhead();
    void KeepTextsAhead();
    void ToggleFullscreen();

    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;  // offscreen frames
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_margins = nullptr;
    std::unique_ptr<SpriteCache> m_sprites;
    std::unique_ptr<TextRenderer> m_texts;
    std::unique_ptr<SceneRenderer> m_sceneRenderer;
    KeyHandler m_keyHandler;
    std::function<void(const std::string& path)> m_fileDropHandler;
    FrameClock m_clock;
    view::PointerTaps m_taps{*this};
    bool m_quit = false;
    bool m_dirty = true;  // the window needs drawing whatever the scene shows
    bool m_vsync = false;
    // The software renderer keeps the last frame in the window, so only changes are drawn.
    bool m_drawsChangesOnly = false;
    DamageTracker m_damage;
    bool m_offscreen = false;
    bool m_holdFrameRate = true;
    bool m_drawFrames = true;
    std::uint64_t m_lastFingerprint = 0;
    std::uint64_t m_frameStart = 0;  // performance-counter time the current frame began
    std::uint64_t m_presented = 0;
    bool m_readAheadQueued = false;
    int m_idleFramesToTextScan = 0;
    bool m_sdlStarted = false;
    bool m_ttfStarted = false;
};

}  // namespace engine::window
