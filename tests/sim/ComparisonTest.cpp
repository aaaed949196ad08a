// Comparisons that keep their false-claim rate: the t test and Holm's correction on known
// figures, the A/A rate over many repeats, and compare's refusal to mix unlike runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MeanDifferenceTest.h"
#include "SimCommand.h"
#include "engine/TempDir.h"

namespace hexmerge {
namespace {

using sim_test::Lines;
using sim_test::ReadFile;
using sim_test::RunSim;

// Checks the statistics behind a comparison of two sets of games, first as plain functions and
// then through the simulator program. The mean difference and Holm's correction are held to
// figures worked out by hand, and an A/A run shows how often equal tables are said to differ. The
// UnlikeRunsTest cases play four small runs in SetUp, compare pairs of them and read the exit
// status, standard output, standard error and written files.
const std::string kGameResources = HEXMERGE_SOURCE_RESOURCES;

TEST(MeanDifferenceTest, PairedAndWelchAgainstTheirTextbookFigures) {
    // Differences 0 and 2, five of each: mean 1, standard error 1/3, t = 3 on 9 degrees.
    const std::vector<double> a(10, 5.0);
    std::vector<double> b;
    for (int i = 0; i < 10; ++i) {
        b.push_back(i < 5 ? 5.0 : 7.0);
    }
    const sim::MeanDifference paired = sim::TestMeanDifference(a, b, true);
    EXPECT_DOUBLE_EQ(paired.value, 1);
    // 2.262157 is the two-sided 95 % point of t on 9 degrees, so the interval is 1 +- 0.754, or
    // 0.246 to 1.754. It leaves out 0, in step with a p value below 0.05.
    EXPECT_NEAR(paired.low, 1 - 2.262157 / 3, 1e-5);
    EXPECT_NEAR(paired.high, 1 + 2.262157 / 3, 1e-5);
    EXPECT_NEAR(paired.pValue, 0.01496, 5e-5);

    // Equal sizes and spreads: Welch's degrees are 2n - 2 = 18.
    std::vector<double> spread;
    for (int i = 0; i < 10; ++i) {
        // Five zeros and five twos have mean 1 and squared deviations that add up to 10, hence the
        // sample variance 10/9 used below.
        spread.push_back(i % 2 == 0 ? 0.0 : 2.0);
    }
    std::vector<double> shifted = spread;
    for (double& value : shifted) {
        value += 1;
    }
    // The samples are taken as independent here. Paired, the constant shift of 1 would leave
    // differences with no spread at all.
    const sim::MeanDifference welch = sim::TestMeanDifference(spread, shifted, false);
    // The root of 0.2222 is 0.4714, so t is 1 / 0.4714 = 2.12, just past the 95 % point 2.100922
    // on 18 degrees. The low end is therefore barely above 0 (about 0.01) and the p value lies
    // just under 0.05.
    const double standardError = std::sqrt(2 * (10.0 / 9) / 10);
    EXPECT_NEAR(welch.low, 1 - 2.100922 * standardError, 1e-5);
    EXPECT_NEAR(welch.high, 1 + 2.100922 * standardError, 1e-5);
    EXPECT_GT(welch.pValue, 0.04);
    EXPECT_LT(welch.pValue, 0.06);
}

// With no spread the standard error is 0 and t cannot be formed, so the answer is set by the
// means: equal means give p = 1, different means give p = 0. One value a side gives no estimate of
// spread either, and there p must stay 1 although the means differ.
TEST(MeanDifferenceTest, SamplesWithoutSpread) {
    const std::vector<double> sevens(8, 7.0);
    const sim::MeanDifference same = sim::TestMeanDifference(sevens, sevens, true);
    EXPECT_EQ(same.pValue, 1);
    EXPECT_EQ(same.low, 0);
    const sim::MeanDifference shift =
        sim::TestMeanDifference(sevens, std::vector<double>(8, 9.0), false);
    EXPECT_EQ(shift.value, 2);
    EXPECT_EQ(shift.pValue, 0);
    const sim::MeanDifference lone = sim::TestMeanDifference({1.0}, {3.0}, false);
    EXPECT_EQ(lone.pValue, 1) << "one game against one proves nothing";
}

TEST(HolmTest, StepsDownAndStaysInOrder) {
    // Sorted, the values are multiplied by 4, 3, 2 and 1: 0.005 gives 0.02, 0.01 gives 0.03, 0.03
    // gives 0.06 and 0.04 gives 0.04, which is raised to the 0.06 before it. Results come back in
    // the order of the input, not sorted.
    const std::vector<double> adjusted = sim::HolmAdjusted({0.01, 0.04, 0.03, 0.005});
    const std::vector<double> expected{0.03, 0.06, 0.06, 0.02};
    ASSERT_EQ(adjusted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(adjusted[i], expected[i], 1e-12) << i;
    }
    // 0.6 * 2 = 1.2 is capped at 1, and 0.9 * 1 is then raised to that 1, since a larger p value
    // may not end up below a smaller one.
    EXPECT_EQ(sim::HolmAdjusted({0.6, 0.9}), (std::vector<double>{1.0, 1.0}));
    EXPECT_TRUE(sim::HolmAdjusted({}).empty());
}

// The fault this guards against: 23 measures at 95 % each made nearly half of all A/A
// comparisons claim a difference.
TEST(SameTablesTwiceTest, ClaimsStayAtTheChosenRateOverFiftyRepeats) {
    engine_test::TempDir dir;
    const sim_test::CommandResult result = RunSim(
        "aa --games=20 --repeats=50 --seed=1 --max-turns=300 --jobs=8 --quiet "
        "--resources=" +
        kGameResources + " --out=" + dir.Path().string());
    ASSERT_EQ(result.status, 0) << result.out;
    const auto aa = nlohmann::json::parse(ReadFile(dir / "aa.json"));
    ASSERT_EQ(aa["repeats"].size(), 50u);
    EXPECT_EQ(aa["correction"], "Holm");
    // Integer arithmetic: 250 / 100 gives 2, so at most two of the fifty repeats may claim a
    // difference.
    EXPECT_LE(aa["repeats_with_primary_claim"].get<int>(), 50 * 5 / 100);
    EXPECT_LE(aa["repeats_with_secondary_claim"].get<int>(), 50 * 5 / 100);
    // Guards the two limits above, which would be easy to keep if only a few measures were tested.
    EXPECT_GT(aa["repeats"][0]["measures"].get<int>(), 15) << "every measure takes part";
    EXPECT_NE(result.out.find("the chosen rate is 5 % for each"), std::string::npos) << result.out;
}

class UnlikeRunsTest : public testing::Test {
protected:
    // Each pair that the refusal test compares differs in exactly one setting, so the message can
    // be tied to that setting. The folders belong to the fixture object, so the four runs are
    // played again for each test.
    void SetUp() override {
        Play("greedy-200", "--policy=greedy --max-turns=200 --games=6");
        Play("random-200", "--policy=random --max-turns=200 --games=6");
        Play("random-100", "--policy=random --max-turns=100 --games=6");
        Play("random-200-short", "--policy=random --max-turns=200 --games=4");
    }

    // The ASSERT leaves only this helper, so SetUp still goes on to the next run, but gtest skips
    // the test body after a fatal failure in SetUp.
    void Play(const std::string& name, const std::string& options) {
        ASSERT_EQ(RunSim("run --quiet --jobs=2 --seed=5 " + options +
                         " --resources=" + kGameResources + " --out=" + Folder(name))
                      .status,
                  0);
    }

    std::string Folder(const std::string& name) const { return (m_dir / name).string(); }

    // Standard output comes back in the result, while standard error passes through a file into
    // m_errors. Each call overwrites the last one's, so check m_errors before comparing again.
    sim_test::CommandResult Compare(const std::string& a, const std::string& b,
                                    const std::string& flags = "") {
        const std::string errors = (m_dir / "errors.txt").string();
        sim_test::CommandResult result =
            RunSim("compare " + Folder(a) + " " + Folder(b) + " --quiet " + flags +
                       " --out=" + Folder("compare"),
                   errors);
        m_errors = ReadFile(errors);
        return result;
    }

    engine_test::TempDir m_dir;
    std::string m_errors;
};

TEST_F(UnlikeRunsTest, RefusesOtherPoliciesTurnLimitsAndGameCounts) {
    const struct {
        const char* a;
        const char* b;
        const char* told;
    } cases[] = {
        {"greedy-200", "random-200", "the policy differs: A greedy, B random"},
        {"random-200", "random-100", "the turn limit differs: A 200, B 100"},
        {"random-200", "random-200-short", "the number of games differs: A 6, B 4"},
    };
    for (const auto& c : cases) {
        const sim_test::CommandResult refused = Compare(c.a, c.b);
        EXPECT_EQ(refused.status, 1) << c.told;
        // A refusal must print no part of a comparison to standard output; the reason goes to
        // standard error.
        EXPECT_EQ(refused.out, "") << c.told;
        EXPECT_NE(m_errors.find(c.told), std::string::npos) << m_errors;
        EXPECT_NE(m_errors.find("--allow-different-settings"), std::string::npos) << m_errors;
    }
}

TEST_F(UnlikeRunsTest, ComparesThemWhenToldAndNamesAAndBOnEveryLine) {
    const sim_test::CommandResult result =
        Compare("greedy-200", "random-200", "--allow-different-settings");
    ASSERT_EQ(result.status, 0) << m_errors;
    EXPECT_NE(m_errors.find("the policy differs"), std::string::npos) << m_errors;
    const auto lines = Lines(result.out);
    ASSERT_GT(lines.size(), 5u);
    // rfind with start position 0 can match only at index 0, which makes this a test for a prefix.
    EXPECT_EQ(lines[0].rfind("A is " + Folder("greedy-200") + " (policy greedy", 0), 0u);
    EXPECT_EQ(lines[1].rfind("B is " + Folder("random-200") + " (policy random", 0), 0u);
    // The first two lines say what A and B are; the rest must name both sides themselves, so that
    // each can be read alone.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("A "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("B "), std::string::npos) << lines[i];
    }
    const auto comparison = nlohmann::json::parse(ReadFile(m_dir / "compare" / "compare.json"));
    int primaries = 0;
    for (const auto& measure : comparison["measures"]) {
        primaries += measure["role"] == "primary" ? 1 : 0;
        // Holm multiplies by at least 1 and caps at 1, so an adjusted value can equal the raw one
        // but never fall below it.
        EXPECT_GE(measure["adjusted_p_value"].get<double>(), measure["p_value"].get<double>());
    }
    EXPECT_EQ(primaries, 1);
    const std::string report = ReadFile(m_dir / "compare" / "report.html");
    EXPECT_NE(report.find("Differences, B minus A"), std::string::npos);
}

TEST_F(UnlikeRunsTest, AnUnknownPrimaryNamesTheMeasures) {
    // A run against itself has no differing settings to be refused for, which leaves the misspelt
    // measure as the reason for status 1.
    const sim_test::CommandResult result = Compare("random-200", "random-200", "--primary=scroe");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(m_errors.find("--primary scroe is not a measure"), std::string::npos) << m_errors;
    EXPECT_NE(m_errors.find(" score "), std::string::npos) << m_errors;
}

}  // namespace
}  // namespace hexmerge
