// Fuzzes the saved-game record readers with any text, and checks that what they accept
// survives being written and read back.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "save/SaveRecords.h"

namespace {

using hexmerge::SaveRecords;

// Aborts rather than using assert, so the check still holds when NDEBUG is defined and a failure
// ends the process.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Parses the text, formats the accepted record and parses that again. The two records are
// compared, not the texts, so input spelt differently from what Format writes still passes.
template <typename Parse, typename Same>
void RoundTrip(const std::string& text, Parse parse, Same same) {
    std::string fault;
    const auto first = parse(text, &fault);
    if (!first) {
        // A refusal must give its reason: a parser that returns nothing and leaves the fault empty
        // fails here.
        Require(!fault.empty());
        return;
    }
    const auto again = parse(SaveRecords::Format(*first), &fault);
    Require(again.has_value() && same(*first, *again));
}

bool SameCells(const std::vector<hexmerge::SavedCell>& a,
               const std::vector<hexmerge::SavedCell>& b) {
    // The loop indexes b by a's length, so unequal sizes have to be ruled out first.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].m_cellTag != b[i].m_cellTag || a[i].m_pieceId != b[i].m_pieceId ||
            a[i].m_placementStamp != b[i].m_placementStamp ||
            a[i].m_scoreCoefficient != b[i].m_scoreCoefficient ||
            a[i].m_buffIds != b[i].m_buffIds) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // ReadTable is not used because no resource is replaced, so its set-up is called directly. No
    // catch surrounds the parsers either: they must report bad text through the fault, and an
    // exception escapes.
    hexmerge::fuzz::SetUpOnce();
    const std::string text = hexmerge::fuzz::Text(data, size);
    if (text.empty()) {
        return 0;  // an empty record is a fresh game and never reaches the readers
    }
    RoundTrip(text, SaveRecords::ParseBaseData, [](const auto& a, const auto& b) {
        return a.score == b.score && a.watch == b.watch && a.library == b.library;
    });
    RoundTrip(text, SaveRecords::ParseCurrentAndStored, [](const auto& a, const auto& b) {
        return a.newPieceId == b.newPieceId && a.savePieceId == b.savePieceId;
    });
    RoundTrip(text, SaveRecords::ParseBoard, SameCells);
    RoundTrip(text, SaveRecords::ParseAdvert, [](const auto& a, const auto& b) {
        return a.rescueUsed == b.rescueUsed && a.buySkillList == b.buySkillList;
    });
    RoundTrip(text, SaveRecords::ParseStatistics, [](const auto& a, const auto& b) {
        return a.rewardViews == b.rewardViews && a.stepsUsed == b.stepsUsed &&
               a.mergeCount == b.mergeCount && a.drawnPieces == b.drawnPieces &&
               a.piecesMade == b.piecesMade && a.skillUses == b.skillUses;
    });
    std::string fault;
    // Seconds have their own formatter, so RoundTrip does not fit. The condition tests that a
    // value is present, so an accepted 0 is checked as well.
    if (const auto seconds = SaveRecords::ParseAddStepTime(text, &fault)) {
        Require(SaveRecords::ParseAddStepTime(SaveRecords::FormatAddStepTime(*seconds), &fault) ==
                seconds);
    }
    return 0;
}
