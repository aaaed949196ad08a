// Tests of the cell buffs: making them by id, triggers, the trap, the seed and restored buffs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/AssetPool.h"
#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceData.h"
#include "board/SavedCell.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesFixture.h"
#include "skills/BuffFactory.h"
#include "skills/SeedBuff.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"

namespace hexmerge {
namespace {

using namespace testing::pieces;

// Checks how buffs are made from an id, run by a trigger and rebuilt from a saved cell. Tests lay
// out pieces, attach buffs, and then either fire one trigger by hand or play a tap and wait until
// the board settles; the first way shows a buff's own effect without the merge that follows in a
// turn. A buff's answer to its trigger decides whether it stays on the cell. A trap stays after
// each catch, while a seed stays as long as it finds something to grow into.
constexpr int kTomb2 = 402;
constexpr int kTomb3 = 403;  // the top tomb; carries drop 1 (a trap and three steps)
constexpr int kStone1 = 501;
constexpr int kSeedPiece = 604;
constexpr int kTrapItem = 605;
constexpr int kSeedPouch = 610;
constexpr int kSeed = 1;
constexpr int kTrap = 2;

using LogLines = std::vector<std::pair<std::string, engine::LogKind>>;

class BuffTest : public testing::RulesFixture {
protected:
    // The listener is added after the base setup, so m_log holds only what is logged from then on
    // and tests can compare the whole list. Mirroring is switched off to keep the expected
    // messages out of the test output.
    void SetUp() override {
        RulesFixture::SetUp();
        engine::Log::Instance().SetMirrorToStderr(false);
        engine::Log::Instance().OnMessage.Add(
            [this](const std::string& text, engine::LogKind kind) {
                m_log.emplace_back(text, kind);
            });
    }

    void Place(const std::vector<std::pair<int, int>>& pieces) {
        for (const auto& [tag, id] : pieces) {
            Put(tag, id);
        }
    }
    // Runs only the cell's buffs of the given type. No turn is played, so no merge or creature
    // move follows.
    static void Trigger(BoardCell& cell, BuffTriggerType type) {
        BuffFactory::Instance().TriggerBuffs(&cell, type);
    }
    static std::vector<int> BuffIds(const BoardCell& cell) {
        std::vector<int> ids;
        for (const auto& buff : cell.m_buffs) {
            ids.push_back(buff->m_id);
        }
        return ids;
    }
    // Searches the list of (piece id, count) pairs; a piece without an entry counts as made 0
    // times.
    static int Evolutions(int pieceId) {
        for (const auto& [id, count] : PlayStatistics::Instance().PiecesMade()) {
            if (id == pieceId) {
                return count;
            }
        }
        return 0;
    }
    static std::vector<int> Ids(const std::vector<const PieceData*>& pieces) {
        std::vector<int> ids;
        for (const PieceData* piece : pieces) {
            ids.push_back(piece->m_id);
        }
        return ids;
    }
    // The cell draws its buff icon alone: no background, no level, the icon centred.
    void ExpectShowsTrapIcon(const BoardCell& cell) const {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(cell.m_piece->activeSelf());
        EXPECT_FALSE(cell.m_backgroundImage->enabled());
        EXPECT_EQ(cell.m_levelText->text, "");
        // Without this check, a missing trap icon would make the comparison below pass with null
        // on both sides.
        EXPECT_NE(cell.m_iconImage->sprite, nullptr);
        EXPECT_EQ(cell.m_iconImage->sprite, AssetPool::Instance().GetBuffIcon("trap"));
    }

    // Lines logged since SetUp, in order. Comparing the whole list also proves that nothing else
    // was logged.
    LogLines m_log;
};

// ---- factory --------------------------------------------------------------------------------

struct BuffIdCase {
    int buffId;
    BuffTriggerType trigger;
    std::string icon;
};

class BuffFactoryTest : public BuffTest, public ::testing::WithParamInterface<BuffIdCase> {};

TEST_P(BuffFactoryTest, MakesTheClassOfTheIdBoundToTheCell) {
    const std::shared_ptr<IBuff> buff =
        BuffFactory::Instance().CreateBuff(&Cell(3), GetParam().buffId);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->m_id, GetParam().buffId);
    EXPECT_EQ(buff->m_triggerType, GetParam().trigger);
    EXPECT_EQ(buff->m_buffIcon, GetParam().icon);
    EXPECT_EQ(buff->m_cell, &Cell(3));
    EXPECT_TRUE(Cell(3).m_buffs.empty()) << "creating a buff does not attach it";
    EXPECT_TRUE(m_log.empty());
}

// The seed has no icon name, which is why a cell holding only a seed looks empty. The two buffs
// also wait for different triggers: the trap for a piece being set, the seed for the merge check.
INSTANTIATE_TEST_SUITE_P(Ids, BuffFactoryTest,
                         ::testing::Values(BuffIdCase{kSeed, BuffTriggerType::AfterFitCheck, ""},
                                           BuffIdCase{kTrap, BuffTriggerType::SetPiece, "trap"}));

class UnknownBuffTest : public BuffTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownBuffTest, IdWithoutAClassGivesNoBuffAndAnInformationLine) {
    EXPECT_EQ(BuffFactory::Instance().CreateBuff(&Cell(3), GetParam()), nullptr);
    // The text must match the factory's message exactly, with the id appended in decimal, so -1
    // ends in "id=-1".
    const LogLines expected{
        {"没有实现的buff id=" + std::to_string(GetParam()), engine::LogKind::Info}};
    EXPECT_EQ(m_log, expected);
}

// AddBuff has to cope with the null that the factory returns for such an id: nothing may enter the
// list, and the icon name stays empty.
TEST_P(UnknownBuffTest, AddingItLeavesTheCellAsItWas) {
    Cell(3).AddBuff(GetParam());
    EXPECT_TRUE(Cell(3).m_buffs.empty());
    EXPECT_EQ(Cell(3).m_buffIcon, "");
    EXPECT_FALSE(Cell(3).m_piece->activeSelf());
}

// 0 and 3 lie directly on either side of the known ids 1 and 2.
INSTANTIATE_TEST_SUITE_P(Ids, UnknownBuffTest, ::testing::Values(0, 3, -1, 1000));

// ---- trigger loop ---------------------------------------------------------------------------

// Records that it ran and answers as told.
class RecordingBuff : public IBuff {
public:
    // Built without the factory, so its id needs no class there. The trigger type is assigned in
    // the body because it is a member of the base, whose constructor takes only the id and the
    // cell.
    RecordingBuff(BoardCell* cell, std::string name, BuffTriggerType trigger, bool stays,
                  std::vector<std::string>* runs)
        : IBuff(99, cell), m_name(std::move(name)), m_stays(stays), m_runs(runs) {
        m_triggerType = trigger;
    }
    // True keeps the buff on the cell; false has the trigger loop take it off.
    bool OnTrigger() override {
        m_runs->push_back(m_name);
        return m_stays;
    }
    std::string m_name;
    bool m_stays;
    // Not owned: it points to the list of the test, so the buff must not be triggered after that
    // list is gone.
    std::vector<std::string>* m_runs;
};

TEST_F(BuffTest, TriggerRunsTheMatchingBuffsInOrderAndTakesOffThoseThatAreDone) {
    std::vector<std::string> runs;
    BoardCell& cell = Cell(5);
    // The returned pointer shares ownership, so a buff can still be examined after the cell has
    // let go of it.
    auto add = [&](const std::string& name, BuffTriggerType trigger, bool stays) {
        auto buff = std::make_shared<RecordingBuff>(&cell, name, trigger, stays, &runs);
        cell.m_buffs.push_back(buff);
        return buff;
    };
    // a and b are neighbours in the list and both leave. A loop that erased a and then stepped on
    // would skip b, and b would be missing from the runs.
    const auto a = add("a", BuffTriggerType::AfterFitCheck, false);
    const auto b = add("b", BuffTriggerType::AfterFitCheck, false);
    // This one would answer false too, but its trigger does not match, so it is neither run nor
    // removed.
    const auto other = add("other", BuffTriggerType::SetPiece, false);
    const auto c = add("c", BuffTriggerType::AfterFitCheck, true);
    const auto d = add("d", BuffTriggerType::AfterFitCheck, false);

    Trigger(cell, BuffTriggerType::AfterFitCheck);

    EXPECT_EQ(runs, (std::vector<std::string>{"a", "b", "c", "d"}));
    const std::vector<std::shared_ptr<IBuff>> left{other, c};
    EXPECT_EQ(cell.m_buffs, left);
    // Taking a buff off also clears its link to the cell, while c, which stays, keeps its link.
    EXPECT_EQ(a->m_cell, nullptr);
    EXPECT_EQ(d->m_cell, nullptr);
    EXPECT_EQ(c->m_cell, &cell);
}

// ---- trap -----------------------------------------------------------------------------------

struct TrapCase {
    int setId;
    int expectedId;
};

class TrapTest : public BuffTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(TrapTest, CreatureSetOnTheCellBecomesATombAndOtherPiecesStay) {
    BoardCell& cell = Cell(9);
    cell.AddBuff(kTrap);

    // The trap acts inside SetPiece, so the cell already holds the final piece when the call
    // returns.
    cell.SetPiece(Piece(GetParam().setId), 17);

    EXPECT_EQ(IdAt(9), GetParam().expectedId);
    EXPECT_EQ(cell.m_placementStamp, 17) << "the trap swaps the piece, not its stamp";
    EXPECT_EQ(BuffIds(cell), std::vector<int>{kTrap});
    // The swap must reach the picture too: the sprite has to be that of the tomb, not that of the
    // creature that was set.
    EXPECT_EQ(cell.m_iconImage->sprite, Piece(GetParam().expectedId)->IconSprite());
}

INSTANTIATE_TEST_SUITE_P(Pieces, TrapTest,
                         ::testing::Values(TrapCase{kAnimal, kTomb1}, TrapCase{kBird, kTomb1},
                                           TrapCase{kB1, kB1}, TrapCase{kTomb2, kTomb2},
                                           TrapCase{kStone1, kStone1},
                                           TrapCase{kSeedPiece, kSeedPiece}));

TEST_F(BuffTest, TrapCatchesEveryLaterCreatureAndShowsItsIconWhenTheCellIsEmpty) {
    BoardCell& cell = Cell(9);
    cell.AddBuff(kTrap);
    ExpectShowsTrapIcon(cell);

    for (int creature : {kAnimal, kBird, kAnimal}) {
        cell.SetPiece(Piece(creature), 0);
        EXPECT_EQ(IdAt(9), kTomb1);
        EXPECT_TRUE(cell.m_backgroundImage->enabled());
        // Clearing the cell also goes through SetPiece, with null, and must neither use up the
        // trap nor hide its icon for long. The next creature of the loop then shows that it still
        // catches.
        cell.SetPiece(nullptr, 0);
        ExpectShowsTrapIcon(cell);
    }
    EXPECT_EQ(BuffIds(cell), std::vector<int>{kTrap});
}

TEST_F(BuffTest, AddingATrapScalesItsIconIn) {
    Cell(9).AddBuff(kTrap);
    // Read before any frame has run, while the icon is still small; once the board settles it has
    // grown to full size.
    EXPECT_LT(Cell(9).m_piece->localScale(), 1.0f);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_FLOAT_EQ(Cell(9).m_piece->localScale(), 1.0f);
}

// With no icon to show, no growing animation starts either, so the scale is at 1 from the
// beginning.
TEST_F(BuffTest, SeedOnAPlainEmptyCellShowsNothing) {
    Cell(9).AddBuff(kSeed);
    EXPECT_EQ(BuffIds(Cell(9)), std::vector<int>{kSeed});
    EXPECT_FALSE(Cell(9).m_piece->activeSelf());
    EXPECT_FLOAT_EQ(Cell(9).m_piece->localScale(), 1.0f);
}

TEST_F(BuffTest, PlayerPlacingACreatureOnATrapGetsATomb) {
    Cell(9).AddBuff(kTrap);
    TapWith(9, kAnimal);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(9), kTomb1);
    EXPECT_TRUE(Cell(9).HasBuff(kTrap));
}

TEST_F(BuffTest, CreatureWalkingOntoATrapBecomesATomb) {
    // The corner cell 20 has the neighbours 21, 8 and 22; only 21 is left open to the animal.
    Put(20, kAnimal);
    Cell(21).AddBuff(kTrap);
    // Cell 31 is kept free for the player's tap. Once that tap fills it, 21 is the only empty cell
    // left, so the animal's walk has a single possible outcome.
    FillRest({21, 31});
    TapWith(31, kB1);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(20), 0);
    EXPECT_EQ(IdAt(21), kTomb1);
}

TEST_F(BuffTest, ATombMadeOnATrapMergesWithTheTombsBesideIt) {
    // Cell 21 touches 20, 23, 9 and 8: the animal on 20 can only walk onto the trap on 21.
    Put(20, kAnimal);
    Place({{23, kTomb1}, {9, kTomb1}});
    Cell(21).AddBuff(kTrap);
    FillRest({21, 31});
    // The tap itself merges nothing with the tombs. The animal walks onto 21, the trap turns it
    // into the third first-level tomb beside 23 and 9, and a merge check after the walk has to
    // join them on 21.
    TapWith(31, kB1);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(21), 402) << "the second tomb level";
    EXPECT_EQ(IdAt(23), 0);
    EXPECT_EQ(IdAt(9), 0);
}

// ---- seed: candidates -----------------------------------------------------------------------

struct CandidateCase {
    std::string name;
    int seedTag;
    std::vector<std::pair<int, int>> pieces;  // (tag, piece id), the seed's cell included
    // Compared in order; an empty list means that the seed finds nothing to complete.
    std::vector<int> candidates;
};

class SeedCandidateTest : public BuffTest, public ::testing::WithParamInterface<CandidateCase> {};

// Cell 1's neighbours in slots 0 to 5 are 2, 3, 4, 5, 6 and 7; 8 touches 2 but not 1.
TEST_P(SeedCandidateTest, FindsThePiecesThatWouldTouchTwoEqualPieces) {
    Place(GetParam().pieces);
    BoardCell& cell = Cell(GetParam().seedTag);
    cell.AddBuff(kSeed);
    // GrowablePieces belongs to SeedBuff, not to the base class. It is asked directly, without a
    // trigger, so the board stays as laid out.
    const auto* seed = dynamic_cast<const SeedBuff*>(cell.m_buffs.at(0).get());
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(Ids(seed->GrowablePieces()), GetParam().candidates);
}

// A candidate needs two equal pieces connected to the seed's cell. Two on cells 2 and 4 count, as
// do one on 2 and its partner on 8; a single one on 2 does not. The seed replaces what lies on its
// own cell, so equal pieces on 1 and 2 still give only a pair. Order follows the neighbour slots,
// not the ids: tomb on 2, kB2 on 3, kB1 on 5 come out in that order.
INSTANTIATE_TEST_SUITE_P(
    Boards, SeedCandidateTest,
    ::testing::Values(
        CandidateCase{"TwoNeighborsHoldIt", 1, {{2, kB1}, {4, kB1}}, {kB1}},
        CandidateCase{"OneNeighborWithAPartner", 1, {{2, kB1}, {8, kB1}}, {kB1}},
        CandidateCase{"OneLoneNeighbor", 1, {{2, kB1}}, {}},
        CandidateCase{"LoneNeighborBesideTheSeedsOwnEqualPiece", 1, {{1, kB1}, {2, kB1}}, {}},
        CandidateCase{
            "NeighborGroupThroughTheSeedsOwnPiece", 1, {{1, kB1}, {2, kB1}, {8, kB1}}, {kB1}},
        CandidateCase{"SeedsOwnPieceDoesNotCountAsANeighbor", 1, {{1, kB2}, {2, kB2}}, {}},
        CandidateCase{"UnmergeablePiecesNeverCount",
                      1,
                      {{2, kAnimal}, {3, kAnimal}, {4, kStone2}, {5, kStone2}, {8, kStone2}},
                      {}},
        CandidateCase{"OrderOfFirstMeeting",
                      1,
                      {{2, kTomb1}, {8, kTomb1}, {3, kB2}, {4, kB2}, {5, kB1}, {6, kB1}},
                      {kTomb1, kB2, kB1}},
        CandidateCase{"OnlyTheIdThatCompletes", 1, {{2, kB1}, {8, kB1}, {4, kB2}}, {kB1}},
        CandidateCase{"CornerCellSkipsMissingSlots",
                      20,
                      {{21, kB1}, {22, kB1}, {8, kB2}, {2, kB2}},
                      {kB1, kB2}},
        CandidateCase{"EmptyNeighborhood", 20, {}, {}}),
    [](const auto& testCase) { return testCase.param.name; });

// ---- seed: choice ---------------------------------------------------------------------------

struct ChoiceCase {
    std::string name;
    std::vector<int> candidates;
    int chosen;
};

class SeedChoiceTest : public BuffTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Test table: tombs T1 to T3 (T3 carries a drop), stones S1 and S2 (S2 carries a drop), basics
// without drops.
TEST_P(SeedChoiceTest, PrefersTheTombBelowTheTopThenDropsThenLowLevelsAndKinds) {
    std::vector<const PieceData*> candidates;
    for (int id : GetParam().candidates) {
        candidates.push_back(Piece(id));
    }
    // The choice depends only on the list passed in, so no board is needed.
    EXPECT_EQ(SeedBuff::GetPieceData(candidates)->m_id, GetParam().chosen);
}

// The rules apply in turn. kTomb2 wins outright. Next come pieces that carry a drop or whose next
// level does: kStone1 beats kB1 because kStone2 drops, and among several the lowest level wins, so
// kStone2 beats kTomb3. Otherwise the lowest level is taken, then the lower kind, so kB1 beats
// both kB2 and kTomb1. In each list of two or more the winner stands last, so simply returning the
// first candidate would fail.
INSTANTIATE_TEST_SUITE_P(
    Candidates, SeedChoiceTest,
    ::testing::Values(ChoiceCase{"TombBelowTopBeatsEverything", {kB1, kStone1, kTomb2}, kTomb2},
                      ChoiceCase{"TombBelowTopBeatsLowerTomb", {kTomb1, kB1, kTomb2}, kTomb2},
                      ChoiceCase{"NextLevelCarriesADrop", {kB1, kStone1}, kStone1},
                      ChoiceCase{"DropBeatsALowerPlainPiece", {kB1, kTomb3}, kTomb3},
                      ChoiceCase{"LowestDroppingLevel", {kTomb3, kStone2}, kStone2},
                      ChoiceCase{"LowestLevelWhenNothingDrops", {kB3, kB2}, kB2},
                      ChoiceCase{"LowerKindOnEqualLevels", {kTomb1, kB2, kB1}, kB1},
                      ChoiceCase{"BirdBeforeTombOnEqualLevels", {kTomb1, kBird}, kBird},
                      ChoiceCase{"SingleCandidate", {kB3}, kB3}),
    [](const auto& testCase) { return testCase.param.name; });

// ---- seed: growing --------------------------------------------------------------------------

TEST_F(BuffTest, SeedGrowsIntoTheCandidateAndStays) {
    Place({{2, kB1}, {4, kB1}});
    Cell(1).AddBuff(kSeed);

    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);

    // The trigger only grows the piece. The three kB1 now form a group, but joining them is left
    // to the turn's merge check.
    EXPECT_EQ(IdAt(1), kB1);
    EXPECT_EQ(BuffIds(Cell(1)), std::vector<int>{kSeed});
    EXPECT_EQ(Evolutions(kStone1), 0);
}

TEST_F(BuffTest, SeedAnswersOnlyTheMergeCheck) {
    // A board on which the seed could grow, so staying empty shows that the trigger type was
    // ignored rather than that no candidate was found.
    Place({{2, kB1}, {4, kB1}});
    Cell(1).AddBuff(kSeed);
    Trigger(Cell(1), BuffTriggerType::SetPiece);
    EXPECT_EQ(IdAt(1), 0);
    EXPECT_EQ(BuffIds(Cell(1)), std::vector<int>{kSeed});
}

TEST_F(BuffTest, GrowingSeedCollectsTheDropOfThePieceItReplaces) {
    Place({{1, kTomb3}, {2, kB1}, {4, kB1}});
    Cell(1).AddBuff(kSeed);
    const int trapsBefore = Store().LibraryItemCount(kTrapItem);

    // The seed overwrites the top tomb on its cell. Its drop has to be granted on the way, or the
    // player would lose it.
    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);

    EXPECT_EQ(IdAt(1), kB1);
    EXPECT_EQ(Store().LibraryItemCount(kTrapItem), trapsBefore + 1);
}

struct StoneCase {
    std::string name;
    int onCell;  // piece id on the seed's cell, 0 for none
};

class SeedStoneTest : public BuffTest, public ::testing::WithParamInterface<StoneCase> {};

TEST_P(SeedStoneTest, SeedWithoutCandidateOnItsFirstTriggerLeavesACountedStone) {
    if (GetParam().onCell != 0) {
        Put(1, GetParam().onCell);
    }
    Put(2, kB1);  // alone: no candidate
    Cell(1).AddBuff(kSeed);

    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);

    EXPECT_EQ(IdAt(1), kStone1);
    EXPECT_TRUE(Cell(1).m_buffs.empty());
    // The stone counts as a made piece in the statistics, although no merge produced it.
    EXPECT_EQ(Evolutions(kStone1), 1);
}

INSTANTIATE_TEST_SUITE_P(Cells, SeedStoneTest,
                         ::testing::Values(StoneCase{"Empty", 0},
                                           StoneCase{"HoldingTheSeedPiece", kSeedPiece}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(BuffTest, SeedThatHasGrownLeavesItsPieceWhenNothingIsLeftToComplete) {
    Place({{2, kB1}, {4, kB1}});
    Cell(1).AddBuff(kSeed);
    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);
    // With both neighbours gone, only the grown kB1 on the seed's own cell is left, and that does
    // not count as a candidate.
    Cell(2).SetPiece(nullptr, 0);
    Cell(4).SetPiece(nullptr, 0);

    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);

    // Having grown once makes the difference: a seed that fails on its first trigger leaves a
    // stone, this one leaves its piece and goes.
    EXPECT_EQ(IdAt(1), kB1);
    EXPECT_TRUE(Cell(1).m_buffs.empty());
    EXPECT_EQ(Evolutions(kStone1), 0);
}

TEST_F(BuffTest, TwoSeedsOnOneCellBothRunInTheOrderAdded) {
    // The first seed grows once; the second arrives later. When nothing is left to complete,
    // the first (on its second trigger) goes quietly and the second (on its first) leaves a stone.
    Place({{2, kB1}, {4, kB1}});
    Cell(1).AddBuff(kSeed);
    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);
    Cell(1).AddBuff(kSeed);
    Cell(2).SetPiece(nullptr, 0);
    Cell(4).SetPiece(nullptr, 0);

    // In one pass the first seed leaves kB1 alone and goes, then the second turns it into a stone.
    // A count of 1 shows that only one of them made a stone.
    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);

    EXPECT_EQ(IdAt(1), kStone1);
    EXPECT_TRUE(Cell(1).m_buffs.empty());
    EXPECT_EQ(Evolutions(kStone1), 1);
}

TEST_F(BuffTest, TwoFreshSeedsWithoutCandidateEachLeaveAStone) {
    Cell(1).AddBuff(kSeed);
    Cell(1).AddBuff(kSeed);
    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);
    EXPECT_EQ(IdAt(1), kStone1);
    EXPECT_TRUE(Cell(1).m_buffs.empty());
    // The second seed replaces the first one's stone with another, so the cell shows one stone
    // while the statistics count two.
    EXPECT_EQ(Evolutions(kStone1), 2);
}

TEST_F(BuffTest, GrownSeedSetsItsPieceThroughTheCellsOtherBuffs) {
    // A trap beside the seed sees the grown piece arrive; a plain piece passes it unchanged.
    Place({{2, kB1}, {4, kB1}});
    Cell(1).AddBuff(kTrap);
    Cell(1).AddBuff(kSeed);
    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);
    EXPECT_EQ(IdAt(1), kB1);
    // Both buffs have to remain, in the order they were added.
    EXPECT_EQ(BuffIds(Cell(1)), (std::vector<int>{kTrap, kSeed}));
}

// The same neighbours as in the tests with a hand-fired trigger, but in a full turn: the seed
// grows into kB1, and the merge check that follows joins cells 1, 2 and 4 into kB2 on the seed's
// cell.
TEST_F(BuffTest, PlantedSeedCompletesTheMergeWithItsNeighbours) {
    Place({{2, kB1}, {4, kB1}});
    TapWith(1, kSeedPouch);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(IdAt(1), kB2);
    EXPECT_EQ(IdAt(2), 0);
    EXPECT_EQ(IdAt(4), 0);
}

// ---- restore --------------------------------------------------------------------------------

struct RestoreCase {
    std::string name;
    std::vector<std::int32_t> saved;
    std::vector<int> restored;
    std::string icon;
    LogLines log;
};

class BuffRestoreTest : public BuffTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(BuffRestoreTest, RestoresTheSavedBuffsInOrderWithoutRunningThem) {
    SavedCell saved;
    saved.m_cellTag = 9;
    // An animal is saved with every case because it reveals a trap that runs during the restore:
    // it would become a tomb.
    saved.m_pieceId = kAnimal;
    saved.m_placementStamp = 4;
    saved.m_buffIds = GetParam().saved;

    Cell(9).Restore(saved);

    EXPECT_EQ(BuffIds(Cell(9)), GetParam().restored);
    EXPECT_EQ(Cell(9).m_buffIcon, GetParam().icon);
    for (const auto& buff : Cell(9).m_buffs) {
        EXPECT_EQ(buff->m_cell, &Cell(9));
    }
    EXPECT_EQ(IdAt(9), kAnimal) << "a restored trap does not act on the restored piece";
    EXPECT_EQ(m_log, GetParam().log);
}

// Mixed lists keep their saved order, and the icon is the trap's whether the seed comes before or
// after it, so the seed's empty icon name must not overwrite it. An unknown id costs one log line
// and is skipped, and the ids after it are still restored.
INSTANTIATE_TEST_SUITE_P(
    Records, BuffRestoreTest,
    ::testing::Values(RestoreCase{"None", {}, {}, "", {}},
                      RestoreCase{"Seed", {kSeed}, {kSeed}, "", {}},
                      RestoreCase{"Trap", {kTrap}, {kTrap}, "trap", {}},
                      RestoreCase{"TrapThenSeed", {kTrap, kSeed}, {kTrap, kSeed}, "trap", {}},
                      RestoreCase{"SeedThenTrap", {kSeed, kTrap}, {kSeed, kTrap}, "trap", {}},
                      RestoreCase{"UnknownIdAddsNothing",
                                  {7, kTrap},
                                  {kTrap},
                                  "trap",
                                  {{"没有实现的buff id=7", engine::LogKind::Info}}}),
    [](const auto& testCase) { return testCase.param.name; });

// No piece id is set in the record, so the cell comes back empty with the icon showing. Setting a
// bird then proves that the restored trap is active and not just drawn.
TEST_F(BuffTest, RestoredEmptyTrapCellShowsTheIcon) {
    SavedCell saved;
    saved.m_cellTag = 9;
    saved.m_buffIds = {kTrap};
    Cell(9).Restore(saved);
    ExpectShowsTrapIcon(Cell(9));
    Cell(9).SetPiece(Piece(kBird), 0);
    EXPECT_EQ(IdAt(9), kTomb1);
}

// The record holds only buff ids, so whether a seed has grown is not saved. After the restore it
// counts as fresh: with no candidate it turns its own kB1 into a stone, where the same seed
// without a save in between would have left the piece.
TEST_F(BuffTest, RestoredSeedThatHadGrownActsAsOnItsFirstTrigger) {
    SavedCell saved;
    saved.m_cellTag = 1;
    saved.m_pieceId = kB1;
    saved.m_buffIds = {kSeed};
    Cell(1).Restore(saved);

    Trigger(Cell(1), BuffTriggerType::AfterFitCheck);

    EXPECT_EQ(IdAt(1), kStone1);
    EXPECT_TRUE(Cell(1).m_buffs.empty());
}

}  // namespace
}  // namespace hexmerge
