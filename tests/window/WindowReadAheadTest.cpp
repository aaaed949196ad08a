// Checks that frames at rest draw ahead what a closed panel shows once it opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/window/FontLookup.h"
#include "engine/window/WindowFrontEnd.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRestFrames = 10;

// Gives each test a real window installed as the engine's front end.
class WindowReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const auto font = engine::window::FindFont(&error);
        // Without a font the test is skipped, not failed; the body never runs, but TearDown still
        // does, with m_window null.
        if (!font) {
            GTEST_SKIP() << error;
        }
        engine::window::WindowOptions options;
        options.width = 270;
        options.height = 480;
        options.holdFrameRate = false;
        options.font = *font;
        m_window = engine::window::WindowFrontEnd::Open(options, &error);
        ASSERT_NE(m_window, nullptr) << error;
        engine::Engine::SetFrontEnd(m_window.get());
    }
    void TearDown() override {
        // The engine was given a raw pointer, so it is detached before m_window is destroyed.
        engine::Engine::SetFrontEnd(nullptr);
        engine::Engine::ResetAll();
        m_window.reset();
    }

    std::unique_ptr<engine::window::WindowFrontEnd> m_window;
};

TEST_F(WindowReadAheadTest, FramesAtRestDrawTheTextsOfAClosedPanel) {
    auto* screen = engine::GameObject::Create("Screen");
    screen->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    screen->AddComponent<engine::Image>()->color = {0.2f, 0.3f, 0.4f, 1};
    auto* panel = engine::GameObject::Create("Panel", screen);
    panel->SetSize({600, 200});
    panel->AddComponent<engine::Text>()->text = "Statistics";
    // Inactive before the first frame, so no ordinary draw can account for the panel's text bytes.
    panel->SetActive(false);

    engine::Engine::RunFrame(kDt);  // drawn: nothing shows a text
    EXPECT_EQ(m_window->TextBytes(), 0u);
    // The scene stays unchanged here, so any growth from 0 bytes comes from drawing ahead.
    for (int frame = 0; frame < kRestFrames; ++frame) {
        engine::Engine::RunFrame(kDt);
    }
    EXPECT_GT(m_window->TextBytes(), 0u);

    // Taken while the panel is still closed; an unchanged count after the opening frame means that
    // showing "Statistics" added no text bytes.
    const std::size_t ahead = m_window->TextBytes();
    panel->SetActive(true);
    engine::Engine::RunFrame(kDt);
    EXPECT_EQ(m_window->TextBytes(), ahead) << "the panel's text was drawn already";
}

}  // namespace
