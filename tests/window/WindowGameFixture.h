#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/view/SceneView.h"
#include "engine/window/FontLookup.h"
#include "engine/window/WindowFrontEnd.h"
#include "rules/RulesController.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"
#include "ui/MainScreen.h"
#include "window/KeyboardPlay.h"

namespace hexmerge::testing {

// The whole game in a window on SDL's dummy video driver (software rendering, no display), on
// the test resources with an in-memory store that has seen the guide, at rest after start-up.
// Input goes through SDL's event queue as a player's would.
class WindowGameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        engine::window::WindowOptions options;
        options.width = WindowWidth();
        options.height = kHeight;
        options.holdFrameRate = false;
        const auto font = engine::window::FindFont(&error);
        ASSERT_TRUE(font.has_value()) << error;
        options.font = *font;
        m_window = engine::window::WindowFrontEnd::Open(options, &error);
        ASSERT_NE(m_window, nullptr) << error;
        engine::Engine::SetFrontEnd(m_window.get());

        BootOptions boot;
        boot.resources = HEXMERGE_TEST_RESOURCES;
        boot.prefs = engine::MakeMemoryPreferences();
        boot.prefs->SetInt(MainScreen::kNewPlayerKey, 0);
        boot.seed = 7;
        boot.dt = kDt;
        boot.now = 1'800'000'000.0;
        m_main = GameBoot::Boot(std::move(boot));
        ASSERT_NE(m_main, nullptr);
        ASSERT_TRUE(m_main->StartupError().empty()) << m_main->StartupError();
        Settle();
        ASSERT_FALSE(m_main->m_loading->activeSelf());
    }

    void TearDown() override {
        if (m_window) {
            app::KeyboardPlay::Detach(*m_window);
        }
        engine::Engine::SetFrontEnd(nullptr);
        GameBoot::Shutdown();
        m_window.reset();
    }

    virtual int WindowWidth() const { return kWidth; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Engine::RunFrame(kDt);
        }
    }

    // Runs frames until the loading screen is gone, nothing animates and the board takes taps.
    void Settle() {
        for (int frame = 0; frame < 10000; ++frame) {
            const bool atRest = m_main->Entered() && !m_main->m_loading->activeSelf() &&
                                Logic().m_inputEnabled &&
                                engine::RoutineScheduler::BusyCount() == 0;
            if (atRest) {
                return;
            }
            Frames(1);
        }
        FAIL() << "the game did not come to rest";
    }

    // A press and release of the left mouse button at a design point, then one frame.
    void Click(engine::Vec2 design) {
        const engine::Vec2 pointer = m_window->DesignToPointer(design);
        ClickAtPointer(static_cast<int>(pointer.x), static_cast<int>(pointer.y));
    }

    void ClickAtPointer(int x, int y) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
        Frames(1);
    }

    void PressKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
        Frames(1);
    }

    // The pixel of a captured frame at a design point.
    engine::window::Rgba PixelAt(const engine::window::FrameImage& frame, engine::Vec2 design) {
        const engine::Vec2 pixel = m_window->CurrentLetterbox().ToWindow(design);
        return frame.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    static engine::Vec2 CentreOf(const engine::GameObject& object) {
        return engine::view::SceneView::RectOf(object).centre;
    }

    // The piece id on every cell in tag order, 0 for an empty cell.
    std::vector<int> BoardPieces() const {
        std::vector<int> pieces;
        for (const BoardCell* cell : Logic().m_cells) {
            pieces.push_back(cell->m_pieceData != nullptr ? cell->m_pieceData->m_id : 0);
        }
        return pieces;
    }

    RulesController& Logic() const { return *m_main->m_rules; }
    BoardCell& Cell(int tag) const { return *Logic().m_cells.at(tag - 1); }

    std::unique_ptr<engine::window::WindowFrontEnd> m_window;
    Startup* m_main = nullptr;
};

// The same with the keyboard play of the window game attached, one frame after.
class KeyboardPlayFixture : public WindowGameFixture {
protected:
    void SetUp() override {
        WindowGameFixture::SetUp();
        if (!HasFatalFailure()) {
            m_play = app::KeyboardPlay::Attach(*m_window);
            Frames(1);
        }
    }

    app::KeyboardPlay* m_play = nullptr;
};

}  // namespace hexmerge::testing
