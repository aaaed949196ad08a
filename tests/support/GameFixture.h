#pragma once

#include <gtest/gtest.h>

#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/prefs/Preferences.h"
#include "rules/RulesController.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"
#include "ui/MainScreen.h"

namespace hexmerge::testing {

// Boots the whole game headless on the test resource set, with an in-memory store, a fixed seed,
// a fixed frame time and a manual clock; everything is reset after each case.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr double kNow = 1'800'000'000.0;

    // Stores preferences before the boot; call from a test before Boot.
    engine::PreferencesStore& PrefsBeforeBoot() {
        if (!m_prefs) {
            m_prefs = engine::MakeMemoryPreferences();
        }
        return *m_prefs;
    }

    Startup* Boot(float dt = kDt) {
        BootOptions options;
        options.resources = HEXMERGE_TEST_RESOURCES;
        options.prefs = m_prefs ? std::move(m_prefs) : engine::MakeMemoryPreferences();
        options.seed = 7;
        options.dt = dt;
        options.now = kNow;
        m_dt = dt;
        m_main = GameBoot::Boot(std::move(options));
        return m_main;
    }

    // Boots and runs the first frame, after which the main screen is there; call inside
    // ASSERT_NO_FATAL_FAILURE.
    void BootToMainScreen() {
        Boot();
        ASSERT_TRUE(m_main->Entered()) << m_main->StartupError();
        Frames(1);
        ASSERT_NE(MainScreen::Instance, nullptr);
    }

    void TearDown() override { GameBoot::Shutdown(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Engine::RunFrame(m_dt);
        }
    }

    RulesController& Logic() const { return *m_main->m_rules; }
    BoardCell& Cell(int tag) const { return *Logic().m_cells.at(tag - 1); }

    Startup* m_main = nullptr;
    float m_dt = kDt;
    std::unique_ptr<engine::PreferencesStore> m_prefs;
};

}  // namespace hexmerge::testing
