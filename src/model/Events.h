#pragma once

#include <string>
#include <vector>

namespace hexmerge::model {

// What a step of the rules did, in the order it happened, with what the screen needs to show it.
// Cells are named by tag, pieces by id.
enum class EventKind : int {
    TurnOpened,         // a tap starts a turn: what it counts is saved with the turn
    TurnClosed,         // the turn counter advanced (`amount`: the new turn number)
    TurnUnchanged,      // the tap changed nothing on the board
    SoundPlayed,        // `amount`: a Sound
    Placed,             // `piece` put on `cell` with stamp `amount`; it appears
    PlacedAtOnce,       // as Placed, shown without the appear animation
    MergeStarted,       // `cells` fly onto `cell`; they become `piece`, worth `amount`
    MergeGathered,      // the flown pieces of `cells` are gone
    MergeShrunk,        // the piece of `cell` is gone, the next level follows
    Scored,             // `amount` points shown at `cell` (0: at no cell)
    ScoreChanged,       // the score is now `amount`
    CreaturesDying,     // the creatures of `cells` shrink away; tombs follow
    CreaturesMoved,     // the creatures of `cells` went to `targets`, all at once
    PiecesShuffled,     // the pieces of `cells` glide to `targets` (the refresh)
    Emptied,            // `cell` lost its piece `piece` without an animation of its own
    Vanished,           // the pieces of `cells` fade out (a bomb or the rescue)
    Blasted,            // a bomb went off on `cell`
    Lifted,             // `piece` was lifted from `cell` and flies to the ready slot
    ReadyChanged,       // the piece to place again is `piece` (0: none)
    CurrentChanged,     // the current piece is `piece`
    StoredChanged,      // the stored piece is `piece`
    LibraryChanged,     // the bar holds `amount` of item `piece`
    StepChanged,        // the step counter is `amount`
    WatchChanged,       // the watch has `amount` turns left
    BuffLaid,           // buff `amount` was laid on `cell`
    BuffRemoved,        // buff `amount` left `cell`
    Grown,              // the seed on `cell` grew into `piece`
    CoefficientRaised,  // the score factor of `cell` is now `amount` percent
    ItemCast,           // item `piece` was cast on `cell`; `amount` 1 when it took effect
    Collected,          // the piece `piece` on `cell` was collected for its drop
    ItemGranted,        // `amount` of item `piece` granted from `cell`; the icon flies to the bar
    StepsGranted,       // `amount` steps granted
    TipShown,           // the cast-fail tip of skill `amount`
    TapRefused,         // a tap on `cell` did nothing; its piece shakes
    QuestionAsked,      // a message asks `amount` (a Question)
    ItemChosen,         // item `piece` of the bar is chosen for the next tap
    ItemReleased,       // the chosen item `piece` is released
    RewardGranted,      // the reward gate granted a reward
    GameOver,           // the end-of-game panel shows
    GameRestarted,      // a new game began
    Logged,             // an error line `text` for the log
};

enum class Sound : int {
    Place = 1,  // a piece put down or an item used
    Merge = 2,  // a group merges
};

struct Event {
    EventKind kind;
    int cell = 0;
    int piece = 0;
    int amount = 0;
    std::vector<int> cells;
    std::vector<int> targets;
    std::string text;
};

using Events = std::vector<Event>;

}  // namespace hexmerge::model
