// Checks which file and which size the window keeps each picture at, for the window's pixel scale.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/window/PictureRead.h"
#include "engine/window/SpriteCache.h"

namespace {

using engine::window::PictureRead;
using engine::window::SpriteCache;

// Checks which file SpriteCache takes a picture from, at what size it keeps it and when it lets it
// go. The tests write pictures of known size and red value, with a different red in the half-size
// copy, so the texture's size and the red drawn from it tell which file was used and whether it
// was reduced. Others hand the cache a PictureRead through Adopt, in place of its own reading. The
// last ones count frames with EndFrame to see unused pictures and surplus scaled copies dropped.
// Drawing goes to a 16 x 16 surface in memory.
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        ASSERT_NE(m_renderer, nullptr);
        m_cache = std::make_unique<SpriteCache>(m_renderer);
    }
    void TearDown() override {
        // The cache's textures belong to the renderer, so the cache must go first, and the surface
        // the renderer draws into goes last.
        m_cache.reset();
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_target);
    }

    // A picture of one colour and size, as a sprite of that file.
    engine::Sprite WritePicture(const std::string& name, int width, int height, Uint8 red) {
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, red, 0, 0, 255));
        const std::filesystem::path file = m_dir / name;
        EXPECT_EQ(IMG_SavePNG(picture, file.string().c_str()), 0);
        SDL_FreeSurface(picture);
        // Carries the file's own size as the design size. Tests that need a picture to count as
        // larger overwrite these fields, and for a half-size copy the returned sprite is ignored,
        // as the file alone matters.
        engine::Sprite sprite;
        sprite.file = file;
        sprite.width = width;
        sprite.height = height;
        return sprite;
    }

    Size TextureSize(const engine::Sprite& sprite) {
        Size size;
        SDL_QueryTexture(m_cache->Texture(sprite), nullptr, nullptr, &size.width, &size.height);
        return size;
    }

    // The red of the picture as the cache draws it.
    int DrawnRed(const engine::Sprite& sprite) {
        // Without rectangles the texture is stretched over the whole target, so reading the first
        // pixel is enough for a picture of one colour.
        SDL_RenderCopy(m_renderer, m_cache->Texture(sprite), nullptr, nullptr);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(*static_cast<Uint32*>(m_target->pixels), m_target->format, &r, &g, &b);
        return r;
    }

    engine_test::TempDir m_dir;
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SpriteCache> m_cache;
};

TEST_F(SpriteCacheTest, AWindowAtHalfScaleReadsTheHalfSizeCopy) {
    const engine::Sprite big = WritePicture("Big.png", 8, 4, 200);
    WritePicture("Big@0.5x.png", 4, 2, 100);
    // At this scale 8 x 4 needs 4 x 2 pixels, exactly what the copy holds, so it serves without
    // any reduction.
    m_cache->SetPixelScale(0.5f);
    EXPECT_EQ(TextureSize(big), (Size{4, 2}));
    EXPECT_EQ(DrawnRed(big), 100);
}

TEST_F(SpriteCacheTest, AWindowThatNeedsMorePixelsReadsTheFullPicture) {
    const engine::Sprite big = WritePicture("Big.png", 8, 4, 200);
    WritePicture("Big@0.5x.png", 4, 2, 100);
    m_cache->SetPixelScale(0.5f);
    EXPECT_EQ(DrawnRed(big), 100);
    // The picture was already kept at 4 x 2. The larger scale must make the cache read again, or
    // the small one would be drawn enlarged.
    m_cache->SetPixelScale(1);
    EXPECT_EQ(TextureSize(big), (Size{8, 4}));
    EXPECT_EQ(DrawnRed(big), 200);
}

TEST_F(SpriteCacheTest, APictureLargerThanTheWindowNeedsIsReducedOnce) {
    const engine::Sprite big = WritePicture("Big.png", 8, 4, 200);
    WritePicture("Big@0.5x.png", 4, 2, 100);
    const engine::Sprite plain = WritePicture("Plain.png", 8, 4, 50);
    // Needs 6 x 3 pixels, more than the 4 x 2 copy has, so the full picture is read and reduced,
    // as its red of 200 shows.
    m_cache->SetPixelScale(0.75f);
    EXPECT_EQ(TextureSize(big), (Size{6, 3}));
    EXPECT_EQ(DrawnRed(big), 200);
    // Needs 2 x 1 pixels. The copy is large enough for that and is the one reduced, while the
    // picture without a copy is reduced from its full size.
    m_cache->SetPixelScale(0.25f);
    EXPECT_EQ(TextureSize(big), (Size{2, 1}));
    EXPECT_EQ(DrawnRed(big), 100);
    EXPECT_EQ(TextureSize(plain), (Size{2, 1}));
    EXPECT_EQ(DrawnRed(plain), 50);
}

TEST_F(SpriteCacheTest, APictureIsNeverEnlarged) {
    const engine::Sprite small = WritePicture("Small.png", 4, 2, 200);
    m_cache->SetPixelScale(2);
    EXPECT_EQ(TextureSize(small), (Size{4, 2}));
}

TEST_F(SpriteCacheTest, TheKeptFileIsTheHalfSizeCopyOnlyWhereOneServes) {
    const engine::Sprite big = WritePicture("Big.png", 8, 4, 200);
    WritePicture("Big@0.5x.png", 4, 2, 100);
    const engine::Sprite plain = WritePicture("Plain.png", 8, 4, 50);
    EXPECT_EQ(SpriteCache::KeptFile(big.file, 0.5f), (m_dir / "Big@0.5x.png").string());
    EXPECT_EQ(SpriteCache::KeptFile(big.file, 0.75f), big.file.string());
    EXPECT_EQ(SpriteCache::KeptFile(plain.file, 0.5f), plain.file.string());
}

// The file is written anew after the read has ended: a drawing of the old pixels shows that the
// cache took them from the read, not from the file.
TEST_F(SpriteCacheTest, APictureReadOnAnotherThreadIsDrawnFromThatRead) {
    const engine::Sprite big = WritePicture("Big.png", 8, 4, 200);
    WritePicture("Big@0.5x.png", 4, 2, 100);
    m_cache->SetPixelScale(0.5f);
    PictureRead read(SpriteCache::KeptFile(big.file, 0.5f));
    // The read has to be over before the file is replaced, otherwise it might pick up the new red
    // of 30 and the test would prove nothing.
    read.Wait();
    WritePicture("Big@0.5x.png", 4, 2, 30);
    // The read is filed under the sprite's own path, although its pixels come from the half-size
    // copy.
    m_cache->Adopt(big.file, std::move(read));
    EXPECT_EQ(DrawnRed(big), 100);
    EXPECT_EQ(TextureSize(big), (Size{4, 2}));
    // Changing the scale and back makes the cache give up what it kept, so the next drawing needs
    // a fresh read of the file.
    m_cache->SetPixelScale(1);
    m_cache->SetPixelScale(0.5f);
    EXPECT_EQ(DrawnRed(big), 30) << "read once: a later reading reads the file";
}

struct HeldRead {
    const char* name;
    bool halfSizeCopy;  // else the full picture is reduced to the kept size
};

class SpriteCacheHeldReadTest : public SpriteCacheTest,
                                public ::testing::WithParamInterface<HeldRead> {};

// The read is held until well after the picture is first asked for, so the cache makes its
// texture while it waits: the picture must show as from any other read, half transparent over
// the blue already drawn, at the size kept.
TEST_P(SpriteCacheHeldReadTest, APictureStillBeingReadWhenFirstDrawnShowsAsAnyOther) {
    // Written by hand because WritePicture makes opaque pictures and this test needs an alpha of
    // 128 to see the blending.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 0, 0, 128));
    const std::filesystem::path file = m_dir / "Big.png";
    ASSERT_EQ(IMG_SavePNG(picture, file.string().c_str()), 0);
    if (GetParam().halfSizeCopy) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(half, nullptr, SDL_MapRGBA(half->format, 200, 0, 0, 128));
        ASSERT_EQ(IMG_SavePNG(half, (m_dir / "Big@0.5x.png").string().c_str()), 0);
        SDL_FreeSurface(half);
    }
    SDL_FreeSurface(picture);
    engine::Sprite big;
    big.file = file;
    big.width = 8;
    big.height = 4;
    m_cache->SetPixelScale(0.5f);

    std::promise<void> release;
    // The future is what holds the read back: it goes on once the promise is fulfilled.
    m_cache->Adopt(
        big.file, PictureRead(SpriteCache::KeptFile(big.file, 0.5f), release.get_future().share()));
    // The release has to come from another thread, since this one is then inside the cache asking
    // for the texture and could not give it while waiting there.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 255, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_cache->Texture(big), nullptr, nullptr);
    // The thread uses the promise by reference, so it must have ended before the promise goes out
    // of scope.
    releaser.join();

    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(*static_cast<Uint32*>(m_target->pixels), m_target->format, &r, &g, &b);
    // Blending gives 200 * 128 / 255, about 100, for red and 255 * 127 / 255 = 127 for the blue
    // beneath. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(r, 100, 2);
    EXPECT_NEAR(b, 127, 2);
    EXPECT_EQ(TextureSize(big), (Size{4, 2}));
    // All pixels share one alpha, so reducing the picture must leave it at exactly 128. If the
    // cache knows no alpha, the 0 put in its place fails the check.
    EXPECT_EQ(m_cache->AlphaAt(big, {0.5f, 0.5f}).value_or(0), 128.0f / 255.0f);
}

INSTANTIATE_TEST_SUITE_P(Reads, SpriteCacheHeldReadTest,
                         ::testing::Values(HeldRead{"FromTheHalfSizeCopy", true},
                                           HeldRead{"ReducedFromTheFullPicture", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteCacheTest, APictureReadForAnotherScaleIsNotUsed) {
    const engine::Sprite big = WritePicture("Big.png", 8, 4, 200);
    WritePicture("Big@0.5x.png", 4, 2, 100);
    m_cache->SetPixelScale(0.5f);
    // At scale 1 the kept file is the full picture, while the cache at 0.5 wants the copy. A red
    // of 200 would mean that the unsuitable read had been used.
    PictureRead read(SpriteCache::KeptFile(big.file, 1));
    read.Wait();
    m_cache->Adopt(big.file, std::move(read));
    EXPECT_EQ(DrawnRed(big), 100);
}

TEST_F(SpriteCacheTest, APictureThatCannotBeReadOnAnotherThreadIsSaidOnTheWindowsThread) {
    // The error is expected, so it is kept off stderr and collected through the handler below.
    engine::Log::Instance().SetMirrorToStderr(false);
    std::string said;
    // The handler writes to a local string by reference, so it must not be called once this test
    // is over.
    engine::Log::Instance().OnMessage.Add(
        [&said](const std::string& text, engine::LogKind) { said += text; });
    engine::Sprite missing;
    missing.file = m_dir / "Missing.png";
    m_cache->SetPixelScale(1);
    // Adopting a read that fails is allowed. The failure comes out as a null texture when the
    // picture is asked for, with the message logged by then.
    m_cache->Adopt(missing.file, PictureRead(missing.file.string()));
    EXPECT_EQ(m_cache->Texture(missing), nullptr);
    EXPECT_NE(said.find("cannot read the image " + missing.file.string()), std::string::npos)
        << said;
    engine::Log::Instance().Reset();
}

// At this pixel scale the design covers 10 x 19 whole pixels: copies may hold 190 pixels.
constexpr float kTinyScale = 0.01f;
constexpr int kLongUnused = 200;  // frames: longer than any picture stays unused

TEST_F(SpriteCacheTest, APictureAsLargeAsTheWindowGoesOnceItIsNoLongerDrawn) {
    // The file is a tenth of the design's size to keep the test quick. The size set on the sprite
    // below is what makes it count as a picture that fills the window.
    engine::Sprite screen = WritePicture("Screen.png", 108, 192, 200);
    screen.width = 1080;  // the design's size
    screen.height = 1920;
    const engine::Sprite icon = WritePicture("Icon.png", 64, 64, 100);
    m_cache->SetPixelScale(kTinyScale);
    ASSERT_NE(m_cache->Texture(screen), nullptr);
    ASSERT_NE(m_cache->Texture(icon), nullptr);
    // Neither picture is asked for in these frames, so both go unused equally long and their size
    // is what decides which one is dropped.
    for (int frame = 0; frame < kLongUnused; ++frame) {
        m_cache->EndFrame();
    }
    EXPECT_EQ(m_cache->LoadedCount(), 1u) << "the icon stays";
    EXPECT_EQ(DrawnRed(screen), 200) << "read again when drawn again";
}

TEST_F(SpriteCacheTest, APictureAsLargeAsTheWindowStaysWhileItIsDrawn) {
    engine::Sprite screen = WritePicture("Screen.png", 108, 192, 200);
    screen.width = 1080;
    screen.height = 1920;
    m_cache->SetPixelScale(kTinyScale);
    for (int frame = 0; frame < kLongUnused; ++frame) {
        // Asking for the texture counts as use, so the picture's unused time starts over in each
        // frame.
        ASSERT_NE(m_cache->Texture(screen), nullptr);
        m_cache->EndFrame();
    }
    EXPECT_EQ(m_cache->LoadedCount(), 1u);
}

TEST_F(SpriteCacheTest, APictureAsLargeAsTheWindowStaysWhileItIsInTheFrameUndrawn) {
    engine::Sprite screen = WritePicture("Screen.png", 108, 192, 200);
    screen.width = 1080;
    screen.height = 1920;
    const engine::Sprite unread = WritePicture("Unread.png", 108, 192, 100);
    m_cache->SetPixelScale(kTinyScale);
    ASSERT_NE(m_cache->Texture(screen), nullptr);
    for (int frame = 0; frame < kLongUnused; ++frame) {
        m_cache->MarkShown(screen);  // other areas change; the picture's does not
        // Marking a picture as shown must not load it: a count of 2 at the end would mean that
        // this one had been read.
        m_cache->MarkShown(unread);
        m_cache->EndFrame();
    }
    EXPECT_EQ(m_cache->LoadedCount(), 1u) << "kept, and the picture not read yet still unread";
}

TEST_F(SpriteCacheTest, ScaledCopiesBeyondTheWindowsPixelsGoTheLeastRecentlyUsedFirst) {
    const engine::Sprite icon = WritePicture("Icon.png", 100, 100, 100);  // kept at 1 x 1
    m_cache->SetPixelScale(kTinyScale);
    // Copies of 64, 72 and 56 pixels: the third is one too many.
    const int heights[] = {8, 9, 7};
    for (const int height : heights) {
        for (int frame = 0; frame < 2; ++frame) {  // a copy is made when asked for again
            m_cache->Scaled(icon, false, 8, height);
            m_cache->EndFrame();
        }
    }
    // The copies of 64 and 72 pixels make 136. Adding 56 gives 192, which is over 190, so the 8 x
    // 8 one used longest ago goes and 128 remain.
    EXPECT_NE(m_cache->Scaled(icon, false, 8, 7), nullptr);
    EXPECT_NE(m_cache->Scaled(icon, false, 8, 9), nullptr);
    // Asked for once, as a second request would make the copy anew and hide that it had been
    // dropped.
    EXPECT_EQ(m_cache->Scaled(icon, false, 8, 8), nullptr) << "the oldest went";
}

}  // namespace
