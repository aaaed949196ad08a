// The model plays exactly the game the screen plays: seeded games of a random player's actions,
// played through the driver's session and through the model side by side, leave the same state
// after every action has settled. The model's game starts from the screen's first frame, random
// source and all, so every draw must come in the same order for the two to stay together.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "engine/prefs/Preferences.h"
#include "model/Rules.h"
#include "rules/RulesController.h"
#include "save/StateRecords.h"
#include "shell/ModelSnapshot.h"
#include "shell/Startup.h"
#include "state/GameState.h"

namespace hexmerge::model {

// What gtest prints of a state that failed a comparison (found by argument lookup, so it lives
// in the state's own namespace).
std::string Describe(const PlayState& state);
void PrintTo(const PlayState& state, std::ostream* out) {
    *out << Describe(state);
}

namespace {

struct GameSetup {
    const char* name;
    const char* resources;
    std::uint32_t seed;
    float dt;
    int actions;
    int restarts;  // at least this many games ended and began again
};

// A player who does a little of everything: mostly taps, on empty cells more than on full ones,
// and swaps, the item bar, every answer to every question, a new game whenever one ends.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : m_random(seed) {}

    Action Next(const PlayState& state) {
        if (state.gameOver) {
            return Action::NewGame(0);
        }
        if (state.question != Question::None) {
            return Action::Reply(AnswerTo(state.question));
        }
        const int roll = Below(100);
        if (roll < 6) {
            return Below(2) == 0 ? Action::SwapFromCurrent() : Action::SwapFromStored();
        }
        if (roll < 14) {
            return Action::BarItem(Below(4));
        }
        std::vector<int> empty;
        for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
            if (state.Cell(tag).IsEmpty()) {
                empty.push_back(tag);
            }
        }
        if (!empty.empty() && roll < 85) {
            return Action::Tap(empty[Below(static_cast<int>(empty.size()))]);
        }
        return Action::Tap(1 + Below(BoardShape::kCellCount));
    }

private:
    Answer AnswerTo(Question question) {
        switch (question) {
            case Question::CollectReward:
            case Question::UseLibraryItem:
            case Question::RescueUsedAllItems:
            case Question::AlreadyRefilled:
                return Answer::Ok;
            default:
                return Below(4) == 0 ? Answer::No : Answer::Yes;
        }
    }

    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    std::mt19937 m_random;
};

// The controls a player presses for an action.
bool PlayOnScreen(cli::CliSession& session, const Action& action) {
    switch (action.kind) {
        case ActionKind::TapCell:
            return session.TapCell(action.cell);
        case ActionKind::TapCurrentPiece:
            return session.Press("new");
        case ActionKind::TapStoredPiece:
            return session.Press("save");
        case ActionKind::TapBarItem:
            return session.Press("lib" + std::to_string(action.slot));
        case ActionKind::Answer:
            return session.Press(action.answer == Answer::Yes  ? "yes"
                                 : action.answer == Answer::No ? "no"
                                                               : "ok");
        case ActionKind::Restart:
            return session.Press("restart");
        case ActionKind::PassTime:
            return true;
    }
    return false;
}

}  // namespace

std::string Describe(const PlayState& state) {
    std::ostringstream text;
    text << "turn " << state.turnNumber << " score " << state.score << " current "
         << state.currentPiece << " stored " << state.storedPiece << " chosen " << state.chosenItem
         << " ready " << state.readyPiece << " watch " << state.watch << " question "
         << static_cast<int>(state.question) << " over " << state.gameOver << " input "
         << state.inputEnabled << " stamp " << state.nextStamp << "\n  cells";
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        const CellState& cell = state.Cell(tag);
        text << " " << tag << ":" << cell.pieceId << "/" << cell.stamp << "/" << cell.coefficient;
        for (const BuffState& buff : cell.buffs) {
            text << "b" << buff.id << "x" << buff.triggerCount;
        }
    }
    text << "\n  library";
    for (const auto& [id, count] : state.library) {
        text << " " << id << "x" << count;
    }
    const Statistics& stats = state.statistics;
    text << "\n  stats views " << stats.rewardViews << " steps " << stats.stepsUsed << " merges "
         << stats.mergeCount << " made";
    for (const auto& [id, count] : stats.piecesMade) {
        text << " " << id << "x" << count;
    }
    text << " uses";
    for (const auto& [id, count] : stats.skillUses) {
        text << " " << id << "x" << count;
    }
    text << " random " << (state.random == PlayState{}.random ? "initial" : "drawn");
    return text.str();
}

namespace {

// The fields in which the screen's game and the model's differ.
std::string Differences(const PlayState& screen, const PlayState& model) {
    std::ostringstream text;
    auto field = [&text](const char* name, auto a, auto b) {
        if (!(a == b)) {
            text << " " << name << " (screen " << a << ", model " << b << ")";
        }
    };
    for (int tag = 1; tag <= BoardShape::kCellCount; ++tag) {
        const CellState& a = screen.Cell(tag);
        const CellState& b = model.Cell(tag);
        const std::string cell = "cell " + std::to_string(tag);
        field((cell + " piece").c_str(), a.pieceId, b.pieceId);
        field((cell + " stamp").c_str(), a.stamp, b.stamp);
        field((cell + " coefficient").c_str(), a.coefficient, b.coefficient);
        field((cell + " buffs").c_str(), a.buffs.size(), b.buffs.size());
        if (a.buffs.size() == b.buffs.size() && !(a.buffs == b.buffs)) {
            text << " " << cell << " buff triggers";
        }
    }
    field("current", screen.currentPiece, model.currentPiece);
    field("stored", screen.storedPiece, model.storedPiece);
    field("chosen", screen.chosenItem, model.chosenItem);
    field("ready", screen.readyPiece, model.readyPiece);
    field("library size", screen.library.size(), model.library.size());
    if (!(screen.library == model.library)) {
        text << " library";
    }
    field("score", screen.score, model.score);
    field("step", screen.step, model.step);
    field("watch", screen.watch, model.watch);
    field("lastAddStepTime", screen.lastAddStepTime, model.lastAddStepTime);
    field("rescueUsed", screen.rescueUsed, model.rescueUsed);
    field("refilled", screen.refilledItems.size(), model.refilledItems.size());
    if (!(screen.statistics == model.statistics)) {
        text << " statistics";
    }
    field("turn", screen.turnNumber, model.turnNumber);
    field("nextStamp", screen.nextStamp, model.nextStamp);
    field("input", screen.inputEnabled, model.inputEnabled);
    field("question", static_cast<int>(screen.question), static_cast<int>(model.question));
    field("gameOver", screen.gameOver, model.gameOver);
    if (!(screen.random == model.random)) {
        text << " random";
    }
    return text.str();
}

// Where the records the save store holds differ from those of the model's state.
std::string RecordDifferences(const PlayState& model) {
    const engine::PreferencesStore& store = engine::Preferences::Instance();
    const StateRecords records = FormatStateRecords(model);
    std::string differences;
    auto compare = [&](const char* key, const std::string& expected) {
        if (store.GetString(key) != expected) {
            differences += std::string(" ") + key + " (stored \"" + store.GetString(key) +
                           "\", model \"" + expected + "\")";
        }
    };
    compare("BaseData", records.baseData);
    compare("NewAndSavePiece", records.currentAndStored);
    compare("Checkerboard", records.board);
    compare("AddStepTime", records.addStepTime);
    compare("Advert", records.advert);
    compare("Statis", records.statistics);
    if (store.GetInt("Step") != records.step) {
        differences += " Step";
    }
    return differences;
}

class ModelMatchesGame : public ::testing::TestWithParam<GameSetup> {};

TEST_P(ModelMatchesGame, EveryActionLeavesTheSameState) {
    const GameSetup& setup = GetParam();
    cli::CliOptions options;
    options.resources = setup.resources;
    options.prefs = ":memory:";
    options.seed = setup.seed;
    options.dt = setup.dt;
    options.now = 1'800'000'000.0;
    options.prefsToStore.push_back({"IsNewPlayer", true, 0, {}});
    cli::CliSession session(options);
    std::ostringstream errors;
    ASSERT_TRUE(session.Start(errors)) << errors.str();
    ASSERT_TRUE(session.TrySettle());

    const RuleTables tables = LoadedRuleTables();
    PlayState model = SnapshotOfGame(*Startup::Instance->m_rules);
    RandomPlayer player(setup.seed * 7919u + 1);
    int restarts = 0;
    int turns = 0;
    for (int step = 0; step < setup.actions; ++step) {
        Action action = player.Next(model);
        if (action.kind == ActionKind::Restart) {
            action.now = GameState::GetTimeStamp();
            ++restarts;
        }
        const PlayState before = model;
        bool closedTurn = false;
        for (const Event& event : Play(model, action, tables)) {
            closedTurn = closedTurn || event.kind == EventKind::TurnClosed;
        }
        turns += closedTurn ? 1 : 0;
        PlayOnScreen(session, action);
        ASSERT_TRUE(session.TrySettle());
        Play(model, Action::ClockAt(GameState::GetTimeStamp()), tables);

        PlayState screen = SnapshotOfGame(*Startup::Instance->m_rules);
        // The message does not tell which item a refill offer is for, nor the screen whether its
        // step clock still runs.
        screen.questionItem = model.questionItem;
        screen.stepClockStopped = model.stepClockStopped;
        ASSERT_TRUE(screen == model)
            << "after action " << step << " (kind " << static_cast<int>(action.kind) << ", cell "
            << action.cell << ", slot " << action.slot << ", answer "
            << static_cast<int>(action.answer) << "): " << Differences(screen, model) << "\nbefore "
            << Describe(before);
        // A closed turn writes the whole game: what the save holds is the model's state.
        if (closedTurn) {
            ASSERT_EQ(RecordDifferences(model), "") << "after action " << step;
        }
    }
    // The player really played: most actions closed a turn, and games ended and began again
    // where the tables let a game end.
    EXPECT_GT(turns, setup.actions / 4);
    EXPECT_GE(restarts, setup.restarts) << Describe(model);
    RecordProperty("restarts", restarts);
    RecordProperty("turns", turns);
}

INSTANTIATE_TEST_SUITE_P(
    SeededGames, ModelMatchesGame,
    ::testing::Values(GameSetup{"OwnTablesA", HEXMERGE_SOURCE_RESOURCES, 11, 0.1f, 1500, 1},
                      GameSetup{"OwnTablesB", HEXMERGE_SOURCE_RESOURCES, 12345, 1.0f / 60.0f, 1500,
                                1},
                      GameSetup{"TestTablesA", HEXMERGE_TEST_RESOURCES, 7, 0.1f, 1500, 1},
                      GameSetup{"TestTablesB", HEXMERGE_TEST_RESOURCES, 99, 0.05f, 1500, 1}),
    [](const ::testing::TestParamInfo<GameSetup>& param) { return std::string(param.param.name); });

// A game put back to an earlier state with RestoreGame plays on exactly as it did from there:
// the same actions lead to the same state, random draws included.
TEST(RestoreGame, AnEarlierStatePutBackPlaysOnAsBefore) {
    cli::CliOptions options;
    options.resources = HEXMERGE_SOURCE_RESOURCES;
    options.prefs = ":memory:";
    options.seed = 5;
    options.dt = 0.1f;
    options.now = 1'800'000'000.0;
    options.prefsToStore.push_back({"IsNewPlayer", true, 0, {}});
    cli::CliSession session(options);
    std::ostringstream errors;
    ASSERT_TRUE(session.Start(errors)) << errors.str();
    ASSERT_TRUE(session.TrySettle());
    RulesController& rules = *Startup::Instance->m_rules;
    auto screenState = [&rules] {
        PlayState state = SnapshotOfGame(rules);
        state.questionItem = 0;
        return state;
    };

    RandomPlayer player(21);
    PlayState model = screenState();
    auto playBoth = [&](const Action& action) {
        Play(model, action, LoadedRuleTables());
        PlayOnScreen(session, action);
        ASSERT_TRUE(session.TrySettle());
    };
    for (int step = 0; step < 120; ++step) {
        ASSERT_NO_FATAL_FAILURE(playBoth(player.Next(model)));
    }
    // The earlier state: at rest, nothing asked, a quiet moment a player would undo to.
    while (model.question != Question::None || model.gameOver) {
        ASSERT_NO_FATAL_FAILURE(playBoth(player.Next(model)));
    }
    const PlayState earlier = screenState();
    std::vector<Action> actions;
    for (int step = 0; step < 80; ++step) {
        const Action action = player.Next(model);
        if (action.kind == ActionKind::Restart) {
            break;
        }
        actions.push_back(action);
        ASSERT_NO_FATAL_FAILURE(playBoth(action));
    }
    const PlayState later = screenState();
    ASSERT_NE(later, earlier);

    RestoreGame(rules, earlier);
    EXPECT_EQ(screenState(), earlier) << Differences(screenState(), earlier);
    for (const Action& action : actions) {
        PlayOnScreen(session, action);
        ASSERT_TRUE(session.TrySettle());
    }
    EXPECT_EQ(screenState(), later) << Differences(screenState(), later);
}

// Many shorter games, on both table sets and two frame times, for the rarer paths.
std::vector<GameSetup> ManySeeds() {
    std::vector<GameSetup> setups;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const bool ownTables = seed % 2 == 1;
        setups.push_back(GameSetup{"Seed",
                                   ownTables ? HEXMERGE_SOURCE_RESOURCES : HEXMERGE_TEST_RESOURCES,
                                   seed, seed % 3 != 0 ? 0.1f : 1.0f / 60.0f, 3000, 0});
    }
    return setups;
}

INSTANTIATE_TEST_SUITE_P(ManySeededGames, ModelMatchesGame, ::testing::ValuesIn(ManySeeds()),
                         [](const ::testing::TestParamInfo<GameSetup>& param) {
                             return std::string(param.param.name) +
                                    std::to_string(param.param.seed);
                         });
}  // namespace
}  // namespace hexmerge::model
