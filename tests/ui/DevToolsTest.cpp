// Tests of the developer tools: the log console, their switch and the piece pin buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "support/GameFixture.h"
#include "ui/DevTools.h"
#include "ui/LogConsole.h"
#include "ui/PinButton.h"

namespace hexmerge {
namespace {

// Console.

class LogConsoleTest : public testing::GameFixture {
protected:
    // The game is not booted for these tests. The console stands under a bare object, so the
    // messages it counts are those the tests write themselves.
    void SetUp() override {
        engine::Log::Instance().SetMirrorToStderr(false);
        m_console = BuildLogConsole(engine::GameObject::Create("Screen"), true);
    }

    // A reference to the live text: each later message changes what it shows, so copy it if an
    // earlier state is needed.
    const std::string& Shown() const { return m_console->m_contentText->text; }

    LogConsole* m_console = nullptr;
};

std::string Message(int n) {
    return "message " + std::to_string(n);
}

// What the console shows after `written` single-line information messages.
struct WindowCase {
    int written;
    int firstShown;     // the number of the oldest message still shown
    bool leadingBreak;  // the text starts with the line break of its first message
};

// Splits at each line break and keeps empty lines, so the result has one entry more than there are
// breaks. "\na" gives an empty line and "a", and an empty text gives a single empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The condition stores the position of the next break in end and stops when none is left;
    // start then moves just past that break.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

class ConsoleWindowTest : public LogConsoleTest,
                          public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ConsoleWindowTest, KeepsTheLast101Messages) {
    const WindowCase& c = GetParam();
    for (int n = 1; n <= c.written; ++n) {
        engine::Log::Info(Message(n));
    }
    // The counter goes on past the limit and covers messages that have already left the text.
    EXPECT_EQ(m_console->m_logCount, c.written);
    std::vector<std::string> lines = Lines(Shown());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().empty(), c.leadingBreak);
    // The empty line is not a message and is removed before counting.
    if (c.leadingBreak) {
        lines.erase(lines.begin());
    }
    // For 250 written messages the oldest one shown is 150, and 250 - 150 + 1 = 101 remain.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.written - c.firstShown + 1));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i],
                  "<color=#ffffff>" + Message(c.firstShown + static_cast<int>(i)) + "</color>");
    }
}

// Each message is written with a line break in front. From message 101 on, each new one removes
// the text up to and including its first break. Message 101 therefore removes only the empty first
// line and all 101 stay; message 102 removes message 1, and message 250 removes message 149.
INSTANTIATE_TEST_SUITE_P(Counts, ConsoleWindowTest,
                         ::testing::Values(WindowCase{1, 1, true}, WindowCase{99, 1, true},
                                           WindowCase{100, 1, true}, WindowCase{101, 1, false},
                                           WindowCase{102, 2, false}, WindowCase{250, 150, false}),
                         [](const auto& testInfo) {
                             return "Written" + std::to_string(testInfo.param.written);
                         });

// Trimming goes by lines while the limit goes by messages. Message 101 takes the empty line, 102
// takes "first" along with its opening colour tag, and 103 takes "second" with the closing tag. In
// between, the text starts in the middle of a message.
TEST_F(LogConsoleTest, AMessageOfSeveralLinesLeavesOneLineAtATime) {
    engine::Log::Info("first\nsecond");
    for (int n = 2; n <= 100; ++n) {
        engine::Log::Info(Message(n));
    }
    const std::string tail = "\n<color=#ffffff>" + Message(2) + "</color>";
    // Calling rfind with position 0 can match only at the start, so a result of 0 means that the
    // text begins with this string.
    ASSERT_EQ(Shown().rfind("\n<color=#ffffff>first\nsecond</color>" + tail, 0), 0u);

    engine::Log::Info(Message(101));
    EXPECT_EQ(Shown().rfind("<color=#ffffff>first\nsecond</color>" + tail, 0), 0u);
    engine::Log::Info(Message(102));
    EXPECT_EQ(Shown().rfind("second</color>" + tail, 0), 0u);
    engine::Log::Info(Message(103));
    // The break in front of message 2 went with the line before it, so the first character of the
    // tail is skipped.
    EXPECT_EQ(Shown().rfind(tail.substr(1), 0), 0u);
}

struct KindCase {
    const char* name;
    // The three log functions share this signature, so each case can carry the one it tests.
    void (*write)(std::string_view);
    const char* expected;
};

class ConsoleColourTest : public LogConsoleTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ConsoleColourTest, ColoursEachKind) {
    GetParam().write("boom");
    EXPECT_EQ(Shown(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ConsoleColourTest,
    ::testing::Values(KindCase{"Info", &engine::Log::Info, "\n<color=#ffffff>boom</color>"},
                      KindCase{"Error", &engine::Log::Error, "\n<color=#ff0000>boom</color>"},
                      KindCase{"Warning", &engine::Log::Warning, "\n<color=#ffff00>boom</color>"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LogConsoleTest, ButtonTogglesThePanelThatStartsHidden) {
    engine::GameObject* panel = m_console->m_logContent;
    EXPECT_FALSE(panel->activeSelf());
    Frames(1);
    std::vector<bool> shown;
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(m_console->m_button->Tap());
        shown.push_back(panel->activeSelf());
    }
    // Three taps show that the button switches both ways and that the second showing works like
    // the first.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

// Messages written before the panel is first opened must not be lost.
TEST_F(LogConsoleTest, ListensWhileItsPanelIsHidden) {
    engine::Log::Error("hidden");
    EXPECT_FALSE(m_console->m_logContent->activeSelf());
    EXPECT_EQ(Shown(), "\n<color=#ff0000>hidden</color>");
}

TEST_F(LogConsoleTest, ATurnedOffConsoleIsHiddenAndDeaf) {
    // A second console is built beside the fixture's, which is on and receives the same message.
    // Only the one turned off must stay at a count of 0.
    LogConsole* off = BuildLogConsole(engine::GameObject::Create("Other"), false);
    engine::Log::Info("unheard");
    EXPECT_FALSE(off->gameObject().activeInHierarchy());
    EXPECT_EQ(off->m_logCount, 0);
    EXPECT_EQ(off->m_contentText->text, "");
}

struct EnvCase {
    // No value means that the variable is unset, which is a different case from a variable set to
    // the empty string.
    std::optional<const char*> value;
    bool requested;
};

class DevToolsSwitchTest : public ::testing::TestWithParam<EnvCase> {
protected:
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests.
    void TearDown() override { unsetenv("HEXMERGE_DEV_TOOLS"); }
};

TEST_P(DevToolsSwitchTest, OnlyOneTurnsTheToolsOn) {
    if (GetParam().value) {
        setenv("HEXMERGE_DEV_TOOLS", *GetParam().value, 1);
    } else {
        // Unsetting it explicitly keeps a value inherited from the shell from deciding this case.
        unsetenv("HEXMERGE_DEV_TOOLS");
    }
    EXPECT_EQ(DevToolsRequested(), GetParam().requested);
}

// Only the exact text "1" counts. Other values, even "yes", leave the tools off.
INSTANTIATE_TEST_SUITE_P(Values, DevToolsSwitchTest,
                         ::testing::Values(EnvCase{std::nullopt, false}, EnvCase{"1", true},
                                           EnvCase{"0", false}, EnvCase{"", false},
                                           EnvCase{"yes", false}));

// Piece buttons.

constexpr int kA = 102;
// 103 is not among the pieces drawn at score 0, which are 101 and 102. A current piece of 103
// after a draw can therefore only come from the pin.
constexpr int kB = 103;
constexpr int kOther = 101;
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

class PinButtonTest : public testing::GameFixture {
protected:
    // The order matters: pieces can be looked up only after the boot, and the listener is added
    // last, so that m_changes counts only what the test itself causes.
    void SetUp() override {
        Boot();
        ASSERT_TRUE(m_main->StartupError().empty()) << m_main->StartupError();
        m_row = BuildPinButtons(engine::GameObject::Create("Screen"), true, {kA, kB});
        Frames(1);
        SetNewPieceQuietly(kOther);
        GameState::Instance().OnCurrentPieceChange.Add([this] { ++m_changes; });
    }

    // Writes the field directly instead of calling SetCurrentPiece, so no change is announced and
    // neither the pins nor the counter react.
    static void SetNewPieceQuietly(int id) {
        GameState::Instance().m_currentPiece = GameState::Instance().GetPieceData(id);
    }
    static int NewPieceId() {
        const PieceData* piece = GameState::Instance().m_currentPiece;
        // 0 stands for no current piece.
        return piece != nullptr ? piece->m_id : 0;
    }
    // The buttons are in the order given to BuildPinButtons. An id other than kA leads to the
    // second button, so pass only kA or kB.
    PinButton& Button(int id) const { return *m_row.m_buttons[id == kA ? 0 : 1]; }
    bool Tap(int id) const { return Button(id).gameObject().GetComponent<engine::Button>()->Tap(); }

    PinButtonRow m_row;
    int m_changes = 0;
};

struct TapCase {
    const char* name;
    std::vector<int> taps;
    // The button expected to be selected after the last tap; newPiece is tracked apart from it
    // because the piece stays when the selection goes.
    int selected;  // 0: none
    int newPiece;
};

class PinButtonTapTest : public PinButtonTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PinButtonTapTest, SelectionMovesAndPinsTheNewPiece) {
    const TapCase& c = GetParam();
    for (int id : c.taps) {
        ASSERT_TRUE(Tap(id));
    }
    // The selection is one static pointer shared by the buttons, so choosing one releases the
    // other. It must be null when none is selected.
    EXPECT_EQ(PinButton::s_selected, c.selected != 0 ? &Button(c.selected) : nullptr);
    EXPECT_EQ(NewPieceId(), c.newPiece);
    for (int id : {kA, kB}) {
        const bool selected = id == c.selected;
        EXPECT_EQ(Button(id).IsSelected(), selected) << id;
        EXPECT_EQ(Button(id).m_image->color, selected ? kRed : kWhite) << id;
    }
}

// In DeselectA the second tap clears the selection but the piece stays kA; it does not go back to
// kOther. In MoveToB no tap on A is needed to release it.
INSTANTIATE_TEST_SUITE_P(Sequences, PinButtonTapTest,
                         ::testing::Values(TapCase{"None", {}, 0, kOther},
                                           TapCase{"SelectA", {kA}, kA, kA},
                                           TapCase{"DeselectA", {kA, kA}, 0, kA},
                                           TapCase{"MoveToB", {kA, kB}, kB, kB},
                                           TapCase{"BackToA", {kA, kB, kA}, kA, kA},
                                           TapCase{"MoveThenDeselect", {kA, kB, kB}, 0, kB}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PinButtonTest, SelectingThePieceAlreadyCurrentRaisesNoChange) {
    // The piece is made current without an announcement, so a count of 0 at the end means that the
    // tap itself raised nothing.
    SetNewPieceQuietly(kA);
    ASSERT_TRUE(Tap(kA));
    EXPECT_TRUE(Button(kA).IsSelected());
    EXPECT_EQ(NewPieceId(), kA);
    EXPECT_EQ(m_changes, 0);
}

TEST_F(PinButtonTest, SelectingAnotherPieceRaisesOneChange) {
    ASSERT_TRUE(Tap(kB));
    EXPECT_EQ(NewPieceId(), kB);
    EXPECT_EQ(m_changes, 1);
}

TEST_F(PinButtonTest, EveryLaterChangeIsReplacedByThePinnedPiece) {
    ASSERT_TRUE(Tap(kB));
    GameState& data = GameState::Instance();
    for (int draw = 0; draw < 5; ++draw) {
        // The draw sets a piece of its own, and the pin replaces it before the call returns, so
        // the result can be checked at once.
        data.DrawNewPiece();
        EXPECT_EQ(NewPieceId(), kB) << "draw " << draw;
    }
    // The pin also holds against a piece set directly, not only against a drawn one.
    data.SetCurrentPiece(data.GetPieceData(kOther));
    EXPECT_EQ(NewPieceId(), kB);
}

TEST_F(PinButtonTest, DeselectingKeepsThePieceAndDrawsNormallyAfterwards) {
    ASSERT_TRUE(Tap(kB));
    ASSERT_TRUE(Tap(kB));
    EXPECT_EQ(NewPieceId(), kB) << "deselecting does not change the current piece";
    // At score 0 the test weights offer only the two lowest basics.
    GameState& data = GameState::Instance();
    // Ten draws without a 103 show that the pin is gone; had it stayed, the first draw would
    // already have failed.
    for (int draw = 0; draw < 10; ++draw) {
        data.DrawNewPiece();
        EXPECT_TRUE(NewPieceId() == 101 || NewPieceId() == 102) << NewPieceId();
    }
}

TEST_F(PinButtonTest, ATurnedOffRowIsHiddenAndPinsNothing) {
    // The row is built with the switch off under an object of its own. The fixture's row exists as
    // well but has nothing selected, so it does not affect the result.
    PinButtonRow off = BuildPinButtons(engine::GameObject::Create("Other"), false, {kB});
    Frames(1);
    EXPECT_FALSE(off.m_root->activeInHierarchy());
    GameState::Instance().SetCurrentPiece(GameState::Instance().GetPieceData(kOther));
    EXPECT_EQ(NewPieceId(), kOther);
}

}  // namespace
}  // namespace hexmerge
