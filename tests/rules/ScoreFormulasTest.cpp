// Tests of the score formulas: merge scores, cell coefficients, the board bonus and bombs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rules/RulesFixture.h"
#include "rules/ScoreFormulas.h"
#include "tables/Constants.h"

namespace hexmerge {
namespace {

using namespace testing::pieces;

class ScoreFormulasTest : public testing::RulesFixture {
protected:
    // Puts the ids on cells 2, 3, 4, ... and returns those cells in that order.
    std::vector<BoardCell*> Group(const std::vector<int>& ids) {
        std::vector<BoardCell*> cells;
        int tag = 2;
        for (int id : ids) {
            if (id != 0) {
                Put(tag, id);
            }
            cells.push_back(&Cell(tag++));
        }
        return cells;
    }

    // Top-level basic pieces spread over the board on cells of their own coefficients:
    // (810 + 810 x 1.5 + 810 x 1.05) x 1.5.
    void LayTopLevelPieces() {
        ASSERT_FLOAT_EQ(Constants::Instance().m_topBasicScoreFactor, 1.5f);
        Put(20, kB5);
        Put(25, kB5);
        Cell(25).SetScoreCoefficient(150);
        Put(31, kB5);
        Cell(31).SetScoreCoefficient(105);
        Put(12, kB4);  // below the top level: no bonus, whatever its cell
        Cell(12).SetScoreCoefficient(200);
    }
    static constexpr float kTopLevelBonus = (810.0f + 1215.0f + 850.5f) * 1.5f;
};

struct ScoreCase {
    std::string name;
    std::vector<int> group;
    int nextId;
    int coefficient;  // of the first cell, the one merged onto
    int score;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeScoreTest : public ScoreFormulasTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(MergeScoreTest, ScoresFromTheThirdMemberOnWithTheMergeCellsCoefficient) {
    const ScoreCase& c = GetParam();
    std::vector<BoardCell*> group = Group(c.group);
    group.front()->SetScoreCoefficient(c.coefficient);
    EXPECT_EQ(ScoreFormulas::MergeScore(group, Piece(c.nextId), group.front()), c.score);
}

INSTANTIATE_TEST_SUITE_P(
    WithoutBoardBonus, MergeScoreTest,
    ::testing::Values(ScoreCase{"ThreeOnABonusCell", {kB1, kB1, kB1}, kB2, 150, 60},
                      ScoreCase{"TruncatedTowardZero", {kB1, kB1, kB1}, kB2, 133, 53},
                      ScoreCase{"FourOfLevelTwo", {kB2, kB2, kB2, kB2}, kB3, 100, 150},
                      ScoreCase{"TheFirstTwoMembersAddNothing", {kB3, kB3, kB1}, kB2, 100, 40}),
    testing::CaseName());

TEST_F(ScoreFormulasTest, ABoardWithoutTopLevelPiecesGivesNoBonus) {
    Put(5, kB4);
    Cell(5).SetScoreCoefficient(300);
    EXPECT_EQ(ScoreFormulas::SceneScoreFactor(), 0.0f);
}

TEST_F(ScoreFormulasTest, EveryTopLevelBasicPieceAddsItsScoreWithItsOwnCellsCoefficient) {
    LayTopLevelPieces();
    EXPECT_FLOAT_EQ(ScoreFormulas::SceneScoreFactor(), kTopLevelBonus);
}

TEST_F(ScoreFormulasTest, TheBoardBonusRaisesMergesAndBombs) {
    LayTopLevelPieces();
    const std::vector<BoardCell*> group = Group({kB1, kB1, kB1});
    EXPECT_EQ(ScoreFormulas::MergeScore(group, Piece(kB2), group.front()),
              static_cast<int>(40 + kTopLevelBonus));
    // The merge cell's coefficient raises the group's score, never the board bonus.
    group.front()->SetScoreCoefficient(150);
    EXPECT_EQ(ScoreFormulas::MergeScore(group, Piece(kB2), group.front()),
              static_cast<int>(60 + kTopLevelBonus));
    // The bomb adds the plain scores of the pieces it hits; empty cells add nothing.
    const std::vector<BoardCell*> hit = {&Cell(2), &Cell(3), &Cell(6), &Cell(12)};
    EXPECT_EQ(ScoreFormulas::BombScore(hit), static_cast<int>(10 + 10 + 270 + kTopLevelBonus));
}

TEST_F(ScoreFormulasTest, ABombOnEmptyCellsScoresOnlyTheBonus) {
    EXPECT_EQ(ScoreFormulas::BombScore({&Cell(2), &Cell(3)}), 0);
    LayTopLevelPieces();
    EXPECT_EQ(ScoreFormulas::BombScore({&Cell(2)}), static_cast<int>(kTopLevelBonus));
}

}  // namespace
}  // namespace hexmerge
