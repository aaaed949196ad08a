// Tests of the drop table: reading drops and groups, faults, and the rolls and weighted picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/PieceTableReader.h"
#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "tables/ConfigError.h"
#include "tables/DropTable.h"
#include "tables/DropTableReader.h"

namespace hexmerge {
namespace {

using engine_test::TempDir;

// The drop table is read from a resource root of the test's own, so every case sees exactly
// the table it wrote.
class DropTableTest : public ::testing::Test {
protected:
    // The fixed seed makes the statistical cases repeatable: the same draws come on each run, so a
    // tolerance that holds once goes on holding.
    void SetUp() override {
        engine::Resources::Instance().ClearCache();
        engine::Random::Instance().Seed(2024);
    }
    // The table, the resources and the log are singletons that outlive a test, so whatever a case
    // leaves in them would reach the next one. One case also gives the log a listener that holds a
    // reference to a local vector, and that vector is gone by the time this runs.
    void TearDown() override {
        DropTable::ResetInstance();
        engine::Resources::Instance().ClearCache();
        engine::Log::Instance().Reset();
    }

    // Writes the text where the reader will look for it and makes that place the resource root.
    // Call it before a DropTableReader is built or DropTable is initialised, since both read the
    // table at that moment.
    void UseDropTable(const std::string& text) {
        // kXmlPath carries no extension, so it is added here to get the name of the file on disk.
        const std::filesystem::path file =
            m_root / (std::string(DropTableReader::kXmlPath) + ".xml");
        // An ofstream creates the file but not its directories, so the directories have to exist
        // first.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader opens it. Binary mode keeps each line break as the single
        // character written.
        std::ofstream(file, std::ios::binary) << text;
        engine::Resources::Instance().SetRoot(m_root.Path());
        // SetUp cleared the cache already; clearing it again after the switch of root keeps a text
        // loaded in between from being served in place of the new file.
        engine::Resources::Instance().ClearCache();
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with a directory of
    // its own.
    TempDir m_root;
};

// ---- reading --------------------------------------------------------------------------------

TEST_F(DropTableTest, ReadsDropsGroupsAndItemsInDocumentOrderWhateverTheirElementNames) {
    // Only the name "drop" matters at its level: notADrop is passed over, which is why two drops
    // are expected and not three. The root, the groups and the items carry arbitrary names to show
    // that their position alone decides what they are. The attribute name "probabily" belongs to
    // the file format and has to be spelled this way.
    UseDropTable(R"(<anything>
  <drop id="7">
    <first probabily="0.25" times="4">
      <a type="2" id="605" num="1" weight="1"/>
      <b type="2" id="606" num="2" weight="3"/>
    </first>
    <second probabily="1.5">
      <c type="1" num="3"/>
    </second>
  </drop>
  <notADrop id="8"><g probabily="1"><i type="1" num="1"/></g></notADrop>
  <drop id="9"><g><i type="3" num="4"/></g></drop>
</anything>)");
    const DropTableReader table;

    // The size is asserted first, so an extra entry for id 8 stops the test here.
    ASSERT_EQ(table.m_drops.size(), 2u);
    const DropData& seven = table.m_drops.at(7);
    EXPECT_EQ(seven.m_dropId, 7);
    ASSERT_EQ(seven.m_groups.size(), 2u);

    const RandomGroup& first = seven.m_groups[0];
    EXPECT_FLOAT_EQ(first.m_probability, 0.25f);
    EXPECT_EQ(first.TryCount(), 4);
    ASSERT_EQ(first.m_items.size(), 2u);
    EXPECT_EQ(first.m_items[0].m_dropType, DropType::Piece);
    EXPECT_EQ(first.m_items[0].m_id, 605);
    EXPECT_EQ(first.m_items[0].m_num, 1);
    EXPECT_EQ(first.m_items[0].m_weight, 1);
    EXPECT_EQ(first.m_items[1].m_id, 606);
    EXPECT_EQ(first.m_items[1].m_num, 2);
    EXPECT_EQ(first.m_items[1].m_weight, 3);

    const RandomGroup& second = seven.m_groups[1];
    // A probability above 1 is kept as written and not cut down to 1.
    EXPECT_FLOAT_EQ(second.m_probability, 1.5f);
    ASSERT_EQ(second.m_items.size(), 1u);
    EXPECT_EQ(second.m_items[0].m_dropType, DropType::Step);
    // The third item has neither id nor weight, and both read as 0. Weight 0 is accepted here
    // because the item is alone in its group.
    EXPECT_EQ(second.m_items[0].m_id, 0);
    EXPECT_EQ(second.m_items[0].m_num, 3);
    EXPECT_EQ(second.m_items[0].m_weight, 0);

    // A missing probability reads as 0; a type without a meaning is kept for the granting code
    // to report.
    const RandomGroup& nine = table.m_drops.at(9).m_groups.at(0);
    EXPECT_FLOAT_EQ(nine.m_probability, 0.0f);
    EXPECT_EQ(static_cast<int>(nine.m_items.at(0).m_dropType), 3);
}

// The attribute is the whole piece of markup put into the group's tag, so an empty string means
// that the attribute is absent, not that its value is empty.
struct TimesCase {
    std::string attribute;
    int expected;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class DropTimesTest : public DropTableTest, public ::testing::WithParamInterface<TimesCase> {};

TEST_P(DropTimesTest, ReadsTheNumberOfTriesWithAtLeastOne) {
    // For the last case this gives <group probabily="1" times="4">, and for the first a group with
    // no times at all.
    UseDropTable("<drops><drop id=\"1\"><group probabily=\"1\" " + GetParam().attribute +
                 "><item type=\"1\" num=\"1\"/></group></drop></drops>");
    const DropTableReader table;
    EXPECT_EQ(table.m_drops.at(1).m_groups.at(0).TryCount(), GetParam().expected);
}

// An absent, zero or negative count ends up as one try, while 4 stays 4: the lower bound is 1, so
// a group in the table gets at least one chance to hit.
INSTANTIATE_TEST_SUITE_P(Attribute, DropTimesTest,
                         ::testing::Values(TimesCase{"", 1}, TimesCase{"times=\"0\"", 1},
                                           TimesCase{"times=\"1\"", 1},
                                           TimesCase{"times=\"-3\"", 1},
                                           TimesCase{"times=\"4\"", 4}));

// An empty table means that no file is written at all. The messagePart is searched for as a
// substring, so a case fixes only as much of the wording as it spells out.
struct FaultCase {
    std::string name;
    std::string table;
    std::string messagePart;
};

class DropFaultTest : public DropTableTest, public ::testing::WithParamInterface<FaultCase> {};

// A try block is used rather than EXPECT_THROW because the text of the message is checked too. An
// exception of another type is not caught here and fails the test.
TEST_P(DropFaultTest, RefusesTheTableNamingTheResourceAndTheFault) {
    if (GetParam().table.empty()) {
        // The root is the still empty directory, so the lookup itself fails and no parsing takes
        // place.
        engine::Resources::Instance().SetRoot(m_root.Path());
    } else {
        UseDropTable(GetParam().table);
    }
    try {
        const DropTableReader table;
        // FAIL returns from the test, so this line is reached only if the constructor threw
        // nothing.
        FAIL() << "the table was accepted";
    } catch (const ConfigError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Configer/Drop"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DropFaultTest,
    ::testing::Values(
        FaultCase{"DuplicateId",
                  "<d>\n<drop id=\"4\"><g><i num=\"1\"/></g></drop>\n"
                  "<drop id=\"4\"><g><i num=\"1\"/></g></drop>\n</d>",
                  "line 3: drop id 4 is used twice"},
        FaultCase{"CommaDecimal",
                  "<d>\n<drop id=\"1\">\n<g probabily=\"0,5\"><i num=\"1\"/></g></drop></d>",
                  "line 3: "},
        FaultCase{"WordForTimes",
                  "<d>\n<drop id=\"1\">\n<g times=\"twice\"><i num=\"1\"/></g></drop></d>",
                  "line 3: "},
        FaultCase{"WordForWeight",
                  "<d>\n<drop id=\"1\"><g>\n<i num=\"1\" weight=\"heavy\"/></g></drop></d>",
                  "line 3: "},
        FaultCase{"GroupWithoutItems", "<d>\n<drop id=\"5\">\n<g probabily=\"1\"/></drop></d>",
                  "line 3: drop 5: a group without items"},
        FaultCase{"OnlyZeroWeights",
                  "<d><drop id=\"6\">\n<g><i num=\"1\"/><i num=\"2\" weight=\"0\"/></g>"
                  "</drop></d>",
                  "line 2: drop 6: a group of several items whose weights are all 0"},
        FaultCase{"NegativeWeight",
                  "<d><drop id=\"6\"><g>"
                  "<i num=\"1\" weight=\"5\"/><i num=\"2\" weight=\"-1\"/></g></drop></d>",
                  "negative weight -1"},
        FaultCase{"TriesBeyondBound",
                  "<d><drop id=\"3\">\n<g probabily=\"1\" times=\"2147483647\">"
                  "<i type=\"1\" num=\"1\"/></g></drop></d>",
                  "line 2: drop 3: a group tried 2147483647 times, more than 100"},
        FaultCase{"GrantBeyondBound",
                  "<d><drop id=\"3\"><g>\n<i type=\"2\" id=\"605\" num=\"1000000\"/>"
                  "</g></drop></d>",
                  "line 2: drop 3: an item granting 1000000, outside 0 to 1000"},
        FaultCase{"NegativeGrant",
                  "<d><drop id=\"3\"><g><i type=\"2\" id=\"605\" num=\"-5\"/>"
                  "</g></drop></d>",
                  "drop 3: an item granting -5"},
        FaultCase{"Missing", "", "resource not found"}),
    [](const auto& testCase) { return testCase.param.name; });

// ---- drawing --------------------------------------------------------------------------------

constexpr int kRolls = 4000;

// Type and number are held constant, so items built here differ only in id and weight.
DropItem Item(int id, int weight) {
    return DropItem(DropType::Piece, id, 1, weight);
}

TEST_F(DropTableTest, SureGroupWithOneZeroWeightItemGrantsThatVeryItemOnEveryRoll) {
    // A single item of weight 0 has a weight sum of 0, so a plain weighted draw would have nothing
    // to choose. The lone item has to be given all the same.
    const RandomGroup group(1.0f, 1, {Item(605, 0)});
    for (int roll = 0; roll < kRolls; ++roll) {
        const std::vector<const DropItem*> won = group.RollItems();
        ASSERT_EQ(won.size(), 1u) << "roll " << roll;
        // Addresses are compared, not values: a roll returns pointers into the group's own items.
        // They are valid only while the group lives and its item list is unchanged.
        EXPECT_EQ(won[0], &group.m_items[0]);
    }
}

TEST_F(DropTableTest, GroupWithoutTimesTriesOnceAndHitsWithItsProbability) {
    // The count 0 goes straight into the constructor without passing the reader, so this shows
    // that the group itself turns it into one try.
    const RandomGroup group(0.5f, 0, {Item(605, 1)});
    int hits = 0;
    for (int roll = 0; roll < kRolls; ++roll) {
        const std::size_t won = group.RollItems().size();
        ASSERT_LE(won, 1u);
        hits += static_cast<int>(won);
    }
    // With 4000 rolls at 0.5 the standard deviation of the share is about 0.008, so the tolerance
    // of 0.05 is some six deviations wide. It catches a wrong probability and leaves room for
    // chance.
    EXPECT_NEAR(static_cast<double>(hits) / kRolls, 0.5, 0.05);
}

TEST_F(DropTableTest, EachOfFourTriesHitsAQuarterOfTheTimeAndPicksByWeight) {
    const RandomGroup group(0.25f, 4, {Item(605, 1), Item(606, 3)});
    int picksOfA = 0;
    int picks = 0;
    for (int roll = 0; roll < kRolls; ++roll) {
        const std::vector<const DropItem*> won = group.RollItems();
        // Four tries bound the result, and each hit adds one pointer, so the same item may appear
        // several times in one roll.
        ASSERT_LE(won.size(), 4u);
        for (const DropItem* item : won) {
            ASSERT_TRUE(item == &group.m_items[0] || item == &group.m_items[1]);
            picksOfA += item->m_id == 605 ? 1 : 0;
        }
        picks += static_cast<int>(won.size());
    }
    // 4000 rolls of 4 tries make 16000 tries, of which about 4000 should hit.
    EXPECT_NEAR(static_cast<double>(picks) / (4.0 * kRolls), 0.25, 0.03);
    // Item 605 has weight 1 out of 1 + 3, so a quarter of the picks. That this equals the hit
    // probability is a coincidence of the numbers chosen; the two checks are independent.
    EXPECT_NEAR(static_cast<double>(picksOfA) / picks, 0.25, 0.05);
}

// The pick walks the running sum of the weights: with weights 1 and 3 the draw 0 is A's and the
// draws 1, 2 and 3 are B's.
TEST_F(DropTableTest, WeightedPickGivesEachDrawToTheItemWhoseRunningSumPassesIt) {
    const RandomGroup group(1.0f, 1, {Item(605, 1), Item(606, 3)});
    std::set<int> drawsSeen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        // The generator is seeded twice with the same value: first to learn which number comes
        // next, then to let PickItem draw that very number. This works only as long as PickItem
        // starts with a single draw over 0 to 3, the sum of the weights being 4.
        engine::Random::Instance().Seed(seed);
        const int draw = engine::Random::Instance().Range(0, 4);
        engine::Random::Instance().Seed(seed);
        const DropItem* picked = group.PickItem();
        ASSERT_NE(picked, nullptr);
        // Draw 0 is passed by the first running sum, 1. Draw 1 is not, because 1 is not greater
        // than 1, so it goes on to the sum 4 and gives item 606.
        EXPECT_EQ(picked->m_id, draw == 0 ? 605 : 606) << "draw " << draw;
        drawsSeen.insert(draw);
    }
    // Shows that the 200 seeds covered each of the four draws, so both sides of the boundary were
    // tried. It also shows that the upper end 4 is exclusive.
    EXPECT_EQ(drawsSeen, (std::set<int>{0, 1, 2, 3}));
}

struct PickCase {
    std::string name;
    std::vector<int> weights;
    int pickedIndex;  // -1: nothing
};

class WeightedPickTest : public DropTableTest, public ::testing::WithParamInterface<PickCase> {};

// The groups are built directly because the reader refuses some of them, such as a group without
// items or one of several items that all weigh 0.
TEST_P(WeightedPickTest, PicksOnlyAnItemThatCanBePicked) {
    std::vector<DropItem> items;
    for (std::size_t i = 0; i < GetParam().weights.size(); ++i) {
        // The ids follow the position, but the checks below go by address, so pickedIndex refers
        // to the place in the weights list.
        items.push_back(Item(static_cast<int>(600 + i), GetParam().weights[i]));
    }
    const RandomGroup group(1.0f, 1, items);
    for (int roll = 0; roll < 200; ++roll) {
        const DropItem* picked = group.PickItem();
        if (GetParam().pickedIndex < 0) {
            ASSERT_EQ(picked, nullptr);
        } else {
            ASSERT_EQ(picked, &group.m_items[GetParam().pickedIndex]);
        }
    }
}

// With weights 0, 5, 0 the running sums are 0, 5, 5 and the draws go from 0 to 4. The first sum
// greater than the draw is the middle one, even for draw 0, so an item of weight 0 is not taken by
// accident. A lone item is exempt from this rule, while two items of weight 0 give nothing.
INSTANTIATE_TEST_SUITE_P(Groups, WeightedPickTest,
                         ::testing::Values(PickCase{"LoneItemWithZeroWeight", {0}, 0},
                                           PickCase{"OnlyTheMiddleWeighs", {0, 5, 0}, 1},
                                           PickCase{"OnlyTheLastWeighs", {0, 0, 2}, 2},
                                           PickCase{"NoItems", {}, -1},
                                           PickCase{"AllWeightsZero", {0, 0}, -1}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(DropTableTest, GroupThatHitsWithNothingToGiveGrantsNothing) {
    // Probability 2 makes all three tries hit, yet each pick finds nothing. The roll has to leave
    // those picks out, so that callers do not get null pointers in the list.
    const RandomGroup group(2.0f, 3, {Item(605, 0), Item(606, 0)});
    EXPECT_TRUE(group.RollItems().empty());
}

struct CertaintyCase {
    std::string name;
    float probability;
    int times;
    // The exact number of items each roll must give, not an average.
    std::size_t won;
};

class HitCertaintyTest : public DropTableTest,
                         public ::testing::WithParamInterface<CertaintyCase> {};

// With a single item each hit yields one pointer, so the size of the result is the number of tries
// that hit.
TEST_P(HitCertaintyTest, ProbabilityZeroNeverHitsAndAboveOneAlwaysHits) {
    const RandomGroup group(GetParam().probability, GetParam().times, {Item(605, 1)});
    for (int roll = 0; roll < kRolls; ++roll) {
        ASSERT_EQ(group.RollItems().size(), GetParam().won) << "roll " << roll;
    }
}

// Zero gets five tries on each of 4000 rolls, 20000 chances for a wrong hit. 1.01 with three tries
// must give three items each time.
INSTANTIATE_TEST_SUITE_P(Probabilities, HitCertaintyTest,
                         ::testing::Values(CertaintyCase{"Zero", 0.0f, 5, 0},
                                           CertaintyCase{"AboveOne", 1.01f, 3, 3},
                                           CertaintyCase{"Two", 2.0f, 1, 1}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(DropTableTest, RollGivesTheFirstGroupsItemsBeforeTheSeconds) {
    // The probabilities 2 and 0 take chance out of the roll, so the full result can be compared.
    // The middle group yields nothing and shows that a miss does not stop the groups after it.
    UseDropTable(R"(<drops>
  <drop id="3">
    <group probabily="2" times="2"><item type="2" id="605" num="1"/></group>
    <group probabily="0"><item type="2" id="608" num="1"/></group>
    <group probabily="2"><item type="1" num="5"/></group>
  </drop>
</drops>)");
    // Init reads from the current root, so it has to come after UseDropTable.
    DropTable::Instance().Init();
    // This refers into the singleton's own table, where the rolled pointers lead as well. Both
    // become invalid once TearDown resets the instance.
    const std::vector<RandomGroup>& groups = DropTable::Instance().m_drops.at(3).m_groups;

    const std::vector<const DropItem*> won = DropTable::Instance().GetDropList(3);

    // The first group has two tries and both hit, so its item stands in the list twice. Repeats
    // are kept and not merged into one entry.
    const std::vector<const DropItem*> expected{&groups[0].m_items[0], &groups[0].m_items[0],
                                                &groups[2].m_items[0]};
    EXPECT_EQ(won, expected);
}

TEST_F(DropTableTest, GroupWithoutProbabilityInTheTableNeverYields) {
    // The missing probability reads as 0, and five tries do not make up for it.
    UseDropTable(
        R"(<drops><drop id="2"><group times="5"><item type="1" num="5"/></group></drop></drops>)");
    DropTable::Instance().Init();
    for (int roll = 0; roll < kRolls; ++roll) {
        ASSERT_TRUE(DropTable::Instance().GetDropList(2).empty());
    }
}

TEST_F(DropTableTest, RollOfAnIdTheTableLacksYieldsNothingAndLogsAnError) {
    UseDropTable(
        R"(<drops><drop id="1"><g probabily="2"><i type="1" num="1"/></g></drop></drops>)");
    DropTable::Instance().Init();
    // The error is expected here, so it is kept out of the test's output.
    engine::Log::Instance().SetMirrorToStderr(false);
    std::vector<std::pair<std::string, engine::LogKind>> lines;
    // The listener is added after Init, so messages from loading are not collected and the count
    // of one below belongs to the roll alone.
    engine::Log::Instance().OnMessage.Add([&lines](const std::string& text, engine::LogKind kind) {
        lines.emplace_back(text, kind);
    });

    EXPECT_TRUE(DropTable::Instance().GetDropList(12).empty());

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, engine::LogKind::Error);
    // The message has to name the id that was asked for, or the faulty reference could not be
    // traced.
    EXPECT_NE(lines[0].first.find("12"), std::string::npos) << lines[0].first;
}

// ---- the game's own tables --------------------------------------------------------------------

std::filesystem::path GameResources() {
    // Going up two levels drops the last two parts of the path: x/tests/resources becomes x, and
    // the result is x/resources. The macro must not end in a slash, because parent_path would then
    // remove only that slash in its first step.
    return std::filesystem::path(HEXMERGE_TEST_RESOURCES).parent_path().parent_path() / "resources";
}

TEST_F(DropTableTest, GameDropTableGivesEveryDroppingPieceStepsOrLibraryItems) {
    engine::Resources::Instance().SetRoot(GameResources());
    const PieceTableReader pieces;
    const DropTableReader drops;
    // A piece outside this set fails the test, so a new kind of library item that can drop has to
    // be added here as well.
    const std::set<int> libraryItems{605, 606, 607, 608};

    int droppingPieces = 0;
    for (const auto& [pieceId, piece] : pieces.m_piecesById) {
        // An id of 0 or less means that the piece drops nothing.
        if (piece->m_dropId <= 0) {
            continue;
        }
        ++droppingPieces;
        const auto drop = drops.m_drops.find(piece->m_dropId);
        // This is an ASSERT because the iterator is dereferenced next, and the end iterator must
        // not be.
        ASSERT_NE(drop, drops.m_drops.end())
            << "piece " << pieceId << " carries drop " << piece->m_dropId;
        for (const RandomGroup& group : drop->second.m_groups) {
            // A forgotten or misspelled attribute reads as 0 without an error, and the group would
            // then never yield. The game's own data must not contain such a group.
            EXPECT_GT(group.m_probability, 0.0f) << "drop " << piece->m_dropId;
            for (const DropItem& item : group.m_items) {
                // The reader accepts a grant of 0, so an empty gift has to be caught here.
                EXPECT_GT(item.m_num, 0) << "drop " << piece->m_dropId;
                if (item.m_dropType == DropType::Piece) {
                    EXPECT_EQ(libraryItems.count(item.m_id), 1u) << "drop " << piece->m_dropId;
                } else {
                    // The reader also keeps types that have no meaning, so this check is what
                    // excludes them from the game's table.
                    EXPECT_EQ(item.m_dropType, DropType::Step) << "drop " << piece->m_dropId;
                }
            }
        }
    }
    // Without this, a table in which no piece drops anything would pass with nothing checked.
    EXPECT_GT(droppingPieces, 0);
}

}  // namespace
}  // namespace hexmerge
