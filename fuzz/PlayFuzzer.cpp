// Fuzzes a whole set of tables by playing on it: the input holds the piece table, the
// constants, the weights and the drops (each may be left out, and the game's own is used), the
// saved board the game starts from (so that pieces with drops are there to be collected), then
// the moves of a short seeded game. A table the game refuses ends the case at start-up; a table
// it takes must play without a crash, a sanitizer report or a hang.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesController.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace {

// The tables of an input, in order, each ending at a line of its own holding only this mark.
constexpr std::string_view kTableEnd = "\n%%%%\n";
constexpr const char* kTables[] = {"Configer/Config", "Configer/Constant", "Configer/RamdomWeight",
                                   "Configer/Drop"};

constexpr int kMaxMoves = 40;
// A turn of the game settles in a few hundred frames; one that takes more hangs.
constexpr int kFramesPerMove = 2000;
constexpr float kFrameTime = 0.1f;

struct Case {
    std::map<std::string, std::string> tables;
    std::string board;
    std::string_view moves;
};

Case Split(std::string_view input) {
    Case result;
    for (const char* path : kTables) {
        const std::size_t end = input.find(kTableEnd);
        if (end == std::string_view::npos) {
            break;
        }
        if (end > 0) {  // an empty section keeps the game's own table
            result.tables.emplace(path, std::string(input.substr(0, end)));
        }
        input.remove_prefix(end + kTableEnd.size());
    }
    if (const std::size_t end = input.find(kTableEnd); end != std::string_view::npos) {
        result.board = std::string(input.substr(0, end));
        input.remove_prefix(end + kTableEnd.size());
    }
    result.moves = input;
    return result;
}

bool Settled(const hexmerge::Startup& main) {
    return main.m_rules->m_inputEnabled && engine::RoutineScheduler::BusyCount() == 0;
}

void RunUntilSettled(const hexmerge::Startup& main) {
    for (int frame = 0; frame < kFramesPerMove && !Settled(main); ++frame) {
        engine::Engine::RunFrame(kFrameTime);
    }
}

// One move per byte: an open message is answered (yes or no by the low bit), else a cell is
// tapped.
void Play(hexmerge::Startup& main, std::string_view moves) {
    hexmerge::RulesController& rules = *main.m_rules;
    for (std::size_t i = 0; i < moves.size() && i < kMaxMoves; ++i) {
        const auto move = static_cast<unsigned char>(moves[i]);
        hexmerge::MainScreen* screen = hexmerge::MainScreen::Instance;
        hexmerge::MessageBox* box = screen != nullptr ? screen->m_messageBox : nullptr;
        if (box != nullptr && box->gameObject().activeSelf()) {
            engine::Button* answer = (move & 1) != 0 ? box->m_yesButton : box->m_noButton;
            if (!answer->Tap()) {
                box->m_okButton->Tap();
            }
        } else if (!rules.m_cells.empty()) {
            hexmerge::BoardCell* cell = rules.m_cells[move % rules.m_cells.size()];
            rules.OnCellTapped(cell);
        }
        RunUntilSettled(main);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::Instance().SetMirrorToStderr(false);
    Case input = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    hexmerge::BootOptions options;
    options.resources = HEXMERGE_SOURCE_RESOURCES;
    options.seed = 7;
    options.now = 1'800'000'000.0;
    options.dt = kFrameTime;
    options.texts = std::move(input.tables);
    options.prefs = engine::MakeMemoryPreferences();
    if (!input.board.empty()) {
        options.prefs->SetInt("Version", 1);
        options.prefs->SetString("Checkerboard", input.board);
    }
    hexmerge::Startup* main = hexmerge::GameBoot::Boot(std::move(options));
    if (main != nullptr && main->Entered()) {
        RunUntilSettled(*main);
        Play(*main, input.moves);
    }
    hexmerge::GameBoot::Shutdown();
    engine::Log::Instance().Reset();
    return 0;
}
