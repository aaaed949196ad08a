// The designer's lab: whole games per second on one core, by policy, on the game's own tables.
// The scaling over worker processes is measured with hexmerge-sim itself (README).
#include <benchmark/benchmark.h>

#include <string>

#include "GamePlayer.h"

namespace {

void BM_SimulatedGame(benchmark::State& state, const char* policy) {
    hexmerge::sim::GameSetup setup;
    setup.resources = HEXMERGE_GAME_RESOURCES;
    setup.policy = policy;
    std::uint32_t seed = 1;
    std::int64_t turns = 0;
    for (auto _ : state) {
        hexmerge::sim::GameRecord record;
        std::string error;
        if (!hexmerge::sim::PlayGame(setup, seed++, &record, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        turns += record.turns;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/game"] =
        static_cast<double>(turns) /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK_CAPTURE(BM_SimulatedGame, random, "random")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulatedGame, greedy, "greedy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulatedGame, lookahead, "lookahead")->Unit(benchmark::kMillisecond);

}  // namespace
