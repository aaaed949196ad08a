// Tells a game with no way on from one a policy gave up on while a way on existed.
#pragma once

#include "model/PlayState.h"
#include "model/RuleTables.h"

namespace hexmerge::sim {

// Whether some action a player could take changes `state`: a tap on a cell, a bar item (alone
// or cast on a cell), an answer to the open question, or any of these after swapping the
// current and the stored piece. The step clock and a new game do not count.
bool HasWayOn(const model::PlayState& state, const model::RuleTables& tables);

// The same for the game running in this process.
bool RunningGameHasWayOn();

}  // namespace hexmerge::sim
