// Tests of the end-of-game, statistics and odds panels: their figures and their buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"
#include "state/PlayStatistics.h"
#include "state/WeightedCandidate.h"
#include "support/GameFixture.h"
#include "tables/Texts.h"
#include "ui/EndOfGamePanel.h"
#include "ui/OddsPanel.h"
#include "ui/StatisticsPanel.h"
#include "ui/TranslatedText.h"

namespace hexmerge {
namespace {

using CountList = PlayStatistics::CountList;

// The panels are built alone on a screen of their own, over a booted game.
class StatisticsPanelsTest : public testing::GameFixture {
protected:
    void SetUp() override {
        Boot();
        // A fatal failure in SetUp keeps the test body from running, so a game that did not start
        // is reported with its own error and not as wrong figures.
        ASSERT_TRUE(m_main->StartupError().empty()) << m_main->StartupError();
        m_screen = engine::GameObject::Create("Screen");
    }

    // Records whether the panel was still visible when its action ran.
    PanelActions Recording(engine::GameObject** panel) {
        // The actions are needed to build the panel, so the panel's object does not exist yet. The
        // caller passes the address of its pointer and fills it in after building; that variable
        // must be set before a tap and outlive it.
        PanelActions actions;
        actions.m_restart = [this, panel] { m_calls.emplace_back("restart", Shown(*panel)); };
        actions.m_close = [this, panel] { m_calls.emplace_back("close", Shown(*panel)); };
        return actions;
    }
    static bool Shown(const engine::GameObject* panel) { return panel->activeSelf(); }

    engine::GameObject* m_screen = nullptr;
    std::vector<std::pair<std::string, bool>> m_calls;
};

// End-of-game panel.

struct EvolutionCase {
    const char* name;
    int score;
    int stepsUsed;
    // Pairs of piece id and count, in no particular order.
    CountList evolution;
    std::vector<std::string> shownCounts;  // for the pieces 103, 401, 402
};

// Adds the case parameter to the fixture, so every case runs on a freshly booted game.
class EndOfGamePanelFiguresTest : public StatisticsPanelsTest,
                                  public ::testing::WithParamInterface<EvolutionCase> {};

TEST_P(EndOfGamePanelFiguresTest, ShowsScoreStepsAndTheCountOfEachShownPiece) {
    const EvolutionCase& c = GetParam();
    // The ids given here decide which pieces get a row and in what order.
    EndOfGamePanel* panel = BuildEndOfGamePanel(m_screen, {}, {103, 401, 402});
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "panels start hidden";
    GameState::Instance().SetScore(c.score);
    PlayStatistics& statistics = PlayStatistics::Instance();
    // The counters are written straight into the shared statistics after the panel is built, so
    // the figures have to be read when it is shown.
    statistics.m_stepsUsed = c.stepsUsed;
    statistics.m_piecesMade = c.evolution;

    panel->Show();

    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->m_scoreText->text, std::to_string(c.score));
    EXPECT_EQ(panel->m_stepText->text, std::to_string(c.stepsUsed));
    std::vector<std::string> counts;
    for (const PieceCountRow& info : panel->m_pieceCounts) {
        counts.push_back(info.m_numText->text);
    }
    EXPECT_EQ(counts, c.shownCounts);
}

// In SomePieces the list holds 402, 105 and 103, but the rows follow the builder's order: 103
// gives 12, 401 is absent and gives 0, 402 gives 2. Piece 105 was made but has no row, so its
// count appears nowhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfGamePanelFiguresTest,
    ::testing::Values(
        EvolutionCase{"NothingYet", 0, 0, {}, {"0", "0", "0"}},
        EvolutionCase{"SomePieces", 4520, 87, {{402, 2}, {105, 1}, {103, 12}}, {"12", "0", "2"}},
        EvolutionCase{"TombsOnly", 60, 9, {{401, 7}}, {"0", "7", "0"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StatisticsPanelsTest, EndOfGamePanelPutsEachShownPieceOnItsCell) {
    EndOfGamePanel* panel = BuildEndOfGamePanel(m_screen, {}, {105, 401, 999});
    panel->Show();
    std::vector<const PieceData*> shown;
    for (const PieceCountRow& info : panel->m_pieceCounts) {
        shown.push_back(info.m_cell->m_pieceData);
    }
    const GameState& data = GameState::Instance();
    // Pointers are compared, so each cell must refer to the game's own table entry and not to a
    // copy of it.
    EXPECT_EQ(shown, (std::vector<const PieceData*>{data.GetPieceData(105), data.GetPieceData(401),
                                                    nullptr}))
        << "an id the table lacks leaves its cell empty";
}

TEST_F(StatisticsPanelsTest, EndOfGamePanelIsNotRefreshedWhileOpen) {
    EndOfGamePanel* panel = BuildEndOfGamePanel(m_screen, {}, {103});
    panel->Show();
    // Score and count change behind the open panel, and the two frames below would reveal a panel
    // that updates itself every frame.
    GameState::Instance().SetScore(900);
    PlayStatistics::Instance().m_piecesMade = {{103, 4}};
    Frames(2);
    EXPECT_EQ(panel->m_scoreText->text, "0");
    EXPECT_EQ(panel->m_pieceCounts[0].m_numText->text, "0");
    // Showing a panel that is already open reads the figures again; it need not be closed first.
    panel->Show();
    EXPECT_EQ(panel->m_scoreText->text, "900");
    EXPECT_EQ(panel->m_pieceCounts[0].m_numText->text, "4");
}

// The restart and close buttons of both statistics panels.

struct ButtonCase {
    const char* name;
    // True picks the text statistics panel, false the end-of-game panel.
    bool textPanel;
    bool restart;
};

class PanelButtonsTest : public StatisticsPanelsTest,
                         public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PanelButtonsTest, HidesThePanelBeforeItsActionRuns) {
    const ButtonCase& c = GetParam();
    // Filled in after the build below; the recorded actions read it through its address when the
    // button is tapped.
    engine::GameObject* object = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* close = nullptr;
    if (c.textPanel) {
        StatisticsPanel* panel = BuildStatisticsPanel(m_screen, Recording(&object));
        object = &panel->gameObject();
        panel->Show();
        restart = panel->m_restartButton;
        close = panel->m_closeButton;
    } else {
        EndOfGamePanel* panel = BuildEndOfGamePanel(m_screen, Recording(&object));
        object = &panel->gameObject();
        panel->Show();
        restart = panel->m_restartButton;
        close = panel->m_closeButton;
    }

    // No frame passes between Show and this tap, so a button wired only on the next frame would
    // miss it.
    ASSERT_TRUE((c.restart ? restart : close)->Tap()) << "wired as soon as the panel is shown";

    EXPECT_FALSE(object->activeSelf());
    // The false is what the action itself saw: the panel was already hidden when it ran. The pair
    // also shows that exactly one action ran, and the right one.
    const std::vector<std::pair<std::string, bool>> expected{
        {c.restart ? "restart" : "close", false}};
    EXPECT_EQ(m_calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelButtonsTest,
                         ::testing::Values(ButtonCase{"EndOfGameRestart", false, true},
                                           ButtonCase{"EndOfGameClose", false, false},
                                           ButtonCase{"TextRestart", true, true},
                                           ButtonCase{"TextClose", true, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StatisticsPanelsTest, ButtonsWithoutActionsOnlyHide) {
    // Both actions are left unset, so a tap must skip the call and still hide the panel. Each
    // button gets its own Show, because the first tap has closed the panel.
    EndOfGamePanel* panel = BuildEndOfGamePanel(m_screen, {});
    panel->Show();
    EXPECT_TRUE(panel->m_closeButton->Tap());
    EXPECT_FALSE(panel->gameObject().activeSelf());
    panel->Show();
    EXPECT_TRUE(panel->m_restartButton->Tap());
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(StatisticsPanelsTest, ReshowingDoesNotWireTheButtonsTwice) {
    engine::GameObject* object = nullptr;
    // If every Show added another handler, the first tap would record one call and the second two,
    // giving three in all instead of two.
    EndOfGamePanel* panel = BuildEndOfGamePanel(m_screen, Recording(&object));
    object = &panel->gameObject();
    panel->Show();
    panel->m_closeButton->Tap();
    panel->Show();
    panel->m_closeButton->Tap();
    EXPECT_EQ(m_calls.size(), 2u);
}

// Text statistics panel.

struct TextCase {
    const char* name;
    int score;
    int rewardViews;
    int stepsUsed;
    int mergeCount;
    CountList drawn;  // in the order drawn
    // Pairs of tool id and number of uses.
    CountList cast;
    // The complete text, compared character by character with its line breaks, tabs and colour
    // tags.
    std::string expected;
};

class StatisticsPanelTextTest : public StatisticsPanelsTest,
                                public ::testing::WithParamInterface<TextCase> {};

TEST_P(StatisticsPanelTextTest, ListsEveryCounter) {
    const TextCase& c = GetParam();
    StatisticsPanel* panel = BuildStatisticsPanel(m_screen, {});
    GameState::Instance().SetScore(c.score);
    PlayStatistics& statistics = PlayStatistics::Instance();
    statistics.m_rewardViews = c.rewardViews;
    statistics.m_stepsUsed = c.stepsUsed;
    statistics.m_mergeCount = c.mergeCount;
    // Set as given, unsorted; putting the pieces in order is left to the panel.
    statistics.m_drawnPieces = c.drawn;
    statistics.m_skillUses = c.cast;

    panel->Show();

    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->m_contentText->text, c.expected);
}

// With nothing played, the section of pieces obtained is a bare heading, while the section of
// tools used still lists all eight tools with a zero each.
const std::string kFreshGameText =
    "最终得分：<color=#00ff00>0</color>\n"
    "观看广告：<color=#00ff00>0</color>\n"
    "使用步数：<color=#00ff00>0</color>\n"
    "合成个数：<color=#00ff00>0</color>"
    "\n\n获得道具"
    "\n\n使用道具"
    "\n\tAxe：<color=#00ff00>0</color>"
    "\n\tBow：<color=#00ff00>0</color>"
    "\n\tShovel：<color=#00ff00>0</color>"
    "\n\tSeed：<color=#00ff00>0</color>"
    "\n\tTrap：<color=#00ff00>0</color>"
    "\n\tWatch：<color=#00ff00>0</color>"
    "\n\tBomb：<color=#00ff00>0</color>"
    "\n\tRefresh：<color=#00ff00>0</color>";

// Drawn pieces get a line only if they were drawn, hence just B1 and B2. The tools keep the same
// eight lines in the same order as in a fresh game, and the entry {9, 2} shows up as the bomb's 2.
const std::string kPlayedGameText =
    "最终得分：<color=#00ff00>1234</color>\n"
    "观看广告：<color=#00ff00>1</color>\n"
    "使用步数：<color=#00ff00>3</color>\n"
    "合成个数：<color=#00ff00>5</color>"
    "\n\n获得道具"
    "\n\tB1：<color=#00ff00>1</color>"
    "\n\tB2：<color=#00ff00>2</color>"
    "\n\n使用道具"
    "\n\tAxe：<color=#00ff00>0</color>"
    "\n\tBow：<color=#00ff00>0</color>"
    "\n\tShovel：<color=#00ff00>0</color>"
    "\n\tSeed：<color=#00ff00>0</color>"
    "\n\tTrap：<color=#00ff00>0</color>"
    "\n\tWatch：<color=#00ff00>0</color>"
    "\n\tBomb：<color=#00ff00>2</color>"
    "\n\tRefresh：<color=#00ff00>0</color>";

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsPanelTextTest,
    ::testing::Values(
        TextCase{"FreshGame", 0, 0, 0, 0, {}, {}, kFreshGameText},
        // Drawn 102, 101, 102: listed by ascending id; only the bomb used, twice.
        TextCase{"PlayedGame", 1234, 1, 3, 5, {{102, 2}, {101, 1}}, {{9, 2}}, kPlayedGameText}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Weight panel.

struct WeightCase {
    const char* name;
    std::vector<std::pair<int, int>> candidates;  // (piece id, table weight)
    // When above zero, the candidates 101, 201 and 301 in the cases below are out of the draw:
    // they stay listed, but at 0.00%.
    int watch;
    std::vector<std::string> expected;  // "name share" of every line shown
};

class OddsPanelTest : public StatisticsPanelsTest,
                      public ::testing::WithParamInterface<WeightCase> {};

// What the panel shows: the name and chance of every visible line, each beside a picture of
// its piece.
std::vector<std::string> ShownLines(const OddsPanel& panel) {
    std::vector<std::string> lines;
    for (const OddsRow& row : panel.m_rows) {
        // The panel can hold more rows than the current list needs; the spare ones are hidden and
        // must not count as lines. Asking the whole hierarchy also gives no lines while the panel
        // itself is closed.
        if (!row.m_cell->gameObject().activeInHierarchy()) {
            continue;
        }
        // EXPECT, not ASSERT, so that a missing picture is reported and the remaining lines are
        // still collected.
        EXPECT_NE(row.m_cell->m_pieceData, nullptr) << row.m_name->text << " has no picture";
        lines.push_back(row.m_name->text + " " + row.m_share->text);
    }
    return lines;
}

// Replaces all weight tiers with a single one, so the candidates in force are the test's own and
// not those of the booted game's tables.
void InstallSingleTier(const std::vector<std::pair<int, int>>& candidates) {
    std::vector<WeightedCandidate> list;
    for (const auto& [id, weight] : candidates) {
        list.emplace_back(id, weight);
    }
    PieceWeights::Instance().m_tiers = {{1'000'000, std::move(list)}};
}

TEST_P(OddsPanelTest, ShowsTheShareOfEveryCandidateInForce) {
    const WeightCase& c = GetParam();
    OddsPanel* panel = BuildOddsPanel(m_screen);
    // Installed after the panel is built and before it is activated. This panel has no Show call
    // here: becoming active is what fills it.
    InstallSingleTier(c.candidates);
    GameState::Instance().SetWatch(c.watch);

    panel->gameObject().SetActive(true);

    EXPECT_EQ(ShownLines(*panel), c.expected);
}

// A share is a weight divided by the sum of the weights still in the draw. For 1 and 2 that is 1/3
// and 2/3. With the watch on, 201 and 301 drop out of the creature case, leaving 5 + 10 = 15, so
// B2 gets 5/15 and B3 10/15. In NothingLeftToDraw the sum is zero, and each line must read 0.00%
// and not the result of a division by zero. Lines keep the order of the list, silenced ones
// included.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddsPanelTest,
    ::testing::Values(
        WeightCase{"OneAndTwo", {{101, 1}, {102, 2}}, 0, {"B1 33.33%", "B2 66.67%"}},
        WeightCase{
            "WatchSilencesTheLowestBasic", {{101, 1}, {102, 2}}, 2, {"B1 0.00%", "B2 100.00%"}},
        WeightCase{"WatchSilencesCreatures",
                   {{201, 5}, {102, 5}, {301, 5}, {103, 10}},
                   1,
                   {"Animal 0.00%", "B2 33.33%", "Bird 0.00%", "B3 66.67%"}},
        WeightCase{"CreaturesWithoutWatch",
                   {{201, 5}, {102, 5}, {301, 5}, {103, 5}},
                   0,
                   {"Animal 25.00%", "B2 25.00%", "Bird 25.00%", "B3 25.00%"}},
        WeightCase{"NothingLeftToDraw", {{101, 4}, {201, 4}}, 1, {"B1 0.00%", "Animal 0.00%"}},
        WeightCase{"EmptyList", {}, 0, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StatisticsPanelsTest, OddsPanelRefillsEachTimeItIsShown) {
    OddsPanel* panel = BuildOddsPanel(m_screen);
    // The weights add up to 4, so the shares start at 1/4 and 3/4.
    InstallSingleTier({{101, 1}, {102, 3}});
    engine::GameObject& object = panel->gameObject();
    object.SetActive(true);
    EXPECT_EQ(ShownLines(*panel), (std::vector<std::string>{"B1 25.00%", "B2 75.00%"}));

    // Takes 101 out of the draw while the panel is open; the lines must stay as they were until it
    // is shown again.
    GameState::Instance().SetWatch(3);
    EXPECT_EQ(ShownLines(*panel), (std::vector<std::string>{"B1 25.00%", "B2 75.00%"}))
        << "not refreshed while open";

    ASSERT_TRUE(panel->m_closeButton->Tap());
    EXPECT_FALSE(object.activeSelf());
    object.SetActive(true);
    // With 101 silenced, only the weight of 3 counts, so B2 holds all of it.
    EXPECT_EQ(ShownLines(*panel), (std::vector<std::string>{"B1 0.00%", "B2 100.00%"}));

    InstallSingleTier({{102, 1}});
    // The panel has to go inactive first, as the refill happens on becoming active and setting an
    // active object active again would change nothing.
    object.SetActive(false);
    object.SetActive(true);
    // The second row still exists from the longer list, so it has to be hidden or it would show
    // the old B2 line twice over.
    EXPECT_EQ(ShownLines(*panel), (std::vector<std::string>{"B2 100.00%"}))
        << "lines the new list does not fill are hidden";
}

struct ShareCase {
    // Already a percentage from 0 to 100, not a fraction; the percent sign is not part of the
    // formatted text.
    float share;
    const char* expected;
};

class FormatShareTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(FormatShareTest, TwoDecimalsAtLeastOneIntegerDigit) {
    EXPECT_EQ(OddsPanel::FormatShare(GetParam().share), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Shares, FormatShareTest,
                         ::testing::Values(ShareCase{0.0f, "0.00"}, ShareCase{100.0f, "100.00"},
                                           ShareCase{1.0f / 3 * 100, "33.33"},
                                           ShareCase{2.0f / 3 * 100, "66.67"},
                                           ShareCase{0.5f, "0.50"}, ShareCase{0.004f, "0.00"},
                                           ShareCase{12.125f, "12.13"},
                                           ShareCase{99.999f, "100.00"}));

// Fixed labels.

// The text id and the shown text of every fixed label shown under `object`.
void CollectFixedLabels(const engine::GameObject& object,
                        std::vector<std::pair<int, std::string>>& labels) {
    // Ends the walk at a hidden object, leaving out everything beneath it, since labels that are
    // not shown may not have been filled in yet.
    if (!object.activeInHierarchy()) {
        return;
    }
    const auto* translated = object.GetComponent<TranslatedText>();
    const auto* text = object.GetComponent<engine::Text>();
    // A fixed label carries both components on the same object; a text without a text id, such as
    // a score, is passed over.
    if (translated != nullptr && text != nullptr) {
        labels.emplace_back(translated->m_languageId, text->text);
    }
    // Goes down through all levels, listing an object's own label before those of its children.
    for (const engine::GameObject* child : object.children()) {
        CollectFixedLabels(*child, labels);
    }
}

std::vector<std::pair<int, std::string>> FixedLabels(const engine::GameObject& object) {
    std::vector<std::pair<int, std::string>> labels;
    CollectFixedLabels(object, labels);
    return labels;
}

TEST_F(StatisticsPanelsTest, LabelsComeFromTheTextTableWhenFirstShown) {
    std::map<int, std::string>& texts = Texts::Instance().m_textsById;
    // Every id from 700 to 719 gets a text that contains the id, so any label can be checked
    // against the id it carries. A label with an id outside this range would fail the comparison
    // below.
    for (int id = 700; id < 720; ++id) {
        texts[id] = "text " + std::to_string(id);
    }
    EndOfGamePanel* end = BuildEndOfGamePanel(m_screen, {});
    StatisticsPanel* text = BuildStatisticsPanel(m_screen, {});
    OddsPanel* weight = BuildOddsPanel(m_screen);
    // The texts were changed before the panels are built and shown. Two panels open through Show,
    // the odds panel by being activated.
    end->Show();
    text->Show();
    weight->gameObject().SetActive(true);

    // The three panels have different types, so they are listed through their common component
    // base.
    for (const engine::Component* panel :
         std::initializer_list<const engine::Component*>{end, text, weight}) {
        const std::vector<std::pair<int, std::string>> labels = FixedLabels(panel->gameObject());
        // Without a label the loop below would run zero times and pass.
        ASSERT_FALSE(labels.empty());
        for (const auto& [id, shown] : labels) {
            EXPECT_EQ(shown, "text " + std::to_string(id));
        }
    }
    // The loop only proves that each label matches its own id; this check also pins down which id
    // the restart button carries.
    EXPECT_EQ(
        end->m_restartButton->gameObject().FindChild("Text")->GetComponent<engine::Text>()->text,
        "text " + std::to_string(panel_text::kRestartButton));
}

}  // namespace
}  // namespace hexmerge
