// What a player sees of the game on the screen, read between taps by programs that play it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/PieceType.h"
#include "common/ScreenControls.h"

namespace hexmerge::cli {

// One piece as its picture tells a player: kind, level, whether it merges, whether tapping it
// collects a reward, and the item it casts.
struct PieceFacts {
    int id = 0;
    PieceType kind = PieceType::Special;
    int level = 0;
    int score = 0;
    bool mergeable = false;
    bool collectable = false;
    int skillId = 0;  // 0: an ordinary piece
};

struct CellView {
    int tag = 0;
    int piece = 0;                   // 0: empty
    std::array<int, 6> neighbors{};  // the tags of the touching cells, 0 past the edge
};

// One icon of the item bar: its press name (lib0 to lib3), its item and the count shown.
struct BarIcon {
    std::string control;
    int item = 0;
    int count = 0;
};

struct PlayerView {
    bool inputOpen = false;  // taps on the board are taken
    int turn = 0;
    int score = 0;
    std::vector<CellView> cells;  // tag order
    int current = 0;              // the piece to place (0: none)
    int stored = 0;
    int ready = 0;   // a piece lifted off the board that must be put down again
    int chosen = 0;  // the item chosen on the bar
    std::vector<BarIcon> bar;
    std::optional<OpenMessage> message;
    std::vector<std::string> panels;
    std::vector<std::string> controls;  // the press names of every control shown now

    bool ControlShown(const std::string& name) const;

    bool PanelShown(const std::string& name) const;
    int EmptyCellCount() const;
};

// The screen as it is now; empty while the game has not entered play.
PlayerView ReadPlayerView();
// The piece with that id as the piece table describes it; nullopt for an unknown id or 0.
std::optional<PieceFacts> LookUpPiece(int id);
// The piece a group of `groupSize` equal pieces `id` merges into (the piece itself at the top of
// its kind); 0 for an unknown id.
int MergedPieceId(int id, int groupSize);
// The text of that id in the loaded language, as the screen would show it.
std::string TextOf(int id);

}  // namespace hexmerge::cli
