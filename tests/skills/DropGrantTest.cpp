// Tests that a drop item of an unknown type is logged as an error and skipped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/BoardCell.h"
#include "engine/core/Log.h"
#include "rules/RulesFixture.h"
#include "skills/SkillManager.h"
#include "tables/DropTable.h"

namespace hexmerge {
namespace {

using testing::kStone2;

constexpr int kPickup = 1;
constexpr int kWatch = 606;
constexpr int kStoneDrop = 2;  // the drop of S2

class DropGrantTest : public testing::RulesFixture, public ::testing::WithParamInterface<int> {};

// An item of a type without meaning is reported and skipped; the rest of the drop is granted.
TEST_P(DropGrantTest, ItemOfAWrongTypeIsLoggedAsAnErrorAndSkipped) {
    auto& drops = DropTable::Instance().m_drops;
    drops.erase(kStoneDrop);
    drops.emplace(
        kStoneDrop,
        DropData(kStoneDrop,
                 {RandomGroup(2.0f, 1, {DropItem(static_cast<DropType>(GetParam()), kWatch, 5, 1)}),
                  RandomGroup(2.0f, 1, {DropItem(DropType::Piece, kWatch, 1, 1)})}));
    Put(12, kStone2);
    const int watchesBefore = Store().LibraryItemCount(kWatch);
    engine::Log::Instance().SetMirrorToStderr(false);
    std::vector<std::pair<std::string, engine::LogKind>> lines;
    engine::Log::Instance().OnMessage.Add([&lines](const std::string& text, engine::LogKind kind) {
        lines.emplace_back(text, kind);
    });
    bool picked = false;

    SkillManager::Instance().CastSkill(&Cell(12), kPickup, [&picked](bool ok) { picked = ok; });

    EXPECT_TRUE(picked);
    EXPECT_EQ(IdAt(12), 0);
    EXPECT_EQ(Store().LibraryItemCount(kWatch), watchesBefore + 1);
    const std::vector<std::pair<std::string, engine::LogKind>> expected{
        {"错误的掉落类型", engine::LogKind::Error}};
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Types, DropGrantTest, ::testing::Values(0, 3, -1));

}  // namespace
}  // namespace hexmerge
