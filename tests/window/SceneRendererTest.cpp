// Checks what the scene renderer does to find each object's place in the window.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/Letterbox.h"
#include "engine/view/SceneView.h"
#include "engine/window/FontLookup.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/SpriteCache.h"
#include "engine/window/TextRenderer.h"

namespace {

using engine::view::Letterbox;
using engine::view::SceneView;
using engine::window::SceneRenderer;
using engine::window::SpriteCache;
using engine::window::TextRenderer;

// Checks that the scene renderer skips the layout of texts hidden by an opaque sheet over the
// whole window. Each test builds a small scene, has Footprints work through it and reads from the
// text renderer's CachedCount how many texts were laid out. The pictures, texts and scene
// renderers share one software renderer, which draws into a surface in memory, so no display is
// needed.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const auto font = engine::window::FindFont(&error);
        if (!font) {
            // Leaves SetUp before SDL_ttf or the renderer exists. TearDown still runs after a
            // skip, which is why it looks at m_renderer first.
            GTEST_SKIP() << error;
        }
        ASSERT_EQ(TTF_Init(), 0);
        m_target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        ASSERT_NE(m_renderer, nullptr);
        m_sprites = std::make_unique<SpriteCache>(m_renderer);
        m_texts = std::make_unique<TextRenderer>(m_renderer, *font);
        m_scene = std::make_unique<SceneRenderer>(m_renderer, *m_sprites, m_texts.get(), true);
    }
    void TearDown() override {
        // The scene's objects are created in state shared by the whole engine, so they would
        // otherwise still be there for the next test.
        engine::Engine::ResetAll();
        if (m_renderer != nullptr) {
            // Goes from user to used: the scene renderer was given the other two, both were given
            // the SDL renderer, and that one draws into the surface.
            m_scene.reset();
            m_texts.reset();
            m_sprites.reset();
            SDL_DestroyRenderer(m_renderer);
            SDL_FreeSurface(m_target);
            TTF_Quit();
        }
    }

    static void AddText(const std::string& words) {
        auto* object = engine::GameObject::Create("Words");
        object->SetSize({400, 100});
        object->AddComponent<engine::Text>()->text = words;
    }

    // A plain sheet over the whole design.
    static engine::Image* AddSheet(float alpha) {
        // Objects made later lie above earlier ones, so whether a test calls AddSheet before or
        // after AddText decides which of the two is covered.
        auto* object = engine::GameObject::Create("Sheet");
        object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
        auto* image = object->AddComponent<engine::Image>();
        image->color = {0.2f, 0.3f, 0.4f, alpha};
        return image;
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SpriteCache> m_sprites;
    std::unique_ptr<TextRenderer> m_texts;
    std::unique_ptr<SceneRenderer> m_scene;
};

TEST_F(SceneRendererTest, TextsUnderASheetThatHidesTheWholeWindowAreNotLaidOut) {
    AddText("Under the sheet");
    engine::Image* sheet = AddSheet(1);
    const Letterbox box = Letterbox::Fit(kWidth, kHeight);
    m_scene->Footprints(SceneView::Collect(), box);
    EXPECT_EQ(m_texts->CachedCount(), 0u);

    // The same sheet is kept and nothing else changes, so the one text now counted is due to its
    // alpha alone.
    sheet->color.a = 0.5f;  // fading: the text shows through
    m_scene->Footprints(SceneView::Collect(), box);
    EXPECT_EQ(m_texts->CachedCount(), 1u);
}

TEST_F(SceneRendererTest, TextsOverTheSheetAreLaidOut) {
    AddSheet(1);
    AddText("Over the sheet");
    m_scene->Footprints(SceneView::Collect(), Letterbox::Fit(kWidth, kHeight));
    EXPECT_EQ(m_texts->CachedCount(), 1u);
}

}  // namespace
