// Tests of choosing the font: the preferred one, fonts in subfolders, and none at all.
#include "engine/window/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"

namespace engine::window {
namespace {

namespace fs = std::filesystem;

const fs::path kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const fs::path kLatinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The two literals join into one string, and the test compares the whole of it, so any change of
// wording has to be made here too.
constexpr const char* kNoFontError =
    "no font with Chinese and Latin letters is installed; install the Debian package "
    "fonts-wqy-microhei (or fonts-noto-cjk)";

// Throws if the font is missing or the target file already exists, so the tests check that the
// fonts are installed first and copy into a fresh directory.
void CopyInto(const fs::path& dir, const fs::path& font) {
    fs::create_directories(dir);
    fs::copy_file(font, dir / font.filename());
}

struct NoFontCase {
    const char* what;
    std::vector<fs::path> fonts;  // copied into the font directory
    // When false, `fonts` must be empty and `notAFont` false, since CopyInto would create the
    // directory that is meant to be missing.
    bool directoryExists;
    bool notAFont;  // a file with a font's name but not a font's content
};

TEST(FontLookupTest, WithoutASuitableFontTheErrorNamesThePackageToInstall) {
    const NoFontCase cases[] = {
        {"an empty font directory", {}, true, false},
        {"a font directory that does not exist", {}, false, false},
        {"a file that only looks like a font", {}, true, true},
        {"Latin fonts only", {kLatinOnly}, true, false},
    };
    for (const NoFontCase& c : cases) {
        // A missing font counts as a failure here, not as a skip, and the loop goes on so that the
        // other cases still run.
        if (!c.fonts.empty() && !fs::exists(c.fonts.front())) {
            ADD_FAILURE() << c.fonts.front() << " is needed for the case of " << c.what;
            continue;
        }
        // Made anew for each case, so that no file from one case can be found by the next.
        engine_test::TempDir temp;
        const fs::path dir = c.directoryExists ? temp / "fonts" : temp / "missing";
        if (c.directoryExists) {
            fs::create_directories(dir / "sub");
        }
        for (const fs::path& font : c.fonts) {
            CopyInto(dir / "sub", font);
        }
        if (c.notAFont) {
            // The temporary stream is closed at the end of this statement, so the content is on
            // disk before the search starts.
            std::ofstream(dir / "wqy-microhei.ttc") << "not a font";
        }
        std::string error;
        EXPECT_EQ(FindFont({dir}, &error), std::nullopt) << c.what;
        EXPECT_EQ(error, kNoFontError) << c.what;
        // The error text is optional: passing null must give the same answer.
        EXPECT_EQ(FindFont({dir}, nullptr), std::nullopt) << c.what << ", without an error text";
    }
}

TEST(FontLookupTest, TheChineseAndLatinFontIsFoundAmongOthersInSubdirectories) {
    if (!fs::exists(kMicroHei) || !fs::exists(kLatinOnly)) {
        GTEST_SKIP() << "needs the Debian packages fonts-wqy-microhei and fonts-dejavu-core";
    }
    engine_test::TempDir temp;
    CopyInto(temp / "fonts" / "latin", kLatinOnly);
    CopyInto(temp / "fonts" / "cjk" / "wqy", kMicroHei);
    // A marker text, which shows below that a successful search doesn't write to the error at all,
    // not even to clear it.
    std::string error = "untouched";

    // The first directory doesn't exist, so the search has to go on to the second. There it must
    // pass over the Latin font and go two levels down, and it answers the path of the copy, not of
    // the installed file.
    EXPECT_EQ(FindFont({temp / "elsewhere", temp / "fonts"}, &error),
              temp / "fonts" / "cjk" / "wqy" / kMicroHei.filename());
    EXPECT_EQ(error, "untouched") << "a font was found, so there is no error to tell";
}

TEST(FontLookupTest, TheSystemLookupPrefersWenQuanYiMicroHei) {
    if (!fs::exists(kMicroHei)) {
        GTEST_SKIP() << "needs the Debian package fonts-wqy-microhei";
    }
    std::string error;
    // This overload takes no directories, so the answer is the installed file itself; the error
    // text explains a failure.
    EXPECT_EQ(FindFont(&error), kMicroHei) << error;
}

TEST(FontLookupTest, TheLookupInTheBackgroundGivesTheSameFont) {
    if (!fs::exists(kMicroHei)) {
        GTEST_SKIP() << "needs the Debian package fonts-wqy-microhei";
    }
    // A shared future can be read many times, as the checks below do; get() on a plain future
    // works only once. The first get() waits until the search has ended.
    const std::shared_future<FontFound> search = FindFontInBackground();
    EXPECT_EQ(search.get().file, kMicroHei) << search.get().error;
    EXPECT_EQ(search.get().error, "");
}

}  // namespace
}  // namespace engine::window
