// Tests of start-up: entering the game behind the loading screen, its fade, broken tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "board/BoardCell.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/GameFixture.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {

// Boots the whole game and checks what start-up leaves on screen, both when the tables load and
// when they don't. The fixture's Boot builds m_main and runs a first frame, and Frames moves time
// on from there, so a test boots first and then looks at the loading screen, the rules controller
// and the logged lines. LoadingFadeTest reuses the same helpers with the frame time as its
// parameter. The broken-table test goes to GameBoot directly, because it needs a resource folder
// of its own.
class StartupTest : public testing::GameFixture {
protected:
    bool LoadingShown() const { return m_main->m_loading->activeSelf(); }
    float LoadingAlpha() const {
        return m_main->m_loading->GetComponent<engine::CanvasGroup>()->alpha;
    }
};

TEST_F(StartupTest, FirstFrameEntersTheGameBehindTheLoadingScreen) {
    std::vector<std::string> lines;
    // Added before Boot, because the lines checked below are logged while it runs.
    engine::Log::Instance().OnMessage.Add(
        [&lines](const std::string& text, engine::LogKind) { lines.push_back(text); });
    Boot();
    EXPECT_TRUE(m_main->Entered());
    EXPECT_TRUE(m_main->StartupError().empty());
    EXPECT_TRUE(Logic().gameObject().activeSelf());
    EXPECT_TRUE(m_main->m_mainScreen->gameObject().activeSelf());
    EXPECT_EQ(Logic().m_cells.size(), 37u);
    EXPECT_TRUE(LoadingShown());
    ASSERT_GE(lines.size(), 2u);
    const auto adverts = std::find(lines.begin(), lines.end(), "初始化广告");
    ASSERT_NE(adverts, lines.end());
    // The search begins at the advert line, so a layout line logged before it would not count.
    EXPECT_NE(std::find(adverts, lines.end(), "根据广告设置UI位置 absEnable=False"), lines.end())
        << "the gate is initialised, then the screen laid out for a closed gate";
    Frames(1);
    EXPECT_EQ(RulesController::Instance, &Logic())
        << "the controller registers itself when it starts";
    EXPECT_EQ(MainScreen::Instance, m_main->m_mainScreen);
}

TEST_F(StartupTest, AFirstRunStartsWithAnEmptyBoard) {
    Boot();
    for (const BoardCell* cell : Logic().m_cells) {
        EXPECT_EQ(cell->m_pieceData, nullptr);
        EXPECT_EQ(cell->m_scoreCoefficient, 100);
    }
}

class LoadingFadeTest : public StartupTest, public ::testing::WithParamInterface<float> {};

// One second of waiting, then the alpha falls by 5 per second: about 1.2 s at any frame rate, and
// a frame of 0.2 s or more ends the fade in one step.
TEST_P(LoadingFadeTest, LoadingScreenHidesAboutOnePointTwoSecondsAfterStart) {
    const float dt = GetParam();
    Boot(dt);
    int frames = 0;
    while (LoadingShown() && frames < 1000) {
        // The limit of 1000 frames ends the loop if the screen never hides; at 60 frames a second
        // the fade needs only about 72.
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(LoadingShown());
    const double hiddenAt = (frames + 1) * static_cast<double>(dt);  // the boot ran one frame
    // The wait must be over before the fade can take a frame: at 0.5 s a frame the screen may hide
    // at 1.5 s or 2.0 s, not at 1.0 s.
    EXPECT_GE(hiddenAt, 1.0 + dt);
    EXPECT_LE(hiddenAt, std::max(1.2 + 2 * dt, 1.0 + 2 * dt));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LoadingFadeTest,
                         ::testing::Values(1.0f / 60, 1.0f / 30, 0.1f, 0.2f, 0.5f));

TEST_F(StartupTest, ABrokenTableStopsStartUpWithItsMessageAndKeepsTheLoadingScreen) {
    const auto root = std::filesystem::temp_directory_path() / "hexmerge-startup-broken";
    std::filesystem::create_directories(root / "Configer");
    // The root element is never closed, so the XML cannot be parsed to its end.
    std::ofstream(root / "Configer" / "Config.xml") << "<config>\n<piece id=\"x1\" type=\"1\"/>\n";
    BootOptions options;
    options.resources = root;
    options.seed = 1;
    m_main = GameBoot::Boot(std::move(options));
    std::filesystem::remove_all(root);

    EXPECT_FALSE(m_main->Entered());
    EXPECT_NE(m_main->StartupError().find("Configer/Config.xml line"), std::string::npos)
        << m_main->StartupError();
    EXPECT_TRUE(LoadingShown());
    // The reverse of a good start, where the rules object is active after the first frame.
    EXPECT_FALSE(m_main->m_rules->gameObject().activeSelf());
}

}  // namespace
}  // namespace hexmerge
