// Checks that the board record kept formatted between turns is always the record of the cells
// it is given, whichever cells change and however.
#include "save/BoardRecordText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "save/SaveRecords.h"

namespace hexmerge {
namespace {

// Cell tags start at 1 while the vector index starts at 0, so `EmptyBoard(37)` yields tags 1 to 37
// and index 4 holds tag 5. Fields other than the tag keep their defaults.
std::vector<SavedCell> EmptyBoard(int cells) {
    std::vector<SavedCell> board(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        board[static_cast<std::size_t>(i)].m_cellTag = i + 1;
    }
    return board;
}

TEST(BoardRecordTextTest, EveryChangeOfACellReachesTheRecord) {
    struct Step {
        const char* what;
        std::function<void(std::vector<SavedCell>&)> change;
    };
    // The changes build on each other, so their order matters: the stamp, coefficient and buff
    // steps alter one field of what the steps before them left.
    const std::vector<Step> steps{
        {"nothing", [](auto&) {}},
        {"a piece placed",
         [](auto& b) {
             b[4] = {5, 101, 1, 100, {}};
         }},
        {"nothing again", [](auto&) {}},
        {"only the stamp", [](auto& b) { b[4].m_placementStamp = 12; }},
        {"only the coefficient", [](auto& b) { b[4].m_scoreCoefficient = 150; }},
        {"a buff added", [](auto& b) { b[9].m_buffIds = {1}; }},
        {"a second buff",
         [](auto& b) {
             b[9].m_buffIds = {1, 2};
         }},
        {"the buffs reordered",
         [](auto& b) {
             // Same ids and same count as before, so a comparison by size or as a set would miss
             // this change.
             b[9].m_buffIds = {2, 1};
         }},
        {"the buffs gone", [](auto& b) { b[9].m_buffIds.clear(); }},
        {"the first and last cells",
         [](auto& b) {
             b.front() = {1, 201, 7, 100, {}};
             b.back() = {37, 401, 8, 100, {2}};
         }},
        {"a negative and a large value",
         [](auto& b) {
             b[2] = {3, -1, 2147483647, 0, {}};
         }},
        {"the piece taken",
         [](auto& b) {
             b[4] = {5, 0, 0, 100, {}};
         }},
        {"a smaller board", [](auto& b) { b.resize(7); }},
        {"no board", [](auto& b) { b.clear(); }},
        {"a whole board again", [](auto& b) { b = EmptyBoard(37); }},
    };
    // One record lives through the whole loop, so anything it keeps from the previous board could
    // show up as stale text at the next step.
    BoardRecordText record;
    std::vector<SavedCell> board = EmptyBoard(37);
    for (const Step& step : steps) {
        step.change(board);
        // The expected text is formatted from the complete board at each step.
        EXPECT_EQ(record.Format(board), SaveRecords::Format(board)) << step.what;
    }
}

}  // namespace
}  // namespace hexmerge
