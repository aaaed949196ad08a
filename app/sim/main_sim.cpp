// hexmerge-sim: the designer's lab. Plays many games headless on a set of tables, compares two
// sets, and lints a set.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "Comparison.h"
#include "Report.h"
#include "Simulation.h"
#include "TableCheck.h"
#include "common/CommandLine.h"

namespace {

using namespace hexmerge::sim;

struct Common {
    RunSettings settings;
    std::string out;
};

using hexmerge::app::CommandTree;

void AddRunOptions(CommandTree& line, CommandTree::Command command, Common& common) {
    RunSettings& s = common.settings;
    line.AddOption(command, "--games", &s.games, "games to play",
                   CommandTree::Range{1, 10'000'000});
    line.AddOption(command, "--seed", &s.seed,
                   "run seed; game i plays with a seed made of it and i");
    line.AddChoice(command, "--policy", &s.setup.policy, "who plays: random, greedy or lookahead",
                   PolicyNames());
    line.AddOption(command, "--jobs", &s.jobs, "worker processes (default: the number of cores)",
                   CommandTree::Range{1, 1024});
    line.AddOption(command, "--max-turns", &s.setup.maxTurns, "a game stops after this many turns",
                   CommandTree::Range{1, 1'000'000});
    line.AddOption(command, "--out", &common.out, "folder for the results");
    line.AddFlag(command, "--quiet", &s.quiet, "no progress on standard error");
}

int Fail(const std::string& message) {
    std::cerr << "hexmerge-sim: " << message << '\n';
    return 1;
}

bool IsRunFolder(const std::string& path) {
    return std::filesystem::is_regular_file(std::filesystem::path(path) / "games.csv");
}

int Run(Common& common, const std::string& resources) {
    common.settings.setup.resources = resources;
    RunData run;
    std::string error;
    if (!Simulate(common.settings, resources.empty() ? "the game's tables" : resources, &run,
                  &error) ||
        !WriteRunFolder(common.out, run, &error) ||
        !WriteReport(common.out + "/report.html", {run}, nullptr, &error)) {
        return Fail(error);
    }
    if (!common.settings.quiet) {
        std::cerr << "wrote " << common.out << "/games.csv, summary.json and report.html\n";
    }
    return 0;
}

// A set to compare: an earlier --out folder, or a resource root to play now into `folder`.
bool LoadOrPlay(const std::string& source, const std::string& label, const Common& common,
                const std::string& folder, RunData* run, std::string* error) {
    if (IsRunFolder(source)) {
        if (!ReadRunFolder(source, run, error)) {
            return false;
        }
        run->label = label;
        return true;
    }
    RunSettings settings = common.settings;
    settings.setup.resources = source;
    return Simulate(settings, label, run, error) && WriteRunFolder(folder, *run, error);
}

int Compare(Common& common, const std::string& sourceA, const std::string& sourceB) {
    RunData a;
    RunData b;
    std::string error;
    if (!LoadOrPlay(sourceA, "A: " + sourceA, common, common.out + "/A", &a, &error) ||
        !LoadOrPlay(sourceB, "B: " + sourceB, common, common.out + "/B", &b, &error)) {
        return Fail(error);
    }
    const nlohmann::json comparison = CompareRuns(a, b);
    std::filesystem::create_directories(common.out);
    std::ofstream(common.out + "/compare.json") << comparison.dump(2) << '\n';
    for (const auto& line : comparison["measures"]) {
        std::cout << line["line"].get<std::string>() << '\n';
    }
    if (!WriteReport(common.out + "/report.html", {a, b}, comparison, &error)) {
        return Fail(error);
    }
    return 0;
}

int Check(const std::string& resources) {
    const std::vector<std::string> findings = CheckTables(resources);
    for (const std::string& finding : findings) {
        std::cout << finding << '\n';
    }
    return findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CommandTree line(
        "hexmerge-sim: plays the game headless many times on a set of tables and shows "
        "what the tables do");
    Common common;
    common.settings.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string resources;

    const CommandTree::Command run =
        line.AddCommand("run", "play games and write games.csv, summary.json and report.html");
    line.AddOption(run, "--resources", &resources, "resource root (default: the game's own)");
    AddRunOptions(line, run, common);

    std::string sourceA;
    std::string sourceB;
    const CommandTree::Command compare =
        line.AddCommand("compare",
                        "play the same seeds on two resource roots (or read two --out folders) "
                        "and report the differences");
    line.AddRequired(compare, "A", &sourceA, "resource root or earlier --out folder");
    line.AddRequired(compare, "B", &sourceB, "resource root or earlier --out folder");
    AddRunOptions(line, compare, common);

    const CommandTree::Command check =
        line.AddCommand("check", "lint a set of tables; exit 1 on a finding");
    line.AddOption(check, "--resources,resources", &resources,
                   "resource root (default: the game's own)");

    if (const std::optional<int> status = line.Parse(argc, argv)) {
        return *status == 0 ? 0 : 2;
    }
    if (line.Chosen(run)) {
        if (common.out.empty()) {
            common.out = "sim-out";
        }
        return Run(common, resources);
    }
    if (line.Chosen(compare)) {
        if (common.out.empty()) {
            common.out = "sim-compare";
        }
        return Compare(common, sourceA, sourceB);
    }
    return Check(resources);
}
