// Measures turns per second of a random game, and one frame while a merge animates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "rules/RulesController.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"
#include "state/GameState.h"

namespace {

using hexmerge::BoardCell;
using hexmerge::GameState;
using hexmerge::RulesController;

constexpr float kFrameAt60Hz = 1.0f / 60;
constexpr float kLongFrame = 0.1f;
// A chain that has not ended after this many frames hangs; the benchmark stops rather than spin.
constexpr int kFrameBudget = 100000;

// The game on its own tables, past its loading screen.
RulesController* BootGame(float dt) {
    hexmerge::BootOptions options;
    options.resources = HEXMERGE_GAME_RESOURCES;
    options.prefs = engine::MakeMemoryPreferences();
    options.seed = 11;
    options.dt = dt;
    options.now = 1'800'000'000.0;
    hexmerge::Startup* main = hexmerge::GameBoot::Boot(std::move(options));
    for (int i = 0; i < kFrameBudget && engine::RoutineScheduler::BusyCount() > 0; ++i) {
        engine::Engine::RunFrame(dt);
    }
    return main->m_rules;
}

bool Settled(const RulesController& logic) {
    return logic.m_inputEnabled && engine::RoutineScheduler::BusyCount() == 0;
}

// Runs frames until the chain has ended; false when it never does.
bool RunUntilSettled(const RulesController& logic, float dt) {
    for (int i = 0; i < kFrameBudget; ++i) {
        if (Settled(logic)) {
            return true;
        }
        engine::Engine::RunFrame(dt);
    }
    return false;
}

BoardCell* RandomEmptyCell(const RulesController& logic) {
    std::vector<BoardCell*> empty;
    for (BoardCell* cell : logic.m_cells) {
        if (cell->m_pieceData == nullptr) {
            empty.push_back(cell);
        }
    }
    if (empty.empty()) {
        return nullptr;
    }
    return empty[engine::Random::Instance().Range(0, static_cast<int>(empty.size()))];
}

// One turn: a tap on a random empty cell with the current piece, then the frames of its chain.
// A tap that closes no turn (an item the rules cannot cast) is followed by a fresh draw and
// another tap. Returns false when the game must restart: the board is full, or a chain hangs.
bool PlayTurn(RulesController& logic, float dt) {
    const int turn = logic.m_turnNumber;
    while (logic.m_turnNumber == turn) {
        BoardCell* cell = RandomEmptyCell(logic);
        if (cell == nullptr) {
            return false;
        }
        logic.OnCellTapped(cell);
        if (!RunUntilSettled(logic, dt)) {
            return false;
        }
        if (logic.m_turnNumber == turn) {
            GameState::Instance().DrawNewPiece();
        }
    }
    return true;
}

// Turns per second of a random game at a fixed frame time; a full board restarts the scene.
void BM_RandomGameTurns(benchmark::State& state, float dt) {
    RulesController* logic = BootGame(dt);
    std::int64_t turns = 0;
    std::int64_t frames = 0;
    std::int64_t restarts = 0;
    for (auto _ : state) {
        const std::int64_t frameBefore = engine::Time::frameCount();
        if (PlayTurn(*logic, dt)) {
            ++turns;
            frames += engine::Time::frameCount() - frameBefore;
            continue;
        }
        state.PauseTiming();
        hexmerge::GameBoot::Shutdown();
        logic = BootGame(dt);
        ++restarts;
        state.ResumeTiming();
    }
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["frames/turn"] =
        turns > 0 ? static_cast<double>(frames) / static_cast<double>(turns) : 0.0;
    state.counters["turns/game"] =
        restarts > 0 ? static_cast<double>(turns) / static_cast<double>(restarts) : 0.0;
    hexmerge::GameBoot::Shutdown();
}
BENCHMARK_CAPTURE(BM_RandomGameTurns, dt_1_60, kFrameAt60Hz)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RandomGameTurns, dt_0_1, kLongFrame)->Unit(benchmark::kMicrosecond);

// Lays out two level-1 basic pieces beside the centre and taps the centre with a third, so that
// the frames that follow animate a merge: appear, flight, shrink, the result's appear.
void StartMerge(RulesController& logic) {
    logic.m_board->Clear();
    GameState& data = GameState::Instance();
    const hexmerge::PieceData* basic = data.GetPieceData(hexmerge::PieceType::Basics, 1);
    logic.m_cells[1]->SetPiece(basic, 0);
    logic.m_cells[2]->SetPiece(basic, 0);
    data.m_currentPiece = basic;
    logic.OnCellTapped(logic.m_cells[0]);
}

// The cost of one frame while a merge animates on an otherwise empty board.
void BM_FrameDuringMerge(benchmark::State& state) {
    RulesController* logic = BootGame(kFrameAt60Hz);
    StartMerge(*logic);
    for (auto _ : state) {
        engine::Engine::RunFrame(kFrameAt60Hz);
        if (Settled(*logic)) {
            state.PauseTiming();
            StartMerge(*logic);
            state.ResumeTiming();
        }
    }
    hexmerge::GameBoot::Shutdown();
}
BENCHMARK(BM_FrameDuringMerge)->Unit(benchmark::kMicrosecond);

}  // namespace
