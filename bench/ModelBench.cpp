// Measures the game model alone: turns per second of a random player on the game's own tables,
// with no scene, and beside it the cost of one copy of the whole state (what a policy pays to
// try a move).
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "model/Rules.h"
#include "shell/GameBoot.h"
#include "shell/ModelSnapshot.h"
#include "shell/Startup.h"

namespace {

using hexmerge::model::Action;
using hexmerge::model::BoardShape;
using hexmerge::model::EventKind;
using hexmerge::model::PlayState;
using hexmerge::model::Question;
using hexmerge::model::RuleTables;

// The tables the game reads at start-up, and its first state.
std::pair<RuleTables, PlayState> LoadGame() {
    hexmerge::BootOptions options;
    options.resources = HEXMERGE_GAME_RESOURCES;
    options.prefs = engine::MakeMemoryPreferences();
    options.seed = 11;
    options.now = 1'800'000'000.0;
    hexmerge::Startup* main = hexmerge::GameBoot::Boot(std::move(options));
    std::pair<RuleTables, PlayState> game{hexmerge::LoadedRuleTables(),
                                          hexmerge::SnapshotOfGame(*main->m_rules)};
    hexmerge::GameBoot::Shutdown();
    return game;
}

// A tap on a random empty cell; a new game once the board is full or a question comes up.
int PlayOneAction(PlayState& state, const PlayState& fresh, const RuleTables& tables) {
    std::vector<int> empty;
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        if (state.Cell(tag).IsEmpty()) {
            empty.push_back(tag);
        }
    }
    if (empty.empty() || state.question != Question::None) {
        state = fresh;
        return 0;
    }
    const int tag = empty[state.random.Range(0, static_cast<int>(empty.size()))];
    int turns = 0;
    for (const auto& event : Play(state, Action::Tap(tag), tables)) {
        turns += event.kind == EventKind::TurnClosed ? 1 : 0;
    }
    return turns;
}

void BM_ModelTurns(benchmark::State& bench) {
    const auto [tables, fresh] = LoadGame();
    PlayState state = fresh;
    std::int64_t turns = 0;
    for (auto _ : bench) {
        turns += PlayOneAction(state, fresh, tables);
    }
    bench.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelTurns);

void BM_ModelStateCopy(benchmark::State& bench) {
    const auto game = LoadGame();
    PlayState copy;
    for (auto _ : bench) {
        copy = game.second;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ModelStateCopy);

}  // namespace
