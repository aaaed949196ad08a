// Tests of the window game's options, its screenshot mode and its exit statuses.
#include "window/WindowCommandLine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"

namespace hexmerge::app {
namespace {

// Tests the command line at two levels. Parse puts a program name in front of a list of words and
// hands them straight to ParseWindowCommandLine; RunGame starts the built executable through a
// shell and gives back its exit status and output. Refused options come from a table of words and
// messages. The program tests keep their files in a temporary directory and judge a run by its
// status, its messages and the screenshot: its size, its pixels, or its absence after a failure.
std::optional<WindowCommandLine> Parse(std::vector<std::string> words, std::string* error) {
    // The name goes in before any pointer is taken, as inserting it later could move the strings
    // that argv points to.
    words.insert(words.begin(), "hexmerge");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    return ParseWindowCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(WindowCommandLineTest, ReadsEveryOption) {
    std::string error;
    // Flags and options with values share one call, so a value taken from the wrong word would
    // show in the fields checked below.
    const auto line = Parse({"--fullscreen", "--resources", "/r", "--prefs", ":memory:", "--seed",
                             "42", "--screenshot", "shot.png"},
                            &error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_TRUE(line->fullscreen);
    EXPECT_EQ(line->resources, "/r");
    EXPECT_EQ(line->prefs, ":memory:");
    EXPECT_EQ(line->seed, 42u);
    const auto sized = Parse({"--size", "1280x720"}, &error);
    ASSERT_TRUE(sized.has_value()) << error;
    EXPECT_EQ(sized->width, 1280);
    EXPECT_EQ(sized->height, 720);
    EXPECT_EQ(line->screenshot, "shot.png");
    EXPECT_FALSE(line->help);

    const auto windowed = Parse({"--fullscreen", "--windowed"}, &error);
    ASSERT_TRUE(windowed.has_value());
    EXPECT_FALSE(windowed->fullscreen) << "the last of the two wins";
    EXPECT_TRUE(Parse({"--help"}, &error)->help);
    // The two spellings are mixed, so the later 43 has to replace 42 although one is joined with =
    // and the other is a word of its own.
    const auto joined = Parse({"--seed=42", "--prefs=a=b.sqlite3", "--seed", "43"}, &error);
    ASSERT_TRUE(joined.has_value()) << error;
    EXPECT_EQ(joined->seed, 43u) << "the last value wins";
    EXPECT_EQ(joined->prefs, "a=b.sqlite3") << "only the first = separates the value";
    // With no words only the program name is passed, so this and the first renderer check below
    // show the defaults.
    EXPECT_TRUE(Parse({}, &error)->screenshot.empty());

    using engine::window::RendererChoice;
    EXPECT_EQ(Parse({}, &error)->renderer, RendererChoice::Automatic);
    EXPECT_EQ(Parse({"--renderer", "software"}, &error)->renderer, RendererChoice::Software);
    EXPECT_EQ(Parse({"--renderer=accelerated"}, &error)->renderer, RendererChoice::Accelerated);
}

// One refused command line. `name` becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct BadCase {
    const char* name;
    std::vector<std::string> words;
    const char* error;
};

class WindowCommandLineBadTest : public ::testing::TestWithParam<BadCase> {};

// The message is compared whole, so a change of wording in the parser has to be made in the table
// too.
TEST_P(WindowCommandLineBadTest, ABadOptionIsNamed) {
    std::string error;
    EXPECT_FALSE(Parse(GetParam().words, &error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

// The seed cases sit at the edges of an unsigned 32-bit number: 4294967295 is the largest, so
// 4294967296 is the first one refused for its size. A following option is not taken as the value
// of --screenshot, whereas -1 does reach --seed and is refused there as out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLineBadTest,
    ::testing::Values(BadCase{"Unknown", {"--bogus"}, "unknown option --bogus"},
                      BadCase{"MissingValue", {"--screenshot"}, "--screenshot needs a value"},
                      BadCase{"EmptyValue", {"--resources", ""}, "--resources needs a value"},
                      BadCase{"EmptyJoinedValue", {"--prefs="}, "--prefs needs a value"},
                      BadCase{"UnknownWithValue", {"--bogus=3"}, "unknown option --bogus"},
                      BadCase{
                          "ValueOnAFlag", {"--fullscreen=1"}, "--fullscreen takes no value, not 1"},
                      BadCase{"Stray", {"shot.png"}, "unexpected argument shot.png"},
                      BadCase{"ValueMissingBeforeOption",
                              {"--screenshot", "--fullscreen"},
                              "--screenshot needs a value"},
                      BadCase{"NegativeSeed",
                              {"--seed", "-1"},
                              "--seed takes a whole number from 0 to 4294967295, not -1"},
                      BadCase{"SeedTooLarge",
                              {"--seed", "4294967296"},
                              "--seed takes a whole number from 0 to 4294967295, not 4294967296"},
                      BadCase{"SeedNotANumber",
                              {"--seed", "7x"},
                              "--seed takes a whole number from 0 to 4294967295, not 7x"},
                      BadCase{"SizeWithoutHeight",
                              {"--size", "1280"},
                              "--size takes WIDTHxHEIGHT in pixels, such as 1280x720, not 1280"},
                      BadCase{"UnknownRenderer",
                              {"--renderer=gpu"},
                              "--renderer takes software or accelerated, not gpu"},
                      BadCase{"SizeOfZero",
                              {"--size", "0x720"},
                              "--size takes WIDTHxHEIGHT in pixels, such as 1280x720, not 0x720"}),
    [](const auto& test) { return std::string(test.param.name); });

// Runs the game's executable with the dummy video driver (and `environment`, NAME=VALUE pairs);
// answers its exit status and output.
int RunGame(const std::string& arguments, std::string* output,
            const std::string& environment = "") {
    // The assignments before the program's path hold for this one run only. Error output joins the
    // same pipe, so messages can be looked for in `output`. The shell splits the line at spaces,
    // so a path passed in must contain none.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + environment + " " +
                                HEXMERGE_WINDOW_GAME_PATH + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[512];
    // A line longer than 511 characters arrives in pieces, which appending joins again. Text is
    // added to `output`, never replacing it, so callers clear it between runs. Reading to the end
    // before closing also keeps the program from stalling on a full pipe.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        *output += buffer;
    }
    // pclose waits for the shell and answers a wait status, from which the exit code has to be
    // unpacked. A shell ended by a signal has no such code and gives -1, which matches none of the
    // expected 0, 1 and 2.
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowGameProgramTest, TheScreenshotIsThePictureOfTheScreenAtRest) {
    engine_test::TempDir dir;
    const std::string shot = (dir.Path() / "shot.png").string();
    std::string output;
    ASSERT_EQ(RunGame(std::string("--prefs :memory: --seed 7 --resources ") +
                          HEXMERGE_TEST_RESOURCES + " --screenshot " + shot,
                      &output),
              0)
        << output;
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    // At rest the loading screen has gone: its flat colour no longer covers the middle.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Counts the samples that differ from the top left one, not the number of different colours. A
    // step of 8 takes 68 by 120 points from 540 by 960 pixels, 8160 in all, of which more than 100
    // must differ.
    int distinct = 0;
    std::uint32_t first = 0;
    for (int y = 0; y < rgba->h; y += 8) {
        for (int x = 0; x < rgba->w; x += 8) {
            std::uint32_t value = 0;
            // Rows are found by the pitch, since a row may be longer in memory than its pixels.
            // memcpy reads the four bytes as one number without any demand on alignment.
            std::memcpy(&value, pixels + y * rgba->pitch + 4 * x, 4);
            if (x == 0 && y == 0) {
                first = value;
            }
            distinct += value != first ? 1 : 0;
        }
    }
    EXPECT_GT(distinct, 100);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
}

// The test resources with a margins picture of one flat colour.
std::filesystem::path ResourcesWithMargins(const std::filesystem::path& dir, SDL_Color colour) {
    const std::filesystem::path root = dir / "resources";
    // The picture is added to a copy, so the resources shared with the other tests stay as they
    // are.
    std::filesystem::copy(HEXMERGE_TEST_RESOURCES, root, std::filesystem::copy_options::recursive);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 9, 32, SDL_PIXELFORMAT_RGBA32);
    // A flat colour stays the same however the picture is scaled or cropped, which is what lets
    // MarginRedAt ask for exact values.
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, colour.r, colour.g, colour.b, 255));
    // Accepts folders that the copy already brought along and makes those that are absent.
    std::filesystem::create_directories(root / "Texture_Game" / "UI");
    IMG_SavePNG(picture, (root / "Texture_Game" / "UI" / "Margins.png").string().c_str());
    SDL_FreeSurface(picture);
    return root;
}

// Whether the pixel is the margins picture's red.
bool MarginRedAt(const SDL_Surface* rgba, int x, int y) {
    const auto* pixel = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x;
    // Expects an RGBA32 surface, red first; alpha is not looked at. The 250 has to match the
    // colour handed to ResourcesWithMargins.
    return pixel[0] == 250 && pixel[1] == 0 && pixel[2] == 0;
}

TEST(WindowGameProgramTest, AWideWindowShowsTheMarginsPictureAndASmallOneIsHeldReadable) {
    engine_test::TempDir dir;
    const std::filesystem::path resources = ResourcesWithMargins(dir.Path(), {250, 0, 0, 255});
    struct SizeCase {
        const char* asked;
        int width;
        int height;
    };
    // 416 x 739 keeps a cell's bonus text, the smallest a player reads, 10 pixels high.
    for (const SizeCase& c : {SizeCase{"1200x800", 1200, 800}, SizeCase{"100x100", 416, 739}}) {
        const std::string shot = (dir.Path() / (std::string(c.asked) + ".png")).string();
        std::string output;
        ASSERT_EQ(RunGame("--prefs :memory: --seed 7 --resources " + resources.string() +
                              " --size " + c.asked + " --screenshot " + shot,
                          &output),
                  0)
            << output;
        SDL_Surface* picture = IMG_Load(shot.c_str());
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        // The converted surface has pixels of its own, so the loaded one can go before an
        // assertion that may leave the test.
        SDL_FreeSurface(picture);
        ASSERT_NE(rgba, nullptr);
        EXPECT_EQ(rgba->w, c.width) << c.asked;
        EXPECT_EQ(rgba->h, c.height) << c.asked;
        // Only the wide case has margins at the sides. Fitted to a height of 800, a 540 by 960
        // design is 450 pixels wide and leaves 750 over, 375 a side when centred, so columns 3 and
        // 1196 lie in the margins and column 600 in the design.
        if (rgba->w > rgba->h) {
            EXPECT_TRUE(MarginRedAt(rgba, 3, rgba->h / 2)) << "the margin shows the picture";
            EXPECT_TRUE(MarginRedAt(rgba, rgba->w - 4, 3));
            EXPECT_FALSE(MarginRedAt(rgba, rgba->w / 2, rgba->h / 2)) << "the design lies over it";
        }
        SDL_FreeSurface(rgba);
    }
}

TEST(WindowGameProgramTest, ProblemsAreReportedWithAStatus) {
    engine_test::TempDir dir;
    const std::filesystem::path blocker = dir.Path() / "file";
    // Nothing can be created below an ordinary file, even by root, so this failure does not depend
    // on who runs the tests.
    std::ofstream(blocker) << "not a directory";
    std::string output;
    EXPECT_EQ(RunGame("--prefs " + (blocker / "prefs.sqlite3").string() + " --screenshot " +
                          (dir.Path() / "x.png").string(),
                      &output),
              1);
    EXPECT_NE(output.find("hexmerge: "), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.png"));

    // A picture that cannot be written is a failure, also when only the flush finds out.
    for (const std::string& unwritable : {std::string("/dev/full"), (blocker / "x.png").string()}) {
        output.clear();
        EXPECT_EQ(RunGame(std::string("--prefs :memory: --resources ") + HEXMERGE_TEST_RESOURCES +
                              " --screenshot " + unwritable,
                          &output),
                  1)
            << unwritable;
        EXPECT_NE(output.find("cannot write " + unwritable), std::string::npos) << output;
    }

    // Without a suitable font the game says which package to install and stops, though the
    // font is looked up while the window opens and the scene is built.
    const std::filesystem::path noFonts = dir.Path() / "fonts.conf";
    // This font configuration names the temporary directory as its only font folder. It holds no
    // fonts, so the lookup finds none whatever the machine has installed.
    std::ofstream(noFonts) << "<?xml version=\"1.0\"?><fontconfig><dir>" << dir.Path().string()
                           << "</dir><cachedir>" << (dir.Path() / "cache").string()
                           << "</cachedir></fontconfig>";
    output.clear();
    EXPECT_EQ(RunGame(std::string("--prefs :memory: --resources ") + HEXMERGE_TEST_RESOURCES +
                          " --screenshot " + (dir.Path() / "x.png").string(),
                      &output, "FONTCONFIG_FILE=" + noFonts.string()),
              1);
    EXPECT_NE(output.find("hexmerge: no font with Chinese and Latin letters is installed; "
                          "install the Debian package fonts-wqy-microhei"),
              std::string::npos)
        << output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.png"));

    output.clear();
    // A command line that is not understood ends in 2 and also prints the usage, apart from the 1
    // of a run that failed later.
    EXPECT_EQ(RunGame("--no-such-option", &output), 2);
    EXPECT_NE(output.find("unknown option --no-such-option"), std::string::npos) << output;
    EXPECT_NE(output.find("usage: hexmerge"), std::string::npos);

    output.clear();
    EXPECT_EQ(RunGame("--help", &output), 0);
    EXPECT_NE(output.find("--screenshot FILE"), std::string::npos);
}

}  // namespace
}  // namespace hexmerge::app
