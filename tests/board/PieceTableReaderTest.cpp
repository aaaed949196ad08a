// Tests of the piece and skill table reader: attributes, faults, levels and the shipped table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/AssetPool.h"
#include "board/PieceTableReader.h"
#include "board/SkillTable.h"
#include "engine/TempDir.h"
#include "engine/resources/Resources.h"
#include "tables/ConfigError.h"
#include "tables/XmlAttributes.h"
#include "tables/XmlTable.h"

namespace hexmerge {
namespace {

using engine_test::TempDir;

// Ends each line with a newline, so the entry at index i is line i + 1 of the file. The line
// numbers expected in the error messages depend on this.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Replaces an existing file. Binary mode keeps the newlines as given, and the temporary stream
// closes at the end of the statement, so the text is on disk before anything loads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Each test reads tables from its own resource root; nothing cached under another root may
// answer for it.
class TableTest : public testing::Test {
protected:
    void SetUp() override { ResetCaches(); }
    void TearDown() override { ResetCaches(); }

    // All three are process-wide: the sprite pool, the skill table and the resource loader's
    // cache. They are cleared before a test as well as after it, since tests elsewhere in the same
    // process may have filled them.
    static void ResetCaches() {
        AssetPool::Reset();
        SkillTable::ResetInstance();
        engine::Resources::Instance().ClearCache();
    }

    // Makes `text` the resource `path` of a fresh resource root.
    void UseResource(const std::string& path, const std::string& text) {
        // Resource paths carry no extension, so it is added here for the file on disk.
        WriteFile(m_root / (path + ".xml"), text);
        engine::Resources::Instance().SetRoot(m_root.Path());
    }

    // Writes to the path the reader itself uses, so constructing a PieceTableReader afterwards
    // loads these lines.
    void UseConfig(const std::vector<std::string>& lines) {
        UseResource(PieceTableReader::kXmlPath, JoinLines(lines));
    }

    // The framework builds a new fixture object for each test, so each test gets its own
    // directory.
    TempDir m_root;
};

// ---- attribute readers ----------------------------------------------------------------------

class AttributeTest : public TableTest {
protected:
    // The element <e/> carrying `attributes`, read through a reader of resource "Attrs".
    engine::XmlNode Element(const std::string& attributes) {
        UseResource("Attrs", "<root>\n<e " + attributes + "/>\n</root>\n");
        return m_reader.LoadXml("Attrs").Child("e");
    }

    // Passed to the number readers along with the node, whose errors name the resource and the
    // line.
    XmlTable m_reader;
};

struct BoolCase {
    // The whole attribute text rather than just a value, so that a case can also leave the
    // attribute out or use another name.
    std::string attributes;
    bool expected;
};

TEST_F(AttributeTest, BoolIsFalseOnlyWhenAbsentZeroOrEmpty) {
    // The text is compared, not its numeric value: "00" and " 0" are true although both would read
    // as zero, and so are "false" and "no". The last case carries only another attribute, so "f"
    // counts as absent.
    const std::vector<BoolCase> cases = {
        {"", false},        {"f=\"0\"", false},    {"f=\"\"", false},
        {"f=\"1\"", true},  {"f=\"false\"", true}, {"f=\"no\"", true},
        {"f=\"00\"", true}, {"f=\" 0\"", true},    {"g=\"1\"", false},
    };
    for (const BoolCase& c : cases) {
        EXPECT_EQ(XmlAttributes::GetBoolAttr(Element(c.attributes), "f"), c.expected)
            << c.attributes;
    }
}

struct IntCase {
    std::string text;
    int expected;
};

TEST_F(AttributeTest, IntReadsDecimal32BitValues) {
    // Surrounding spaces, a plus sign and leading zeros are accepted. The smallest value is
    // written as a subtraction because 2147483648 does not fit an int, and the minus sign would
    // only be applied afterwards.
    const std::vector<IntCase> cases = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {" 12 ", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(XmlAttributes::GetIntAttr(Element("n=\"" + c.text + "\""), "n", m_reader),
                  c.expected)
            << c.text;
    }
    // An absent attribute reads as 0 without an error, whereas one that is present but empty is an
    // error, as the next test shows.
    EXPECT_EQ(XmlAttributes::GetIntAttr(Element("other=\"3\""), "n", m_reader), 0);
}

TEST_F(AttributeTest, IntThatIsNotADecimal32BitIntegerIsAConfigError) {
    // The whole text must be a number, so "12a" is refused rather than read as 12. The last two
    // values lie one step beyond either end of the 32-bit range.
    const std::vector<std::string> bad = {"",    "abc", "1.5", "12a",        "0x10",
                                          "- 5", "+-5", "1e3", "2147483648", "-2147483649"};
    for (const std::string& text : bad) {
        // Loaded outside the try block, so an error from loading the element cannot pass for the
        // one expected from reading the attribute.
        const engine::XmlNode node = Element("n=\"" + text + "\"");
        try {
            XmlAttributes::GetIntAttr(node, "n", m_reader);
            // Records the failure and goes on, so one accepted text does not hide the results of
            // the others.
            ADD_FAILURE() << "no error for \"" << text << "\"";
        } catch (const ConfigError& error) {
            EXPECT_EQ(std::string(error.what()), "Attrs.xml line 2: attribute n=\"" + text +
                                                     "\" is not a decimal 32-bit integer");
        }
    }
}

TEST_F(AttributeTest, FloatReadsPointSeparatedNumbers) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"0.25", 0.25f}, {"1", 1.0f}, {"-0.5", -0.5f}, {" 2.5 ", 2.5f}, {"+.5", 0.5f}};
    for (const auto& [text, expected] : cases) {
        EXPECT_FLOAT_EQ(XmlAttributes::GetFloatAttr(Element("p=\"" + text + "\""), "p", m_reader),
                        expected)
            << text;
    }
    EXPECT_EQ(XmlAttributes::GetFloatAttr(Element(""), "p", m_reader), 0.0f);
    // A decimal comma is an error; "0,5" must not be read as 0 with the rest dropped. Empty text
    // is refused as it is for integers.
    for (const std::string text : {"0,5", "half", ""}) {
        const engine::XmlNode node = Element("p=\"" + text + "\"");
        EXPECT_THROW(XmlAttributes::GetFloatAttr(node, "p", m_reader), ConfigError) << text;
    }
}

TEST_F(AttributeTest, StringAndPresence) {
    // The entity is decoded by the XML parser, so the reader returns a plain ampersand.
    const engine::XmlNode node = Element("name=\"Fox &amp; Crow\" empty=\"\"");
    EXPECT_EQ(XmlAttributes::GetStringAttr(node, "name"), "Fox & Crow");
    EXPECT_EQ(XmlAttributes::GetStringAttr(node, "missing"), "");
    // An empty attribute is present. GetStringAttr cannot show that for a missing one, which also
    // reads as an empty string, so callers that care have to ask HasAttribute.
    EXPECT_TRUE(XmlAttributes::HasAttribute(node, "empty"));
    EXPECT_FALSE(XmlAttributes::HasAttribute(node, "missing"));
}

// ---- loading ---------------------------------------------------------------------------------

TEST_F(TableTest, MissingResourceIsAConfigErrorNamingIt) {
    // The root is the empty temporary directory and no file is written into it, so the table
    // cannot be found.
    engine::Resources::Instance().SetRoot(m_root.Path());
    try {
        // The constructor does all the loading, so the declaration alone is expected to throw; the
        // fault tests below work the same way.
        PieceTableReader config;
        FAIL() << "a missing table was read";
    } catch (const ConfigError& error) {
        EXPECT_EQ(std::string(error.what()), "Configer/Config: resource not found");
    }
}

TEST_F(TableTest, UnparsableResourceIsAConfigErrorWithTheParserLine) {
    UseConfig({"<config>", "  <skill id=\"1\"/>", "  <piece type=\"1\" id=\"101\">", "</config>"});
    try {
        PieceTableReader config;
        FAIL() << "a broken table was read";
    } catch (const ConfigError& error) {
        const std::string message = error.what();
        // Only the start of the message is compared, because the rest is the parser's own wording.
        // Searching backwards from position 0 can match nowhere but at the beginning.
        EXPECT_EQ(message.rfind("Configer/Config.xml line 4: ", 0), 0u) << message;
    }
}

struct FaultCase {
    std::string name;
    std::vector<std::string> lines;
    int line;
    std::string fault;
};

TEST_F(TableTest, EveryMalformedTableIsAConfigErrorNamingFileLineAndFault) {
    const std::string kinds = "<pieceType value=\"1\" icoFolder=\"Basics\"/>";
    const std::vector<FaultCase> cases = {
        {"integer attribute of a piece",
         {"<config>", kinds, "<piece type=\"1\" id=\"101\" score=\"ten\"/>", "</config>"},
         3,
         "attribute score=\"ten\" is not a decimal 32-bit integer"},
        {"integer attribute of a kind",
         {"<config>", "<pieceType value=\"Basics\"/>", "</config>"},
         2,
         "attribute value=\"Basics\" is not a decimal 32-bit integer"},
        {"integer attribute of a skill",
         {"<config>", "", "<skill id=\"2\" selectTips=\"1.5\"/>", "</config>"},
         3,
         "attribute selectTips=\"1.5\" is not a decimal 32-bit integer"},
        {"piece of a kind without row",
         {"<config>", kinds, "<piece type=\"1\" id=\"101\"/>", "<piece type=\"4\" id=\"401\"/>",
          "</config>"},
         4,
         "piece id 401 has type 4, which has no pieceType row"},
        {"piece id used twice across kinds",
         {"<config>", kinds, "<pieceType value=\"5\"/>", "<piece type=\"1\" id=\"101\"/>",
          "<piece type=\"5\" id=\"101\"/>", "</config>"},
         5,
         "piece id 101 is used twice"},
        {"pieceType value used twice",
         {"<config>", kinds, "<!-- a second row for kind 1 -->", "<pieceType value=\"1\"/>",
          "</config>"},
         4,
         "pieceType value 1 is used twice"},
        {"skill id used twice",
         {"<config>", "<skill id=\"3\" name=\"Bow\"/>", "<skill id=\"4\"/>",
          "<skill id=\"3\" name=\"Another\"/>", "</config>"},
         4,
         "skill id 3 is used twice"},
    };
    for (const FaultCase& c : cases) {
        UseConfig(c.lines);
        try {
            PieceTableReader config;
            // Does not end the test, so the remaining tables are still tried when one is wrongly
            // accepted.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ConfigError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Configer/Config.xml line " + std::to_string(c.line) + ": " + c.fault)
                << c.name;
        }
    }
}

// ---- reading the piece table -----------------------------------------------------------------

TEST_F(TableTest, LevelsFollowFileOrderPerKindNotIds) {
    // The root element may have any name. Piece 501 stands before the row of its kind, so the
    // order of kind rows and piece rows must not matter, and it stands between two tombs, so
    // levels must be counted for each kind separately.
    UseConfig({
        "<anything>",
        "  <pieceType value=\"4\" icoFolder=\"Tomb\" backGround=\"bg_tomb\"/>",
        "  <piece type=\"4\" id=\"403\" ico=\"c\"/>",
        "  <piece type=\"5\" id=\"501\"/>",
        "  <piece type=\"4\" id=\"401\" ico=\"a\"/>",
        "  <piece type=\"4\" id=\"402\" ico=\"b\"/>",
        "  <pieceType value=\"5\" icoFolder=\"Stone\"/>",
        "</anything>",
    });
    PieceTableReader config;
    const std::vector<const PieceData*>& tombs = config.m_piecesByKind.at(PieceType::Tomb);
    ASSERT_EQ(tombs.size(), 3u);
    // The first tomb in the file gets level 1 although its id, 403, is the highest of the three.
    const std::vector<std::pair<int, int>> idAndLevel = {{403, 1}, {401, 2}, {402, 3}};
    for (std::size_t i = 0; i < tombs.size(); ++i) {
        EXPECT_EQ(tombs[i]->m_id, idAndLevel[i].first);
        EXPECT_EQ(tombs[i]->m_level, idAndLevel[i].second);
        // Both maps must point to the same row object, not to equal copies.
        EXPECT_EQ(config.m_piecesById.at(tombs[i]->m_id), tombs[i]);
    }
    ASSERT_EQ(config.m_piecesByKind.at(PieceType::Stone).size(), 1u);
    EXPECT_EQ(config.m_piecesByKind.at(PieceType::Stone)[0]->m_level, 1);
}

TEST_F(TableTest, IconPathJoinsFolderAndIconEvenWhenEitherIsAbsent) {
    UseConfig({
        "<config>",
        "  <pieceType value=\"1\" icoFolder=\"Basics\" backGround=\"bg_basics\"/>",
        "  <pieceType value=\"6\"/>",
        "  <piece type=\"1\" id=\"101\" ico=\"glint\"/>",
        "  <piece type=\"1\" id=\"102\"/>",
        "  <piece type=\"6\" id=\"601\" ico=\"axe\"/>",
        "  <piece type=\"6\" id=\"602\"/>",
        "</config>",
    });
    PieceTableReader config;
    // The slash is added whatever the parts are: "Basics" with no icon gives "Basics/", no folder
    // with "axe" gives "/axe", and neither gives "/". The check of the shipped table relies on
    // this to spot a row without an icon.
    const std::vector<std::pair<int, std::string>> expected = {
        {101, "Basics/glint"}, {102, "Basics/"}, {601, "/axe"}, {602, "/"}};
    for (const auto& [id, ico] : expected) {
        EXPECT_EQ(config.m_piecesById.at(id)->m_icon, ico) << id;
    }
    // The background comes from the kind's row, so piece 102 has one although its own row names no
    // image.
    EXPECT_EQ(config.m_piecesById.at(102)->m_background, "bg_basics");
    EXPECT_EQ(config.m_piecesById.at(601)->m_background, "");
}

TEST_F(TableTest, AbsentAttributesTakeTheirDefaultsAndOtherElementsAreIgnored) {
    // Only direct children of the root with the exact element names are read, so the rows inside
    // the group and the "pieces" element must leave no trace.
    UseConfig({
        "<config>",
        "  <skill/>",
        "  <pieceType value=\"2\"/>",
        "  <piece type=\"2\"/>",
        "  <group><piece type=\"2\" id=\"7\"/><skill id=\"9\"/></group>",
        "  <pieces type=\"2\" id=\"8\"/>",
        "</config>",
    });
    PieceTableReader config;
    ASSERT_EQ(config.m_skills.size(), 1u);
    const SkillData& skill = config.m_skills[0];
    EXPECT_EQ(skill.m_id, 0);
    EXPECT_EQ(skill.m_name, "");
    EXPECT_EQ(skill.m_selectTipId, 0);
    EXPECT_EQ(skill.m_castFailTipId, 0);

    ASSERT_EQ(config.m_rows.size(), 1u);
    ASSERT_EQ(config.m_piecesById.size(), 1u);
    // A row without an id is stored under id 0.
    const PieceData& piece = *config.m_piecesById.at(0);
    EXPECT_EQ(piece.m_type, PieceType::Animal);
    // The level is not an attribute but the row's position in its kind, so it is 1 here while the
    // numbers that are read default to 0.
    EXPECT_EQ(piece.m_level, 1);
    EXPECT_EQ(piece.m_name, "");
    EXPECT_EQ(piece.m_score, 0);
    EXPECT_FALSE(piece.m_mergeable);
    EXPECT_EQ(piece.m_randomWeight, 0);
    EXPECT_EQ(piece.m_skillId, 0);
    EXPECT_EQ(piece.m_dropId, 0);
}

class TestTableTest : public TableTest {
protected:
    void SetUp() override {
        // The caches are cleared before the root changes, so that nothing loaded under another
        // root can answer for the test table.
        TableTest::SetUp();
        engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
    }
};

TEST_F(TestTableTest, ReadsEveryRowWithItsAttributes) {
    PieceTableReader config;

    const std::vector<const PieceData*>& basics = config.m_piecesByKind.at(PieceType::Basics);
    ASSERT_EQ(basics.size(), 5u);
    // Each score is three times the one before: 10, 30, 90, 270, 810.
    const std::vector<int> scores = {10, 30, 90, 270, 810};
    for (std::size_t i = 0; i < basics.size(); ++i) {
        // In this table ids and levels rise together, from 101 at level 1 to 105 at level 5; the
        // reader itself does not require that.
        EXPECT_EQ(basics[i]->m_id, 101 + static_cast<int>(i));
        EXPECT_EQ(basics[i]->m_level, static_cast<int>(i) + 1);
        EXPECT_EQ(basics[i]->m_score, scores[i]);
        EXPECT_TRUE(basics[i]->m_mergeable);
    }
    const PieceData& first = *basics[0];
    EXPECT_EQ(first.m_name, "B1");
    EXPECT_EQ(first.m_icon, "Basics/b1");
    EXPECT_EQ(first.m_background, "bg_basics");
    EXPECT_EQ(first.m_randomWeight, 50);

    const PieceData& topTomb = *config.m_piecesById.at(403);
    EXPECT_EQ(topTomb.m_type, PieceType::Tomb);
    EXPECT_EQ(topTomb.m_level, 3);
    EXPECT_EQ(topTomb.m_dropId, 1);

    const PieceData& bomb = *config.m_piecesById.at(607);
    EXPECT_EQ(bomb.m_type, PieceType::Skill);
    EXPECT_EQ(bomb.m_skillId, 9);
    EXPECT_FALSE(bomb.m_mergeable);
    // An item row without a skill reads as 0, an id that has no entry in the skill table.
    EXPECT_EQ(config.m_piecesById.at(604)->m_skillId, 0);

    // One row per id, and every map refers to the owned rows.
    std::set<const PieceData*> owned;
    // The rows are owned by m_rows and the maps hold plain pointers into them, so those pointers
    // are valid only as long as the reader lives.
    for (const auto& row : config.m_rows) {
        owned.insert(row.get());
    }
    // With equal counts, and with every mapped pointer found below among the owned rows under its
    // own id, no row can be left out of the map or stored twice.
    EXPECT_EQ(owned.size(), config.m_piecesById.size());
    for (const auto& [id, row] : config.m_piecesById) {
        EXPECT_EQ(row->m_id, id);
        EXPECT_EQ(owned.count(row), 1u) << id;
    }
    EXPECT_EQ(config.m_kindsByType.at(PieceType::Stone).m_iconFolder, "Stone");
}

TEST_F(TestTableTest, CreaturesAreSingleLevelKinds) {
    PieceTableReader config;
    for (PieceType kind : {PieceType::Animal, PieceType::Bird}) {
        // Throws if the kind has no rows at all, so a missing kind fails the test rather than
        // being skipped.
        const std::vector<const PieceData*>& rows = config.m_piecesByKind.at(kind);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->m_level, 1);
    }
}

TEST_F(TestTableTest, SkillTableAnswersByIdAndNothingForUnknownIds) {
    PieceTableReader config;
    std::vector<int> order;
    for (const SkillData& skill : config.m_skills) {
        order.push_back(skill.m_id);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // The lookup answers from what Init was given; reading the table does not fill it by itself in
    // this test.
    SkillTable::Instance().Init(config.m_skills);
    const SkillData* bow = SkillTable::Instance().GetSkillData(3);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->m_name, "Bow");
    EXPECT_EQ(bow->m_selectTipId, 203);
    EXPECT_EQ(bow->m_castFailTipId, 303);
    // The ids just outside the range 1 to 10, and a negative one. Zero matters in particular,
    // because pieces without a skill carry it.
    for (int unknown : {0, 11, -1}) {
        EXPECT_EQ(SkillTable::Instance().GetSkillData(unknown), nullptr) << unknown;
    }
}

TEST(DataSkillTest, InitReplacesTheWholeTableAndResetEmptiesIt) {
    // This test has no fixture, so it clears the shared table itself, here and at the end.
    SkillTable::ResetInstance();
    SkillTable::Instance().Init({{1, "Pickup", 201, 301}, {2, "Axe", 202, 302}});
    // The second table replaces the first rather than being merged into it, so skill 1 is gone
    // afterwards.
    SkillTable::Instance().Init({{9, "Bomb", 209, 309}});
    EXPECT_EQ(SkillTable::Instance().GetSkillData(1), nullptr);
    ASSERT_NE(SkillTable::Instance().GetSkillData(9), nullptr);
    // Looked up again after the second Init; a pointer obtained from the earlier table should not
    // be relied on here.
    EXPECT_EQ(SkillTable::Instance().GetSkillData(9)->m_name, "Bomb");

    SkillTable::ResetInstance();
    EXPECT_EQ(SkillTable::Instance().GetSkillData(9), nullptr);
}

// ---- the game's own table --------------------------------------------------------------------

class ShippedTableTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Points at the game's own resources, so these tests guard the data: an edit to the table
        // that breaks a rule below fails here.
        engine::Resources::Instance().SetRoot(HEXMERGE_SOURCE_RESOURCES);
    }

    // Returns the id of the first item in file order that carries the skill, or nothing when no
    // item does.
    static std::optional<int> ItemIdOfSkill(const PieceTableReader& config, int skillId) {
        for (const PieceData* item : config.m_piecesByKind.at(PieceType::Skill)) {
            if (item->m_skillId == skillId) {
                return item->m_id;
            }
        }
        return std::nullopt;
    }
};

TEST_F(ShippedTableTest, HoldsTheRowsTheRulesName) {
    PieceTableReader config;
    // Each kind value from 0 to 6 needs its own row, whether or not any piece uses it.
    for (int value = 0; value <= 6; ++value) {
        EXPECT_EQ(config.m_kindsByType.count(static_cast<PieceType>(value)), 1u) << value;
    }
    for (int id = 601; id <= 608; ++id) {
        ASSERT_EQ(config.m_piecesById.count(id), 1u) << id;
        EXPECT_EQ(config.m_piecesById.at(id)->m_type, PieceType::Skill) << id;
    }
    EXPECT_EQ(config.m_piecesById.at(604)->m_skillId, 0) << "the seed piece is no item";
    // The library bar shows trap, watch, bomb and refresh, in this order.
    const std::vector<std::pair<int, int>> libraryItems = {{605, 7}, {606, 8}, {607, 9}, {608, 10}};
    for (const auto& [id, skill] : libraryItems) {
        EXPECT_EQ(config.m_piecesById.at(id)->m_skillId, skill) << id;
    }
    // Starts at 2, so skill 1 is not required to have an item.
    for (int skill = 2; skill <= 10; ++skill) {
        EXPECT_TRUE(ItemIdOfSkill(config, skill).has_value()) << "no item for skill " << skill;
    }

    std::vector<int> skillIds;
    for (const SkillData& skill : config.m_skills) {
        // Collected in table order, so the comparison after the loop fails on a gap, an extra
        // skill or a changed order.
        skillIds.push_back(skill.m_id);
        EXPECT_FALSE(skill.m_name.empty()) << skill.m_id;
        EXPECT_GT(skill.m_selectTipId, 0) << skill.m_id;
        EXPECT_GT(skill.m_castFailTipId, 0) << skill.m_id;
    }
    EXPECT_EQ(skillIds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ShippedTableTest, LinesHaveRisingScoresAndDropsAtTheTop) {
    PieceTableReader config;
    const std::vector<const PieceData*>& basics = config.m_piecesByKind.at(PieceType::Basics);
    // At least seven levels are required, but only the first two scores are fixed. The others just
    // have to rise, which is checked further down.
    ASSERT_GE(basics.size(), 7u);
    EXPECT_EQ(basics[0]->m_score, 10);
    EXPECT_EQ(basics[1]->m_score, 30);

    // The second number is the fewest levels the line may have; more are allowed.
    const std::vector<std::pair<PieceType, std::size_t>> droppingLines = {{PieceType::Tomb, 3},
                                                                          {PieceType::Stone, 2}};
    for (const auto& [kind, minLevels] : droppingLines) {
        const std::vector<const PieceData*>& rows = config.m_piecesByKind.at(kind);
        ASSERT_GE(rows.size(), minLevels);
        // Only the two ends of a line are checked: no drop at level 1 and some drop at the top
        // level, with the levels between left open.
        EXPECT_EQ(rows.front()->m_dropId, 0) << "level 1 is what skills and deaths leave";
        EXPECT_GT(rows.back()->m_dropId, 0);
    }
    for (PieceType kind : {PieceType::Basics, PieceType::Tomb, PieceType::Stone}) {
        const std::vector<const PieceData*>& rows = config.m_piecesByKind.at(kind);
        // Starts at the second row, since each row is compared with the one before it.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GT(rows[i]->m_score, rows[i - 1]->m_score) << rows[i]->m_name;
        }
        // Leaves out the top level, which has nothing to merge into. Writing the bound as i + 1
        // also avoids subtracting from an unsigned size, which would wrap around for an empty
        // line.
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            EXPECT_TRUE(rows[i]->m_mergeable) << rows[i]->m_name << " must merge on";
        }
    }
    for (const auto& row : config.m_rows) {
        // The path is folder, slash and icon name, so a slash at the end means that the row names
        // no icon. The slash is there in every case, so the string is not empty and back() is
        // valid.
        EXPECT_NE(row->m_icon.back(), '/') << row->m_id << " has no icon";
        EXPECT_FALSE(row->m_name.empty()) << row->m_id;
    }
}

}  // namespace
}  // namespace hexmerge
