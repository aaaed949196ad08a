// Tests of the piece and buff sprites: their paths, kept per kind and level, missing ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/AssetPool.h"
#include "board/PieceData.h"
#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace hexmerge {
namespace {

// Fills only the fields set below, so a test can pair any kind and level with any path without
// reading the piece table.
PieceData Row(PieceType type, int level, const std::string& ico, const std::string& backGround) {
    PieceData row;
    row.m_type = type;
    row.m_level = level;
    row.m_icon = ico;
    row.m_background = backGround;
    return row;
}

// Both caches are emptied before and after every test, because they are process-wide: a sprite, or
// a remembered miss, from one test would otherwise answer in the next.
class AssetPoolTest : public testing::Test {
protected:
    void SetUp() override {
        Forget();
        // TearDown does not put the root back, so each test has to start by setting it; the last
        // test here moves it to a temporary directory.
        engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
    }
    void TearDown() override { Forget(); }

    // The pool holds the resource loader's sprites, so both caches go together.
    static void Forget() {
        AssetPool::Reset();
        engine::Resources::Instance().ClearCache();
    }

    AssetPool& Pool() { return AssetPool::Instance(); }
};

TEST_F(AssetPoolTest, SpritesComeFromTheirFixedPathsAndAreKept) {
    const PieceData glint = Row(PieceType::Basics, 1, "Basics/b1", "bg_basics");

    const engine::Sprite* icon = Pool().GetPieceIcon(glint);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->path, "Texture_Game/Icon/Basics/b1");
    // Comparing pointers rather than paths shows that the second call returns the very same sprite
    // object.
    EXPECT_EQ(Pool().GetPieceIcon(glint), icon);
    EXPECT_EQ(glint.IconSprite(), icon);

    const engine::Sprite* backGround = Pool().GetPieceBackground(glint);
    ASSERT_NE(backGround, nullptr);
    EXPECT_EQ(backGround->path, "Texture_Game/BackGround/bg_basics");
    EXPECT_EQ(glint.BackgroundSprite(), backGround);

    const engine::Sprite* trap = Pool().GetBuffIcon("trap");
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->path, "Texture_Game/Icon/Buff/trap");
    EXPECT_EQ(Pool().GetBuffIcon("trap"), trap);
}

TEST_F(AssetPoolTest, IconsAreKeptByKindAndLevel) {
    const engine::Sprite* first = Pool().GetPieceIcon(Row(PieceType::Basics, 1, "Basics/b1", ""));
    ASSERT_NE(first, nullptr);
    // A row of the same kind and level is the same piece, so its icon is not looked up again.
    EXPECT_EQ(Pool().GetPieceIcon(Row(PieceType::Basics, 1, "Basics/missing", "")), first);
    // These two rows each differ from the first in one part of the key, level or kind. Their bad
    // path is therefore really looked up and gives null; a key lacking either part would return
    // `first`.
    EXPECT_EQ(Pool().GetPieceIcon(Row(PieceType::Basics, 2, "Basics/missing", "")), nullptr);
    EXPECT_EQ(Pool().GetPieceIcon(Row(PieceType::Tomb, 1, "Basics/missing", "")), nullptr);
}

TEST_F(AssetPoolTest, MissingSpriteIsRememberedWithoutLogAndNotRetried) {
    engine_test::TempDir root;
    engine::Resources::Instance().SetRoot(root.Path());
    int logged = 0;
    const auto token = engine::Log::Instance().OnMessage.Add(
        [&](const std::string&, engine::LogKind) { ++logged; });

    const PieceData late = Row(PieceType::Stone, 1, "Stone/rock", "bg_stone");
    // One miss through each of the three lookups: piece icon, piece background and buff icon.
    EXPECT_EQ(Pool().GetPieceIcon(late), nullptr);
    EXPECT_EQ(Pool().GetPieceBackground(late), nullptr);
    EXPECT_EQ(Pool().GetBuffIcon("trap"), nullptr);
    EXPECT_EQ(logged, 0);

    // The images turn up afterwards; the loader would find them now, the pool does not look.
    const std::filesystem::path png =
        std::filesystem::path(HEXMERGE_TEST_RESOURCES) / "Texture_Game/Icon/Basics/b1.png";
    for (const char* path :
         {"Texture_Game/Icon/Stone/rock.png", "Texture_Game/BackGround/bg_stone.png",
          "Texture_Game/Icon/Buff/trap.png"}) {
        // The same image serves for all three, since only its presence at the path matters. The
        // folders must exist before copy_file can write into them.
        std::filesystem::create_directories((root.Path() / path).parent_path());
        std::filesystem::copy_file(png, root.Path() / path);
    }
    // Only the loader's cache is emptied, not the pool. The load below proves that the file can be
    // found, so the nulls after it can only be the pool's remembered misses.
    engine::Resources::Instance().ClearCache();
    ASSERT_NE(engine::Resources::Instance().LoadSprite("Texture_Game/Icon/Stone/rock"), nullptr);

    EXPECT_EQ(Pool().GetPieceIcon(late), nullptr);
    EXPECT_EQ(Pool().GetPieceBackground(late), nullptr);
    EXPECT_EQ(Pool().GetBuffIcon("trap"), nullptr);
    engine::Log::Instance().OnMessage.Remove(token);
}

}  // namespace
}  // namespace hexmerge
