// The watch: adds watch turns, whichever cell it is cast on.
#include "skills/WatchSkill.h"

#include "state/GameState.h"
#include "tables/Constants.h"

namespace hexmerge {

void WatchSkill::Cast(BoardCell* /*cell*/, CompleteCallback callback) {
    GameState& data = GameState::Instance();
    data.SetWatch(data.Watch() + Constants::Instance().m_watchTurnsPerWatch);
    Report(callback, true);
}

}  // namespace hexmerge
