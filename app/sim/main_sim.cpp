// hexmerge-sim: the designer's lab. Plays many games headless on a set of tables, compares two
// sets, checks that a comparison of a set with itself keeps its false-claim rate, and lints a
// set.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "Comparison.h"
#include "Report.h"
#include "Simulation.h"
#include "TableCheck.h"
#include "TableSchema.h"
#include "cli/WorkerProcesses.h"
#include "common/CommandLine.h"

namespace {

using namespace hexmerge::sim;

// The exit status of a run stopped by Ctrl-C whose finished games were written.
constexpr int kInterruptedStatus = 130;

// One object takes the options of all the playing commands. `comparison` serves compare and aa,
// allowDifferentSettings compare alone, and `repeats` aa alone; `run` needs just the settings and
// the folder.
struct Common {
    RunSettings settings;
    std::string out;
    ComparisonOptions comparison;
    bool allowDifferentSettings = false;
    int repeats = 1;
};

using hexmerge::app::CommandTree;

// Shared by run, compare and aa. The options hold pointers into `common`, which therefore has to
// stay in place until the command line is parsed.
void AddRunOptions(CommandTree& line, CommandTree::Command command, Common& common) {
    RunSettings& s = common.settings;
    line.AddOption(command, "--games", &s.games, "games to play",
                   CommandTree::Range{1, 10'000'000});
    line.ShowDefault(command, "--games");
    line.AddOption(command, "--seed", &s.seed,
                   "run seed; game i plays with a seed made of it and i");
    line.ShowDefault(command, "--seed");
    line.AddChoice(command, "--policy", &s.setup.policy, "who plays: random, greedy or lookahead",
                   PolicyNames());
    line.ShowDefault(command, "--policy");
    // No ShowDefault here: the default differs from machine to machine, and the help text
    // describes it in words.
    line.AddOption(command, "--jobs", &s.jobs, "worker processes (default: the number of cores)",
                   CommandTree::Range{1, 1024});
    line.AddOption(command, "--max-turns", &s.setup.maxTurns,
                   "a game is cut after this many turns (counted apart as \"turn limit\")",
                   CommandTree::Range{1, 1'000'000});
    line.ShowDefault(command, "--max-turns");
    line.AddFlag(command, "--quiet", &s.quiet, "no progress on standard error");
}

void AddComparisonOptions(CommandTree& line, CommandTree::Command command, Common& common) {
    line.AddOption(command, "--primary", &common.comparison.primary,
                   "the measure judged on its own at 95 % (a key of summary.json); the others "
                   "are secondary, corrected together by Holm's method");
    line.ShowDefault(command, "--primary");
}

int Fail(const std::string& message) {
    std::cerr << "hexmerge-sim: " << message << '\n';
    return 1;
}

// The presence of games.csv alone decides whether compare reads a source as finished results or
// plays it as a resource root.
bool IsRunFolder(const std::string& path) {
    return std::filesystem::is_regular_file(std::filesystem::path(path) / "games.csv");
}

// What the run wrote and anything a reader must know about its games.
void TellAboutRun(const RunData& run, const std::string& folder, bool quiet) {
    // Everything here goes to standard error, apart from the results. An interrupted run and games
    // cut at the limit are told even with --quiet, because they change how the numbers must be
    // read.
    const int cut = CountEndedBy(run.games, kEndTurnLimit);
    if (run.interrupted) {
        std::cerr << "\nhexmerge-sim: stopped by Ctrl-C after " << run.games.size() << " of "
                  << run.gamesAsked << " games; the finished games are written to " << folder
                  << '\n';
    }
    if (cut > 0) {
        std::cerr << "hexmerge-sim: " << cut << " of " << run.games.size()
                  << " games were cut at the turn limit of " << run.settings.value("max_turns", 0)
                  << " turns; their score and length are where the limit cut them\n";
    }
    if (!quiet) {
        std::cerr << "wrote " << folder << "/games.csv, summary.json and report.html\n";
    }
}

int Run(Common& common, const std::string& resources) {
    common.settings.setup.resources = resources;
    RunData run;
    std::string error;
    // The steps are joined so that the first failure skips the rest and its message is the one
    // reported. The report is written after the games, into the same folder.
    if (!Simulate(common.settings, resources.empty() ? "the game's tables" : resources, &run,
                  &error) ||
        !WriteRunFolder(common.out, run, &error) ||
        !WriteReport(common.out + "/report.html", {run}, nullptr, &error)) {
        return Fail(error);
    }
    TellAboutRun(run, common.out, common.settings.quiet);
    // An interrupted run gets this far too, with its finished games written; the status is what
    // tells a script that the run is short.
    return run.interrupted ? kInterruptedStatus : 0;
}

// A set to compare: an earlier --out folder, or a resource root to play now into `folder`.
bool LoadOrPlay(const std::string& source, const std::string& label, const Common& common,
                const std::string& folder, RunData* run, std::string* error) {
    // For an earlier folder the --games, --seed and --policy of this call play no part: the run is
    // read as it was recorded, and SettingsAllowComparison later catches a mismatch.
    if (IsRunFolder(source)) {
        if (!ReadRunFolder(source, run, error)) {
            return false;
        }
        // Replaces whatever label the run was read with, so that both sides are named by the
        // sources given on the command line.
        run->label = label;
        return true;
    }
    // A copy, so that only the resource root differs between the two sides. Both are then played
    // with the same seed and number of games, which is what lets them be compared game by game.
    RunSettings settings = common.settings;
    settings.setup.resources = source;
    // The games are saved as well as compared, so a later compare can name this folder as its
    // source instead of playing again.
    return Simulate(settings, label, run, error) && WriteRunFolder(folder, *run, error);
}

std::string Describe(const RunData& run) {
    const auto text = [&](const char* key) {
        // The settings are const here, and operator[] on a const json needs the key to exist, so
        // contains() is asked first. A missing key is shown as "null".
        const nlohmann::json& value = run.settings.contains(key) ? run.settings[key] : nullptr;
        // dump() would put quotes around a string, so strings are taken out plain; numbers such as
        // the seed go through dump().
        return value.is_string() ? value.get<std::string>() : value.dump();
    };
    return run.label + " (policy " + text("policy") + ", " + std::to_string(run.games.size()) +
           " games, seed " + text("seed") + ", turn limit " + text("max_turns") + ", tables " +
           text("tables_digest") + ")";
}

bool PrimaryIsKnown(const RunData& a, const RunData& b, const std::string& primary,
                    std::string* error) {
    // The keys come from the runs themselves, so a mistyped --primary can be told only once there
    // are games. The message lists the valid names.
    const std::vector<std::string> keys = MeasureKeys(a, b);
    if (std::find(keys.begin(), keys.end(), primary) != keys.end()) {
        return true;
    }
    *error = "--primary " + primary + " is not a measure of these games; the measures are:";
    for (const std::string& key : keys) {
        *error += " " + key;
    }
    return false;
}

// Mismatched settings stop the comparison unless asked for; then they are told on every run.
bool SettingsAllowComparison(const RunData& a, const RunData& b, bool allowed) {
    const std::vector<std::string> differences = SettingsDifferences(a, b);
    // Told before the decision, so the user sees what differs whether the comparison goes on or
    // stops.
    for (const std::string& difference : differences) {
        std::cerr << "hexmerge-sim: " << difference << '\n';
    }
    if (!differences.empty() && !allowed) {
        std::cerr << "hexmerge-sim: A and B were not played alike, so their differences would "
                     "mix the change with the settings; pass --allow-different-settings to "
                     "compare them all the same\n";
        return false;
    }
    return true;
}

int Compare(Common& common, const std::string& sourceA, const std::string& sourceB) {
    RunData a;
    RunData b;
    std::string error;
    // A is finished and saved before B begins, so its games survive a failure or a stop during B.
    if (!LoadOrPlay(sourceA, sourceA, common, common.out + "/A", &a, &error)) {
        return Fail(error);
    }
    // LoadOrPlay succeeds for an interrupted run as well, so its return value does not show the
    // stop. Without this check B would be started after Ctrl-C.
    if (hexmerge::cli::Interrupted()) {
        std::cerr << "\nhexmerge-sim: stopped by Ctrl-C while A was played; its finished games "
                     "are in "
                  << common.out << "/A, and B was not played\n";
        return kInterruptedStatus;
    }
    if (!LoadOrPlay(sourceB, sourceB, common, common.out + "/B", &b, &error)) {
        return Fail(error);
    }
    // Asked again after B: a shortened B must not be compared with a full A.
    if (hexmerge::cli::Interrupted()) {
        std::cerr << "\nhexmerge-sim: stopped by Ctrl-C while B was played; the finished games "
                     "are in "
                  << common.out << "/A and " << common.out << "/B\n";
        return kInterruptedStatus;
    }
    // Settings are judged before the measures, so runs that were not played alike stop here,
    // before any figure is printed.
    if (!SettingsAllowComparison(a, b, common.allowDifferentSettings)) {
        return 1;
    }
    if (!PrimaryIsKnown(a, b, common.comparison.primary, &error)) {
        return Fail(error);
    }
    // The prefixes go in before the comparison and the report, which get the runs with these
    // labels. Both are three characters long, a length the substr(3) calls below rely on.
    a.label = "A: " + a.label;
    b.label = "B: " + b.label;
    const nlohmann::json comparison = CompareRuns(a, b, common.comparison);
    // When both sides were read from earlier folders, nothing has been written under --out yet, so
    // the folder may not exist.
    std::filesystem::create_directories(common.out);
    std::ofstream(common.out + "/compare.json") << comparison.dump(2) << '\n';
    // Describe starts with the label; substr(3) cuts off its "A: " or "B: ", since the sentence
    // already names the side.
    std::cout << "A is " << Describe(a).substr(3) << '\n'
              << "B is " << Describe(b).substr(3) << '\n'
              << (comparison["paired"].get<bool>()
                      ? "A and B were played on the same seeds: compared game by game\n"
                      : "A and B were played on different seeds: compared as two samples\n");
    for (const auto& line : comparison["measures"]) {
        std::cout << line["line"].get<std::string>() << '\n';
    }
    if (!WriteReport(common.out + "/report.html", {a, b}, comparison, &error)) {
        return Fail(error);
    }
    // Differences between A and B are a result, not a failure, so the status is 0 whatever the
    // measures say.
    return 0;
}

// Game `index` of repeat `repeat`, half 0 (A) or 1 (B), among the games of one A/A run.
RunData Half(const RunData& all, int repeat, int half, int games) {
    RunData part;
    part.settings = all.settings;
    part.pieceNames = all.pieceNames;
    part.columns = all.columns;
    // The halves lie one after another: A of repeat 0, B of repeat 0, A of repeat 1 and so on.
    // With 100 games a half, repeat 1 half 1 starts at (2 * 1 + 1) * 100 = 300 and takes games 300
    // to 399. The caller must have played them all.
    const std::size_t first = static_cast<std::size_t>((2 * repeat + half) * games);
    part.games.assign(all.games.begin() + static_cast<std::ptrdiff_t>(first),
                      all.games.begin() + static_cast<std::ptrdiff_t>(first + games));
    // The half stands as a complete run of its own, not as a part of the large one.
    part.gamesAsked = games;
    part.label = std::string(half == 0 ? "A" : "B") + ": repeat " + std::to_string(repeat + 1);
    return part;
}

std::string Percent(int count, int of) {
    char text[32];
    // The floor of 1 keeps a count out of zero from dividing by zero. 3 of 40 gives "7.5 %".
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * count / std::max(of, 1));
    return text;
}

// The same tables on two sets of seeds: every difference it claims is a false one.
int SameTablesTwice(Common& common, const std::string& resources) {
    const int games = common.settings.games;
    RunSettings settings = common.settings;
    settings.setup.resources = resources;
    // All repeats are played as one run, so each half gets game numbers, and with them seeds, of
    // its own. With --games 500 and --repeats 3 that is 2 * 3 * 500 = 3000 games.
    settings.games = 2 * common.repeats * games;
    RunData all;
    std::string error;
    if (!Simulate(settings, resources.empty() ? "the game's tables" : resources, &all, &error)) {
        return Fail(error);
    }
    // Unlike `run`, nothing is kept from a stopped run: Half cuts fixed ranges and would reach
    // past the end of a shorter list.
    if (all.interrupted) {
        std::cerr << "\nhexmerge-sim: stopped by Ctrl-C before the games were played\n";
        return kInterruptedStatus;
    }
    nlohmann::json repeats = nlohmann::json::array();
    int primaryClaims = 0;
    int secondaryClaims = 0;
    for (int repeat = 0; repeat < common.repeats; ++repeat) {
        const RunData a = Half(all, repeat, 0, games);
        const RunData b = Half(all, repeat, 1, games);
        // Checked in each repeat, because the measures are those found in the games of these two
        // halves.
        if (!PrimaryIsKnown(a, b, common.comparison.primary, &error)) {
            return Fail(error);
        }
        const nlohmann::json comparison = CompareRuns(a, b, common.comparison);
        const Claims claims = ClaimsOf(comparison);
        // Counts repeats, not measures: a repeat with four secondary claims adds 1, the same as a
        // repeat with one. That makes the share comparable with the chosen rate.
        primaryClaims += claims.primary > 0 ? 1 : 0;
        secondaryClaims += claims.secondary > 0 ? 1 : 0;
        // The measures are printed for a single repeat; with more, the summary line and aa.json
        // stand for them.
        if (common.repeats == 1) {
            std::cout << "A and B are the same tables on two sets of " << games
                      << " seeds; any difference claimed is a false one\n";
            for (const auto& line : comparison["measures"]) {
                std::cout << line["line"].get<std::string>() << '\n';
            }
        }
        repeats.push_back({{"primary_differs", claims.primary > 0},
                           {"secondary_measures_differing", claims.secondary},
                           {"measures", comparison["measures"].size()}});
    }
    // The rate the comparison was asked to keep, printed beside the shares found. With few repeats
    // a share can lie well off it by luck: one claim in 10 repeats is already 10 %.
    const double alpha = common.comparison.alpha;
    std::cout << "A/A, " << common.repeats << " repeat(s) of " << games << " games in A against "
              << games << " in B: the primary measure (" << common.comparison.primary
              << ") differed between A and B in " << primaryClaims << " ("
              << Percent(primaryClaims, common.repeats) << "), some secondary measure in "
              << secondaryClaims << " (" << Percent(secondaryClaims, common.repeats)
              << "); the chosen rate is " << 100 * alpha << " % for each\n";
    std::filesystem::create_directories(common.out);
    std::ofstream(common.out + "/aa.json")
        << nlohmann::json{{"games_per_set", games},
                          {"alpha", alpha},
                          {"primary", common.comparison.primary},
                          {"correction", "Holm"},
                          {"settings", all.settings},
                          {"repeats_with_primary_claim", primaryClaims},
                          {"repeats_with_secondary_claim", secondaryClaims},
                          {"repeats", repeats}}
               .dump(2)
        << '\n';
    return 0;
}

// Warnings are printed with the findings but pass: the tables work as written.
int Check(const std::string& resources) {
    const std::vector<std::string> findings = CheckTables(resources);
    int faults = 0;
    for (const std::string& finding : findings) {
        std::cout << finding << '\n';
        // rfind with position 0 can match only at the start, so a finding that has the prefix
        // further on still counts as a fault.
        faults += finding.rfind(kWarningPrefix, 0) == 0 ? 0 : 1;
    }
    // Judged by faults alone, so a set with nothing but warnings prints them, then this line, and
    // passes.
    if (faults == 0) {
        std::cout << "no findings\n";
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CommandTree line(
        "hexmerge-sim: plays the game headless many times on a set of tables and shows "
        "what the tables do");
    Common common;
    // hardware_concurrency may return 0 when the number is not known, and at least one worker is
    // needed. Set before the options are added, so that --jobs can override it.
    common.settings.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string resources;

    const CommandTree::Command run =
        line.AddCommand("run", "play games and write games.csv, summary.json and report.html");
    line.AddOption(run, "--resources", &resources, "resource root (default: the game's own)");
    AddRunOptions(line, run, common);
    line.AddOption(run, "--out", &common.out, "folder for the results");
    // The default is given as text because `common.out` is shared by three commands with different
    // folders; it stays empty until the chosen command is known.
    line.ShowDefault(run, "--out", "sim-out");

    std::string sourceA;
    std::string sourceB;
    const CommandTree::Command compare =
        line.AddCommand("compare",
                        "play the same seeds on two resource roots (or read two --out folders) "
                        "and report the differences");
    line.AddRequired(compare, "A", &sourceA, "resource root or earlier --out folder");
    line.AddRequired(compare, "B", &sourceB, "resource root or earlier --out folder");
    AddRunOptions(line, compare, common);
    AddComparisonOptions(line, compare, common);
    line.AddFlag(compare, "--allow-different-settings", &common.allowDifferentSettings,
                 "compare folders played with different policies, turn limits or numbers of "
                 "games");
    line.AddOption(compare, "--out", &common.out, "folder for the results");
    line.ShowDefault(compare, "--out", "sim-compare");

    const CommandTree::Command aa = line.AddCommand(
        "aa",
        "play the same tables on two sets of seeds and count the measures the comparison "
        "claims differ (all such claims are false)");
    line.AddOption(aa, "--resources", &resources, "resource root (default: the game's own)");
    AddRunOptions(line, aa, common);
    AddComparisonOptions(line, aa, common);
    line.AddOption(aa, "--repeats", &common.repeats,
                   "A/A comparisons to make, each on seeds of its own",
                   CommandTree::Range{1, 100'000});
    line.ShowDefault(aa, "--repeats");
    line.AddOption(aa, "--out", &common.out, "folder for aa.json");
    line.ShowDefault(aa, "--out", "sim-aa");

    const CommandTree::Command check = line.AddCommand(
        "check", "lint a set of tables; prints \"no findings\" or exits 1 with one line each");
    line.AddOption(check, "--resources,resources", &resources,
                   "resource root (default: the game's own)");

    // A status here means there is nothing to run. Any parse failure becomes 2, which keeps a
    // wrong command line apart from the 1 of a failed run or a faulty table.
    if (const std::optional<int> status = line.Parse(argc, argv)) {
        return *status == 0 ? 0 : 2;
    }
    // Must come before any game is played, since Compare relies on Interrupted() to notice Ctrl-C
    // between its two sides.
    hexmerge::cli::StopOnInterrupt();
    if (line.Chosen(run)) {
        // An empty folder name means --out was not given, or was given empty; the default shown in
        // the help is filled in here. The two texts have to be kept alike, here and for the
        // commands below.
        common.out = common.out.empty() ? "sim-out" : common.out;
        return Run(common, resources);
    }
    if (line.Chosen(compare)) {
        common.out = common.out.empty() ? "sim-compare" : common.out;
        return Compare(common, sourceA, sourceB);
    }
    if (line.Chosen(aa)) {
        common.out = common.out.empty() ? "sim-aa" : common.out;
        return SameTablesTwice(common, resources);
    }
    // With the three playing commands ruled out, `check` is what remains. It plays no games and
    // uses nothing from `common`.
    return Check(resources);
}
