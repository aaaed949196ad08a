// Tests of the headless driver's commands, options, dumps, error lines and exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/CliRunner.h"

namespace hexmerge {
namespace {

using testing::RunCli;
using testing::TestArgs;

// Runs the driver through RunCli with a list of options and a script, then checks what the run
// left behind: exit status, text output, error text and the JSON objects printed by commands such
// as dump, prefs, scene and sounds. A finished script gives status 0, a broken resource table 1,
// and a bad script line or option 2. Where a run should succeed, the status is asserted first,
// with the error text as the failure message, before the JSON is indexed. Runs share nothing
// unless they are given the same preferences file.
TEST(CliContractTest, AScriptedSessionReportsTheStateThroughDump) {
    // Of these commands, dump and prefs print one JSON object each, while show prints the board as
    // plain text. The three objects are therefore two dumps and one prefs; a fourth would mean
    // that the dump after quit had run.
    const auto run = RunCli(TestArgs(), R"(# the first frame ran before this line
dump

frames 80
dump
show
prefs
quit
dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto objects = run.Json();
    ASSERT_EQ(objects.size(), 3u) << "nothing runs after quit";

    const auto& first = objects[0];
    EXPECT_EQ(first["loading"], true);
    ASSERT_EQ(first["cells"].size(), 37u);
    // Tags count from 1 and the array from 0, so cell 19 sits at index 18. An empty cell has 0 as
    // its second element.
    for (int tag = 1; tag <= 37; ++tag) {
        EXPECT_EQ(first["cells"][tag - 1],
                  nlohmann::json::parse("[" + std::to_string(tag) + ",0,0,100,[]]"));
    }
    // Log lines are pairs of level and text. at(0) throws on an empty log, so a missing line fails
    // the test and does not read past the end.
    EXPECT_EQ(first["log"].at(0), nlohmann::json::parse(R"(["info","初始化广告"])"));

    const auto& second = objects[1];
    EXPECT_EQ(second["loading"], false) << "the loading screen is gone after 80 frames";
    EXPECT_TRUE(second["log"].empty()) << "log lines are reported once";
    EXPECT_EQ(objects[2]["Version"], 1) << "a first start lays down a fresh saved game";
    EXPECT_EQ(objects[2]["HasData"], 1);

    // The board in its hexagonal layout: the top cell, the centre row, the bottom cell.
    const auto lines = run.OutLines();
    // No piece has been placed yet, so a cell is printed as its tag, a blank and a dot.
    EXPECT_NE(
        std::find_if(lines.begin(), lines.end(),
                     [](const std::string& l) { return l.find("31 .") != std::string::npos; }),
        lines.end());
    const std::string board = run.out;
    for (int tag = 1; tag <= 37; ++tag) {
        EXPECT_NE(board.find(std::to_string(tag) + " ."), std::string::npos) << tag;
    }
}

struct BadLine {
    const char* script;
    // Searched for as a substring, so the real message may go on after it.
    const char* message;
};

class CliBadLineTest : public ::testing::TestWithParam<BadLine> {};

// A line that cannot be carried out stops the run with status 2 and names its line; what was
// printed before it stays.
TEST_P(CliBadLineTest, StopsWithTheLineNumberAndReason) {
    const BadLine c = GetParam();
    const auto run = RunCli(TestArgs(), std::string("dump\n\n# comment\n") + c.script + "\ndump\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // One object proves both halves of the rule: the first dump's output is kept and the last dump
    // did not run.
    EXPECT_EQ(run.Json().size(), 1u);
}

// The cases cover an unknown command, cells just outside the range 1 to 37, missing and surplus
// arguments, controls that are not on screen, and values that do not read as a count or as
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Contract, CliBadLineTest,
    ::testing::Values(BadLine{"bogus", "line 4: unknown command bogus"},
                      BadLine{"tap 38", "line 4: unknown cell 38"},
                      BadLine{"tap 0", "line 4: unknown cell 0"},
                      BadLine{"tap x", "line 4: unknown cell x"},
                      BadLine{"tap", "line 4: tap takes one argument"},
                      BadLine{"press restart", "line 4: no control named restart is shown"},
                      BadLine{"press guide-back-up", "line 4: no control named guide-back-up"},
                      BadLine{"frames -1", "line 4: frames takes a count"},
                      BadLine{"wait soon", "line 4: wait takes seconds"},
                      BadLine{"dump now", "line 4: dump takes no argument"}));

// Words are parted by any run of blanks, tabs or other white space (a script written on
// Windows ends its lines in a carriage return); a line of white space alone is blank.
TEST(CliContractTest, WordsArePartedByAnyWhiteSpace) {
    // Mixes carriage returns, a line of white space alone, a leading tab and blanks before a line
    // end. If the carriage return stayed part of the word, the first count would read as 80 plus a
    // stray byte and the run would stop there.
    const auto run = RunCli(TestArgs(), "frames 80\r\n \t\v\f\r\n\t tap \t 19\r\nsettle\ndump\r\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto objects = run.Json();
    ASSERT_EQ(objects.size(), 1u);
    // Index 18 is cell 19, and a second element other than 0 means that the cell is occupied.
    EXPECT_NE(objects[0]["cells"][18][1], 0) << "the tap placed a piece on cell 19";
    // The hex escape ends at the blank, so the byte 0x01 sticks to the word tap and makes it a
    // different word.
    EXPECT_EQ(RunCli(TestArgs(), "tap\x01 19\n").exitCode, 2) << "a control byte is no space";
}

TEST(CliContractTest, ALongBadLineIsCutInItsErrorMessage) {
    // A multi-byte character straddles the cut, which must not split it.
    const std::string word = std::string(79, 'x') + "\xC3\xA9" + std::string(20000, 'y');
    // The word is 79 + 2 + 20000 = 20081 bytes long. Its two-byte character takes bytes 80 and 81,
    // so a cut after 80 bytes would leave half of it; the message must stop at 79 and still give
    // the full length.
    const auto run = RunCli(TestArgs(), "dump\n" + word + "\n");
    EXPECT_EQ(run.exitCode, 2);
    const std::string expected = "line 2: unknown command " + std::string(79, 'x') + "... (" +
                                 std::to_string(word.size()) + " bytes)\n";
    // Without this check a shorter error text would make the subtraction below wrap round, and
    // substr would throw.
    ASSERT_GE(run.err.size(), expected.size());
    // Compares the end alone, so text logged before the error line does not matter.
    EXPECT_EQ(run.err.substr(run.err.size() - expected.size()), expected);
}

// Stored values and log lines that are not UTF-8 (a damaged record is logged with its raw
// bytes) come out as valid JSON, each bad byte as U+FFFD.
TEST(CliContractTest, BytesThatAreNotUtf8StillGiveValidJson) {
    // Version and HasData get the values that a first start stores, so the store looks like one
    // that already holds a game. FF and FE can never occur in UTF-8, and C3 is a lead byte whose
    // second byte is missing.
    const auto run = RunCli(TestArgs({"--pref-int", "Version=1", "--pref-int", "HasData=1",
                                      "--pref", "Checkerboard=\xFF\xFE", "--pref", "Name=ok\xC3"}),
                            "dump\nprefs\nscene\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto objects = run.Json();
    ASSERT_EQ(objects.size(), 3u);
    // U+FFFD written as its three UTF-8 bytes.
    const std::string replacement = "\xEF\xBF\xBD";
    // dump() leaves characters outside ASCII unescaped by default, so the raw bytes can be
    // searched for.
    EXPECT_NE(objects[0]["log"].dump().find(replacement), std::string::npos) << objects[0]["log"];
    // The good bytes before the damage are kept, and the one bad byte gives exactly one
    // replacement character.
    EXPECT_EQ(objects[1]["Name"], "ok" + replacement);
}

// Prints the tree twice, 120 frames apart, and follows the object Loading from shown to faded. It
// must still be listed in the second tree, as inactive, so a finished screen is switched off and
// not removed.
TEST(CliContractTest, SceneShowsTheTreeAsTheScreenDrawsIt) {
    const auto run = RunCli(TestArgs(), "scene\nframes 120\nscene\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto objects = run.Json();
    ASSERT_EQ(objects.size(), 2u);
    // Finds the first object of that name, depth first.
    std::function<const nlohmann::json*(const nlohmann::json&, const std::string&)> find =
        [&find](const nlohmann::json& nodes, const std::string& name) -> const nlohmann::json* {
        // The lambda is held in a std::function so that it can call itself by name. It returns a
        // pointer into the JSON it was given, so that JSON has to outlive the result.
        for (const auto& node : nodes) {
            // The node is tested before its children, so an outer object wins over an inner one of
            // the same name.
            if (node["name"] == name) {
                return &node;
            }
            if (const auto* found = find(node["children"], name)) {
                return found;
            }
        }
        return nullptr;
    };
    const auto* loading = find(objects[0]["scene"], "Loading");
    ASSERT_NE(loading, nullptr) << objects[0].dump().substr(0, 400);
    EXPECT_EQ((*loading)["active"], true);
    EXPECT_EQ((*loading)["alpha"], 1.0);
    const auto* later = find(objects[1]["scene"], "Loading");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ((*later)["active"], false) << "the fade has ended";

    // Roots must be printed in sibling order without gaps: the first has index 0, the third index
    // 2.
    int siblings = 0;
    for (const auto& root : objects[0]["scene"]) {
        EXPECT_EQ(root["sibling"], siblings++);
        EXPECT_TRUE(root.contains("position") && root.contains("scale")) << root["name"];
    }
    // Some object at any depth must carry a sprite and some object a text, so the raw output is
    // searched and the tree is not walked.
    EXPECT_NE(run.out.find("\"sprite\":\"Texture_Game/"), std::string::npos);
    EXPECT_NE(run.out.find("\"text\":"), std::string::npos);
}

// Scripts and recorded games find objects by these names, historical spellings and all.
TEST(CliContractTest, TheSceneKeepsTheNamesScriptsLookFor) {
    // The script advances no frames itself, so the names have to be in the tree when its first
    // command runs.
    const auto run = RunCli(TestArgs(), "scene\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto objects = run.Json();
    ASSERT_EQ(objects.size(), 1u);
    // Equal names at different places collapse into one entry; the check asks whether a name
    // occurs, not where or how often.
    std::set<std::string> names;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& nodes) {
        for (const auto& node : nodes) {
            names.insert(node["name"].get<std::string>());
            collect(node["children"]);
        }
    };
    collect(objects[0]["scene"]);
    // These strings are an interface: changing a spelling on the game's side breaks lookups by
    // name, even where the spelling looks like a slip.
    for (const char* name : {"Main",
                             "UI",
                             "GameLogic",
                             "DataSaver",
                             "CoroutineDriver",
                             "AudioManager",
                             "AdvertMaster",
                             "LookAdvert",
                             "MenuPanle",
                             "GuidePanle",
                             "StatisPanle",
                             "StatisPanle2",
                             "WeightPanle",
                             "MessageBox",
                             "Yes_btn",
                             "No_btn",
                             "Ok_btn",
                             "Content_txt",
                             "Tips",
                             "PieceLib",
                             "SaveCheckerRoot",
                             "VarnDebug",
                             "GMButtons"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

TEST(CliContractTest, SoundsListsWhatStartedSinceTheLastCall) {
    // The first call takes the music begun at start-up, the second finds nothing new, and the
    // third sees what the tap on cell 1 started.
    const auto run = RunCli(TestArgs(), "sounds\nsounds\ntap 1\nsettle\nsounds\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto objects = run.Json();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], nlohmann::json::parse(
                              R"({"sounds":[{"clip":"Sound/BGM","kind":"music","loop":true}],)"
                              R"("missed":0})"));
    EXPECT_EQ(objects[1], nlohmann::json::parse(R"({"sounds":[],"missed":0})"));
    // Indexing a const JSON array past its end is undefined, so the list must be known to hold
    // something first.
    ASSERT_FALSE(objects[2]["sounds"].empty());
    // Checks the first entry alone; more sounds may follow it before the board settles.
    EXPECT_EQ(
        objects[2]["sounds"][0],
        nlohmann::json::parse(R"({"clip":"Sound/Eff_fangxia","kind":"effect","loop":false})"));
}

TEST(CliContractTest, WaitMovesTheWallClockThatTheStepClockReads) {
    // The test tables credit a step every 300 s; the clock's stamp moves by whole periods.
    const auto run = RunCli(TestArgs(), "frames 2\nprefs\nwait 299\nprefs\nwait 301\nprefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto prefs = run.Json();
    ASSERT_EQ(prefs.size(), 3u);
    // The stamp is stored as text, hence the conversion before any arithmetic.
    const long long start = std::stoll(prefs[0]["AddStepTime"].get<std::string>());
    EXPECT_EQ(std::stoll(prefs[1]["AddStepTime"].get<std::string>()), start);
    EXPECT_EQ(std::stoll(prefs[2]["AddStepTime"].get<std::string>()), start + 600);
}

TEST(CliContractTest, SettleRunsUntilNothingAnimates) {
    // No frame count is given: settle alone has to run past the loading screen.
    const auto run = RunCli(TestArgs(), "settle\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Json().at(0)["loading"], false);
}

TEST(CliContractTest, PreferencesGivenOnTheCommandLineAreStoredBeforeStartUp) {
    engine_test::TempDir dir;
    const std::string file = (dir / "save.sqlite3").string();
    // Level is written three times, as a number, as text and as a number again, so the last value
    // must win across a change of kind too. Name shows that a comma and a blank stay part of the
    // value.
    const auto first = RunCli({"--resources", HEXMERGE_TEST_RESOURCES, "--prefs", file, "--seed",
                               "3", "--pref", "Name=hex, merge", "--pref-int", "Level=-4", "--pref",
                               "Level=overwritten later", "--pref-int", "Level=9"},
                              "prefs\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.Json().at(0)["Level"], 9) << "applied in order: the last one wins";
    EXPECT_EQ(first.Json().at(0)["Name"], "hex, merge");

    // Given no --pref options, this run can take the values from the file alone. The whole objects
    // are compared below, so starting up again must not alter any stored value.
    const auto second =
        RunCli({"--resources", HEXMERGE_TEST_RESOURCES, "--prefs", file}, "prefs\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.Json().at(0), first.Json().at(0)) << "the store is kept on disk";
}

TEST(CliContractTest, ABrokenTableStopsStartUpWithStatusOne) {
    engine_test::TempDir dir;
    std::filesystem::create_directories(dir / "Configer");
    // The temporary stream closes at the end of the statement, so the table is fully on disk
    // before the driver reads it.
    std::ofstream(dir / "Configer" / "Config.xml")
        << "<config><piece type=\"9\" id=\"1\"/></config>";
    const auto run = RunCli({"--resources", dir.Path().string(), "--prefs", ":memory:"}, "dump\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Configer/Config.xml line 1"), std::string::npos) << run.err;
    // Start-up fails before the script begins, so even its dump prints nothing.
    EXPECT_TRUE(run.out.empty());
}

// A command line that must be refused, with the text expected in the error output.
struct BadOption {
    std::vector<std::string> args;
    const char* message;
};

class CliBadOptionTest : public ::testing::TestWithParam<BadOption> {};

TEST_P(CliBadOptionTest, IsRefusedWithStatusTwo) {
    // The arguments hold just the option under test and the script is empty, so the status and
    // message come from reading the options.
    const auto run = RunCli(GetParam().args, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Covers values of the wrong form, the excluded bound 0 for --dt, missing and surplus values, and
// unknown words. An option is tried both with its value apart and with it joined by an equals
// sign; 5x shows that a number followed by other characters is not cut down to 5.
INSTANTIATE_TEST_SUITE_P(
    Contract, CliBadOptionTest,
    ::testing::Values(BadOption{{"--seed", "-1"}, "--seed takes a whole number"},
                      BadOption{{"--dt", "0"}, "--dt takes seconds above 0"},
                      BadOption{{"--pref", "novalue"}, "--pref takes KEY=VALUE"},
                      BadOption{{"--pref-int", "n=4.5"}, "--pref-int n needs a whole number"},
                      BadOption{{"--frobnicate", "1"}, "unknown option --frobnicate"},
                      BadOption{{"--prefs"}, "--prefs needs a value"},
                      BadOption{{"--bogus"}, "unknown option --bogus"},
                      BadOption{{"--seed=5x"},
                                "--seed takes a whole number from 0 to 4294967295, not 5x"},
                      BadOption{{"--resources", ""}, "--resources needs a value"},
                      BadOption{{"--help=yes"}, "--help takes no value, not yes"},
                      BadOption{{"stray"}, "unexpected argument stray"}));

TEST(CliContractTest, TheFirstCommandMeetsAWiredScreen) {
    const auto run = RunCli(TestArgs(), "press lib0\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = run.Json().at(0);
    EXPECT_EQ(state["loading"], true) << "the loading screen still shows: no frame ran";
    // An entry of lib starts with the item's id, so this compares the chosen piece with the id of
    // the first entry.
    EXPECT_EQ(state["libPiece"], state["lib"][0][0]) << "the bar's first item is chosen";
}

TEST(CliContractTest, AValueMayFollowItsOptionAfterAnEqualsSign) {
    const std::string script = "tap 1\nsettle\ndump\n";
    // A fixed seed and clock make two runs repeat exactly, and a store in memory keeps the first
    // from leaving a save to the second. That allows the whole output to be compared.
    const auto apart = RunCli({"--resources", HEXMERGE_TEST_RESOURCES, "--prefs",
                               ":memory:", "--seed", "5", "--now", "1000000"},
                              script);
    const auto joined = RunCli({"--resources=" + std::string(HEXMERGE_TEST_RESOURCES),
                                "--prefs=:memory:", "--seed=5", "--now=1000000"},
                               script);
    ASSERT_EQ(apart.exitCode, 0) << apart.err;
    ASSERT_EQ(joined.exitCode, 0) << joined.err;
    EXPECT_EQ(joined.out, apart.out);
}

TEST(CliContractTest, HelpDescribesTheOptions) {
    // No resources folder is given: help has to work without one and end with status 0.
    const auto run = RunCli({"--help"}, "");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--resources", "--prefs", "--seed", "--dt", "--now", "--language",
                               "--pref", "--pref-int"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace hexmerge
