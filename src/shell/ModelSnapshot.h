#pragma once

#include "model/PlayState.h"
#include "model/RuleTables.h"

namespace hexmerge {

class RulesController;

// The tables the game has loaded, as the model's plain tables.
model::RuleTables LoadedRuleTables();

// The game on screen as a model state: the board of `rules`, the store, the statistics, the
// open message and the random source as they are now. Whether the step clock still runs is not
// told by the screen: the state says it runs.
model::PlayState SnapshotOfGame(const RulesController& rules);

// Puts a model state on screen: the board, the store (its change events fire, so the screen
// follows), the statistics, the turn counters and the random source, so the game plays on from
// `state` exactly. A state at rest only: no open question, not over. The save is left to the
// caller.
void RestoreGame(RulesController& rules, const model::PlayState& state);

// The text id of the message that asks `question` (0 for none).
int QuestionTextId(model::Question question);

}  // namespace hexmerge
