// The designer's lab: its players move only through the screen, its runs repeat exactly, its
// comparison and its table lint say what they should.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GamePlayer.h"
#include "SimCommand.h"
#include "cli/Bootstrap.h"
#include "engine/TempDir.h"

namespace hexmerge {
namespace {

using sim_test::CommandResult;
using sim_test::Lines;
using sim_test::ReadFile;
using sim_test::RunSim;

// Tests the simulator from the inside and from the outside. PolicyTest plays games in process and
// looks at each move a policy makes; the run, compare and check tests start the program and judge
// its exit status, its printed lines and the files it writes. The Bootstrap tests at the end call
// the summary and difference functions on number series whose answers can be worked out by hand.
// Tests that write files do so in a temporary folder of their own.
const std::string kGameResources = HEXMERGE_SOURCE_RESOURCES;
const std::string kBrokenTables = std::string(HEXMERGE_TEST_SOURCES) + "/sim/broken-tables";

// The parameter is the policy's name as GameSetup takes it, so a new policy is covered by adding
// its name to the instantiation below.
class PolicyTest : public testing::TestWithParam<const char*> {};

// Every move is made of presses on controls the screen shows and taps on board cells; the screen
// never has to turn one down.
TEST_P(PolicyTest, MovesOnlyThroughShownControls) {
    // The full list of names a policy may press; a control added to the screen must be added here
    // before a policy can use it.
    const std::set<std::string> driverControls{
        "new",    "save",   "lib0",    "lib1",       "lib2",       "lib3",       "menu",  "yes",
        "no",     "ok",     "restart", "close",      "music",      "sound",      "guide", "newgame",
        "return", "statis", "weight",  "guide-next", "guide-back", "guide-close"};
    sim::GameSetup setup;
    setup.resources = kGameResources;
    setup.policy = GetParam();
    setup.maxTurns = 150;
    for (std::uint32_t seed : {3u, 4u}) {
        int moves = 0;
        sim::GameRecord record;
        std::string error;
        // Called with each move and the view that goes with it. Its checks are EXPECTs, so a bad
        // move is reported and the game plays on to its end.
        const auto watch = [&](const cli::PlayerView& view, const sim::Move& move) {
            ++moves;
            for (const std::string& name : move.presses) {
                EXPECT_EQ(driverControls.count(name), 1u) << name;
            }
            if (!move.presses.empty()) {
                // Only the first press is checked against the view, which is handed over once for
                // the whole move; the later ones are checked by name alone.
                EXPECT_TRUE(view.ControlShown(move.presses.front())) << move.presses.front();
            }
            // 0 stands for no tap and 1 to 37 are the board's cells. The next check allows 0 only
            // in a move that presses something.
            EXPECT_TRUE(move.tap >= 0 && move.tap <= 37) << move.tap;
            EXPECT_TRUE(move.tap != 0 || !move.presses.empty()) << "a move that does nothing";
        };
        ASSERT_TRUE(sim::PlayGame(setup, seed, &record, &error, watch)) << error;
        // Shows that the checks in watch ran on a real game and not on a handful of moves.
        EXPECT_GT(moves, 30);
        EXPECT_EQ(record.refusedByScreen, 0) << GetParam() << " seed " << seed;
        EXPECT_NE(record.endReason, sim::kEndPolicyGaveUp);
        EXPECT_GT(record.score, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPolicy, PolicyTest, testing::Values("random", "greedy", "lookahead"));

TEST(SimRunTest, SameSeedGivesTheSameGamesWithOneOrFourJobs) {
    engine_test::TempDir dir;
    // Everything but the number of jobs and the output folder is shared, so any difference between
    // the two runs comes from how the games were split among jobs.
    const std::string common =
        "run --games=24 --seed=7 --policy=greedy --max-turns=200 --quiet "
        "--resources=" +
        kGameResources;
    ASSERT_EQ(RunSim(common + " --jobs=1 --out=" + (dir / "one").string()).status, 0);
    ASSERT_EQ(RunSim(common + " --jobs=4 --out=" + (dir / "four").string()).status, 0);
    const std::string one = ReadFile(dir / "one" / "games.csv");
    // One header line and 24 games.
    EXPECT_EQ(Lines(one).size(), 25u);
    EXPECT_EQ(one, ReadFile(dir / "four" / "games.csv"));
    // Whole files are compared, so nothing written to them may depend on the job count, the output
    // folder or the time of day.
    EXPECT_EQ(ReadFile(dir / "one" / "summary.json"), ReadFile(dir / "four" / "summary.json"));
    const std::string report = ReadFile(dir / "one" / "report.html");
    EXPECT_NE(report.find("vegaEmbed"), std::string::npos);
    // The chart code has to be inside the page, so that the report opens without a network.
    EXPECT_EQ(report.find("<script src="), std::string::npos) << "the page must load nothing";
}

// A set against itself, played now or read back from two earlier runs: no measure moves.
TEST(SimCompareTest, ASetAgainstItselfShowsNoDifference) {
    engine_test::TempDir dir;
    const std::string options = " --games=20 --seed=3 --jobs=2 --max-turns=200 --quiet";
    const CommandResult played = RunSim("compare " + kGameResources + " " + kGameResources +
                                        options + " --out=" + (dir / "played").string());
    ASSERT_EQ(played.status, 0);
    const auto lines = Lines(played.out);
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("A is " + kGameResources + " (policy random, 20 games", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("B is " + kGameResources, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "A and B were played on the same seeds: compared game by game");
    for (std::size_t i = 3; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(": no difference between A and B"), std::string::npos) << lines[i];
    }
    EXPECT_NE(lines[3].find("Score [primary]"), std::string::npos) << lines[3];
    const auto comparison = nlohmann::json::parse(ReadFile(dir / "played" / "compare.json"));
    EXPECT_TRUE(comparison["paired"].get<bool>());
    // Comparing two table sets leaves the games of side A in a run folder, which serves here as
    // both sides of the second comparison.
    const std::string a = (dir / "played" / "A").string();
    const CommandResult read =
        RunSim("compare " + a + " " + a + " --quiet --out=" + (dir / "read").string());
    ASSERT_EQ(read.status, 0);
    const auto readLines = Lines(read.out);
    // The first two lines name the sides, which are now run folders instead of table sets, so they
    // are left out. All the others must match word for word.
    EXPECT_EQ(std::vector<std::string>(readLines.begin() + 2, readLines.end()),
              std::vector<std::string>(lines.begin() + 2, lines.end()));
}

TEST(SimCheckTest, FindsEachKindOfFaultInTheBrokenTables) {
    const CommandResult result = RunSim("check --resources=" + kBrokenTables);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> expected{
        "piece 611 (Lantern) can never appear",
        "weight tier 5 (scores up to 200000) leaves no candidate while the watch runs",
        "weight tier 6 (scores up to 900) is never used",
        "text 203 (the select tip of skill 3) is missing in language 2",
    };
    std::vector<std::string> lines;
    // Warnings are set aside, so that the count below is of faults alone.
    for (const std::string& line : Lines(result.out)) {
        if (line.rfind("warning: ", 0) != 0) {
            lines.push_back(line);
        }
    }
    // The right count together with a match for each expected text means no extra fault was
    // reported. The order is left open.
    EXPECT_EQ(lines.size(), expected.size()) << result.out;
    for (const std::string& finding : expected) {
        EXPECT_NE(result.out.find(finding), std::string::npos) << finding;
    }
}

// One edit to the drop table: from is the text to find, to replaces it, and finding is what the
// check must then print. The name appears only in failure messages.
struct UnplayableDrop {
    const char* name;
    const char* from;
    const char* to;
    const char* finding;
};

// The game's own tables with one entry of the drop table changed into one the game refuses at
// start-up; the lint says which and why, as the game would.
TEST(SimCheckTest, ReportsADropTheGameCannotStartOn) {
    const UnplayableDrop cases[] = {
        {"a missing piece", "id=\"608\" num=\"1\" weight=\"10\"",
         "id=\"699\" num=\"1\" weight=\"10\"",
         "Configer/Drop: drop 1, group 2 gives piece 699, which the piece table Configer/Config "
         "lacks"},
        {"endless tries", "times=\"2\"", "times=\"2147483647\"",
         "a group tried 2147483647 times, more than 100"},
    };
    for (const UnplayableDrop& c : cases) {
        SCOPED_TRACE(c.name);
        engine_test::TempDir root;
        // Copied without the recursive option, which takes the files directly in the folder and no
        // subfolders.
        std::filesystem::copy(kGameResources + "/Configer", root.Path() / "Configer");
        const std::filesystem::path drops = root.Path() / "Configer" / "Drop.xml";
        std::string text = ReadFile(drops);
        const std::size_t at = text.find(c.from);
        // Stops the test if the game's table no longer holds the text; otherwise an unchanged
        // table would be checked, or replace would throw.
        ASSERT_NE(at, std::string::npos);
        // Changes the first match only, so the rest of the table stays as the game has it.
        text.replace(at, std::string(c.from).size(), c.to);
        // The temporary stream closes at the end of the statement, so the new text is on disk
        // before the program reads it.
        std::ofstream(drops, std::ios::trunc) << text;

        const CommandResult result = RunSim("check --resources=" + root.Path().string());
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find(c.finding), std::string::npos) << result.out;
    }
}

TEST(SimCheckTest, TheGamesOwnTablesPass) {
    const CommandResult result = RunSim("check --resources=" + kGameResources);
    EXPECT_EQ(result.status, 0);
    const auto lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "no findings");
    // Leaves out the last line, which is the verdict. Anything before it may only be a warning,
    // and warnings do not change the exit status of 0.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("warning: ", 0), 0u) << lines[i];
    }
}

TEST(BootstrapTest, SummariesAndTheirIntervals) {
    std::vector<double> values;
    for (int i = 1; i <= 101; ++i) {
        values.push_back(i);
    }
    const cli::Distribution d = cli::Describe(values, 1);
    EXPECT_DOUBLE_EQ(d.mean.value, 51);
    EXPECT_DOUBLE_EQ(d.median.value, 51);
    // With 101 sorted values the 5 % point is at index 0.05 * 100 = 5, which holds 6; in the same
    // way index 95 holds 96. No interpolation is needed.
    EXPECT_DOUBLE_EQ(d.p5.value, 6);
    EXPECT_DOUBLE_EQ(d.p95.value, 96);
    for (const cli::Estimate* e : {&d.mean, &d.median, &d.p5, &d.p25, &d.p75, &d.p95}) {
        EXPECT_LT(e->low, e->value);
        EXPECT_GT(e->high, e->value);
    }
    // The interval of the mean of 1..101 is about 51 +- 1.96 * 29.2 / sqrt(101).
    EXPECT_NEAR(d.mean.low, 45.3, 1.5);
    // The tolerance of 1.5 leaves room for the resampling, which only comes near the formula's
    // 56.7.
    EXPECT_NEAR(d.mean.high, 56.7, 1.5);

    const cli::Distribution constant = cli::Describe(std::vector<double>(50, 7.0), 1);
    // Any resample of equal values is the same again, so the interval shrinks to the single point
    // 7.
    EXPECT_EQ(constant.p25.low, 7.0);
    EXPECT_EQ(constant.p25.high, 7.0);
}

TEST(BootstrapTest, DifferencesAgainstTheNoise) {
    std::vector<double> a;
    std::vector<double> shifted;
    for (int i = 0; i < 200; ++i) {
        // 37 and 100 share no factor, so the 200 values run through 0 to 99 exactly twice, in a
        // mixed order.
        a.push_back((i * 37) % 100);
        shifted.push_back((i * 37) % 100 + 10);
    }
    // Paired with itself, each difference is 0, so the interval has no width and 0 is not beyond
    // the noise.
    const cli::Difference same = cli::Compare(a, a, true, 5);
    EXPECT_EQ(same.mean.value, 0);
    EXPECT_EQ(same.mean.low, 0);
    EXPECT_EQ(same.mean.high, 0);
    EXPECT_FALSE(same.BeyondNoise());
    const cli::Difference paired = cli::Compare(a, shifted, true, 5);
    // Each pair differs by exactly 10, so resampling the differences gives 10 every time. The wide
    // spread of the values themselves plays no part when they are paired.
    EXPECT_DOUBLE_EQ(paired.mean.low, 10);
    EXPECT_DOUBLE_EQ(paired.mean.high, 10);
    EXPECT_TRUE(paired.BeyondNoise());
    // Unpaired, a shift of a tenth of the spread over 200 games stays within the noise.
    std::vector<double> nudged = a;
    // One value out of 200 goes up by 1, which moves the mean by 0.005. The standard error of the
    // unpaired difference is about 2.9, far more than that.
    nudged.front() += 1;
    EXPECT_FALSE(cli::Compare(a, nudged, false, 5).BeyondNoise());
}

}  // namespace
}  // namespace hexmerge
