// Checks that a screenshot, drawn once with no frame before it, shows what a window that drew
// every frame up to the same moment shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/window/FontLookup.h"
#include "engine/window/WindowFrontEnd.h"
#include "rules/RulesController.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {

constexpr float kDt = 1.0f / 60.0f;

bool AtRest(const Startup& main) {
    return main.Entered() && !main.m_loading->activeSelf() && main.m_rules->m_inputEnabled &&
           engine::RoutineScheduler::BusyCount() == 0;
}

// The game's own pictures (half-size files, pictures scaled to the window) at rest after
// start-up, captured from frames in memory that were drawn one by one or never drawn. Both draw
// into the same layout of pixels, which a window's own may not share.
engine::window::FrameImage CaptureAtRest(bool drawFrames, std::string* error) {
    const auto font = engine::window::FindFont(error);
    if (!font) {
        return {};
    }
    engine::window::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.offscreen = true;
    options.drawFrames = drawFrames;
    options.holdFrameRate = false;
    options.font = *font;
    auto window = engine::window::WindowFrontEnd::Open(options, error);
    if (!window) {
        return {};
    }
    engine::Engine::SetFrontEnd(window.get());
    BootOptions boot;
    boot.resources = HEXMERGE_GAME_RESOURCES;
    boot.prefs = engine::MakeMemoryPreferences();
    boot.prefs->SetInt(MainScreen::kNewPlayerKey, 0);
    boot.seed = 7;
    boot.dt = kDt;
    boot.now = 1'800'000'000.0;
    engine::window::FrameImage frame;
    if (Startup* main = GameBoot::Boot(std::move(boot))) {
        for (int i = 0; i < 10000 && !AtRest(*main); ++i) {
            engine::Engine::RunFrame(kDt);
        }
        frame = window->Capture();
    }
    engine::Engine::SetFrontEnd(nullptr);
    GameBoot::Shutdown();
    return frame;
}

TEST(ScreenshotCaptureTest, AScreenshotShowsWhatAWindowAtRestShows) {
    std::string error;
    const engine::window::FrameImage drawn = CaptureAtRest(true, &error);
    ASSERT_GT(drawn.width, 0) << error;
    const engine::window::FrameImage captured = CaptureAtRest(false, &error);
    ASSERT_GT(captured.width, 0) << error;
    EXPECT_EQ(captured.width, drawn.width);
    EXPECT_EQ(captured.height, drawn.height);
    std::size_t differing = 0;
    for (int y = 0; y < drawn.height && captured.height == drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            differing += captured.At(x, y) == drawn.At(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0u) << "pixels that differ";
}

}  // namespace
}  // namespace hexmerge
