// The table check against the shape of every table: the typos the game reads past, a piece
// listed twice in a tier, chances outside 0 to 1, and settings the held step counter makes idle.
#include <gtest/gtest.h>

#include "SimCommand.h"
#include "TableSchema.h"

namespace hexmerge {
namespace {

using sim_test::Lines;
using sim_test::RunSim;

TEST(NameDistanceTest, CountsEditsWithASwapAsOne) {
    const struct {
        const char* a;
        const char* b;
        int distance;
    } cases[] = {
        {"weight", "weight", 0},         {"wieght", "weight", 1}, {"peice", "piece", 1},
        {"probability", "probabily", 2}, {"Weight", "weight", 0}, {"", "id", 2},
        {"score", "scores", 1},          {"drop", "type", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sim::NameDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(sim::NameDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

// The fixture is the game's tables with one fault each: a misspelt attribute and element, the
// correct English word in place of the table's own, a piece again in a tier, a chance of 1.5
// and a start step count the held counter ignores.
TEST(TableSchemaTest, FindsTheTyposTheGameReadsPast) {
    const sim_test::CommandResult result =
        RunSim("check --resources=" + std::string(HEXMERGE_TEST_SOURCES) + "/sim/misspelt-tables");
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> expected{
        "Configer/Config line 80: <config> holds an element the game never reads: peice: did you "
        "mean piece?",
        "Configer/RamdomWeight line 17: <piece id=\"201\"> has an attribute the game never reads: "
        "wieght: did you mean weight?",
        "Configer/RamdomWeight line 19: weight tier 1 (scores up to 1500) lists piece 102 again "
        "(first on line 15): the game adds the weights up",
        "Configer/Drop line 19: <group> has an attribute the game never reads: probability: did "
        "you mean probabily?",
        "Configer/Drop line 43: a group of drop 3 has the chance probabily=\"1.5\", outside 0 to 1",
    };
    std::vector<std::string> faults;
    std::vector<std::string> warnings;
    for (const std::string& line : Lines(result.out)) {
        (line.rfind(sim::kWarningPrefix, 0) == 0 ? warnings : faults).push_back(line);
    }
    EXPECT_EQ(faults, expected);
    ASSERT_EQ(warnings.size(), 4u) << result.out;
    EXPECT_EQ(warnings[0].rfind("warning: Configer/Constant step (80) has no effect", 0), 0u)
        << warnings[0];
    EXPECT_NE(warnings[3].find("the steps (type 1) of drops 1, 2, 3 and 4 have no effect"),
              std::string::npos)
        << warnings[3];
    EXPECT_EQ(result.out.find("no findings"), std::string::npos);
}

}  // namespace
}  // namespace hexmerge
