// Kills the headless game mid-turn and checks it restarts at the end of a closed turn.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/TempDir.h"
#include "save/SaveRecords.h"
#include "support/CliProcess.h"
#include "support/CliRunner.h"

namespace hexmerge {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::CliProcess;

constexpr int kRounds = 120;
constexpr int kMaxTurnsPerRound = 4;
constexpr const char* kTurnCommands = "settle\ndump\n";

// What a saved game restores. The turn counter starts again at 1 in every run, so it is not
// part of the state that a closed turn leaves behind; the statistics are committed with the
// turn that counted them, so they are.
json TurnState(const json& dump) {
    json state;
    for (const char* field :
         {"score", "step", "watch", "newPiece", "savePiece", "lib", "cells", "stats"}) {
        state[field] = dump.at(field);
    }
    return state;
}

std::vector<int> EmptyCells(const json& dump) {
    std::vector<int> empty;
    for (const json& cell : dump.at("cells")) {
        if (cell.at(1) == 0) {
            empty.push_back(cell.at(0).get<int>());
        }
    }
    return empty;
}

std::optional<json> ReadJson(CliProcess& cli) {
    while (auto line = cli.ReadLine()) {
        if (!line->empty() && line->front() == '{') {
            return json::parse(*line);
        }
    }
    return std::nullopt;
}

// The database file and its log, copied while no process has it open.
void CopySave(const fs::path& from, const fs::path& to) {
    for (const char* suffix : {"", "-wal"}) {
        fs::path source = from;
        source += suffix;
        fs::path target = to;
        target += suffix;
        fs::remove(target);
        if (fs::exists(source)) {
            fs::copy_file(source, target);
        }
    }
}

void RemoveSave(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path name = file;
        name += suffix;
        fs::remove(name);
    }
}

std::vector<std::string> Args(const fs::path& file, std::uint32_t seed) {
    return {"--resources", HEXMERGE_TEST_RESOURCES, "--prefs", file.string(),
            "--seed",      std::to_string(seed),    "--now",   "1800000000"};
}

// Every record that the save holds is one the readers take.
void ExpectEveryRecordReads(const json& prefs) {
    std::string fault;
    const auto text = [&](const char* key) { return prefs.value(key, std::string()); };
    EXPECT_TRUE(SaveRecords::ParseBaseData(text("BaseData"), &fault)) << fault;
    EXPECT_TRUE(SaveRecords::ParseCurrentAndStored(text("NewAndSavePiece"), &fault)) << fault;
    if (prefs.contains("Checkerboard")) {
        const auto cells = SaveRecords::ParseBoard(text("Checkerboard"), &fault);
        ASSERT_TRUE(cells) << fault;
        EXPECT_EQ(cells->size(), 37u);
    }
    EXPECT_TRUE(SaveRecords::ParseAddStepTime(text("AddStepTime"), &fault)) << fault;
    EXPECT_TRUE(SaveRecords::ParseAdvert(text("Advert"), &fault)) << fault;
    EXPECT_TRUE(SaveRecords::ParseStatistics(text("Statis"), &fault)) << fault;
    EXPECT_TRUE(prefs.at("Step").is_number());
    EXPECT_EQ(prefs.at("HasData"), 1);
    EXPECT_EQ(prefs.at("Version"), 1);
}

// One run of the driver, from the start of a round to the kill.
struct Round {
    std::uint32_t seed = 0;
    std::string sent;                     // every command line that was carried out
    std::vector<json> dumps;              // the start-up dump, then one per closed turn
    std::optional<std::string> inFlight;  // the commands that the kill may have cut short
};

std::vector<json> DumpsOf(const testing::CliRun& run) {
    std::vector<json> dumps;
    for (const json& object : run.Json()) {
        if (object.contains("cells")) {
            dumps.push_back(object);
        }
    }
    return dumps;
}

bool IsFreshGame(const json& state) {
    for (const json& cell : state.at("cells")) {
        if (cell != json::array({cell.at(0), 0, 0, 100, json::array()})) {
            return false;
        }
    }
    return state.at("score") == 0 && state.at("watch") == 0 && state.at("savePiece") == 0 &&
           state.at("lib") == json::parse("[[605,1],[606,1],[607,1],[608,1]]");
}

// The game is deterministic for a seed and a list of commands, so the commands that were in
// flight at the kill are carried out again, undisturbed, on the save as it stood when the
// killed round started; answers the state they end in.
std::optional<json> Replay(const fs::path& killedStart, const fs::path& scratch,
                           const Round& round) {
    CopySave(killedStart, scratch);
    const auto run =
        testing::RunCli(Args(scratch, round.seed), round.sent + *round.inFlight + "quit\n");
    RemoveSave(scratch);
    const auto dumps = DumpsOf(run);
    if (run.exitCode != 0 || dumps.size() != round.dumps.size() + 1) {
        ADD_FAILURE() << "the replay printed " << dumps.size() << " dumps: " << run.err;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < round.dumps.size(); ++i) {
        EXPECT_EQ(TurnState(dumps[i]), TurnState(round.dumps[i])) << "the replay diverged";
    }
    return TurnState(dumps.back());
}

bool TurnsWriteTheSave(const fs::path& file) {
    const auto run = testing::RunCli(Args(file, 1), "tap 1\nsettle\nprefs\n");
    RemoveSave(file);
    const auto objects = run.Json();
    return !objects.empty() && objects.back().contains("Checkerboard");
}

class CrashTest : public ::testing::Test {
protected:
    void StartRound() {
        CopySave(m_file, m_roundStart);
        m_round = Round{};
        m_round.seed = m_random();
        m_cli.emplace(Args(m_file, m_round.seed));
        ASSERT_TRUE(m_cli->Started());
    }

    // Kills the driver `delay` after it was sent `commands`, which may or may not have run.
    void KillDuring(const std::string& commands, std::chrono::microseconds delay) {
        m_round.inFlight = commands;
        m_cli->Send(commands);
        std::this_thread::sleep_for(delay);
        KillNow();
    }

    void KillNow() {
        m_cli->Kill();
        EXPECT_EQ(m_cli->Wait(), 128 + SIGKILL);
        m_cli.reset();
        CopySave(m_roundStart, m_killedStart);
        m_killed = m_round;
    }

    // The restored game is the last closed turn that was seen, or the turn that was in flight.
    void CheckRestored(const json& restored) {
        for (const json& line : restored.at("log")) {
            EXPECT_NE(line.at(0), "error") << line;
        }
        const json state = TurnState(restored);
        if (m_expected && state == *m_expected) {
            return;
        }
        ASSERT_TRUE(m_killed && m_killed->inFlight)
            << "the restored game is not the last closed turn, and nothing was in flight";
        const auto replayed = Replay(m_killedStart, m_scratch, *m_killed);
        ASSERT_TRUE(replayed);
        if (!m_expected && state != *replayed) {
            // Killed while a new save was laid down: this start laid down its own.
            EXPECT_TRUE(IsFreshGame(state)) << state;
            return;
        }
        EXPECT_EQ(state, *replayed)
            << "restored neither the last closed turn nor the one in flight";
        ++m_replays;
    }

    void Send(const std::string& commands) {
        m_cli->Send(commands);
        m_round.sent += commands;
    }

    engine_test::TempDir m_dir;
    const fs::path m_file = m_dir / "prefs.sqlite3";
    const fs::path m_roundStart = m_dir / "round-start.sqlite3";
    const fs::path m_killedStart = m_dir / "killed-start.sqlite3";
    const fs::path m_scratch = m_dir / "replay.sqlite3";
    std::mt19937 m_random{20240611};
    std::optional<CliProcess> m_cli;
    Round m_round;
    std::optional<Round> m_killed;
    std::optional<json> m_expected;  // the last closed turn seen; none: a new save
    int m_replays = 0;
};

// The driver is killed at random moments of a scripted game, again and again, also while it
// starts; every restart must continue the game exactly as one closed turn left it, never a mix
// of two turns, and every record must read.
TEST_F(CrashTest, KilledGameRestartsAtTheEndOfAClosedTurn) {
    // Without the end-of-turn save every kill would find the game laid down at the start.
    ASSERT_TRUE(TurnsWriteTheSave(m_file)) << "a closed turn does not write the board";
    auto startTime = std::chrono::microseconds(20000);
    auto turnTime = std::chrono::microseconds(2000);
    // Most kills land within the time a turn or a start took before, many of them after its
    // writes, some after it ended.
    auto upTo = [this](std::chrono::microseconds typical) {
        return std::chrono::microseconds(m_random() %
                                         static_cast<std::uint32_t>(3 * typical.count() / 2 + 1));
    };
    for (int roundIndex = 0; roundIndex < kRounds; ++roundIndex) {
        SCOPED_TRACE("round " + std::to_string(roundIndex));
        StartRound();
        if (m_random() % 8 == 0) {
            KillDuring("dump\n", upTo(startTime));
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        Send("dump\n");
        const auto restored = ReadJson(*m_cli);
        ASSERT_TRUE(restored) << "the driver did not start";
        startTime = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        m_round.dumps.push_back(*restored);
        if (m_killed) {
            CheckRestored(*restored);
        }
        m_expected = TurnState(*restored);

        Send("prefs\n");
        const auto prefs = ReadJson(*m_cli);
        ASSERT_TRUE(prefs);
        ExpectEveryRecordReads(*prefs);

        const int turns = static_cast<int>(m_random() % (kMaxTurnsPerRound + 1));
        for (int turn = 0; turn <= turns; ++turn) {
            const std::vector<int> empty = EmptyCells(*m_expected);
            if (empty.empty()) {
                break;
            }
            const std::string commands =
                "tap " + std::to_string(empty[m_random() % empty.size()]) + "\n" + kTurnCommands;
            if (turn == turns) {
                KillDuring(commands, upTo(turnTime));
                break;
            }
            const auto sent = std::chrono::steady_clock::now();
            Send(commands);
            const auto dump = ReadJson(*m_cli);
            ASSERT_TRUE(dump) << "the driver stopped during a turn";
            turnTime = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - sent);
            m_round.dumps.push_back(*dump);
            m_expected = TurnState(*dump);
        }
        if (m_cli) {
            KillNow();
        }
        if (EmptyCells(*m_expected).empty()) {
            // A full board: the next round starts on a new save.
            RemoveSave(m_file);
            m_expected.reset();
            m_killed.reset();
        }
    }
    std::cout << "[          ] " << m_replays
              << " restarts restored the turn that was in flight at the kill\n";
}

}  // namespace
}  // namespace hexmerge
