// The scene in an SDL window: drawing each frame, and clicks, touches and keys as input.
#include "engine/window/WindowFrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/SceneView.h"
#include "engine/window/SpriteCache.h"
#include "engine/window/TextRenderer.h"

namespace engine::window {
namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// Of the display's usable height, what the window may take when the default does not fit.
constexpr float kDisplayShare = 0.9f;
constexpr int kFallbackRefreshRate = 60;
// Frames at rest between two looks for the texts to draw ahead.
constexpr int kTextScanFrames = 60;
// How long a frame at rest draws texts ahead, once it has drawn one.
constexpr double kTextsAheadSeconds = 0.001;

bool IsSoftwareOnlyDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// A portrait window of the design's aspect, 540 x 960 unless the display is smaller.
void DefaultWindowSize(int* width, int* height) {
    int h = kDefaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        h = std::min(h, static_cast<int>(static_cast<float>(usable.h) * kDisplayShare));
    }
    *height = h;
    *width = h * kDefaultWidth / kDefaultHeight;
}

// The design's scale in the window to be opened, before it is: at the size asked for, or at the
// default one (a smaller display, or a high-density one, makes the real scale differ).
float ExpectedPixelScale(const WindowOptions& options) {
    const bool sized = options.width > 0 && options.height > 0;
    return Letterbox::Fit(sized ? options.width : kDefaultWidth,
                          sized ? options.height : kDefaultHeight)
        .scale;
}

KeyPress ToKeyPress(const SDL_KeyboardEvent& event) {
    KeyPress press;
    press.shift = (event.keysym.mod & KMOD_SHIFT) != 0;
    press.repeat = event.repeat != 0;
    const SDL_Keycode code = event.keysym.sym;
    switch (code) {
        case SDLK_UP:
            press.key = Key::Up;
            break;
        case SDLK_DOWN:
            press.key = Key::Down;
            break;
        case SDLK_LEFT:
            press.key = Key::Left;
            break;
        case SDLK_RIGHT:
            press.key = Key::Right;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            press.key = Key::Enter;
            break;
        case SDLK_SPACE:
            press.key = Key::Space;
            break;
        case SDLK_ESCAPE:
            press.key = Key::Escape;
            break;
        case SDLK_TAB:
            press.key = Key::Tab;
            break;
        default:
            if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) {
                press.key = Key::Character;
                press.character = static_cast<char>(code);
            } else if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
                press.key = Key::Character;
                press.character = static_cast<char>('1' + (code - SDLK_KP_1));
            }
            break;
    }
    return press;
}

void CollectSprites(const GameObject& object, std::vector<const Sprite*>* sprites) {
    for (const auto& component : object.components()) {
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            sprites->push_back(image->sprite);
        }
    }
    for (const GameObject* child : object.children()) {
        CollectSprites(*child, sprites);
    }
}

// Every picture of the scene, shown or hidden.
std::vector<const Sprite*> SceneSprites() {
    std::vector<const Sprite*> sprites;
    for (const GameObject* root : Scene::Roots()) {
        CollectSprites(*root, &sprites);
    }
    return sprites;
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const WindowOptions& options,
                                                     std::string* error) {
    std::unique_ptr<WindowFrontEnd> frontEnd(new WindowFrontEnd());
    if (!frontEnd->Create(options, error)) {
        return nullptr;
    }
    return frontEnd;
}

void NameApplication(const std::string& appId) {
    // Read by SDL's X11 and Wayland drivers when the window is made.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

bool WindowFrontEnd::Create(const WindowOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Frames are paced by the window itself; the screen saver may run while nobody plays.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    // Set up once here, before a thread of its own reads the first frame's picture meanwhile.
    IMG_Init(IMG_INIT_PNG);
    PictureRead firstRead;
    if (!options.firstPicture.empty()) {
        firstRead =
            PictureRead(SpriteCache::KeptFile(options.firstPicture, ExpectedPixelScale(options)));
    }
    const Uint32 systems = options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(systems) != 0) {
        *error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    m_sdlStarted = true;
    m_offscreen = options.offscreen;
    m_holdFrameRate = options.holdFrameRate && !options.offscreen;
    m_drawFrames = options.drawFrames;
    if (TTF_Init() != 0) {
        *error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    m_ttfStarted = true;
    if (!CreateRenderer(options, error)) {
        return false;
    }
    m_sprites = std::make_unique<SpriteCache>(m_renderer);
    m_sprites->SetPixelScale(CurrentLetterbox().scale);
    m_sprites->Adopt(options.firstPicture, std::move(firstRead));
    if (options.fontSearch.valid()) {
        m_texts = std::make_unique<TextRenderer>(m_renderer, options.fontSearch);
    } else if (!options.font.empty()) {
        m_texts = std::make_unique<TextRenderer>(m_renderer, options.font);
    }
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_sceneRenderer =
        std::make_unique<SceneRenderer>(m_renderer, *m_sprites, m_texts.get(), software);
    m_drawsChangesOnly = software;
    m_sceneRenderer->SetColors(options.colors);
    if (!options.margins.empty()) {
        m_margins = IMG_LoadTexture(m_renderer, options.margins.string().c_str());
        m_sceneRenderer->SetMarginsPicture(m_margins);
    }
    return true;
}

bool WindowFrontEnd::CreateRenderer(const WindowOptions& options, std::string* error) {
    int width = options.width;
    int height = options.height;
    if (width <= 0 || height <= 0) {
        if (options.offscreen) {
            width = kDefaultWidth;
            height = kDefaultHeight;
        } else {
            DefaultWindowSize(&width, &height);
        }
    }
    if (options.offscreen) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = m_surface != nullptr ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (m_renderer == nullptr) {
            *error = std::string("cannot draw in memory: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    // Without a display SDL falls back to a driver that shows nothing; a player would wait for a
    // window that never comes. Tests ask for such a driver by name, which is fine.
    if (IsSoftwareOnlyDriver() && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        *error = "cannot open a window: no display was found (is DISPLAY or WAYLAND_DISPLAY set?)";
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (m_window == nullptr) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    const bool minimumGiven = options.minimumWidth > 0 && options.minimumHeight > 0;
    SDL_SetWindowMinimumSize(m_window, minimumGiven ? options.minimumWidth : kDefaultWidth / 4,
                             minimumGiven ? options.minimumHeight : kDefaultHeight / 4);
    if (!options.icon.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.icon.string().c_str())) {
            SDL_SetWindowIcon(m_window, icon);
            SDL_FreeSurface(icon);
        }
    }
    CreateWindowRenderer(options.renderer);
    if (m_renderer == nullptr) {
        *error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    m_vsync = SDL_GetRendererInfo(m_renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

// An accelerated renderer that turns out to rasterize on the processor is given up for the
// software one, which draws only what changed and presents without a texture in between.
void WindowFrontEnd::CreateWindowRenderer(RendererChoice choice) {
    if (choice == RendererChoice::Automatic &&
        (IsSoftwareOnlyDriver() || DisplayLacksDirectRendering(m_window))) {
        choice = RendererChoice::Software;
    }
    if (choice != RendererChoice::Software) {
        m_renderer =
            SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (m_renderer != nullptr && choice == RendererChoice::Automatic &&
        IsProcessorRasterizer(OpenGlRendererName(m_renderer))) {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    if (m_renderer == nullptr) {
        // Otherwise SDL gives the software renderer's frame to an accelerated renderer as a
        // texture to show it, which costs what the software renderer was chosen to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
}

WindowFrontEnd::~WindowFrontEnd() {
    m_sceneRenderer.reset();
    m_texts.reset();
    m_sprites.reset();
    if (m_margins != nullptr) {
        SDL_DestroyTexture(m_margins);
    }
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_ttfStarted) {
        TTF_Quit();
    }
    if (m_sdlStarted) {
        SDL_QuitSubSystem(m_offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

const char* WindowFrontEnd::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_renderer, &info) == 0 ? info.name : "unknown";
}

std::size_t WindowFrontEnd::PictureBytes() const {
    return m_sprites->ResidentBytes();
}

std::size_t WindowFrontEnd::TextBytes() const {
    return m_texts != nullptr ? m_texts->ResidentBytes() : 0;
}

Letterbox WindowFrontEnd::CurrentLetterbox() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return Letterbox::Fit(width, height);
}

Vec2 WindowFrontEnd::PointerToPixel(int x, int y) const {
    if (m_window == nullptr) {
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(m_renderer, &pixelWidth, &pixelHeight);
    const float sx = windowWidth > 0 ? static_cast<float>(pixelWidth) / windowWidth : 1;
    const float sy = windowHeight > 0 ? static_cast<float>(pixelHeight) / windowHeight : 1;
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy};
}

Vec2 WindowFrontEnd::DesignToPointer(Vec2 design) const {
    const Vec2 pixel = CurrentLetterbox().ToWindow(design);
    if (m_window == nullptr) {
        return pixel;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(m_renderer, &pixelWidth, &pixelHeight);
    const float sx = pixelWidth > 0 ? static_cast<float>(windowWidth) / pixelWidth : 1;
    const float sy = pixelHeight > 0 ? static_cast<float>(windowHeight) / pixelHeight : 1;
    return {pixel.x * sx, pixel.y * sy};
}

AlphaProbe WindowFrontEnd::Probe() {
    return [this](const Sprite& sprite, Vec2 fraction) {
        return m_sprites->AlphaAt(sprite, fraction);
    };
}

Button* WindowFrontEnd::ButtonAt(Vec2 design) {
    if (!Letterbox::OnDesign(design)) {
        return nullptr;
    }
    return HitTest::ButtonAt(SceneView::Collect(), design, Probe());
}

std::vector<TapTarget> WindowFrontEnd::ReachableButtons() {
    return HitTest::Reachable(SceneView::Collect(), Probe());
}

void WindowFrontEnd::PointerDown(Vec2 pixel) {
    m_taps.Down(CurrentLetterbox().ToDesign(pixel));
}

void WindowFrontEnd::PointerUp(Vec2 pixel) {
    m_taps.Up(CurrentLetterbox().ToDesign(pixel));
}

void WindowFrontEnd::DispatchInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
}

void WindowFrontEnd::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            m_dirty = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies would tap twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                PointerDown(PointerToPixel(event.button.x, event.button.y));
            } else {
                PointerUp(PointerToPixel(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const Letterbox box = CurrentLetterbox();
            const Vec2 pixel{event.tfinger.x * static_cast<float>(box.windowWidth),
                             event.tfinger.y * static_cast<float>(box.windowHeight)};
            if (event.type == SDL_FINGERDOWN) {
                PointerDown(pixel);
            } else {
                PointerUp(pixel);
            }
            break;
        }
        case SDL_KEYDOWN:
            HandleKey(event);
            break;
        case SDL_DROPFILE:
            if (event.drop.file != nullptr) {
                const std::string path = event.drop.file;
                SDL_free(event.drop.file);
                if (m_fileDropHandler) {
                    m_fileDropHandler(path);
                }
            }
            break;
        default:
            break;
    }
}

void WindowFrontEnd::HandleKey(const SDL_Event& event) {
    const KeyPress press = ToKeyPress(event.key);
    if (press.key != Key::Other && m_keyHandler && m_keyHandler(press)) {
        return;
    }
    if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        ToggleFullscreen();
    }
}

void WindowFrontEnd::ToggleFullscreen() {
    if (m_window == nullptr) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_dirty = true;
}

std::vector<PixelRect> WindowFrontEnd::Render(const std::vector<ViewItem>& items, bool whole) {
    const Letterbox box = CurrentLetterbox();
    std::vector<PixelRect> areas =
        m_damage.Update(m_sceneRenderer->Footprints(items, box), box.windowWidth, box.windowHeight,
                        whole || !m_drawsChangesOnly);
    m_sceneRenderer->DrawAreas(items, box, areas);
    return areas;
}

// The software renderer draws into the window's own frame, so only the areas drawn again need
// to reach the display: on X that is what the server copies and composes, which a whole-window
// present would make it do for every small change.
void WindowFrontEnd::Present(const std::vector<PixelRect>& areas) {
    if (m_drawsChangesOnly && m_window != nullptr && SDL_RenderFlush(m_renderer) == 0) {
        if (areas.empty()) {
            return;
        }
        std::vector<SDL_Rect> rects;
        rects.reserve(areas.size());
        for (const PixelRect& area : areas) {
            rects.push_back({area.x, area.y, area.w, area.h});
        }
        if (SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size())) ==
            0) {
            return;
        }
    }
    SDL_RenderPresent(m_renderer);
}

void WindowFrontEnd::Draw() {
    if (!m_drawFrames) {
        return;
    }
    const std::vector<ViewItem> items = SceneView::Collect();
    const std::uint64_t fingerprint = SceneView::Fingerprint(items);
    if (m_dirty || fingerprint != m_lastFingerprint) {
        Present(Render(items, m_dirty));
        ++m_presented;
        m_lastFingerprint = fingerprint;
        m_dirty = false;
        if (m_vsync) {
            m_frameStart = SDL_GetPerformanceCounter();
            return;  // presenting waited for the display
        }
    } else {
        ReadAhead();
    }
    WaitOutFrame();
}

// Frames at rest read the pictures not shown yet, one a frame, and then draw the texts not shown
// yet for a while, so that a panel opening later finds its pictures and texts ready.
void WindowFrontEnd::ReadAhead() {
    if (!m_readAheadQueued) {
        m_readAheadQueued = true;
        m_sprites->QueueReadAhead(SceneSprites());
    }
    if (m_sprites->ReadAheadOne() || m_texts == nullptr) {
        return;
    }
    if (m_idleFramesToTextScan-- <= 0) {
        m_idleFramesToTextScan = kTextScanFrames;
        KeepTextsAhead();
    }
    const auto period = static_cast<double>(SDL_GetPerformanceFrequency()) * kTextsAheadSeconds;
    const std::uint64_t until = SDL_GetPerformanceCounter() + static_cast<std::uint64_t>(period);
    while (m_texts->RenderAheadOne() && SDL_GetPerformanceCounter() < until) {
    }
}

// Every text of the scene, shown or not, is kept drawn: those not shown are what a panel opening
// or a loading screen going would otherwise draw in its first frame.
void WindowFrontEnd::KeepTextsAhead() {
    const Letterbox box = CurrentLetterbox();
    std::vector<TextLook> looks;
    for (const std::vector<ViewItem>& items : {SceneView::Collect(), SceneView::CollectHidden()}) {
        for (const ViewItem& item : items) {
            if (item.text != nullptr && !item.text->text.empty()) {
                looks.push_back(view::ItemDrawing::TextLookOf(item, box));
            }
        }
    }
    const std::size_t windowBytes =
        static_cast<std::size_t>(box.windowWidth) * static_cast<std::size_t>(box.windowHeight) * 4;
    m_texts->KeepAhead(looks, windowBytes);
}

void WindowFrontEnd::Redraw() {
    Present(Render(SceneView::Collect(), true));
    ++m_presented;
    m_dirty = true;
}

// Holds the frame rate at the display's when nothing else does: no vsync, or nothing to present.
void WindowFrontEnd::WaitOutFrame() {
    if (!m_holdFrameRate) {
        return;
    }
    int rate = kFallbackRefreshRate;
    SDL_DisplayMode mode;
    if (m_window != nullptr && SDL_GetWindowDisplayMode(m_window, &mode) == 0 &&
        mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t interval = frequency / static_cast<std::uint64_t>(rate);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t due = m_frameStart + interval;
    if (m_frameStart != 0 && now < due) {
        SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
    }
    m_frameStart = std::max(SDL_GetPerformanceCounter(), due);
}

FrameImage WindowFrontEnd::Capture() {
    // A window that drew its frames draws the pictures of a scene at rest from the copies kept
    // at their sizes, which a size's second frame makes: a capture with no frame before it makes
    // them at once, so it looks the same.
    m_sprites->SetCopiesAtFirstAsk(!m_drawFrames);
    Render(SceneView::Collect(), true);
    m_sprites->SetCopiesAtFirstAsk(false);
    m_dirty = true;  // the window still shows the last presented frame
    return LastFrame();
}

FrameImage WindowFrontEnd::LastFrame() {
    FrameImage image;
    SDL_GetRendererOutputSize(m_renderer, &image.width, &image.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             image.width * 4) != 0) {
        image = {};
    }
    return image;
}

}  // namespace engine::window
