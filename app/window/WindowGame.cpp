// The window game: opens the save, the window and the sound, then runs frames until it closes.
#include "WindowGame.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <string>

#include "KeyboardPlay.h"
#include "board/BoardCell.h"
#include "common/DesktopTransfer.h"
#include "common/ScreenControls.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/SceneView.h"
#include "engine/window/FontLookup.h"
#include "engine/window/MixerAudio.h"
#include "engine/window/WindowFrontEnd.h"
#include "rules/RulesController.h"
#include "save/SaveFile.h"
#include "shell/GameBoot.h"
#include "shell/GameScene.h"
#include "shell/Locale.h"
#include "shell/Startup.h"

namespace hexmerge::app {
namespace {

constexpr float kScreenshotFrameTime = 1.0f / 60.0f;
// Ten minutes of game time: far beyond any start-up, so only a fault stops a screenshot here.
constexpr long kScreenshotFrameLimit = 36000;
// The application icon, as the desktop shows it; the window takes the same picture.
constexpr const char* kIconResource = "icons/hexmerge-256";
// The smallest text a player reads (a cell's bonus, in layout units) stays at least this many
// pixels high: the window may not shrink the design below that.
constexpr int kSmallestTextSize = 26;
constexpr int kReadablePixels = 10;
constexpr int kMinimumWidth =
    (static_cast<int>(engine::kLayoutWidth) * kReadablePixels + kSmallestTextSize - 1) /
    kSmallestTextSize;
constexpr int kMinimumHeight =
    (static_cast<int>(engine::kLayoutHeight) * kReadablePixels + kSmallestTextSize - 1) /
    kSmallestTextSize;
// The name of the desktop entry installed with the game.
constexpr const char* kAppId = "io.github.hexmerge.Hexmerge";

int Fail(const std::string& message) {
    std::cerr << "hexmerge: " << message << '\n';
    return 1;
}

std::unique_ptr<engine::PreferencesStore> OpenStore(const std::string& prefs, std::string* error) {
    if (prefs == ":memory:") {
        return engine::MakeMemoryPreferences();
    }
    return SaveFile::Open(
        prefs.empty() ? engine::Preferences::DefaultFile() : std::filesystem::path(prefs), error);
}

// The loading screen has gone, no animation runs and the board takes taps.
bool AtRest() {
    const Startup* main = Startup::Instance;
    return main != nullptr && main->Entered() && !main->m_loading->activeSelf() &&
           main->m_rules->m_inputEnabled && engine::RoutineScheduler::BusyCount() == 0;
}

std::filesystem::path ResourceFile(const std::filesystem::path& resources, const char* path) {
    engine::Resources finder;
    finder.SetRoot(resources.empty() ? engine::Resources::FindDefaultRoot() : resources);
    return finder.Resolve(path, {".png"});
}

bool RunUntilAtRest() {
    for (long frame = 0; !AtRest(); ++frame) {
        if (frame >= kScreenshotFrameLimit) {
            return false;
        }
        engine::Engine::RunFrame(kScreenshotFrameTime);
    }
    return true;
}

// A control by the driver's name, or a board cell by its tag.
engine::Button* PressTarget(const std::string& name) {
    int tag = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), tag);
    const auto& cells = Startup::Instance->m_rules->m_cells;
    if (ec == std::errc() && end == name.data() + name.size()) {
        return tag >= 1 && tag <= static_cast<int>(cells.size())
                   ? cells[static_cast<std::size_t>(tag - 1)]
                         ->gameObject()
                         .GetComponent<engine::Button>()
                   : nullptr;
    }
    return cli::FindControl(name);
}

int TakeScreenshot(engine::window::WindowFrontEnd& window, const WindowCommandLine& line) {
    if (!RunUntilAtRest()) {
        return Fail("the screen did not come to rest; no screenshot taken");
    }
    for (const std::string& name : line.presses) {
        engine::Button* button = PressTarget(name);
        // As a player's click: only where nothing covers the control.
        const bool reachable =
            button != nullptr &&
            window.ButtonAt(engine::view::SceneView::RectOf(button->gameObject()).centre) == button;
        if (!reachable || !button->Tap()) {
            return Fail("--press " + name + ": no such control can be tapped now");
        }
        engine::Engine::RunFrame(kScreenshotFrameTime);
        if (!RunUntilAtRest()) {
            return Fail("the screen did not come to rest after --press " + name);
        }
    }
    const std::string& file = line.screenshot;
    std::string error;
    if (!window.Capture().SavePng(file, &error)) {
        return Fail(error);
    }
    return 0;
}

void Play(engine::window::WindowFrontEnd& window) {
    while (!window.QuitRequested()) {
        engine::Engine::RunFrame(window.NextFrameTime());
    }
}

// Everything that must go before SDL does: the key route, the scene and the sound device.
class Session {
public:
    explicit Session(engine::window::WindowFrontEnd& window) : m_window(window) {
        engine::Engine::SetFrontEnd(&window);
    }
    ~Session() {
        KeyboardPlay::Detach(m_window);
        engine::Engine::SetFrontEnd(nullptr);
        GameBoot::Shutdown();
        engine::Audio::Reset();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    engine::window::WindowFrontEnd& m_window;
};

}  // namespace

void ConnectGameTransfer(engine::window::WindowFrontEnd& window) {
    DesktopTransfer::Install();
    window.SetFileDropHandler([](const std::string& path) { DesktopTransfer::ImportFile(path); });
}

int RunWindowGame(const WindowCommandLine& line) {
    const bool screenshot = !line.screenshot.empty();
    std::string error;
    auto store = OpenStore(line.prefs, &error);
    if (!store) {
        return Fail(error);
    }
    // Before the font lookup's thread starts: naming writes the environment, which it reads.
    engine::window::NameApplication(kAppId);
    // Looked up while the window opens and the first frame is drawn, which shows no text.
    const std::shared_future<engine::window::FontFound> font =
        engine::window::FindFontInBackground();
    engine::window::WindowOptions options;
    options.title = "Hexmerge";
    options.fullscreen = line.fullscreen;
    options.renderer = line.renderer;
    options.offscreen = screenshot;
    options.drawFrames = !screenshot;
    options.fontSearch = font;
    options.icon = ResourceFile(line.resources, kIconResource);
    options.margins = ResourceFile(line.resources, kMarginsPicture);
    if (!screenshot) {
        options.firstPicture = ResourceFile(line.resources, kLoadingPicture);
    }
    options.minimumWidth = kMinimumWidth;
    options.minimumHeight = kMinimumHeight;
    if (line.width > 0 && line.height > 0) {
        options.width = std::max(line.width, kMinimumWidth);
        options.height = std::max(line.height, kMinimumHeight);
    }
    auto window = engine::window::WindowFrontEnd::Open(options, &error);
    if (!window) {
        return Fail(error);
    }
    if (!screenshot) {
        engine::window::InstallMixerAudio();
    }
    Session session(*window);
    BootOptions boot;
    boot.resources = line.resources;
    boot.prefs = std::move(store);
    boot.seed = line.seed;
    boot.languageId = LanguageFromLocale();
    Startup* main = GameBoot::Boot(std::move(boot));
    if (main == nullptr || !main->StartupError().empty()) {
        return Fail("the game cannot start: " +
                    (main != nullptr ? main->StartupError() : std::string("no scene")));
    }
    if (!font.get().file) {
        return Fail(font.get().error);
    }
    if (screenshot) {
        return TakeScreenshot(*window, line);
    }
    KeyboardPlay::Attach(*window);
    ConnectGameTransfer(*window);
    Play(*window);
    return 0;
}

}  // namespace hexmerge::app
