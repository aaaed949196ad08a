// Workers play the games; the parent collects them in game order and reports progress.
#include "Simulation.h"

#include <chrono>
#include <cstdio>

#include "TablesDigest.h"
#include "board/PieceCatalogue.h"
#include "board/PieceData.h"
#include "cli/CliSession.h"
#include "cli/WorkerProcesses.h"
#include "engine/core/Log.h"
#include "state/GameState.h"

namespace hexmerge::sim {
namespace {

using Clock = std::chrono::steady_clock;

// The tables' piece names, items and digest, read in a worker so that the parent never holds
// game state.
std::string TableFactsTask(const GameSetup& setup) {
    cli::CliOptions options;
    options.resources = setup.resources;
    options.prefs = ":memory:";
    options.seed = 1;
    engine::Log::Instance().SetMirrorToStderr(false);
    cli::CliSession session(options);
    std::ostringstream error;
    if (!session.Start(error)) {
        // The result is handed back as text, so a failure travels as an object with the key
        // "error", which the reader must test before anything else. dump() escapes newlines in the
        // message, so the result stays one line.
        return nlohmann::json{{"error", error.str()}}.dump();
    }
    nlohmann::json names = nlohmann::json::object();
    nlohmann::json items = nlohmann::json::array();
    for (const auto& [id, piece] : PieceCatalogue::Instance().m_piecesById) {
        names[std::to_string(id)] = piece->m_name;
        if (piece->m_skillId != 0) {
            items.push_back(id);
        }
    }
    nlohmann::json bar = nlohmann::json::array();
    // Read straight after the start, before any turn is played, so these are the items the bar
    // begins with; their counts are left out.
    for (const auto& [id, count] : GameState::Instance().m_itemLibrary) {
        bar.push_back(id);
    }
    return nlohmann::json{
        {"names", names}, {"items", items}, {"bar", bar}, {"digest", LoadedTablesDigest()}}
        .dump();
}

bool ReadTableFacts(const RunSettings& settings, RunData* run, std::string* error) {
    std::vector<std::string> lines;
    if (!cli::RunInWorkers(
            1, 1, [&settings](int) { return TableFactsTask(settings.setup); }, {}, &lines, error)) {
        return false;
    }
    // The call can succeed and still leave the line empty; an empty text would make the parse
    // below throw.
    if (lines[0].empty()) {
        *error = "stopped before the tables were read";
        return false;
    }
    const nlohmann::json facts = nlohmann::json::parse(lines[0]);
    if (facts.contains("error")) {
        *error = facts["error"].get<std::string>();
        while (!error->empty() && error->back() == '\n') {
            error->pop_back();
        }
        return false;
    }
    // Clears what an earlier use of `run` left, so old pieces and columns do not mix with the new
    // tables.
    run->pieceNames.clear();
    for (const auto& [id, name] : facts["names"].items()) {
        run->pieceNames[std::stoi(id)] = name.get<std::string>();
    }
    CsvColumns& columns = run->columns;
    columns = CsvColumns{};
    columns.kinds = KeptKinds();
    for (const auto& id : facts["items"]) {
        columns.items.emplace_back(id.get<int>(), run->pieceNames[id.get<int>()]);
    }
    for (const auto& id : facts["bar"]) {
        columns.barItems.emplace_back(id.get<int>(), run->pieceNames[id.get<int>()]);
    }
    columns.policy = settings.setup.policy;
    columns.tablesDigest = facts["digest"].get<std::string>();
    return true;
}

class ProgressLine {
public:
    explicit ProgressLine(bool quiet) : m_quiet(quiet), m_start(Clock::now()) {}

    void Update(int done, int count) {
        const auto now = Clock::now();
        // Draws at most four times a second, but unless quiet the call with done == count gets
        // through, so the line ends on the full count and its newline.
        if (m_quiet || (done < count && now - m_last < std::chrono::milliseconds(250))) {
            return;
        }
        m_last = now;
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        // The rate is the average since the start: 200 of 1000 games after 4 s give 50 games/s and
        // 800 / 50 = 16 s left. Both tests avoid dividing by zero before time has passed or a game
        // is done.
        const double rate = seconds > 0 ? done / seconds : 0;
        const double left = rate > 0 ? (count - done) / rate : 0;
        // The carriage return writes over the previous line, and the spaces at the end cover what
        // a longer one left behind.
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
    // Comes first because the settings below need the digest, and because tables that do not load
    // are then reported before any game starts.
    if (!ReadTableFacts(settings, run, error)) {
        return false;
    }
    run->label = label;
    run->settings = {
        {"resources", settings.setup.resources.empty() ? std::string("(the game's own)")
                                                       : settings.setup.resources},
        {"policy", settings.setup.policy},
        {"seed", settings.seed},
        {"max_turns", settings.setup.maxTurns},
        {"tables_digest", run->columns.tablesDigest}};
    ProgressLine progress(settings.quiet);
    const auto task = [&settings](int index) {
        GameRecord record;
        std::string failure;
        // The seed is made from the run's seed and the game's index alone, so neither the number
        // of jobs nor the worker that plays the game changes it.
        const std::uint32_t seed = GameSeed(settings.seed, static_cast<std::uint64_t>(index));
        if (!PlayGame(settings.setup, seed, &record, &failure)) {
            return nlohmann::json{{"error", failure}}.dump();
        }
        record.game = index;
        return record.ToJson().dump();
    };
    std::vector<std::string> lines;
    if (!cli::RunInWorkers(
            settings.games, settings.jobs, task,
            [&progress](int done, int count) { progress.Update(done, count); }, &lines, error)) {
        return false;
    }
    run->games.clear();
    run->gamesAsked = settings.games;
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;  // never played: Ctrl-C came first
        }
        const nlohmann::json json = nlohmann::json::parse(line);
        // One failed game fails the whole run. `run` is partly filled by then, so callers must not
        // use it after false.
        if (json.contains("error")) {
            *error = json["error"].get<std::string>();
            return false;
        }
        run->games.push_back(GameRecord::FromJson(json));
    }
    // Empty lines were skipped, so a shorter list means an interruption: 640 records of 1000 asked
    // give true.
    run->interrupted = static_cast<int>(run->games.size()) < settings.games;
    run->drawShares = DrawSharesOf(run->games);
    return true;
}

}  // namespace hexmerge::sim
