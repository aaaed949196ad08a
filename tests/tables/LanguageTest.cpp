// Tests of the text table: texts by id and language, skill tips and malformed entries.
#include <gtest/gtest.h>

#include <string>

#include "board/SkillTable.h"
#include "engine/TempDir.h"
#include "engine/resources/Resources.h"
#include "shell/Startup.h"
#include "state/StoreFixture.h"
#include "support/GameFixture.h"
#include "tables/ConfigError.h"
#include "tables/Texts.h"

namespace hexmerge {
namespace {

using engine_test::TempDir;

class LanguageTest : public testing::StoreFixture {
protected:
    // GetContent answers a missing id with the empty string, so in these tests an expected ""
    // stands both for a missing text and for one without content.
    static std::string Text(int id) { return Texts::Instance().GetContent(id); }
};

struct TextCase {
    int languageId;
    int textId;
    std::string expected;
};

class TranslatedTextTest : public LanguageTest, public ::testing::WithParamInterface<TextCase> {};

// The test table holds language 2 first, then language 1, then a second language 1 that must
// never be read.
TEST_P(TranslatedTextTest, TextsComeFromTheFirstElementOfTheLanguage) {
    const TextCase c = GetParam();
    engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
    Texts::Instance().Init(c.languageId);
    EXPECT_EQ(Texts::Instance().m_languageId, c.languageId);
    EXPECT_EQ(Text(c.textId), c.expected);
}

// The expected strings have to match the language table in the test resources, so a change there
// must be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Table, TranslatedTextTest,
    ::testing::Values(TextCase{1, 1, "没有步数了"}, TextCase{1, 500, "确定"},
                      TextCase{1, 302, "<color=#ff0000>砍不了</color>"},
                      TextCase{2, 1, "No steps left"}, TextCase{2, 202, "Axe selected"},
                      TextCase{2, 2, ""},    // language 2 lacks it; language 1 does not count
                      TextCase{1, 999, ""},  // no language has it
                      TextCase{3, 1, ""}));  // no element carries language 3

TEST_F(LanguageTest, AnUnknownLanguageLeavesEveryTextMissing) {
    engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
    // Language 1 is loaded first to fill the table. Otherwise the empty table after Init(7) would
    // prove nothing about clearing.
    Texts::Instance().Init(1);
    Texts::Instance().Init(7);
    EXPECT_TRUE(Texts::Instance().m_textsById.empty()) << "a new Init starts from an empty table";
}

TEST_F(LanguageTest, TheStoreLoadsLanguageOneWithoutAStartUpComponent) {
    // A component left over from another test could supply its own language, so its absence is
    // checked before the store boots.
    ASSERT_EQ(Startup::Instance, nullptr);
    BootStore();
    EXPECT_EQ(Texts::Instance().m_languageId, 1);
    EXPECT_EQ(Text(1), "没有步数了");
}

class LanguageBootTest : public testing::GameFixture {};

TEST_F(LanguageBootTest, TheStoreLoadsTheLanguageOfTheStartUpComponent) {
    BootOptions options;
    options.resources = HEXMERGE_TEST_RESOURCES;
    options.seed = 7;
    options.now = kNow;
    // Language 2 is chosen because 1 is what the store loads without a component; with 1 the test
    // could not tell the two paths apart.
    options.languageId = 2;
    // The options are moved into the boot and must not be used afterwards.
    m_main = GameBoot::Boot(std::move(options));
    ASSERT_TRUE(m_main->StartupError().empty()) << m_main->StartupError();
    EXPECT_EQ(Texts::Instance().m_languageId, 2);
    EXPECT_EQ(Texts::Instance().GetContent(1), "No steps left");
}

// The tips are read from the text table on every call, so they follow a language loaded later.
TEST_F(LanguageTest, SkillTipsAreTheTextsOfTheirIds) {
    BootStore();
    // Both pointers are kept across the change of language below, so the same skill objects have
    // to answer with the new texts.
    const SkillData* axe = SkillTable::Instance().GetSkillData(2);
    const SkillData* watch = SkillTable::Instance().GetSkillData(8);
    ASSERT_NE(axe, nullptr);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(axe->SelectTip(), "斧头");
    EXPECT_EQ(axe->CastFailTip(), "<color=#ff0000>砍不了</color>");
    EXPECT_EQ(watch->SelectTip(), "怀表");
    EXPECT_EQ(watch->CastFailTip(), "") << "text 308 is not in the test table";
    Texts::Instance().Init(2);
    EXPECT_EQ(axe->SelectTip(), "Axe selected");
    // Language 2 has no text for this tip. It turns empty instead of keeping the text of language
    // 1 or falling back to it.
    EXPECT_EQ(axe->CastFailTip(), "");
}

class LanguageTableTest : public LanguageTest {
protected:
    // Writes the table and switches the root, but loads nothing; the test has to call Init
    // afterwards.
    void UseTable(const std::string& xml) {
        WriteFile(m_root / "Configer/Language.xml", xml);
        engine::Resources::Instance().SetRoot(m_root.Path());
    }
    TempDir m_root;
};

TEST_F(LanguageTableTest, ATextIdGivenTwiceInTheLoadedLanguageIsAnError) {
    UseTable(
        "<l>\n"
        "  <language id=\"1\">\n"
        "    <text id=\"5\" content=\"a\"/>\n"
        "    <text id=\"5\" content=\"b\"/>\n"
        "  </language>\n"
        "</l>\n");
    try {
        Texts::Instance().Init(1);
        FAIL() << "no error for a repeated text id";
    } catch (const ConfigError& error) {
        // The message is matched up to the id and no further, so the rest of the wording may
        // change.
        EXPECT_NE(std::string(error.what()).find("Configer/Language.xml line 4: text id 5"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(LanguageTableTest, OnlyTheLoadedLanguageIsRead) {
    // Language 2 repeats id 5, the same fault that raises an error in the test before. Here it
    // goes unnoticed because the check covers only the language being loaded. The id may also
    // appear once in each language without a clash.
    UseTable(
        "<l>\n"
        "  <language id=\"2\"><text id=\"5\" content=\"a\"/><text id=\"5\" content=\"b\"/>\n"
        "  </language>\n"
        "  <language id=\"1\"><text id=\"5\" content=\"one\"/><text id=\"6\"/></language>\n"
        "</l>\n");
    Texts::Instance().Init(1);
    EXPECT_EQ(Text(5), "one");
    EXPECT_EQ(Text(6), "") << "a text without content reads as the empty text";
}

TEST_F(LanguageTableTest, AMalformedTextIdIsAnError) {
    // A number must be valid as a whole: "x5" is refused, not read as 5 or 0.
    UseTable("<l><language id=\"1\"><text id=\"x5\" content=\"a\"/></language></l>");
    EXPECT_THROW(Texts::Instance().Init(1), ConfigError);
}

}  // namespace
}  // namespace hexmerge
