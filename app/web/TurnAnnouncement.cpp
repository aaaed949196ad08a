/*
 * Watches the turn number once a frame and, when it has grown, builds a sentence from the
 * difference between the current totals and those kept from the last change. The kept score and
 * piece counts are the baseline: AfterFrame replaces them whenever the turn number changes, and
 * Sentence must read the old score before that happens.
 */
#include "web/TurnAnnouncement.h"

#include <algorithm>

#include "rules/RulesController.h"
#include "state/GameState.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/PieceNames.h"

namespace hexmerge::app {
namespace {

// Piece ids are the kind times 100 plus the level.
constexpr int kLevelsPerKind = 100;

int CountOf(const PlayStatistics::CountList& list, int id) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found != list.end() ? found->second : 0;
}

// The highest level among the pieces made since `before`; 0 for none.
int BestPieceMade(const PlayStatistics::CountList& before, const PlayStatistics::CountList& now) {
    int best = 0;
    for (const auto& [id, count] : now) {
        // A piece counts as made when its count has grown. The result is a full id, compared by
        // level alone: 205 (level 5) beats 103 (level 3), and on equal levels the earlier entry
        // stays.
        if (count > CountOf(before, id) &&
            (best == 0 || id % kLevelsPerKind > best % kLevelsPerKind)) {
            best = id;
        }
    }
    return best;
}

void Fill(std::string& text, const std::string& field, const std::string& value) {
    const std::size_t at = text.find(field);
    if (at != std::string::npos) {
        text.replace(at, field.size(), value);
    }
}

}  // namespace

std::string TurnAnnouncement::Grouped(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Working from the right keeps earlier positions valid: 1234567 gets a comma at 4, then at 1,
    // and stops at -2. The index must be signed for that.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

std::string TurnAnnouncement::AfterFrame() {
    const RulesController* rules = RulesController::Instance;
    if (rules == nullptr) {
        return {};
    }
    const int turn = rules->m_turnNumber;
    if (m_started && turn == m_turn) {
        return {};
    }
    // What the turn did is measured from where the last one ended.
    const std::int64_t score = GameState::Instance().Score();
    const PlayStatistics::CountList& made = PlayStatistics::Instance().PiecesMade();
    std::string sentence;
    // A turn number that went down means a new game: nothing is said, but the baseline below is
    // still renewed.
    if (m_started && turn > m_turn) {
        sentence = Sentence(score - m_score, BestPieceMade(m_made, made));
    }
    m_started = true;
    m_turn = turn;
    m_score = score;
    // A copy is kept, since the next turn's counts are compared with these.
    m_made = made;
    return sentence;
}

std::string TurnAnnouncement::Sentence(std::int64_t points, int madePiece) const {
    const Texts& texts = Texts::Instance();
    std::string sentence = texts.GetContent(madePiece != 0 ? kTurnMadeText
                                            : points > 0   ? kTurnScoredText
                                                           : kTurnScoreText);
    Fill(sentence, "{piece}", PieceNames::OfPiece(madePiece));
    Fill(sentence, "{points}", Grouped(points));
    // m_score is still the score before the turn: 5040 with 120 points reads "5,160".
    Fill(sentence, "{score}", Grouped(m_score + points));
    return sentence;
}

}  // namespace hexmerge::app
