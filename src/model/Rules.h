#pragma once

#include <cstdint>

#include "model/Events.h"
#include "model/PlayState.h"
#include "model/RuleTables.h"

namespace hexmerge::model {

enum class ActionKind : int {
    TapCell,          // `cell`: place, cast or collect there
    TapCurrentPiece,  // swap the current and the stored piece
    TapStoredPiece,   // the same, from the stored piece (not while a piece must be placed again)
    TapBarItem,       // `slot` 0-3 of the item bar: choose or release it, or offer a refill
    Answer,           // answer the open question with `answer`
    Restart,          // a new game; `now` is the local time in seconds
    PassTime,         // the step clock: the local time is now `now` seconds
};

enum class Answer : int { Yes, No, Ok };

struct Action {
    ActionKind kind = ActionKind::TapCell;
    int cell = 0;
    int slot = 0;
    Answer answer = Answer::Ok;
    std::int64_t now = 0;

    static Action Tap(int tag) { return {ActionKind::TapCell, tag}; }
    static Action SwapFromCurrent() { return {ActionKind::TapCurrentPiece}; }
    static Action SwapFromStored() { return {ActionKind::TapStoredPiece}; }
    static Action BarItem(int slot) { return {ActionKind::TapBarItem, 0, slot}; }
    static Action Reply(Answer answer) { return {ActionKind::Answer, 0, 0, answer}; }
    static Action NewGame(std::int64_t now) { return {ActionKind::Restart, 0, 0, Answer::Ok, now}; }
    static Action ClockAt(std::int64_t now) {
        return {ActionKind::PassTime, 0, 0, Answer::Ok, now};
    }
};

// Plays one action to its end: the whole chain it sets off runs at once, in the order the screen
// shows it, and the events say what happened. Deterministic: the same state, action and tables
// give the same state and events. An action the state does not allow (a tap while a question is
// open, on a game that is over...) changes nothing and returns no events.
Events Play(PlayState& state, const Action& action, const RuleTables& tables);

// A fresh game: an empty board, the four starting items, a first piece drawn with `random`.
PlayState NewGame(const RuleTables& tables, engine::RandomSource random, std::int64_t now);

// Whether the state accepts this action at all (what a player could tap now).
bool Allows(const PlayState& state, const Action& action);

}  // namespace hexmerge::model
