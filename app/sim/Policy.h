// The interface of the lab's players, and the habits they share: answering dialogs, closing the
// guide and playing on when the board is full.
#pragma once

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TrialGame.h"
#include "cli/PlayerView.h"

namespace hexmerge::sim {

// What a player does next: presses on screen controls in order, then at most one tap on a cell.
struct Move {
    std::vector<std::string> presses;
    int tap = 0;  // 0: no tap
};

class Policy {
public:
    virtual ~Policy() = default;

    // The next move on this screen; `game` is the game behind it, to try moves on. `refusedMoves`
    // counts the moves in a row that changed nothing a player can see, so that a player can try
    // something else.
    Move Next(const cli::PlayerView& view, const TrialGame& game, int refusedMoves,
              std::mt19937& rng);

protected:
    // A move on a board with an empty cell, no dialog open and no piece waiting to be put back.
    virtual Move ChoosePlay(const cli::PlayerView& view, const TrialGame& game,
                            std::mt19937& rng) = 0;
    // The cell to put `piece` on, one of the board's empty cells.
    virtual int ChooseCellFor(int piece, const TrialGame& game, std::mt19937& rng) = 0;
    // The cell an item is cast on when the board is full.
    virtual int ChooseItemTarget(int item, const TrialGame& game, std::mt19937& rng) = 0;

    static int AnyOf(const std::vector<int>& tags, std::mt19937& rng);
    // The cells an item can sensibly be cast on: a piece an axe or shovel can take, else any
    // occupied cell.
    static std::vector<int> TargetsFor(int item, const TrialGame& game);

private:
    Move AnswerMessage(const cli::PlayerView& view);
    Move PlayFullBoard(const cli::PlayerView& view, const TrialGame& game, std::mt19937& rng);
    Move UseBarItem(const cli::PlayerView& view, const TrialGame& game, std::mt19937& rng);
    Move UseLifelineInHand(const cli::PlayerView& view, const TrialGame& game, std::mt19937& rng);
    Move AskForRefill(const cli::PlayerView& view);

    bool m_refillWanted = false;
    std::set<int> m_refillsAsked;
};

// The policy of that name (random, greedy, lookahead); null for an unknown name.
std::unique_ptr<Policy> MakePolicy(const std::string& name);
const std::vector<std::string>& PolicyNames();

}  // namespace hexmerge::sim
