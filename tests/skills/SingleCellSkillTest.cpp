// Tests of the items cast on one cell: axe, bow, shovel, score bonus, seed, trap and watch.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "skills/SkillFixture.h"
#include "tables/Constants.h"
#include "ui/DropAnimation.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {

using skilltesting::GameSnapshot;

// The expected amounts come from the constants table, so tuning the table does not break the
// tests. Each test that uses them first checks that the amount is above zero, since with zero a
// skill that did nothing would pass.
class SingleCellSkillTest : public skilltesting::SkillFixture {
protected:
    static int TombScoreCoeff() { return Constants::Instance().m_scoreBonusPercent; }
    static int WatchAddStep() { return Constants::Instance().m_watchTurnsPerWatch; }
};

// Axe, bow and shovel leave a level-1 stone on an empty cell, placed like a player's piece.
class StoneOnEmptyCellTest : public skilltesting::SkillFixture,
                             public ::testing::WithParamInterface<int> {};

TEST_P(StoneOnEmptyCellTest, PlacesAStoneWithTheAppearAnimation) {
    // The count is compared again right after the cast: the new stone enters the statistics when
    // it is placed, not when its animation ends.
    const int stonesBefore = Evolutions(skilltesting::kStone1);
    auto cast = Cast(1, GetParam());
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(IdAt(1), skilltesting::kStone1);
    EXPECT_GT(Cell(1).m_placementStamp, 0) << "placed with a stamp";
    EXPECT_FALSE(Logic().m_inputEnabled) << "taps wait for the appear animation";
    // The view starts below full size and must be at exactly 1 once the board is settled, so both
    // ends of the animation are checked.
    EXPECT_LT(Cell(1).PieceView()->localScale(), 1.0f);
    EXPECT_EQ(Evolutions(skilltesting::kStone1), stonesBefore + 1);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(1), skilltesting::kStone1);
    EXPECT_EQ(Cell(1).PieceView()->localScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AxeBowShovel, StoneOnEmptyCellTest,
                         ::testing::Values(skilltesting::kAxe, skilltesting::kBow,
                                           skilltesting::kShovel));

TEST_F(SingleCellSkillTest, StonesFromSkillsMergeLikePlacedPieces) {
    // Both stones touch cell 1. The axe on the empty cell adds the third one, and the merge has to
    // collect onto that cell.
    Put(Cell(1).m_neighbors[0]->m_tag, skilltesting::kStone1);
    Put(Cell(1).m_neighbors[1]->m_tag, skilltesting::kStone1);
    auto cast = Cast(1, skilltesting::kAxe);
    ASSERT_EQ(cast->results, std::vector<bool>{true});
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(1), skilltesting::kStone2) << "three level-1 stones merge onto the new one";
    EXPECT_EQ(IdAt(Cell(1).m_neighbors[0]->m_tag), 0);
    EXPECT_EQ(IdAt(Cell(1).m_neighbors[1]->m_tag), 0);
}

TEST_F(SingleCellSkillTest, AxeRemovesPiecesWithoutDropAtOnceAndUncounted) {
    for (int id : {skilltesting::kB1, skilltesting::kB5, skilltesting::kTomb1,
                   skilltesting::kStone1, skilltesting::kSeedPiece}) {
        SCOPED_TRACE(id);
        Put(1, id, 9);
        Cell(1).AddBuff(skilltesting::kTrapBuff);
        // Taken just before the cast with no frame in between, so a trap icon that is still
        // scaling in counts the same on both sides. Score, statistics and input are part of the
        // comparison and must not change either.
        GameSnapshot expected = Snapshot();
        expected.cells[0].pieceId = 0;
        expected.cells[0].placementStamp = 0;
        auto cast = Cast(1, skilltesting::kAxe);
        EXPECT_EQ(cast->results, std::vector<bool>{true});
        EXPECT_EQ(Snapshot(), expected) << "only the cell's piece goes; its buffs stay";
        // Takes off the trap as well as any piece, so the next id does not start with a second
        // trap.
        Cell(1).Clear();
    }
}

TEST_F(SingleCellSkillTest, BowTurnsACreatureIntoATombThatFliesToTheReadyCell) {
    for (int id : {skilltesting::kAnimal, skilltesting::kBird}) {
        SCOPED_TRACE(id);
        Put(7, id, 4);
        MainScreen& ui = *MainScreen::Instance;
        // Fills the ready cell's display first. Without a piece there, the check that the bow
        // empties it would pass even if the bow left it alone.
        ui.m_readyPieceCell->SetPiece(Piece(skilltesting::kB1), 0);
        const int scoreBefore = Store().Score();
        auto cast = Cast(7, skilltesting::kBow);
        EXPECT_EQ(cast->results, std::vector<bool>{true}) << "reported before the flight ends";
        EXPECT_EQ(IdAt(7), 0);
        EXPECT_FALSE(Logic().m_inputEnabled);
        EXPECT_FALSE(ui.m_currentPieceCell->gameObject().activeSelf());
        EXPECT_TRUE(ui.m_readyPieceCell->gameObject().activeSelf());
        EXPECT_EQ(ui.m_readyPieceCell->m_pieceData, nullptr);
        EXPECT_EQ(Store().ReadyPiece(), nullptr) << "the tomb is still in flight";
        // A few frames into the flight the input must still be locked, which shows that the lock
        // lasts beyond the cast itself.
        Frames(3);
        EXPECT_FALSE(Logic().m_inputEnabled);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(Store().ReadyPiece(), Piece(skilltesting::kTomb1));
        EXPECT_EQ(Store().Score(), scoreBefore) << "the creature is gone without a score";
        // The next id again expects no ready piece during its flight, so the tomb of this round
        // must go.
        Store().SetReadyPiece(nullptr);
    }
}

TEST_F(SingleCellSkillTest, ShovelLiftsAnyPieceThatIsNoCreature) {
    // The last two pieces carry drops. The axe refuses such pieces, while the shovel has to lift
    // them and leave their drops ungranted.
    for (int id : {skilltesting::kB1, skilltesting::kTomb1, skilltesting::kStone1,
                   skilltesting::kSeedPiece, skilltesting::kTomb3, skilltesting::kStone2}) {
        SCOPED_TRACE(id);
        Put(7, id, 4);
        Cell(7).AddBuff(skilltesting::kTrapBuff);
        // A copy of the whole library, compared after the landing so that a drop granted late
        // would show up too.
        const auto libraryBefore = Store().m_itemLibrary;
        const int stepBefore = Store().Step();
        auto cast = Cast(7, skilltesting::kShovel);
        EXPECT_EQ(cast->results, std::vector<bool>{true});
        EXPECT_EQ(IdAt(7), 0);
        EXPECT_EQ(BuffIds(7), std::vector<int>{skilltesting::kTrapBuff});
        EXPECT_FALSE(Logic().m_inputEnabled);
        EXPECT_EQ(Store().ReadyPiece(), nullptr);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(Store().ReadyPiece(), Piece(id)) << "lifted with its drop id intact";
        EXPECT_EQ(Store().m_itemLibrary, libraryBefore) << "a lifted piece grants no drop";
        EXPECT_EQ(Store().Step(), stepBefore);
        // Both the ready piece and the trap would otherwise carry over and break the checks of the
        // next id.
        Store().SetReadyPiece(nullptr);
        Cell(7).Clear();
    }
}

TEST_F(SingleCellSkillTest, TheFlightGoesFromTheCellToTheNewPieceCell) {
    Put(30, skilltesting::kB1);
    const engine::Vec3 from = Cell(30).gameObject().worldPosition();
    const engine::Vec3 to = MainScreen::Instance->m_currentPieceCell->gameObject().worldPosition();
    Cast(30, skilltesting::kShovel);
    ASSERT_FALSE(DropAnimation::m_imageList.empty());
    // The newest image is taken to be this cast's icon. The reference is still used after the
    // landing, since the icon is then switched off and scaled to 0 rather than destroyed.
    engine::GameObject& icon = DropAnimation::m_imageList.back()->gameObject();
    EXPECT_TRUE(skilltesting::Near(icon.worldPosition(), from));
    EXPECT_EQ(DropAnimation::m_imageList.back()->sprite, Piece(skilltesting::kB1)->IconSprite());
    EXPECT_LT(icon.localScale(), 1.0f) << "it pops up where the piece was";
    // Waits for this icon alone, so its final place is read as soon as the icon is switched off.
    for (int i = 0; i < kFrameBudget && icon.activeSelf(); ++i) {
        Frames(1);
    }
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_EQ(icon.localScale(), 0.0f);
    EXPECT_TRUE(skilltesting::Near(icon.worldPosition(), to));
}

TEST_F(SingleCellSkillTest, ScoreBonusRaisesTheCoefficientAndReportsWhenItsLabelHasScaledIn) {
    ASSERT_GT(TombScoreCoeff(), 0);
    // The cell is not cleared between the rounds, so the bonus has to add up. With an amount of 20
    // and a start of 100, the coefficient goes to 120 on the empty cell and to 140 under the
    // piece.
    for (int id : {0, skilltesting::kB2}) {
        SCOPED_TRACE(id);
        if (id != 0) {
            Put(3, id);
        }
        const int before = Cell(3).m_scoreCoefficient;
        auto cast = Cast(3, skilltesting::kScoreBonus);
        EXPECT_TRUE(cast->results.empty()) << "the label is still scaling in";
        EXPECT_TRUE(Logic().m_inputEnabled) << "the bonus does not lock the board";
        EXPECT_EQ(Cell(3).m_scoreCoefficient, before + TombScoreCoeff());
        engine::Text* label = Cell(3).m_bonusText;
        // The label shows the part above the base of 100, so a coefficient of 140 reads "+40%".
        EXPECT_EQ(label->text, "+" + std::to_string(before + TombScoreCoeff() - 100) + "%");
        // Ends at the report and not when the board is settled, so the label's scale is checked at
        // the very moment the cast calls back.
        for (int i = 0; i < kFrameBudget && cast->results.empty(); ++i) {
            Frames(1);
        }
        EXPECT_EQ(cast->results, std::vector<bool>{true});
        EXPECT_EQ(label->gameObject().localScale(), 1.0f);
        EXPECT_EQ(IdAt(3), id);
    }
}

TEST_F(SingleCellSkillTest, SeedPlantsTheSeedPieceOverASeedBuff) {
    for (bool trapped : {false, true}) {
        SCOPED_TRACE(trapped);
        if (trapped) {
            Cell(12).AddBuff(skilltesting::kTrapBuff);
        }
        auto cast = Cast(12, skilltesting::kSeed);
        EXPECT_EQ(cast->results, std::vector<bool>{true});
        EXPECT_EQ(IdAt(12), skilltesting::kSeedPiece);
        EXPECT_FALSE(Logic().m_inputEnabled) << "placed with the appear animation";
        // The planted piece must be first in the merge queue, which shows that it is handled like
        // a placed piece and not just written into the cell.
        EXPECT_EQ(Logic().m_mergeQueue.front(), &Cell(12));
        // Buffs are compared in order: a trap that was there first stays in front, and the seed
        // buff is appended.
        const std::vector<int> expectedBuffs =
            trapped ? std::vector<int>{skilltesting::kTrapBuff, skilltesting::kSeedBuff}
                    : std::vector<int>{skilltesting::kSeedBuff};
        EXPECT_EQ(BuffIds(12), expectedBuffs);
        ASSERT_TRUE(RunUntilSettled());
        // Removes the piece and the buffs, since the second round needs an empty cell with nothing
        // but its own trap.
        Cell(12).Clear();
    }
}

TEST_F(SingleCellSkillTest, TrapLaysATrapOnAnEmptyCell) {
    Cell(9).AddBuff(skilltesting::kSeedBuff);
    const GameSnapshot before = Snapshot();
    auto cast = Cast(9, skilltesting::kTrap);
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_TRUE(Logic().m_inputEnabled) << "the trap's icon scales in without locking the board";
    // The snapshot counts running routines, so the icon's animation must end before the board can
    // equal the earlier state apart from the new buff.
    ASSERT_TRUE(RunUntilSettled());
    GameSnapshot expected = before;
    // Tag 9 is index 8. The seed buff already there neither blocks the trap nor gets replaced by
    // it.
    expected.cells[8].buffIds = {skilltesting::kSeedBuff, skilltesting::kTrapBuff};
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(SingleCellSkillTest, WatchAddsTurnsWhateverTheCell) {
    ASSERT_GT(WatchAddStep(), 0);
    Put(2, skilltesting::kAnimal);
    int expectedWatch = Store().Watch();
    // Tag 1 is empty and tag 2 holds a creature. The expected value grows by one amount per cast,
    // so the second cast must add to the first and not overwrite it.
    for (int tag : {1, 2}) {
        auto cast = Cast(tag, skilltesting::kWatch);
        expectedWatch += WatchAddStep();
        EXPECT_EQ(cast->results, std::vector<bool>{true});
        EXPECT_EQ(Store().Watch(), expectedWatch);
    }
    EXPECT_EQ(IdAt(2), skilltesting::kAnimal);
}

}  // namespace
}  // namespace hexmerge
