// Checks that a text looks the same whatever texts were drawn before it with the fonts kept open,
// and which texts are kept drawn ahead of their showing.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/window/FontLookup.h"
#include "engine/window/TextRenderer.h"

namespace {

using engine::window::TextImage;
using engine::window::TextLook;
using engine::window::TextRenderer;

// Draws texts through TextRenderer into SDL textures, reads the pixels back and compares two
// drawings by width, height and bytes. A software renderer over a one-pixel surface takes the
// place of a window; SetUp makes it, and Draw points it at a texture of the text's size for as
// long as it reads. The tests of texts kept ahead look at no pixels: they call KeepAhead,
// RenderAheadOne and EndFrame by hand and judge by the returned flags and CachedCount.
struct Drawn {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // R, G, B, A row by row
    bool operator==(const Drawn&) const = default;
};

class TextRendererTest : public ::testing::Test {
protected:
    // Without a usable font the test is skipped before SDL_ttf is started or a renderer made,
    // which is why TearDown undoes things only when m_renderer is set.
    void SetUp() override {
        std::string error;
        const auto font = engine::window::FindFont(&error);
        if (!font) {
            GTEST_SKIP() << error;
        }
        m_font = *font;
        ASSERT_EQ(TTF_Init(), 0);
        m_target = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        ASSERT_NE(m_renderer, nullptr);
    }
    void TearDown() override {
        if (m_renderer != nullptr) {
            // The renderer draws into m_target, so it has to go before the surface.
            SDL_DestroyRenderer(m_renderer);
            SDL_FreeSurface(m_target);
            TTF_Quit();
        }
    }

    static TextLook Look(const std::string& text, int pixelSize, int outlinePixels) {
        TextLook look;
        look.text = text;
        look.color = {1, 0.9f, 0.2f, 1};
        look.pixelSize = pixelSize;
        look.outline = outlinePixels > 0;
        look.outlineColor = {0.1f, 0.1f, 0.3f, 1};
        // With no outline asked for, the look still carries a width of 1; `outline` alone says
        // that there is none.
        look.outlinePixels = outlinePixels > 0 ? outlinePixels : 1;
        return look;
    }

    // The text's texture as drawn by `texts`, read back pixel by pixel.
    Drawn Draw(TextRenderer& texts, const TextLook& look) {
        const TextImage* image = texts.Render(look);
        EXPECT_NE(image, nullptr) << look.text;
        if (image == nullptr) {
            return {};
        }
        Drawn drawn{image->width, image->height, {}};
        // The texture belongs to the renderer that made it: its pixels are read through it.
        SDL_Texture* target =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                              drawn.width, drawn.height);
        SDL_SetRenderTarget(m_renderer, target);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
        // With blending off, the copy puts the texture's own colour and alpha on the cleared
        // target. Blended, the colours would arrive already multiplied by their alpha.
        SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m_renderer, image->texture, nullptr, nullptr);
        // Four bytes a pixel without padding, as the pitch below says: a text of 10 by 4 pixels
        // takes 160 bytes.
        drawn.pixels.resize(static_cast<std::size_t>(drawn.width) * drawn.height * 4);
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, drawn.pixels.data(),
                             drawn.width * 4);
        // The texture is not destroyed here and may be drawn again, so it is left blending.
        SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_DestroyTexture(target);
        return drawn;
    }

    std::filesystem::path m_font;
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

TEST_F(TextRendererTest, ATextLooksTheSameAfterTextsOfOtherSizesAndOutlines) {
    const std::vector<TextLook> looks{Look("Score 4820", 28, 0), Look("最高 Best", 40, 3),
                                      Look("Max", 18, 2), Look("12", 64, 0),
                                      Look("Play again", 28, 2)};
    std::vector<Drawn> first;
    for (const TextLook& look : looks) {
        // A fresh renderer for each look, so no earlier text can have changed the font behind
        // these reference drawings.
        TextRenderer alone(m_renderer, m_font);
        first.push_back(Draw(alone, look));
    }
    // In the other order, so every text follows one of another size or outline.
    TextRenderer shared(m_renderer, m_font);
    // The test comes before the decrement, so the body sees 4 down to 0 and never a wrapped index.
    for (std::size_t i = looks.size(); i-- > 0;) {
        EXPECT_EQ(Draw(shared, looks[i]), first[i]) << looks[i].text;
    }
}

TEST_F(TextRendererTest, AFontStillBeingLookedUpIsWaitedForByTheFirstText) {
    TextRenderer searched(m_renderer, engine::window::FindFontInBackground());
    TextRenderer given(m_renderer, m_font);
    const TextLook look = Look("Hexmerge 中文", 30, 2);
    EXPECT_EQ(Draw(searched, look), Draw(given, look));
}

constexpr int kLongUnused = 200;  // frames: longer than any text stays unused
constexpr std::size_t kRoomy = 1 << 24;

TEST_F(TextRendererTest, TextsKeptAheadAreDrawnOneACallAndStayUndrawn) {
    TextRenderer texts(m_renderer, m_font);
    // Three looks are asked for, but the empty one gives nothing to draw: two calls draw, the
    // third finds no work, and the count ends at 2.
    texts.KeepAhead({Look("Guide", 30, 0), Look("", 30, 0), Look("Close", 24, 2)}, kRoomy);
    EXPECT_TRUE(texts.RenderAheadOne());
    EXPECT_EQ(texts.CachedCount(), 1u);
    EXPECT_TRUE(texts.RenderAheadOne());
    EXPECT_FALSE(texts.RenderAheadOne()) << "the empty text is no text";
    for (int frame = 0; frame < kLongUnused; ++frame) {
        texts.EndFrame();
    }
    EXPECT_EQ(texts.CachedCount(), 2u);

    // The new list replaces the old one: Close needs no second drawing, while Guide loses its hold
    // and may go.
    texts.KeepAhead({Look("Close", 24, 2)}, kRoomy);
    EXPECT_FALSE(texts.RenderAheadOne()) << "drawn already";
    for (int frame = 0; frame < kLongUnused; ++frame) {
        texts.EndFrame();
    }
    EXPECT_EQ(texts.CachedCount(), 1u) << "a text no longer asked for goes when unused";
}

TEST_F(TextRendererTest, TextsAreKeptAheadWithinTheirBudget) {
    TextRenderer texts(m_renderer, m_font);
    const TextImage* one = texts.Render(Look("Statistics", 30, 0));
    ASSERT_NE(one, nullptr);
    // The budget is the first text's size at four bytes a pixel, measured in a separate renderer
    // so that `ahead` starts with nothing cached.
    const std::size_t oneText = static_cast<std::size_t>(one->width) * one->height * 4;
    TextRenderer ahead(m_renderer, m_font);
    ahead.KeepAhead({Look("Statistics", 30, 0), Look("Chances", 30, 0)}, oneText);
    EXPECT_TRUE(ahead.RenderAheadOne());
    EXPECT_FALSE(ahead.RenderAheadOne()) << "the budget is spent";
    EXPECT_EQ(ahead.CachedCount(), 1u);
}

}  // namespace
