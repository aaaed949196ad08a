// A game state written as text comes back exactly, and damaged text is refused with its line.
#include <gtest/gtest.h>

#include <string>

#include "model/Rules.h"
#include "model/SmallTables.h"
#include "model/StateText.h"

namespace hexmerge::model {
namespace {

// A game some turns in: pieces, buffs, a raised coefficient, statistics and a used random source.
PlayState PlayedGame(const RuleTables& tables) {
    PlayState state = NewGame(tables, engine::RandomSource(3), 1'800'000'000);
    for (int tag : {1, 2, 3, 9, 12, 20}) {
        Play(state, Action::Tap(tag), tables);
    }
    // Bar item 0 is piece 605 in SmallTables, so the tap on 30 casts the trap there instead of
    // placing a piece.
    Play(state, Action::BarItem(0), tables);
    Play(state, Action::Tap(30), tables);
    // Setting these fields by hand puts them in the text whatever the turns above led to. The
    // question comes last because an open one keeps taps off the board.
    state.Cell(5).coefficient = 150;
    state.Cell(6).buffs.push_back({buff_id::kSeed, 2});
    state.question = Question::RefillOffer;
    state.questionItem = 605;
    return state;
}

TEST(StateText, AWrittenGameReadsBackEqualAndPlaysOnTheSame) {
    const RuleTables tables = SmallTables();
    PlayState original = PlayedGame(tables);
    std::string error;
    std::optional<PlayState> read = ReadStateText(WriteStateText(original), &error);
    // The assertion ends the test here, since an empty optional must not be dereferenced below.
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, original);

    // While a question is open a tap changes nothing, so both games would stand still and the
    // second comparison would prove nothing.
    original.question = Question::None;
    read->question = Question::None;
    for (int tag : {15, 16, 17}) {
        Play(original, Action::Tap(tag), tables);
        Play(*read, Action::Tap(tag), tables);
    }
    EXPECT_EQ(*read, original);
}

// `damage` is a plain function pointer, so the lambdas in the table cannot capture. `error` need
// only be a part of the reader's message.
struct Damage {
    const char* name;
    std::string (*damage)(std::string text);
    const char* error;
};

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    // `from` has to occur in the text: on npos, replace throws std::out_of_range and the case
    // fails instead of testing undamaged text.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The whole line that starts with `name` replaced by `line`.
std::string ReplaceLine(std::string text, const std::string& name, const std::string& line) {
    // The newline before and the space after tie the match to a line's whole first word, so the
    // line must not be the first of the text.
    const std::size_t start = text.find("\n" + name + " ") + 1;
    const std::size_t end = text.find('\n', start);
    text.replace(start, end - start, line);
    return text;
}

class DamagedStateText : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStateText, IsRefusedNamingTheFault) {
    const RuleTables tables = SmallTables();
    const std::string text = GetParam().damage(WriteStateText(PlayedGame(tables)));
    std::string error;
    EXPECT_FALSE(ReadStateText(text, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedStateText,
    ::testing::Values(
        Damage{"Empty", [](std::string) { return std::string(); }, "line 1"},
        Damage{"OtherVersion",
               [](std::string text) { return ReplaceFirst(text, "state 1", "state 2"); },
               "version 1"},
        Damage{"Truncated", [](std::string text) { return text.substr(0, text.size() / 2); },
               "line"},
        Damage{"LetterForNumber",
               [](std::string text) { return ReplaceFirst(text, "pieces ", "pieces x"); },
               "line 39: a malformed value"},
        Damage{"HugeList",
               [](std::string text) { return ReplaceFirst(text, "library 4", "library 99999"); },
               "line 40: a malformed or too long list"},
        Damage{"UnknownQuestion",
               [](std::string text) { return ReplaceLine(text, "turn", "turn 1 1 1 77 0 0 0"); },
               "unknown question 77"},
        Damage{"TextAfterTheEnd", [](std::string text) { return text + "more\n"; },
               "after the last line"}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hexmerge::model
