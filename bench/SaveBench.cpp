// Measures saving: a turn's records, a durable turn against the sync floor, a statistic.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "rules/RulesController.h"
#include "save/SaveStore.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"

namespace {

// The game booted on an SQLite save in a temporary directory of its own, removed at the end.
class SavedGame {
public:
    explicit SavedGame(const char* name)
        : m_dir(std::filesystem::temp_directory_path() /
                ("hexmerge-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_dir);
        std::string error;
        auto store = engine::OpenDurablePreferences(m_dir / "prefs.sqlite3", &error);
        if (!store) {
            m_error = error;
            return;
        }
        engine::Log::Instance().SetMirrorToStderr(false);
        hexmerge::BootOptions options;
        options.resources = HEXMERGE_TEST_RESOURCES;
        options.prefs = std::move(store);
        options.seed = 1;
        options.now = 1'800'000'000.0;
        m_main = hexmerge::GameBoot::Boot(std::move(options));
        if (m_main == nullptr || !m_main->StartupError().empty()) {
            m_error = m_main != nullptr ? m_main->StartupError() : "no scene";
            return;
        }
        FillHalfTheBoard();
    }
    ~SavedGame() {
        hexmerge::GameBoot::Shutdown();
        engine::Log::Instance().Reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

    // Empty when the game is up.
    const std::string& Error() const { return m_error; }
    const std::filesystem::path& Directory() const { return m_dir; }

private:
    // A board in mid-game writes longer cell records than an empty one.
    void FillHalfTheBoard() {
        const hexmerge::GameState& data = hexmerge::GameState::Instance();
        const auto& cells = m_main->m_rules->m_cells;
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            cells[i]->SetPiece(data.GetPieceData(101 + static_cast<int>(i % 4)),
                               static_cast<int>(i) + 1);
        }
    }

    std::filesystem::path m_dir;
    hexmerge::Startup* m_main = nullptr;
    std::string m_error;
};

// Closing a turn: base data, new and stored pieces, board and steps, in one durable commit.
void BM_CloseTurn(benchmark::State& state) {
    SavedGame game("turn");
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    hexmerge::GameState& data = hexmerge::GameState::Instance();
    for (auto _ : state) {
        data.m_score += 10;
        hexmerge::SaveStore::Instance().Write();
    }
}
BENCHMARK(BM_CloseTurn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The floor of a durable turn: one write of 4 KB and its fdatasync, over a block the file
// already holds, on the file system of the save.
class SyncFloor {
public:
    explicit SyncFloor(const std::filesystem::path& dir) : m_file(dir / "floor") {
        m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd >= 0 && !(Sync() && Sync())) {  // the block is placed before the first timing
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SyncFloor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        std::error_code ignored;
        std::filesystem::remove(m_file, ignored);
    }
    SyncFloor(const SyncFloor&) = delete;
    SyncFloor& operator=(const SyncFloor&) = delete;

    bool Usable() const { return m_fd >= 0; }
    bool Sync() {
        return ::pwrite(m_fd, m_block.data(), m_block.size(), 0) ==
                   static_cast<ssize_t>(m_block.size()) &&
               ::fdatasync(m_fd) == 0;
    }

private:
    std::filesystem::path m_file;
    int m_fd = -1;
    std::vector<char> m_block = std::vector<char>(4096, 'f');
};

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A whole durable turn as the rules make it: the turn opens, a piece is placed, the draw, a
// merge and the piece it made are counted, and the turn's records and counts go to disk in one
// commit. Each turn is paired with one floor sync on the same file system right after it, so
// that the load of the machine weighs on both alike; the medians of both and their ratio are
// reported (checkpoints included, every hundredth turn).
void BM_DurableTurn(benchmark::State& state) {
    SavedGame game("durable");
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    SyncFloor floor(game.Directory());
    if (!floor.Usable()) {
        state.SkipWithError("the floor file cannot be synced");
        return;
    }
    hexmerge::GameState& data = hexmerge::GameState::Instance();
    hexmerge::PlayStatistics& statistics = hexmerge::PlayStatistics::Instance();
    hexmerge::SaveStore& save = hexmerge::SaveStore::Instance();
    const auto& cells = hexmerge::RulesController::Instance->m_cells;
    std::vector<double> turns;
    std::vector<double> floors;
    std::size_t turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        save.OpenTurn();
        hexmerge::BoardCell* cell = cells[1 + 2 * (turn % (cells.size() / 2))];
        cell->SetPiece(cell->m_pieceData == nullptr ? data.GetPieceData(101) : nullptr,
                       static_cast<int>(turn) + 100);
        statistics.CountDraw(101);
        statistics.CountMerge();
        statistics.CountPiecesMade(102, 1);
        data.m_score += 10;
        save.Write();
        turns.push_back(MicrosecondsSince(start));
        state.PauseTiming();
        const auto floorStart = std::chrono::steady_clock::now();
        floor.Sync();
        floors.push_back(MicrosecondsSince(floorStart));
        state.ResumeTiming();
        ++turn;
    }
    const double turnMedian = Median(turns);
    const double floorMedian = Median(floors);
    state.counters["turn_us"] = turnMedian;
    state.counters["sync_floor_us"] = floorMedian;
    state.counters["turn_over_floor"] = floorMedian > 0 ? turnMedian / floorMedian : 0;
}
BENCHMARK(BM_DurableTurn)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// One change of a statistic, written at once as the whole "Statis" record.
void BM_WriteStatistics(benchmark::State& state) {
    SavedGame game("statistics");
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    hexmerge::PlayStatistics& statistics = hexmerge::PlayStatistics::Instance();
    for (int id = 101; id <= 105; ++id) {
        statistics.m_drawnPieces.emplace_back(id, 3);
        statistics.m_piecesMade.emplace_back(id + 1, 2);
    }
    for (auto _ : state) {
        statistics.m_mergeCount += 1;
        hexmerge::SaveStore::Instance().WriteStatistics();
    }
}
BENCHMARK(BM_WriteStatistics)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
