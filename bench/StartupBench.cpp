// Measures the game's start-up on its own tables and one frame of the game at rest.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/prefs/Preferences.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"

namespace {

hexmerge::BootOptions GameOptions() {
    hexmerge::BootOptions options;
    options.resources = HEXMERGE_GAME_RESOURCES;
    options.prefs = engine::MakeMemoryPreferences();
    options.seed = 1;
    options.now = 1'800'000'000.0;
    return options;
}

// Start-up of the game on its own tables: every table read, the scene and the board built, the
// first frame run.
void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        hexmerge::Startup* main = hexmerge::GameBoot::Boot(GameOptions());
        benchmark::DoNotOptimize(main);
        state.PauseTiming();
        hexmerge::GameBoot::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

// One frame of the game at rest, after the loading screen has gone.
void BM_IdleFrame(benchmark::State& state) {
    hexmerge::GameBoot::Boot(GameOptions());
    for (int i = 0; i < 120; ++i) {
        engine::Engine::RunFrame(1.0f / 60);
    }
    for (auto _ : state) {
        engine::Engine::RunFrame(1.0f / 60);
    }
    hexmerge::GameBoot::Shutdown();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
