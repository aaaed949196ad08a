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

// The text id of the message that asks `question` (0 for none).
int QuestionTextId(model::Question question);

}  // namespace hexmerge
