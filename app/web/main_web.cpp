// hexmerge in the browser: the game on the page's canvas (web/index.html), played with a pointer,
// a touch screen or the keyboard, its game kept in the browser's local storage. One page at a
// time plays the stored game (the page holds a Web Lock for it): another page plays a copy that
// it never writes, until the player takes the game over there.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardCell.h"
#include "cli/SceneDump.h"
#include "cli/StateDump.h"
#include "common/ScreenControls.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/SceneView.h"
#include "engine/web/BrowserStorage.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebFrontEnd.h"
#include "rules/RulesController.h"
#include "save/SaveStore.h"
#include "shell/GameBoot.h"
#include "shell/GameScene.h"
#include "shell/GameTransfer.h"
#include "shell/Locale.h"
#include "shell/Startup.h"
#include "ui/MainScreen.h"
#include "ui/MenuPanel.h"
#include "web/FocusName.h"
#include "web/TurnAnnouncement.h"
#include "window/KeyboardPlay.h"

// clang-format off
EM_JS(char*, hm_browser_language, (), { return allocateUTF8(navigator.language || ""); });
EM_JS(double, hm_now_seconds, (), { return performance.now() / 1000; });
EM_JS(void, hm_game_ready, (), { HexmergeView.gameReady(); });
EM_JS(double, hm_page_seed, (), { return HexmergeView.pageSeed(); });
// 1 when another page holds the stored game, known before the game starts.
EM_JS(int, hm_game_open_elsewhere, (), { return HexmergeStorage.openElsewhere() ? 1 : 0; });
EM_JS(void, hm_take_game_over, (), { HexmergeStorage.takeOver(); });
EM_JS(void, hm_download, (const char* name, const char* text), {
    HexmergeTransfer.download(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, hm_choose_file, (), { HexmergeTransfer.choose(); });
EM_JS(void, hm_announce, (const char* text), { HexmergeView.announce(UTF8ToString(text)); });
EM_JS(void, hm_focus_named, (const char* text), { HexmergeView.focusNamed(UTF8ToString(text)); });
// clang-format on

namespace {

constexpr const char* kStorageKey = "hexmerge.prefs";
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

// The scene tree as one line of JSON, as the driver's `scene` prints it.
EMSCRIPTEN_KEEPALIVE const char* hexmerge_scene() {
    static std::string dumped;
    dumped = hexmerge::cli::OneLine(hexmerge::cli::DumpScene());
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

// The page is going away or out of sight, where a phone may end it unasked: whatever waits to be
// saved is saved now.
EMSCRIPTEN_KEEPALIVE void hexmerge_page_hidden() {
    if (hexmerge::SaveStore::s_instance != nullptr) {
        hexmerge::SaveStore::s_instance->CommitOnQuit();
    }
}

// Another page took the game over: from now on this one plays a copy and writes nothing.
EMSCRIPTEN_KEEPALIVE void hexmerge_game_taken_over() {
    engine::Preferences::SwitchToThrowAwayCopy();
    engine::Log::Error("The game was taken over by another page; this page no longer saves it.");
    hexmerge::SaveStore::Instance().Announce(
        {hexmerge::SaveStore::Notice::TakenOver, engine::WriteFault::None});
}

// Whether the browser keeps the site's storage until the player clears it.
EMSCRIPTEN_KEEPALIVE void hexmerge_storage_persisted(int persisted) {
    hexmerge::MainScreen* screen = hexmerge::MainScreen::Instance;
    if (screen != nullptr && screen->m_menuPanel != nullptr) {
        screen->m_menuPanel->ShowMayBeCleared(persisted == 0);
    }
}

// The text of the file the player chose to import (made by allocateUTF8, freed here), or
// why it could not be read.
EMSCRIPTEN_KEEPALIVE void hexmerge_import_text(char* text) {
    const std::string copy = text != nullptr ? text : "";
    std::free(text);
    hexmerge::GameTransfer::OfferImport(copy);
}

EMSCRIPTEN_KEEPALIVE void hexmerge_import_unreadable(char* why) {
    const std::string copy = why != nullptr ? why : "";
    std::free(why);
    hexmerge::GameTransfer::RefuseUnreadableFile(copy);
}
}

namespace {

// The stored game, and what the player must be told about it once the screen is there.
struct OpenedStore {
    std::unique_ptr<engine::PreferencesStore> store;
    std::optional<hexmerge::SaveStore::SaveNotice> notice;
};

OpenedStore OpenStoredGame() {
    engine::SlotOpening opening = engine::web::OpenBrowserPreferences(kStorageKey);
    using Notice = hexmerge::SaveStore::Notice;
    OpenedStore opened;
    if (!opening.unusable.empty()) {
        engine::Log::Error(opening.unusable + "; this game is not saved until the page is closed.");
        opened.notice = {
            opening.readFailed ? Notice::StorageUnreadable : Notice::PlayingWithoutSave,
            engine::WriteFault::None};
    } else if (!opening.setAside.empty()) {
        engine::Log::Error("The saved game cannot be read, and a new game starts. " +
                           opening.setAside + ".");
        opened.notice = {Notice::SetAside, engine::WriteFault::None};
    }
    opened.store = std::move(opening.store);
    if (hm_game_open_elsewhere() != 0) {
        engine::Log::Info(
            "The game is open in another page: this one plays a copy it never saves.");
        opened.store = engine::MakeMemoryCopy(*opened.store);
        opened.notice = {Notice::OpenElsewhere, engine::WriteFault::None, [](bool playHere) {
                             if (playHere) {
                                 hm_take_game_over();
                             } else {
                                 hexmerge::SaveStore::Instance().Announce(
                                     {Notice::NotSavedHere, engine::WriteFault::None});
                             }
                         }};
    }
    return opened;
}

// A download and the browser's file chooser.
void InstallTransfer() {
    hexmerge::GameTransfer::Platform platform;
    platform.keepFile = [](const std::string& name, const std::string& text,
                           std::string*) -> std::optional<std::string> {
        hm_download(name.c_str(), text.c_str());
        return name;
    };
    platform.chooseFile = [] { hm_choose_file(); };
    hexmerge::GameTransfer::SetPlatform(std::move(platform));
}

}  // namespace

int main() {
    engine::Log::Instance().OnMessage.Add([](const std::string& text, engine::LogKind kind) {
        s_log.push_back({kind == engine::LogKind::Error, text});
    });
    OpenedStore opened = OpenStoredGame();
    engine::web::InstallWebAudio();
    InstallTransfer();
    s_frontEnd = new engine::web::WebFrontEnd();
    engine::Engine::SetFrontEnd(s_frontEnd);
    hexmerge::BootOptions boot;
    boot.resources = "/resources";
    boot.prefs = std::move(opened.store);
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
    if (opened.notice) {
        hexmerge::SaveStore::Instance().Announce(*opened.notice);
    }
    s_frontEnd->SetMarginsPicture(
        engine::Resources::Instance().LoadSprite(hexmerge::kMarginsPicture));
    s_keyboard = hexmerge::app::KeyboardPlay::Attach(*s_frontEnd);
    hm_game_ready();
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
