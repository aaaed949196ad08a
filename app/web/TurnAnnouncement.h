// What a screen reader says after each turn, in the game's language: the best piece the turn
// made, the points it scored and the score ("Crystal made, +120, score 5,160").
#pragma once

#include <cstdint>
#include <string>

#include "state/PlayStatistics.h"

namespace hexmerge::app {

class TurnAnnouncement {
public:
    // Once a frame: the sentence for a turn that has ended since the last call, else empty. The
    // first call, and the first after a new game, only note where the game stands.
    std::string AfterFrame();

    // Whole numbers in groups of three, as the score is read aloud: 5160 is "5,160".
    static std::string Grouped(std::int64_t value);

private:
    std::string Sentence(std::int64_t points, int madePiece) const;

    bool m_started = false;
    int m_turn = 0;
    std::int64_t m_score = 0;
    PlayStatistics::CountList m_made;
};

}  // namespace hexmerge::app
