// Measures, draw shares and the files of a run folder.
#include "RunData.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "cli/Bootstrap.h"

namespace hexmerge::sim {
namespace {

// Turns finished games into summary figures and carries a set of games to and from its folder.
// MeasuresOf lays the records out as one column of numbers per measure, DescribeAll estimates each
// column on several threads, and SummaryOf joins the estimates with settings, end reasons, draw
// shares and names. WriteRunFolder stores the games and that summary; ReadRunFolder takes both
// back but leaves the stored estimates unread. The seed below is fixed, so the same games give the
// same intervals each time.
constexpr std::uint64_t kSummarySeed = 20240101;

// Calls `field` on each record in turn, so values[i] belongs to games[i]; a yes or no given as 1
// or 0 makes the mean a share.
template <typename Field>
Measure MeasureOf(const std::vector<GameRecord>& games, std::string key, std::string label,
                  Field field) {
    Measure measure{std::move(key), std::move(label), {}};
    for (const GameRecord& game : games) {
        measure.values.push_back(static_cast<double>(field(game)));
    }
    return measure;
}

int CountOf(const std::map<int, int>& map, int id) {
    auto it = map.find(id);
    return it != map.end() ? it->second : 0;
}

nlohmann::json EstimateJson(const cli::Estimate& estimate) {
    return {{"value", estimate.value}, {"low", estimate.low}, {"high", estimate.high}};
}

std::string ItemName(const std::map<int, std::string>& names, int id) {
    auto it = names.find(id);
    return it != names.end() ? it->second + " (" + std::to_string(id) + ")"
                             : "Item " + std::to_string(id);
}

}  // namespace

int CountEndedBy(const std::vector<GameRecord>& games, const std::string& reason) {
    return static_cast<int>(std::count_if(
        games.begin(), games.end(), [&](const GameRecord& g) { return g.endReason == reason; }));
}

std::vector<Measure> MeasuresOf(const std::vector<GameRecord>& games,
                                const std::vector<GameRecord>& other,
                                const std::map<int, std::string>& names) {
    // Kinds and item ids are gathered from both sets before any value is taken. Swapping `games`
    // and `other` therefore gives the same keys in the same sorted order, and an item only the
    // other set used gets a column of zeros here.
    std::set<std::string> kinds;
    std::set<int> used;
    std::set<int> gained;
    for (const auto* set : {&games, &other}) {
        for (const GameRecord& game : *set) {
            for (const auto& [kind, level] : game.highestLevel) {
                kinds.insert(kind);
            }
            for (const auto& [id, count] : game.itemsUsed) {
                used.insert(id);
            }
            for (const auto& [id, count] : game.itemsGained) {
                gained.insert(id);
            }
        }
    }
    std::vector<Measure> measures;
    measures.push_back(MeasureOf(games, "score", "Score", [](auto& g) { return g.score; }));
    measures.push_back(
        MeasureOf(games, "turns", "Game length in turns", [](auto& g) { return g.turns; }));
    // The lambda may hold `kind` by reference because MeasureOf calls it before returning. A game
    // without an entry for the kind counts as level 0 and stays in the column.
    for (const std::string& kind : kinds) {
        measures.push_back(
            MeasureOf(games, "highest_" + kind, "Highest " + kind + " level", [&kind](auto& g) {
                auto it = g.highestLevel.find(kind);
                return it != g.highestLevel.end() ? it->second : 0;
            }));
    }
    measures.push_back(MeasureOf(games, "rescue_used", "Share of games that used the rescue",
                                 [](auto& g) { return g.rescueUsed ? 1 : 0; }));
    measures.push_back(MeasureOf(games, "items_used", "Items used in a game", [](auto& g) {
        int total = 0;
        for (const auto& [id, count] : g.itemsUsed) {
            total += count;
        }
        return total;
    }));
    for (int id : used) {
        measures.push_back(MeasureOf(games, "used_" + std::to_string(id),
                                     ItemName(names, id) + " used",
                                     [id](auto& g) { return CountOf(g.itemsUsed, id); }));
    }
    for (int id : gained) {
        measures.push_back(MeasureOf(games, "gained_" + std::to_string(id),
                                     ItemName(names, id) + " gained on the bar",
                                     [id](auto& g) { return CountOf(g.itemsGained, id); }));
    }
    measures.push_back(MeasureOf(games, "drops_collected", "Rewards collected",
                                 [](auto& g) { return g.dropsCollected; }));
    measures.push_back(
        MeasureOf(games, "steps", "Steps used", [](auto& g) { return g.stepsUsed; }));
    measures.push_back(
        MeasureOf(games, "tier", "Weight tier reached", [](auto& g) { return g.tier; }));
    return measures;
}

nlohmann::json DrawSharesOf(const std::vector<GameRecord>& games) {
    std::map<int, std::map<int, int>> counts;  // window start -> piece -> draws
    std::map<int, int> totals;
    for (const GameRecord& game : games) {
        for (std::size_t turn = 0; turn < game.draws.size(); ++turn) {
            // Turns count from 0 here, but a window is named by its first turn counted from 1:
            // index 9 gives 9 / 10 * 10 + 1 = 1, index 10 gives 11 and index 23 gives 21. The
            // integer division must come first, or nothing would be rounded down.
            const int window = static_cast<int>(turn) / kDrawWindow * kDrawWindow + 1;
            ++counts[window][game.draws[turn]];
            ++totals[window];
        }
    }
    nlohmann::json shares = nlohmann::json::array();
    for (const auto& [window, pieces] : counts) {
        for (const auto& [piece, count] : pieces) {
            // The divisor is the number of draws in this window over all games, so the shares of
            // one window add up to 1: 3 draws of a piece among 12 give 0.25. A piece not drawn in
            // a window has no entry there.
            shares.push_back({{"turn", window},
                              {"piece", piece},
                              {"share", static_cast<double>(count) / totals[window]}});
        }
    }
    return shares;
}

namespace {
// Each measure is resampled with a seed of its own, so running them on several threads gives the
// same figures in any order; the resampling is most of the time left after the games.
std::vector<cli::Distribution> DescribeAll(const std::vector<Measure>& all) {
    // Sized up front, so each thread writes to elements of its own and no lock is needed; growing
    // the vector from the threads would break that.
    std::vector<cli::Distribution> distributions(all.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // `next++` hands each index to exactly one thread, and a thread stops at the first index
        // past the end. Slow and quick measures thus even out without a fixed split.
        for (std::size_t i = next++; i < all.size(); i = next++) {
            // The seed follows the position in the list, so a measure inserted in MeasuresOf
            // shifts the seeds of those after it and can move their intervals.
            distributions[i] = cli::Describe(all[i].values, kSummarySeed + i);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1,
    // which leaves all the work to the calling thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    // The threads use locals of this function by reference, so they must end before it returns.
    for (std::thread& thread : pool) {
        thread.join();
    }
    return distributions;
}
}  // namespace

nlohmann::json SummaryOf(const RunData& run) {
    nlohmann::json summary = run.settings;
    summary["games"] = run.games.size();
    // Not less than the games held, so a RunData whose gamesAsked was left at 0 still gives a
    // fitting count.
    summary["games_asked"] = std::max<std::size_t>(run.games.size(), run.gamesAsked);
    summary["interrupted"] = run.interrupted;
    // Their score and length are where the limit cut them, not where the game would have ended.
    summary["games_cut_at_turn_limit"] = CountEndedBy(run.games, kEndTurnLimit);
    nlohmann::json measures = nlohmann::json::object();
    const std::vector<Measure> all = MeasuresOf(run.games, {}, run.pieceNames);
    const std::vector<cli::Distribution> distributions = DescribeAll(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Measure& measure = all[i];
        const cli::Distribution& d = distributions[i];
        measures[measure.key] = {{"label", measure.label},           {"mean", EstimateJson(d.mean)},
                                 {"median", EstimateJson(d.median)}, {"p5", EstimateJson(d.p5)},
                                 {"p25", EstimateJson(d.p25)},       {"p75", EstimateJson(d.p75)},
                                 {"p95", EstimateJson(d.p95)}};
    }
    summary["measures"] = measures;
    nlohmann::json reasons = nlohmann::json::object();
    for (const GameRecord& game : run.games) {
        reasons[game.endReason] = reasons.value(game.endReason, 0) + 1;
    }
    summary["end_reasons"] = reasons;
    summary["draw_shares"] = run.drawShares;
    nlohmann::json names = nlohmann::json::object();
    for (const auto& [id, name] : run.pieceNames) {
        names[std::to_string(id)] = name;
    }
    summary["piece_names"] = names;
    nlohmann::json items = nlohmann::json::array();
    for (const auto& [id, name] : run.columns.items) {
        items.push_back(id);
    }
    nlohmann::json barItems = nlohmann::json::array();
    for (const auto& [id, name] : run.columns.barItems) {
        barItems.push_back(id);
    }
    summary["items"] = items;
    summary["bar_items"] = barItems;
    return summary;
}

bool WriteRunFolder(const std::string& folder, const RunData& run, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        *error = "cannot make " + folder + ": " + code.message();
        return false;
    }
    // Each file is written beside its place and renamed into it, so that a run stopped while
    // writing leaves the last whole file, never half of one.
    const std::string games = folder + "/games.csv";
    const std::string summary = folder + "/summary.json";
    if (!WriteGamesCsv(games + ".part", run.games, run.columns)) {
        *error = "cannot write " + games;
        return false;
    }
    std::ofstream out(summary + ".part");
    out << SummaryOf(run).dump(2) << '\n';
    // Closing flushes what is still buffered, so the check after it also catches a disk that
    // filled up at the very end.
    out.close();
    if (out.fail()) {
        *error = "cannot write " + summary;
        return false;
    }
    // Renaming starts once both files are complete, so a failure while writing either one leaves
    // both old files in place.
    for (const std::string& path : {games, summary}) {
        std::filesystem::rename(path + ".part", path, code);
        if (code) {
            *error = "cannot write " + path + ": " + code.message();
            return false;
        }
    }
    return true;
}

bool ReadRunFolder(const std::string& folder, RunData* run, std::string* error) {
    run->games = ReadGamesCsv(folder + "/games.csv", error);
    if (!error->empty()) {
        return false;
    }
    std::ifstream in(folder + "/summary.json");
    // With exceptions turned off, a missing or broken file gives a discarded value, which the next
    // line reports.
    const nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
    if (summary.is_discarded() || !summary.is_object()) {
        *error = "cannot read " + folder + "/summary.json";
        return false;
    }
    run->drawShares = summary.value("draw_shares", nlohmann::json::array());
    // Picks the settings out by name, because SummaryOf put them at the same level as its own
    // keys. A new setting must be added here to survive a write and a read.
    for (const char* key : {"resources", "policy", "seed", "max_turns", "tables_digest"}) {
        if (summary.contains(key)) {
            run->settings[key] = summary[key];
        }
    }
    if (summary.contains("piece_names")) {
        const nlohmann::json& names = summary["piece_names"];
        for (auto it = names.begin(); it != names.end(); ++it) {
            run->pieceNames[std::stoi(it.key())] = it.value().get<std::string>();
        }
    }
    run->interrupted = summary.value("interrupted", false);
    run->gamesAsked = summary.value("games_asked", static_cast<int>(run->games.size()));
    run->columns.kinds = KeptKinds();
    // Must run after pieceNames is filled. An id without a name gets an empty one, and operator[]
    // adds it to the map.
    const auto named = [&](int id) { return std::pair{id, run->pieceNames[id]}; };
    for (const auto& id : summary.value("items", nlohmann::json::array())) {
        run->columns.items.push_back(named(id.get<int>()));
    }
    for (const auto& id : summary.value("bar_items", nlohmann::json::array())) {
        run->columns.barItems.push_back(named(id.get<int>()));
    }
    run->columns.policy = run->settings.value("policy", "");
    run->columns.tablesDigest = run->settings.value("tables_digest", "");
    return true;
}

}  // namespace hexmerge::sim
