// The best score shown on the top bar and the end-of-game panel, and when it counts as new.
#include "ui/BestScore.h"

#include <algorithm>

#include "save/SaveStore.h"
#include "state/GameState.h"

namespace hexmerge::BestScore {
namespace {
int s_recordAtGameStart = 0;
}

int Shown() {
    return std::max(SaveStore::Instance().BestScore(), GameState::Instance().Score());
}

void BeginGame() {
    s_recordAtGameStart = SaveStore::Instance().BestScore();
}

bool BeatenThisGame() {
    return s_recordAtGameStart > 0 && GameState::Instance().Score() > s_recordAtGameStart;
}

}  // namespace hexmerge::BestScore
