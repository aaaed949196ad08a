// Tests of rich text: colour runs and line breaks where the text allows them.
#include "engine/view/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::view {
namespace {

// Text is first parsed into runs of one colour, and the runs are then broken into lines of pieces
// placed side by side. The first table checks the runs, the second the text and width of each
// line, and the last test the colour and position of the pieces. Widths come from a measuring
// function handed to BreakLines, so the expected breaks can be worked out by counting characters.
constexpr Color kBase{1, 1, 1, 0.8f};
// A six-digit tag sets no alpha, so red and green keep the 0.8 of the base colour.
constexpr Color kRed{1, 0, 0, 0.8f};
constexpr Color kGreen{0, 1, 0, 0.8f};
// The eight-digit tag brings its own alpha, hex 80 = 128 of 255, which replaces the base alpha
// instead of multiplying it.
constexpr Color kHalfBlue{0, 0, 1, 128 / 255.0f};

struct ParseCase {
    const char* name;
    std::string text;
    bool rich;
    std::vector<TextRun> runs;
};

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, SplitsIntoRunsOfOneColour) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.text, kBase, c.rich), c.runs);
}

// Open tags work as a stack: in "Nested" the first closing tag returns from green to red and the
// second from red to the base colour. A tag that is not understood stays in the text, and so does
// its closing tag, since nothing is open for it to close.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    ::testing::Values(
        ParseCase{"Plain", "Score 10", true, {{"Score 10", kBase}}},
        ParseCase{"Empty", "", true, {}},
        ParseCase{"OneTag",
                  "Get <color=#ff0000>3</color> steps",
                  true,
                  {{"Get ", kBase}, {"3", kRed}, {" steps", kBase}}},
        ParseCase{"UpperCaseHex", "<color=#FF0000>x</color>", true, {{"x", kRed}}},
        ParseCase{"Nested",
                  "<color=#ff0000>a<color=#00ff00>b</color>c</color>d",
                  true,
                  {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kBase}}},
        ParseCase{"AlphaInTag", "<color=#0000ff80>x</color>", true, {{"x", kHalfBlue}}},
        ParseCase{
            "UnclosedTagColoursToTheEnd", "a<color=#ff0000>b", true, {{"a", kBase}, {"b", kRed}}},
        ParseCase{"StrayCloseTagIsText", "a</color>b", true, {{"a</color>b", kBase}}},
        ParseCase{"MalformedColourIsText",
                  "<color=#ff00>x</color>",
                  true,
                  {{"<color=#ff00>x</color>", kBase}}},
        ParseCase{"NamedColourIsText", "<color=red>x", true, {{"<color=red>x", kBase}}},
        ParseCase{
            "NotRich", "<color=#ff0000>x</color>", false, {{"<color=#ff0000>x</color>", kBase}}},
        ParseCase{"EmptyTagsAddNoRun", "<color=#ff0000></color>ab", true, {{"ab", kBase}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Ten pixels a character, whatever the script.
int MeasureByCharacter(const std::string& text) {
    int characters = 0;
    for (const char c : text) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Skipping them
        // counts characters and not bytes: a Chinese character of three bytes measures 10, not 30.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return characters * 10;
}

// Joins the pieces of each line and drops their colours, so the table can state the expected lines
// as plain strings.
std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> texts;
    for (const TextLine& line : lines) {
        std::string text;
        for (const LinePiece& piece : line.pieces) {
            text += piece.text;
        }
        texts.push_back(text);
    }
    return texts;
}

struct BreakCase {
    const char* name;
    std::string text;
    // In pixels, at ten for each character; 0 means no limit.
    int maxWidth;
    std::vector<std::string> lines;
};

class RichTextBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(RichTextBreakTest, BreaksWhereTheTextAllows) {
    const BreakCase& c = GetParam();
    const auto lines =
        RichText::BreakLines(RichText::Parse(c.text, kBase, true), c.maxWidth, MeasureByCharacter);
    EXPECT_EQ(LineTexts(lines), c.lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].width, MeasureByCharacter(c.lines[i])) << "line " << i;
        // A line with a space in it could have been broken there, so only a single word may be too
        // wide: "supercalifragilistic" measures 200 against a limit of 60.
        if (c.maxWidth > 0 && lines[i].width > c.maxWidth) {
            EXPECT_EQ(c.lines[i].find(' '), std::string::npos) << "only a lone word overflows";
        }
    }
}

// In "AtSpaces" the words "tap an empty" need 120 of the 90 allowed, so the line ends after "tap
// an"; "empty cell" needs 100 and is split too. In "CommaStaysWithItsCharacter" the first two
// characters would fill 20 exactly, but the comma would then start a line, so the second character
// moves down with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextBreakTest,
    ::testing::Values(
        BreakCase{"FitsOnOneLine", "tap a cell", 100, {"tap a cell"}},
        BreakCase{"NoLimit",
                  "tap an empty cell to place the piece",
                  0,
                  {"tap an empty cell to place the piece"}},
        BreakCase{"AtSpaces", "tap an empty cell", 90, {"tap an", "empty", "cell"}},
        BreakCase{"SpacesAtABreakAreDropped", "ab    cd", 40, {"ab", "cd"}},
        BreakCase{"Newline", "one\ntwo", 0, {"one", "two"}},
        BreakCase{"BlankLineKept", "one\n\ntwo", 0, {"one", "", "two"}},
        BreakCase{"LongWordGetsItsOwnLine",
                  "a supercalifragilistic b",
                  60,
                  {"a", "supercalifragilistic", "b"}},
        BreakCase{
            "ChineseBreaksBetweenCharacters", "点击空格放置棋子", 30, {"点击空", "格放置", "棋子"}},
        BreakCase{"ChineseAndLatinMixed", "得分x2翻倍", 40, {"得分x2", "翻倍"}},
        // Chinese typography: "。", "，", "！" and closing quotes never start a line, opening
        // brackets never end one; the character before moves down with them.
        BreakCase{"FullStopStaysWithItsCharacter", "变成坟墓。", 40, {"变成坟", "墓。"}},
        BreakCase{"CommaStaysWithItsCharacter", "棋子，格子", 20, {"棋", "子，", "格子"}},
        BreakCase{"ExclamationStaysWithItsCharacter", "新纪录！", 30, {"新纪", "录！"}},
        BreakCase{"ClosingQuoteStaysWithItsCharacter", "叫“微光”的", 40, {"叫“微", "光”的"}},
        BreakCase{"OpeningBracketMovesDown", "每局一次（限一次）", 50, {"每局一次", "（限一次）"}},
        BreakCase{
            "HyphenatedWordsBreakAfterTheHyphen", "seed-pouch x", 60, {"seed-", "pouch", "x"}},
        BreakCase{"TagsDoNotTakeRoom", "<color=#ff0000>abc</color> def", 70, {"abc def"}},
        BreakCase{"EmptyText", "", 50, {""}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RichTextTest, ColoursSurviveALineBreakAndPiecesAreLaidEndToEnd) {
    // "ab cd" takes exactly 50 and fits. The space after it falls at the break and is dropped,
    // which leaves "cd" as the last piece of the line.
    const auto lines = RichText::BreakLines(
        RichText::Parse("ab <color=#ff0000>cd ef</color>gh", kBase, true), 50, MeasureByCharacter);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    EXPECT_EQ(lines[0].pieces[0].text, "ab ");
    EXPECT_EQ(lines[0].pieces[0].x, 0);
    EXPECT_EQ(lines[0].pieces[1].text, "cd");
    EXPECT_EQ(lines[0].pieces[1].color, kRed);
    // The pieces before it, "ab " with its space, take three characters, or 30 pixels.
    EXPECT_EQ(lines[0].pieces[1].x, 30);
    // "efgh" is one word of two colours: it moves to the next line whole.
    ASSERT_EQ(lines[1].pieces.size(), 2u);
    EXPECT_EQ(lines[1].pieces[0].text, "ef");
    EXPECT_EQ(lines[1].pieces[0].color, kRed);
    EXPECT_EQ(lines[1].pieces[1].text, "gh");
    EXPECT_EQ(lines[1].pieces[1].color, kBase);
    // Positions start again at 0 on each line, so "gh" follows the 20 pixels of "ef".
    EXPECT_EQ(lines[1].pieces[1].x, 20);
}

}  // namespace
}  // namespace engine::view
