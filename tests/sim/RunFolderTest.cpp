// What a run leaves behind: the same games.csv columns whatever was played, the policy and the
// tables in every row, the finished games kept when Ctrl-C stops a run, and the two ways a game
// can stand still told apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "DeadEnd.h"
#include "SimCommand.h"
#include "engine/TempDir.h"
#include "model/Rules.h"
#include "model/SmallTables.h"

namespace hexmerge {
namespace {

using sim_test::Lines;
using sim_test::ReadFile;
using sim_test::RunSim;

// Plays real runs with the simulator program and checks the folder each leaves: games.csv,
// summary.json and report.html must agree with each other. One test sends the interrupt signal to
// a run in progress and expects the finished games to be kept. The WayOnTest cases need no
// program: they build a stuck board in memory and ask sim::HasWayOn whether a player could still
// go on.
const std::string kGameResources = HEXMERGE_SOURCE_RESOURCES;

// Splits at every comma and knows no quoting, so a value with a comma in it would shift the
// columns. An empty field in the middle is kept, but one after a final comma is lost: "a,,b" gives
// three fields and "a,b," gives two.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

TEST(GamesCsvTest, FixedNamedColumnsWithPolicyAndTablesInEveryRow) {
    engine_test::TempDir dir;
    const std::string common = "run --quiet --jobs=2 --policy=greedy --resources=" + kGameResources;
    // One short game uses few items; forty long ones use them all: the columns are the same.
    ASSERT_EQ(RunSim(common + " --games=1 --max-turns=3 --out=" + (dir / "short").string()).status,
              0);
    ASSERT_EQ(
        RunSim(common + " --games=40 --max-turns=300 --out=" + (dir / "long").string()).status, 0);
    const auto shortRows = Lines(ReadFile(dir / "short" / "games.csv"));
    const auto longRows = Lines(ReadFile(dir / "long" / "games.csv"));
    // The header and one game; the long run below has the header and forty games.
    ASSERT_EQ(shortRows.size(), 2u);
    ASSERT_EQ(longRows.size(), 41u);
    EXPECT_EQ(shortRows[0], longRows[0]);
    const std::vector<std::string> header = Fields(longRows[0]);
    for (const char* column :
         {"used_601_axe", "used_609_lucky_charm", "used_610_seed_pouch", "gained_605_trap",
          "gained_608_refresh", "highest_tomb", "policy", "tables_digest"}) {
        EXPECT_NE(std::find(header.begin(), header.end(), column), header.end()) << column;
    }
    const auto summary = nlohmann::json::parse(ReadFile(dir / "long" / "summary.json"));
    const std::string digest = summary["tables_digest"].get<std::string>();
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(summary["policy"], "greedy");
    for (std::size_t row = 1; row < longRows.size(); ++row) {
        const std::vector<std::string> fields = Fields(longRows[row]);
        // Must stop the test on a mismatch, because the next checks index the row by the header's
        // size and would run past the end of a shorter one.
        ASSERT_EQ(fields.size(), header.size()) << longRows[row];
        EXPECT_EQ(fields[header.size() - 2], "greedy");
        EXPECT_EQ(fields[header.size() - 1], digest);
    }
    int cut = 0;
    for (std::size_t row = 1; row < longRows.size(); ++row) {
        // The commas on both sides make it match a whole field, not part of a longer text.
        cut += longRows[row].find(",turn limit,") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(summary["games_cut_at_turn_limit"].get<int>(), cut);
    // A run in which no game was cut may lack this key, and value then gives 0 instead of failing.
    EXPECT_EQ(summary["end_reasons"].value("turn limit", 0), cut);
}

TEST(GamesCsvTest, OtherTablesGiveAnotherDigest) {
    engine_test::TempDir dir;
    std::filesystem::copy(kGameResources, dir / "tables", std::filesystem::copy_options::recursive);
    // An XML comment changes no table entry, so the test asks the digest to follow the text of the
    // files and not just the values read from them.
    std::ofstream(dir / "tables" / "Configer" / "Drop.xml", std::ios::app) << "<!-- changed -->\n";
    const std::string common = "run --quiet --games=1 --max-turns=2 --out=";
    ASSERT_EQ(RunSim(common + (dir / "own").string() + " --resources=" + kGameResources).status, 0);
    ASSERT_EQ(
        RunSim(common + (dir / "other").string() + " --resources=" + (dir / "tables").string())
            .status,
        0);
    const auto own = nlohmann::json::parse(ReadFile(dir / "own" / "summary.json"));
    const auto other = nlohmann::json::parse(ReadFile(dir / "other" / "summary.json"));
    EXPECT_NE(own["tables_digest"], other["tables_digest"]);
}

// Ctrl-C on the terminal reaches the whole process group, the workers with the parent.
TEST(InterruptTest, CtrlCKeepsTheFinishedGamesAndSaysSo) {
    engine_test::TempDir dir;
    const std::string out = (dir / "out").string();
    const std::string errors = (dir / "errors.txt").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Parent and child both set the group, so it exists before the signal is sent, whichever
        // of them runs first. Without a group of its own the child would share the test program's.
        setpgid(0, 0);
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        // Named strings, because the pointers given to execl must stay valid until the call.
        const std::string resources = "--resources=" + kGameResources;
        const std::string outOption = "--out=" + out;
        execl(HEXMERGE_SIM_PATH, HEXMERGE_SIM_PATH, "run", "--games=1000000", "--jobs=2", "--quiet",
              "--max-turns=300", resources.c_str(), outOption.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the copied process at once, without running the
        // test program's exit handlers a second time.
        _exit(127);
    }
    setpgid(child, child);
    // Time for at least one game to finish; a million games are asked for so that the run is still
    // going when the signal comes.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // A negative process id sends the signal to the whole group.
    ASSERT_EQ(kill(-child, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The program must catch the signal and exit by itself; being killed by it would fail here.
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is 128 plus SIGINT's number 2, the shell's convention for a program ended by Ctrl-C.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const auto rows = Lines(ReadFile(std::filesystem::path(out) / "games.csv"));
    ASSERT_GE(rows.size(), 2u) << "no finished game was kept";
    const auto summary =
        nlohmann::json::parse(ReadFile(std::filesystem::path(out) / "summary.json"));
    EXPECT_TRUE(summary["interrupted"].get<bool>());
    EXPECT_EQ(summary["games_asked"].get<int>(), 1000000);
    // The header row is not a game, hence the minus 1.
    EXPECT_EQ(summary["games"].get<std::size_t>(), rows.size() - 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(out) / "report.html"));
    EXPECT_NE(ReadFile(errors).find("stopped by Ctrl-C after " + std::to_string(rows.size() - 1) +
                                    " of 1000000 games"),
              std::string::npos)
        << ReadFile(errors);
}

class WayOnTest : public testing::Test {
protected:
    WayOnTest() : m_state(model::NewGame(m_tables, engine::RandomSource(1), 0)) {
        // A board of creatures, a plain piece in hand, an empty bar whose refills are spent.
        for (int tag = 1; tag <= model::BoardShape::kCellCount; ++tag) {
            // Cell tags run from 1 to kCellCount, and 0 as a piece id means an empty cell, so this
            // leaves none free.
            m_state.Cell(tag).pieceId = 201;
        }
        m_state.currentPiece = 101;
        m_state.storedPiece = 0;
        for (auto& [item, count] : m_state.library) {
            count = 0;
            // Both steps are needed to use up an item: its count goes to 0 and it is listed as
            // already refilled.
            m_state.refilledItems.push_back(item);
        }
    }

    // Declared before m_state because members are initialised in this order and NewGame reads the
    // tables.
    const model::RuleTables m_tables = model::SmallTables();
    model::PlayState m_state;
};

// A game whose chain never lets go of the input takes no tap: nothing a player does helps.
TEST_F(WayOnTest, AGameThatTakesNoInputIsADeadEnd) {
    m_state.inputEnabled = false;
    EXPECT_FALSE(sim::HasWayOn(m_state, m_tables));
    m_state.gameOver = true;
    // Input is switched on again so that gameOver alone has to decide the second answer.
    m_state.inputEnabled = true;
    EXPECT_FALSE(sim::HasWayOn(m_state, m_tables)) << "only a new game goes on from the end";
}

// A player who stops here has given up: a tap brings up the rescue offer.
TEST_F(WayOnTest, AFullBoardStillOffersTheRescue) {
    EXPECT_TRUE(sim::HasWayOn(m_state, m_tables));
}

TEST_F(WayOnTest, AnEmptyCellOrABombIsAWayOn) {
    // Each case changes its own copy, so the free cell does not carry over into the case with the
    // item.
    model::PlayState withCell = m_state;
    withCell.Cell(20).pieceId = 0;
    EXPECT_TRUE(sim::HasWayOn(withCell, m_tables));
    model::PlayState withBomb = m_state;
    for (auto& [item, count] : withBomb.library) {
        count = item == 607 ? 1 : 0;
    }
    EXPECT_TRUE(sim::HasWayOn(withBomb, m_tables));
}

}  // namespace
}  // namespace hexmerge
