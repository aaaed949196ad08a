// Workers play the games; the parent collects them in game order and reports progress.
#include "Simulation.h"

#include <chrono>
#include <cstdio>

#include "board/PieceCatalogue.h"
#include "board/PieceData.h"
#include "cli/CliSession.h"
#include "cli/WorkerProcesses.h"
#include "engine/core/Log.h"
#include "state/GameState.h"

namespace hexmerge::sim {
namespace {

using Clock = std::chrono::steady_clock;

// The piece names of the tables, read in a worker so that the parent never holds game state.
std::string PieceNamesTask(const GameSetup& setup) {
    cli::CliOptions options;
    options.resources = setup.resources;
    options.prefs = ":memory:";
    options.seed = 1;
    engine::Log::Instance().SetMirrorToStderr(false);
    cli::CliSession session(options);
    std::ostringstream error;
    nlohmann::json names = nlohmann::json::object();
    if (!session.Start(error)) {
        return nlohmann::json{{"error", error.str()}}.dump();
    }
    for (const auto& [id, piece] : PieceCatalogue::Instance().m_piecesById) {
        names[std::to_string(id)] = piece->m_name;
    }
    return names.dump();
}

class ProgressLine {
public:
    explicit ProgressLine(bool quiet) : m_quiet(quiet), m_start(Clock::now()) {}

    void Update(int done, int count) {
        const auto now = Clock::now();
        if (m_quiet || (done < count && now - m_last < std::chrono::milliseconds(250))) {
            return;
        }
        m_last = now;
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        const double rate = seconds > 0 ? done / seconds : 0;
        const double left = rate > 0 ? (count - done) / rate : 0;
        std::fprintf(stderr, "\r%d/%d games, %.0f games/s, %.0f s left   %s", done, count, rate,
                     left, done == count ? "\n" : "");
        std::fflush(stderr);
    }

private:
    bool m_quiet;
    Clock::time_point m_start;
    Clock::time_point m_last{};
};

}  // namespace

bool Simulate(const RunSettings& settings, const std::string& label, RunData* run,
              std::string* error) {
    std::vector<std::string> lines;
    if (!cli::RunInWorkers(
            1, 1, [&settings](int) { return PieceNamesTask(settings.setup); }, {}, &lines, error)) {
        return false;
    }
    const nlohmann::json names = nlohmann::json::parse(lines[0]);
    if (names.contains("error")) {
        *error = names["error"].get<std::string>();
        while (!error->empty() && error->back() == '\n') {
            error->pop_back();
        }
        return false;
    }
    run->label = label;
    run->pieceNames.clear();
    for (const auto& [id, name] : names.items()) {
        run->pieceNames[std::stoi(id)] = name.get<std::string>();
    }
    run->settings = {
        {"resources", settings.setup.resources.empty() ? std::string("(the game's own)")
                                                       : settings.setup.resources},
        {"policy", settings.setup.policy},
        {"seed", settings.seed},
        {"max_turns", settings.setup.maxTurns}};
    ProgressLine progress(settings.quiet);
    const auto task = [&settings](int index) {
        GameRecord record;
        std::string failure;
        const std::uint32_t seed = GameSeed(settings.seed, static_cast<std::uint64_t>(index));
        if (!PlayGame(settings.setup, seed, &record, &failure)) {
            return nlohmann::json{{"error", failure}}.dump();
        }
        return record.ToJson().dump();
    };
    if (!cli::RunInWorkers(
            settings.games, settings.jobs, task,
            [&progress](int done, int count) { progress.Update(done, count); }, &lines, error)) {
        return false;
    }
    run->games.clear();
    for (const std::string& line : lines) {
        const nlohmann::json json = nlohmann::json::parse(line);
        if (json.contains("error")) {
            *error = json["error"].get<std::string>();
            return false;
        }
        run->games.push_back(GameRecord::FromJson(json));
    }
    run->drawShares = DrawSharesOf(run->games);
    return true;
}

}  // namespace hexmerge::sim
