// Tests of casting skills by id: one object per id, unknown ids and the casts refused.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "skills/AxeSkill.h"
#include "skills/BombSkill.h"
#include "skills/BowSkill.h"
#include "skills/PickupSkill.h"
#include "skills/RefreshSkill.h"
#include "skills/ScoreBonusSkill.h"
#include "skills/SeedSkill.h"
#include "skills/ShovelSkill.h"
#include "skills/SkillFixture.h"
#include "skills/TrapSkill.h"
#include "skills/WatchSkill.h"

namespace hexmerge {
namespace {

using skilltesting::GameSnapshot;
using skilltesting::LogRecorder;

class SkillDispatchTest : public skilltesting::SkillFixture {};

// Uses no fixture: CreateSkill has to work without a booted game and without touching the
// manager's map.
TEST(SkillFactoryTest, EachIdMakesItsOwnClass) {
    struct Case {
        int id;
        const std::type_info& type;
    };
    const Case cases[] = {
        {1, typeid(PickupSkill)},   {2, typeid(AxeSkill)},        {3, typeid(BowSkill)},
        {4, typeid(ShovelSkill)},   {5, typeid(ScoreBonusSkill)}, {6, typeid(SeedSkill)},
        {7, typeid(TrapSkill)},     {8, typeid(WatchSkill)},      {9, typeid(BombSkill)},
        {10, typeid(RefreshSkill)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ISkill> skill = SkillManager::CreateSkill(c.id);
        ASSERT_NE(skill, nullptr) << "id " << c.id;
        const ISkill& made = *skill;
        // On a reference to a polymorphic object typeid gives the class of the object itself, so
        // this compares the concrete skill and not ISkill.
        EXPECT_EQ(typeid(made), c.type) << "id " << c.id;
    }
}

TEST_F(SkillDispatchTest, AnUnknownIdLogsEveryTimeAndNeverCallsBack) {
    Put(1, skilltesting::kB1);
    // The valid ids run from 1 to 10. The list takes the neighbour on each side and one negative
    // id.
    for (int id : {0, 11, -3}) {
        SCOPED_TRACE(id);
        const GameSnapshot before = Snapshot();
        // Made anew for each id, so the two expected lines belong to this round alone. Two casts
        // give two lines, so the failure must not be remembered and silenced.
        LogRecorder log;
        auto first = Cast(1, id);
        auto second = Cast(1, id);
        const LogRecorder::Line expected{"未知的技能 id=" + std::to_string(id),
                                         engine::LogKind::Error};
        EXPECT_EQ(log.Lines(), (std::vector<LogRecorder::Line>{expected, expected}));
        EXPECT_TRUE(first->results.empty());
        EXPECT_TRUE(second->results.empty());
        // A failed creation must leave no entry behind; an empty one would look like an existing
        // skill to the next cast.
        EXPECT_EQ(SkillManager::Instance().m_skillInstances.count(id), 0u);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(SkillDispatchTest, OneObjectServesEveryCastOfAnId) {
    auto& dic = SkillManager::Instance().m_skillInstances;
    // Needs a manager that nobody has cast with yet, so the fixture's setup must not cast a skill.
    ASSERT_TRUE(dic.empty());
    Cast(1, skilltesting::kWatch);
    ASSERT_EQ(dic.size(), 1u);
    // The address serves as the identity. It has to stay the same after a second cast and after
    // another id has been added to the map.
    const ISkill* watch = dic.at(skilltesting::kWatch).get();
    Cast(2, skilltesting::kWatch);
    EXPECT_EQ(dic.size(), 1u);
    EXPECT_EQ(dic.at(skilltesting::kWatch).get(), watch);
    Cast(3, skilltesting::kTrap);
    EXPECT_EQ(dic.size(), 2u);
    EXPECT_EQ(dic.at(skilltesting::kWatch).get(), watch);
}

TEST_F(SkillDispatchTest, ACastWithoutCallbackHasTheSameEffect) {
    Put(5, skilltesting::kB1);
    Put(6, skilltesting::kB1);
    // An empty callback must be skipped and not called. The same skill on an equal piece with a
    // callback shows what effect to expect.
    SkillManager::Instance().CastSkill(&Cell(5), skilltesting::kAxe, nullptr);
    auto withCallback = Cast(6, skilltesting::kAxe);
    EXPECT_EQ(IdAt(5), 0);
    EXPECT_EQ(IdAt(6), 0);
    EXPECT_EQ(withCallback->results, std::vector<bool>{true});
}

// A refused target: the cast reports false at once and nothing at all has changed, not even
// after the frames in which an animation would have run.
struct RefusalCase {
    const char* name;
    int skillId;
    int pieceId;  // on the target cell (tag 1); 0 for an empty cell
    bool trapped;
};

// One body serves all refusals. A case describes cell 1 alone; the rest of the board is the same
// for each of them.
class SkillRefusalTest : public skilltesting::SkillFixture,
                         public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SkillRefusalTest, ChangesNothing) {
    const RefusalCase& c = GetParam();
    if (c.pieceId != 0) {
        Put(1, c.pieceId, 5);
    }
    if (c.trapped) {
        Cell(1).AddBuff(skilltesting::kTrapBuff);
    }
    // A bystander with its own stamp and coefficient gives the snapshot values beyond the
    // defaults, so a skill that resets other cells is noticed.
    Put(20, skilltesting::kB2, 3);
    Cell(20).SetScoreCoefficient(150);
    // Lets the animations of the setup finish. Otherwise a trap icon or bonus label ending during
    // the 30 frames would change the routine count and fail a correct refusal.
    ASSERT_TRUE(RunUntilSettled());
    const GameSnapshot before = Snapshot();
    auto cast = Cast(1, c.skillId);
    EXPECT_EQ(cast->results, std::vector<bool>{false});
    EXPECT_EQ(Snapshot(), before);
    Frames(30);
    // Checked again after the frames: a second, late report would add an entry to the list.
    EXPECT_EQ(cast->results, std::vector<bool>{false});
    EXPECT_EQ(Snapshot(), before);
}

// The cases cover pieces of the wrong kind, pieces with a drop where the skill takes none, and
// occupied or trapped cells. A piece id of 0 leaves the cell empty, so TrapOnTrappedCell is
// refused for its trap alone.
INSTANTIATE_TEST_SUITE_P(
    Targets, SkillRefusalTest,
    ::testing::Values(
        RefusalCase{"AxeOnAnimal", skilltesting::kAxe, skilltesting::kAnimal, false},
        RefusalCase{"AxeOnBird", skilltesting::kAxe, skilltesting::kBird, false},
        RefusalCase{"AxeOnTombWithDrop", skilltesting::kAxe, skilltesting::kTomb3, false},
        RefusalCase{"AxeOnStoneWithDrop", skilltesting::kAxe, skilltesting::kStone2, false},
        RefusalCase{"BowOnPlainPiece", skilltesting::kBow, skilltesting::kB1, false},
        RefusalCase{"BowOnTomb", skilltesting::kBow, skilltesting::kTomb1, false},
        RefusalCase{"BowOnStone", skilltesting::kBow, skilltesting::kStone1, false},
        RefusalCase{"BowOnSeedPiece", skilltesting::kBow, skilltesting::kSeedPiece, false},
        RefusalCase{"ShovelOnAnimal", skilltesting::kShovel, skilltesting::kAnimal, false},
        RefusalCase{"ShovelOnBird", skilltesting::kShovel, skilltesting::kBird, false},
        RefusalCase{"SeedOnPlainPiece", skilltesting::kSeed, skilltesting::kB1, false},
        RefusalCase{"SeedOnAnimal", skilltesting::kSeed, skilltesting::kAnimal, false},
        RefusalCase{"TrapOnPlainPiece", skilltesting::kTrap, skilltesting::kB1, false},
        RefusalCase{"TrapOnTrappedCell", skilltesting::kTrap, 0, true},
        RefusalCase{"TrapOnTrappedTomb", skilltesting::kTrap, skilltesting::kTomb1, true},
        RefusalCase{"PickupOnEmptyCell", skilltesting::kPickup, 0, false},
        RefusalCase{"PickupOnPlainPiece", skilltesting::kPickup, skilltesting::kB1, false},
        RefusalCase{"PickupOnCreature", skilltesting::kPickup, skilltesting::kAnimal, false},
        RefusalCase{"BombOnLoneDropCarrier", skilltesting::kBomb, skilltesting::kTomb3, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& testInfo) { return testInfo.param.name; });

// The board is not empty here, so the refusal must come from looking at the bomb's own area and
// not at the whole board.
TEST_F(SkillDispatchTest, BombOnAnEmptyAreaIsRefused) {
    Put(20, skilltesting::kB1);  // outside the centre's area
    const GameSnapshot before = Snapshot();
    auto cast = Cast(1, skilltesting::kBomb);
    EXPECT_EQ(cast->results, std::vector<bool>{false});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SkillDispatchTest, BombWhereEveryPieceCarriesADropIsRefusedAndGrantsNothing) {
    Put(1, skilltesting::kTomb3);
    // The centre and two of its neighbours hold pieces, all with drops. Having pieces in the area
    // is thus not enough for the bomb, and the snapshot shows that library and steps stay as they
    // were.
    Put(Cell(1).m_neighbors[0]->m_tag, skilltesting::kStone2);
    Put(Cell(1).m_neighbors[3]->m_tag, skilltesting::kTomb3);
    const GameSnapshot before = Snapshot();
    auto cast = Cast(1, skilltesting::kBomb);
    EXPECT_EQ(cast->results, std::vector<bool>{false});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SkillDispatchTest, PickupOnANegativeDropIdIsRefused) {
    PieceData odd = *Piece(skilltesting::kB1);
    // Any test for "not zero" would take -1 for a drop, so this tells such a test apart from one
    // for positive ids. The change is made on a copy, which leaves the table entry alone.
    odd.m_dropId = -1;
    Cell(1).SetPiece(&odd, 4);
    const GameSnapshot before = Snapshot();
    auto cast = Cast(1, skilltesting::kPickup);
    EXPECT_EQ(cast->results, std::vector<bool>{false});
    EXPECT_EQ(Snapshot(), before);
    // The refused cast leaves the cell pointing at the local piece. It must be taken off before
    // that local goes out of scope, or the cell would keep a dangling pointer into the teardown.
    Cell(1).SetPiece(nullptr, 0);
}

TEST_F(SkillDispatchTest, RefreshOnAnEmptyBoardIsRefused) {
    // A buff is no piece: a board with nothing but a trap still counts as empty for the refresh.
    Cell(3).AddBuff(skilltesting::kTrapBuff);
    ASSERT_TRUE(RunUntilSettled());
    const GameSnapshot before = Snapshot();
    auto cast = Cast(1, skilltesting::kRefresh);
    EXPECT_EQ(cast->results, std::vector<bool>{false});
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace hexmerge
