// hexmerge in the browser: the game on the page's canvas (web/index.html), played with a pointer,
// a touch screen or the keyboard, its game kept in the browser's local storage.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardCell.h"
#include "cli/StateDump.h"
#include "common/ScreenControls.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/SceneView.h"
#include "engine/web/BrowserStorage.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebFrontEnd.h"
#include "rules/RulesController.h"
#include "shell/GameBoot.h"
#include "shell/Locale.h"
#include "shell/Startup.h"
#include "web/FocusName.h"
#include "web/TurnAnnouncement.h"
#include "window/KeyboardPlay.h"

// clang-format off
EM_JS(char*, hm_browser_language, (), { return allocateUTF8(navigator.language || ""); });
EM_JS(double, hm_now_seconds, (), { return performance.now() / 1000; });
EM_JS(void, hm_game_ready, (), { HexmergeView.gameReady(); });
EM_JS(double, hm_page_seed, (), { return HexmergeView.pageSeed(); });
EM_JS(void, hm_announce, (const char* text), { HexmergeView.announce(UTF8ToString(text)); });
EM_JS(void, hm_focus_named, (const char* text), { HexmergeView.focusNamed(UTF8ToString(text)); });
// clang-format on

namespace {

constexpr const char* kStorageKey = "hexmerge.prefs";
constexpr const char* kMarginsPicture = "Texture_Game/UI/Margins";
// A stall (a tab in the background) is cut to this, so animations go on where they were.
constexpr float kFrameTimeCap = 0.1f;

engine::web::WebFrontEnd* s_frontEnd = nullptr;
double s_lastFrame = 0;
std::vector<hexmerge::cli::LogLine> s_log;
hexmerge::app::TurnAnnouncement s_announcement;
hexmerge::app::FocusName s_focusName;
hexmerge::app::KeyboardPlay* s_keyboard = nullptr;

std::string BrowserLanguage() {
    char* language = hm_browser_language();
    std::string copy(language);
    std::free(language);
    return copy;
}

void RunFrame() {
    const double now = hm_now_seconds();
    const float dt = s_lastFrame == 0
                         ? 1.0f / 60.0f
                         : std::min(static_cast<float>(now - s_lastFrame), kFrameTimeCap);
    s_lastFrame = now;
    engine::Engine::RunFrame(dt);
    if (const std::string said = s_announcement.AfterFrame(); !said.empty()) {
        hm_announce(said.c_str());
    }
    // The highlight is named only while it is shown: the keys, not a pointer, are playing.
    const bool highlighted = s_keyboard != nullptr && s_keyboard->RingShown();
    if (const std::string name =
            s_focusName.AfterFrame(highlighted ? s_keyboard->Focus() : nullptr);
        !name.empty()) {
        hm_focus_named(name.c_str());
    }
}

// The answer of the page's position queries: "x,y" in canvas pixels, empty for no object.
const char* CanvasCentreOf(const engine::GameObject* object) {
    static std::string answer;
    answer.clear();
    if (object != nullptr && s_frontEnd != nullptr) {
        const engine::Vec2 design = engine::view::SceneView::RectOf(*object).centre;
        const engine::Vec2 pixel = s_frontEnd->DesignToCanvas(design);
        answer = std::to_string(pixel.x) + "," + std::to_string(pixel.y);
    }
    return answer.c_str();
}

}  // namespace

// What the page and its tests ask of the running game.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* hexmerge_dump() {
    static std::string dumped;
    dumped = hexmerge::cli::OneLine(hexmerge::cli::DumpState(s_log));
    return dumped.c_str();
}

// The centre of board cell `tag` (1 to 37) in canvas pixels, as "x,y"; empty for no such cell.
EMSCRIPTEN_KEEPALIVE const char* hexmerge_cell_pixel(int tag) {
    const hexmerge::Startup* main = hexmerge::Startup::Instance;
    if (main == nullptr || tag < 1 || tag > static_cast<int>(main->m_rules->m_cells.size())) {
        return CanvasCentreOf(nullptr);
    }
    return CanvasCentreOf(&main->m_rules->m_cells[tag - 1]->gameObject());
}

// The centre of a screen control, by its name in the driver's `press` (menu, music, sound, ...),
// in canvas pixels as "x,y"; empty for an unknown name or none. Whether it is shown is not asked.
EMSCRIPTEN_KEEPALIVE const char* hexmerge_control_pixel(const char* name) {
    engine::Button* control = name != nullptr ? hexmerge::cli::FindControl(name) : nullptr;
    return CanvasCentreOf(control != nullptr ? &control->gameObject() : nullptr);
}
}

int main() {
    engine::Log::Instance().OnMessage.Add([](const std::string& text, engine::LogKind kind) {
        s_log.push_back({kind == engine::LogKind::Error, text});
    });
    std::string setAside;
    auto store = engine::web::OpenBrowserPreferences(kStorageKey, &setAside);
    if (!setAside.empty()) {
        engine::Log::Error("The saved game cannot be read, and a new game starts. " + setAside +
                           ".");
    }
    engine::web::InstallWebAudio();
    s_frontEnd = new engine::web::WebFrontEnd();
    engine::Engine::SetFrontEnd(s_frontEnd);
    hexmerge::BootOptions boot;
    boot.resources = "/resources";
    boot.prefs = std::move(store);
    boot.languageId = hexmerge::LanguageForLocaleName(BrowserLanguage());
    // The page's address may fix the seed (?seed=N), as the window game's --seed does.
    if (const double seed = hm_page_seed(); seed >= 0) {
        boot.seed = static_cast<std::uint32_t>(seed);
    }
    hexmerge::Startup* main = hexmerge::GameBoot::Boot(std::move(boot));
    if (main == nullptr || !main->StartupError().empty()) {
        engine::Log::Error("the game cannot start: " +
                           (main != nullptr ? main->StartupError() : std::string("no scene")));
        return 1;
    }
    s_frontEnd->SetMarginsPicture(engine::Resources::Instance().LoadSprite(kMarginsPicture));
    s_keyboard = hexmerge::app::KeyboardPlay::Attach(*s_frontEnd);
    hm_game_ready();
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
