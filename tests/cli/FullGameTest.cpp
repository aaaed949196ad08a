// Plays a fresh game through the headless driver to the end-of-game panel and restarts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CliProcess.h"

namespace hexmerge {
namespace {

using nlohmann::json;

json Dump(testing::CliProcess& game) {
    game.Send("dump\n");
    const auto line = game.ReadLine();
    return line ? json::parse(*line, nullptr, false) : json();
}

json Prefs(testing::CliProcess& game) {
    game.Send("prefs\n");
    const auto line = game.ReadLine();
    return line ? json::parse(*line, nullptr, false) : json();
}

bool Has(const json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

int FirstEmptyCell(const json& state) {
    for (const json& cell : state["cells"]) {
        if (cell[1] == 0) {
            return cell[0];
        }
    }
    return 0;
}

std::vector<int> EmptyCells(const json& state) {
    std::vector<int> tags;
    for (const json& cell : state["cells"]) {
        if (cell[1] == 0) {
            tags.push_back(cell[0]);
        }
    }
    return tags;
}

int LibraryCount(const json& state, int id) {
    for (const json& entry : state["lib"]) {
        if (entry[0] == id) {
            return entry[1];
        }
    }
    return 0;
}

// A player that fills the board: taps the empty cells in turn with whatever it holds, uses the
// bar's bomb and refresh when the board is full, and answers every offer with no.
class SimplePlayer {
public:
    explicit SimplePlayer(testing::CliProcess& game) : m_game(game) {}

    // Plays one move; answers false once the end-of-game panel is up.
    bool Move(const json& state) {
        if (Has(state["panels"], "statis2")) {
            return false;
        }
        if (!state["message"].is_null()) {
            const json& buttons = state["message"]["buttons"];
            Press(buttons.size() == 2 ? "no" : "ok");
            if (buttons.size() == 1) {
                UseABarItem(state);
            }
            return true;
        }
        // A current item that no empty cell takes is swapped into the stored slot, and then
        // tried on every cell.
        m_stuckMoves = state["cells"] == m_lastCells ? m_stuckMoves + 1 : 0;
        m_lastCells = state["cells"];
        if (m_stuckMoves == 4) {
            Press("new");
            return true;
        }
        if (m_stuckMoves > 40) {
            UseABarItem(state);
            return true;
        }
        // Turns through the empty cells, so an item that one cell refuses is tried on another.
        const std::vector<int> empty = EmptyCells(state);
        const bool anyCell = empty.empty() || m_stuckMoves > 4;
        const int tag = anyCell ? 1 + static_cast<int>(m_taps % 37) : empty[m_taps % empty.size()];
        ++m_taps;
        m_game.Send("tap " + std::to_string(tag) + "\nsettle\n");
        return true;
    }

private:
    void Press(const std::string& control) { m_game.Send("press " + control + "\nsettle\n"); }
    // On a full board the bomb clears an area and the refresh reshuffles it.
    void UseABarItem(const json& state) {
        for (const auto& [bar, id] : {std::pair{"lib2", 607}, std::pair{"lib3", 608}}) {
            if (LibraryCount(state, id) > 0 && state["libPiece"] != id) {
                Press(bar);
                m_game.Send("tap 1\nsettle\n");
                return;
            }
        }
        m_game.Send("tap " + std::to_string(1 + (m_taps++ % 37)) + "\nsettle\n");
    }

    testing::CliProcess& m_game;
    std::size_t m_taps = 0;
    int m_stuckMoves = 0;
    json m_lastCells;
};

// On the game's own tables, as a player gets them.
TEST(FullGameTest, AFreshGamePlaysToTheEndOfGamePanelAndRestarts) {
    testing::CliProcess game({"--resources", HEXMERGE_SOURCE_RESOURCES, "--prefs",
                              ":memory:", "--seed", "5", "--dt", "0.1", "--now", "1800000000",
                              // a returning player: the guide does not open by itself
                              "--pref-int", "IsNewPlayer=0"});
    ASSERT_TRUE(game.Started());
    SimplePlayer player(game);
    json state = Dump(game);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["stepNum"], 1);

    int moves = 0;
    while (player.Move(state) && moves < 3000) {
        state = Dump(game);
        ASSERT_TRUE(state.is_object()) << "the driver stopped after " << moves << " moves";
        ++moves;
    }
    ASSERT_TRUE(Has(state["panels"], "statis2")) << "no end of game after " << moves << " moves";
    EXPECT_EQ(FirstEmptyCell(state), 0) << "the game ends on a full board";
    EXPECT_GT(state["stepNum"].get<int>(), 20);
    EXPECT_GT(state["stats"]["useStep"].get<int>(), 20);
    const int scoreAtEnd = state["score"];
    EXPECT_GT(scoreAtEnd, 0) << "a game of that many turns merged and scored";

    game.Send("press restart\nsettle\n");
    const json fresh = Dump(game);
    EXPECT_EQ(fresh["stepNum"], 1);
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_EQ(Prefs(game)["BestScore"], scoreAtEnd) << "the finished game's score is the best kept";
    EXPECT_TRUE(fresh["panels"].empty());
    EXPECT_EQ(FirstEmptyCell(fresh), 1) << "an empty board";
    EXPECT_EQ(fresh["stats"]["lookAdvert"], 1) << "the restart's interstitial is counted";
    EXPECT_FALSE(fresh["buyFiveEmptyChecker"].get<bool>());
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace hexmerge
