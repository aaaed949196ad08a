// Tests of collecting pieces that carry drops: what is granted and where it flies.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "skills/PickupSkill.h"
#include "skills/SkillFixture.h"
#include "tables/Constants.h"
#include "tables/DropItem.h"
#include "tables/DropTable.h"
#include "ui/DropAnimation.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {

using skilltesting::GameSnapshot;
using skilltesting::LibraryRecorder;
using skilltesting::LogRecorder;

constexpr int kTrapItem = 605;
constexpr int kWatchItem = 606;

// These tests go through two pieces of shared state: the one pickup object kept by the skill
// manager, and the static image list of the drop animation. Library counts are read before a cast
// and compared with the totals that the change event reports.
class PickupTest : public skilltesting::SkillFixture {
protected:
    // Skill objects are made on the first cast of their id, so the cast has to come before the
    // lookup; at() would throw on a missing entry. The static_cast holds because id 1 makes a
    // PickupSkill.
    PickupSkill& Pickup() {
        Cast(37, skilltesting::kPickup);  // makes the shared object; an empty cell changes nothing
        return static_cast<PickupSkill&>(
            *SkillManager::Instance().m_skillInstances.at(skilltesting::kPickup));
    }
    static std::vector<engine::Image*> FlyingIcons() {
        std::vector<engine::Image*> flying;
        // The list can also hold images that are not flying, so the active flag decides. An empty
        // result therefore means that no flight is under way, which lets a test wait for the
        // landing.
        for (engine::Image* image : DropAnimation::m_imageList) {
            if (image->gameObject().activeSelf()) {
                flying.push_back(image);
            }
        }
        return flying;
    }
    int LibCount(int id) const { return Store().LibraryItemCount(id); }
};

// The test drop table hits on every try: drop 1 (on T3) grants one trap item and three steps,
// drop 2 (on S2) grants a watch item twice.
TEST_F(PickupTest, APieceWithADropIsTakenOffAndItsDropGranted) {
    Put(14, skilltesting::kTomb3, 6);
    Cell(14).AddBuff(skilltesting::kTrapBuff);
    ASSERT_TRUE(RunUntilSettled());
    // Writing the field directly skips the setter, so this start value is not held to the limit
    // that is checked after the step drop.
    Store().m_step = 10;
    const int trapsBefore = LibCount(kTrapItem);
    // Created after the count was read, so it sees just the changes of this cast. Each entry pairs
    // an id with the new total, not with the amount added.
    LibraryRecorder library;
    auto cast = Cast(14, skilltesting::kPickup);
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(IdAt(14), 0);
    EXPECT_EQ(Cell(14).m_placementStamp, 0);
    EXPECT_EQ(BuffIds(14), std::vector<int>{skilltesting::kTrapBuff}) << "the cell's buffs stay";
    EXPECT_EQ(library.Changes(), (std::vector<std::pair<int, int>>{{kTrapItem, trapsBefore + 1}}));
    EXPECT_EQ(Store().Step(), Constants::Instance().m_maxStep)
        << "the step drop went through the step setter and its limit";
    EXPECT_TRUE(Logic().m_inputEnabled) << "nothing waits for the icons";
}

TEST_F(PickupTest, EveryGrantedPieceFliesFromTheCellToItsLibraryIcon) {
    Put(14, skilltesting::kStone2);
    LibraryRecorder library;
    const int watchesBefore = LibCount(kWatchItem);
    auto cast = Cast(14, skilltesting::kPickup);
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(library.Changes(),
              (std::vector<std::pair<int, int>>{{kWatchItem, watchesBefore + 1},
                                                {kWatchItem, watchesBefore + 2}}))
        << "two separate additions, counted before the icons land";
    // The pointers are kept from here on because FlyingIcons leaves out an icon once it is
    // inactive; asking again after the landing would give nothing to compare with the target.
    const std::vector<engine::Image*> icons = FlyingIcons();
    ASSERT_EQ(icons.size(), 2u) << "two flights at once";
    const engine::Vec3 target = MainScreen::Instance->ItemBarPosition(kWatchItem);
    for (engine::Image* icon : icons) {
        EXPECT_EQ(icon->sprite, Piece(kWatchItem)->IconSprite());
        EXPECT_TRUE(skilltesting::Near(icon->gameObject().worldPosition(),
                                       Cell(14).gameObject().worldPosition()));
    }
    // Stops at the first frame without an active icon. The budget keeps a hanging flight from
    // blocking the run, and the position checks below then judge where the icons are.
    for (int i = 0; i < kFrameBudget && !FlyingIcons().empty(); ++i) {
        Frames(1);
    }
    for (engine::Image* icon : icons) {
        EXPECT_TRUE(skilltesting::Near(icon->gameObject().worldPosition(), target));
    }
}

TEST_F(PickupTest, TheSharedObjectRemembersTheLatestCell) {
    PickupSkill& pickup = Pickup();
    // This piece has no drop, so the pickup is refused, yet the pointer must already have moved
    // away from cell 37, which Pickup() used.
    Put(3, skilltesting::kB1);
    Cast(3, skilltesting::kPickup);
    EXPECT_EQ(pickup.m_cell, &Cell(3)) << "also for a refused cast";
    Put(4, skilltesting::kTomb3);
    Cast(4, skilltesting::kPickup);
    EXPECT_EQ(pickup.m_cell, &Cell(4));
}

TEST_F(PickupTest, ADropThatYieldsNothingStillTakesThePiece) {
    constexpr int kEmptyDropId = 77;
    DropTable::Instance().m_drops.emplace(
        kEmptyDropId,
        DropData(kEmptyDropId,
                 {RandomGroup(0.0f, 3, {DropItem(DropType::Piece, kTrapItem, 1, 1)})}));
    // A copy is changed so that the piece table keeps its own entry. The cell is given the address
    // of this local, and the cast is expected to take it off before the test ends.
    PieceData carrier = *Piece(skilltesting::kB1);
    carrier.m_dropId = kEmptyDropId;
    Cell(5).SetPiece(&carrier, 2);
    GameSnapshot expected = Snapshot();
    // Tag 5 is index 4. A default CellState means no piece, stamp 0, coefficient 100 and no buffs,
    // so nothing but the piece and its stamp may differ.
    expected.cells[4] = {};
    auto cast = Cast(5, skilltesting::kPickup);
    EXPECT_EQ(cast->results, std::vector<bool>{true});
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_TRUE(FlyingIcons().empty());
}

struct OneDropCase {
    const char* name;
    DropItem item;
    std::vector<std::pair<int, int>> libraryChanges;  // relative to the count before
    bool stepSet;
    std::size_t flights;
    std::vector<std::string> errors;
};

class PickupOneDropTest : public PickupTest, public ::testing::WithParamInterface<OneDropCase> {};

TEST_P(PickupOneDropTest, GrantsByKind) {
    const OneDropCase& c = GetParam();
    PickupSkill& pickup = Pickup();
    // PickupOneDrop is called without a cast here, so the cell that a cast would have stored must
    // be set by hand.
    pickup.m_cell = &Cell(2);
    Store().m_step = 10;
    const int trapsBefore = LibCount(kTrapItem);
    LibraryRecorder library;
    std::vector<std::string> errors;
    {
        // The inner scope ends the recording right after the call. Lines of other kinds are
        // dropped, so extra logging that is no error does not fail the comparison.
        LogRecorder log;
        pickup.PickupOneDrop(c.item);
        for (const auto& line : log.Lines()) {
            if (line.kind == engine::LogKind::Error) {
                errors.push_back(line.text);
            }
        }
    }
    std::vector<std::pair<int, int>> expectedChanges;
    for (const auto& [id, delta] : c.libraryChanges) {
        // Turns the relative amounts of the case into the totals the event carries: with 5 traps
        // before, {kTrapItem, 2} becomes {kTrapItem, 7}. The base is the trap count whatever the
        // id, so a case may list changes of kTrapItem alone.
        expectedChanges.emplace_back(id, trapsBefore + delta);
    }
    EXPECT_EQ(library.Changes(), expectedChanges);
    EXPECT_EQ(Store().Step(), c.stepSet ? Constants::Instance().m_maxStep : 10);
    EXPECT_EQ(FlyingIcons().size(), c.flights);
    EXPECT_EQ(errors, c.errors);
}

// The piece case grants two items in one addition with one flight, unlike a drop that hits twice.
// The values 3 and 0 match neither kind and must log one error and grant nothing. Case names
// become part of the test names, so they must be unique and use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PickupOneDropTest,
    ::testing::Values(
        OneDropCase{
            "Piece", DropItem(DropType::Piece, kTrapItem, 2, 0), {{kTrapItem, 2}}, false, 1, {}},
        OneDropCase{"Step", DropItem(DropType::Step, 0, 4, 0), {}, true, 0, {}},
        OneDropCase{"UnknownKind",
                    DropItem(static_cast<DropType>(3), kTrapItem, 1, 0),
                    {},
                    false,
                    0,
                    {"错误的掉落类型"}},
        OneDropCase{"NoKind",
                    DropItem(static_cast<DropType>(0), kTrapItem, 1, 0),
                    {},
                    false,
                    0,
                    {"错误的掉落类型"}}),
    [](const ::testing::TestParamInfo<OneDropCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace hexmerge
