#pragma once

namespace hexmerge {

// The best score of this installation as the screens show it. The save store keeps the record
// and raises it at the end of a turn that beat it; between those writes the running score may
// already be higher, and is then the best shown.
namespace BestScore {
// The higher of the kept record and the running score.
int Shown();
// Remembers the record as it stands when a game begins, so that beating it can be celebrated.
void BeginGame();
// The running game has beaten a record that an earlier game set.
bool BeatenThisGame();
}  // namespace BestScore

}  // namespace hexmerge
