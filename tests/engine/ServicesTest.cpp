// Tests of the engine services: the random source, log, clock, XML reader and resources.
#include <gtest/gtest.h>

#include <chrono>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/xml/Xml.h"

namespace {

using engine::Random;

// ---------------------------------------------------------------------------------------------
// Random

struct RangeCase {
    // Lowest value a draw may give; it is part of the range.
    int min;
    // First value past the range, so a draw may reach max - 1 but not max.
    int max;
};

class RandomRangeTest : public testing::TestWithParam<RangeCase> {};

// The seed is the same for each pair, so a failure repeats on the next run. ASSERT rather than
// EXPECT stops at the first value out of bounds instead of printing up to 2000 failures.
TEST_P(RandomRangeTest, StaysInsideTheHalfOpenRange) {
    const auto [min, max] = GetParam();
    Random random;
    random.Seed(7);
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
    }
}

// The pairs cover a range with a single possible value ({0, 1} can give nothing but 0), one that
// crosses zero, and three-value ranges at both ends of int. {INT_MIN, INT_MAX} has a width of
// 4294967295 with a 32-bit int, so max - min computed in int would overflow.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{-5, 5},
                                         RangeCase{1, 37}, RangeCase{INT_MIN, INT_MAX},
                                         RangeCase{INT_MIN, INT_MIN + 3},
                                         RangeCase{INT_MAX - 3, INT_MAX}));

// No seed is set because the answer must not depend on the generator's state. {3, 3} answers 3 and
// {5, 2} answers 5; for {INT_MAX, INT_MIN} the difference does not fit in an int, so bounds have
// to be compared before they are subtracted.
TEST(RandomTest, EmptyOrReversedRangeAnswersMin) {
    Random random;
    for (const auto& [min, max] :
         {std::pair{3, 3}, std::pair{5, 2}, std::pair{-1, -4}, std::pair{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(random.Range(min, max), min) << min << ", " << max;
    }
}

// Range(-2, 4) can give the six values -2 to 3, so 60000 draws should give each about 10000 times.
// The tolerance of 1000 is some eleven standard deviations of an even draw, wide enough for chance
// but not for a visible bias.
TEST(RandomTest, SmallRangeReachesEveryValueRoughlyEvenly) {
    Random random;
    random.Seed(11);
    std::map<int, int> counts;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[random.Range(-2, 4)];
    }
    // A value that was not drawn has no entry in the map, and the loop below would pass over it
    // silently, so the number of keys is checked first.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) {
        EXPECT_NEAR(count, kDraws / 6, kDraws / 60) << "value " << value;
    }
}

// Recorded games and the whole-game tests replay a seed; a change of the generator or of how a
// draw maps to a range would change every game, so the first draws of one seed are pinned.
TEST(RandomTest, AFixedSeedDrawsThePinnedValues) {
    // All the draws below come from this one generator, in order: eight ranges, four floats, one
    // full-width range. An extra or dropped draw anywhere shifts every expectation after it, so
    // new checks belong at the end or on a generator of their own.
    Random random;
    random.Seed(20240611);
    std::vector<int> ranges;
    for (int i = 0; i < 8; ++i) {
        ranges.push_back(random.Range(0, 1000));
    }
    EXPECT_EQ(ranges, (std::vector<int>{194, 494, 160, 165, 556, 809, 325, 194}));
    // EXPECT_FLOAT_EQ allows a few units in the last place, so this pins the float mapping without
    // demanding the same bits.
    for (const float expected : {0.668394566f, 0.826824963f, 0.508238494f, 0.52103126f}) {
        EXPECT_FLOAT_EQ(random.Value(), expected);
    }
    // A width beyond the positive ints pins the mapping where the arithmetic on the bounds could
    // wrap, which the small ranges above cannot show.
    EXPECT_EQ(random.Range(INT_MIN, INT_MAX), -1050467420);
}

TEST(RandomTest, SameSeedRepeatsTheSequenceAndOtherSeedsDiffer) {
    // Each call builds its own generator, so two results can agree through the seed alone and not
    // through state left by an earlier call.
    auto draws = [](std::uint32_t seed) {
        Random random;
        random.Seed(seed);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(random.Range(0, 1000));
        }
        // One float draw joins the integers so that Value is covered too. Scaling by a million
        // keeps about six decimals: 0.668394 would become 668394.
        values.push_back(static_cast<int>(random.Value() * 1e6f));
        return values;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));

    Random reseeded;
    reseeded.Seed(42);
    // The result is dropped on purpose: the draw moves the generator on, so the next Seed has
    // something to undo. If reseeding kept any old state, the first draw after it would differ
    // from that of a fresh generator.
    reseeded.Range(0, 10);
    reseeded.Seed(42);
    EXPECT_EQ(reseeded.Range(0, 1000), draws(42).front());
}

TEST(RandomTest, ValueStaysInsideTheClosedUnitIntervalAndIsSpreadOverIt) {
    Random random;
    random.Seed(3);
    double sum = 0;
    // The two extremes start at the opposite ends of the interval, so the draws themselves pull
    // them outward. Starting lowest at 0 would make the check on it pass with no draw near 0.
    float lowest = 1;
    float highest = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // The mean of 20000 even draws strays from 0.5 by about 0.002, so 0.01 leaves room for roughly
    // five times that. The extremes are as lenient: about 20 draws are expected below 0.001 and 20
    // above 0.999.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

// Whole sequences are compared because two different seeds may still agree on a single draw. The
// test fails only if all eight pairs are equal.
TEST(RandomTest, SystemSeedsDiffer) {
    Random first;
    Random second;
    first.SeedFromSystem();
    second.SeedFromSystem();
    std::vector<int> a;
    std::vector<int> b;
    for (int i = 0; i < 8; ++i) {
        a.push_back(first.Range(0, INT_MAX));
        b.push_back(second.Range(0, INT_MAX));
    }
    EXPECT_NE(a, b);
}

// ---------------------------------------------------------------------------------------------
// Log

class LogTest : public testing::Test {
protected:
    // The log is one instance shared by the tests in this process, and the subscribers below
    // capture locals of the test body by reference. Those locals are gone once the body returns,
    // so the subscribers have to be dropped before anything else is logged.
    void TearDown() override { engine::Log::Instance().Reset(); }
};

TEST_F(LogTest, AnnouncesEveryMessageWithItsKindAndMirrorsToStderr) {
    std::vector<std::pair<std::string, engine::LogKind>> seen;
    engine::Log::Instance().OnMessage.Add(
        [&](const std::string& text, engine::LogKind kind) { seen.emplace_back(text, kind); });

    // The capture lasts until GetCapturedStderr, which also ends it, so the two calls must stay
    // paired around the writes.
    testing::internal::CaptureStderr();
    engine::Log::Info("loading tables");
    // The text outside ASCII has to reach both the subscriber and stderr byte for byte; the
    // expectations below compare it whole.
    engine::Log::Error("未知的技能 id=12");
    const std::string mirrored = testing::internal::GetCapturedStderr();

    const std::vector<std::pair<std::string, engine::LogKind>> expected{
        {"loading tables", engine::LogKind::Info}, {"未知的技能 id=12", engine::LogKind::Error}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(mirrored, "[info] loading tables\n[error] 未知的技能 id=12\n");
}

TEST_F(LogTest, MirroringCanBeTurnedOffAndResetRestoresItAndDropsSubscribers) {
    auto& log = engine::Log::Instance();
    int calls = 0;
    log.OnMessage.Add([&](const std::string&, engine::LogKind) { ++calls; });
    log.SetMirrorToStderr(false);

    testing::internal::CaptureStderr();
    log.Write(engine::LogKind::Info, "quiet");
    // Silence on stderr together with one call shows that mirroring and subscribers are
    // independent: switching off the first must not stop the second.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(calls, 1);

    log.Reset();
    EXPECT_TRUE(log.MirrorsToStderr());
    testing::internal::CaptureStderr();
    log.Write(engine::LogKind::Error, "loud");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] loud\n");
    // The count stays at 1 although a second message was written, because Reset dropped the
    // subscriber before it.
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------------------------------------
// Clock

// Sets TZ for one test and puts the previous zone back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The text is copied into a string at once, since the pointer from getenv may no longer
        // hold the old value after setenv changes the variable.
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was not set is removed again rather than set to an empty string, which the C
    // library may treat differently. The final tzset makes the library take up the restored zone,
    // as it did for the new one in the constructor.
    ~ScopedTimeZone() {
        if (m_previous) {
            ::setenv("TZ", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty optional means TZ was not set at all, as opposed to set to an empty text.
    std::optional<std::string> m_previous;
};

// Seconds since the system clock's epoch with their fraction. A double still resolves well under a
// microsecond at present-day values, so the bounds taken from it stay tight.
double UtcSecondsNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(ClockTest, SystemClockIsUtcShiftedByTheLocalOffset) {
    // POSIX zone strings count west of Greenwich as positive: "XYZ-3" is three hours ahead.
    for (const auto& [zone, offset] : {std::pair{"UTC0", 0}, std::pair{"XYZ-3", 3 * 3600},
                                       std::pair{"ABC+5:30", -(5 * 3600 + 1800)}}) {
        // Lives for one pass of the loop, so each zone is undone before the next is set, and the
        // zone the tests started with is back at the end.
        ScopedTimeZone timeZone(zone);
        // Bounds from the same clock: time() reads a coarser one that can lag behind by a tick.
        const double before = UtcSecondsNow();
        const double now = engine::SystemClock().Now();
        const double after = UtcSecondsNow();
        // The clock reading lies between two UTC readings, so shifting both by the offset gives
        // exact limits without a guessed tolerance. For "ABC+5:30" the offset is -(18000 + 1800) =
        // -19800 seconds.
        EXPECT_GE(now, before + offset) << zone;
        EXPECT_LE(now, after + offset) << zone;
    }
}

TEST(ClockTest, InstalledClockServesUntilRemoved) {
    // The test keeps its own pointer to the installed clock, and the later Advance must show
    // through LocalTime. The times are sums of powers of two, so 1000.5 + 0.25 is exactly 1000.75
    // and plain equality is enough.
    auto manual = std::make_shared<engine::ManualClock>(1000.5);
    engine::LocalTime::Install(manual);
    EXPECT_EQ(engine::LocalTime::Current().Now(), 1000.5);
    manual->Advance(0.25);
    EXPECT_EQ(engine::LocalTime::Current().Now(), 1000.75);

    // The installed clock outlasts this test unless it is removed. The checks above are EXPECT and
    // not ASSERT, so a failure there still reaches this line.
    engine::LocalTime::Install(nullptr);
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&engine::LocalTime::Current()), nullptr);
}

// ---------------------------------------------------------------------------------------------
// XML

std::unique_ptr<engine::XmlDocument> ParseOrFail(std::string_view text) {
    std::string error;
    auto document = engine::XmlDocument::Parse(text, &error);
    // ASSERT cannot be used in a function that returns a value, so a failed parse is reported here
    // with its reason and the caller must still assert that the document is not null before using
    // it.
    EXPECT_NE(document, nullptr) << error;
    return document;
}

TEST(XmlTest, ReadsAttributesChildrenAndText) {
    const auto document = ParseOrFail(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Config version=\"3\">\n"
        "  <kind id=\"1\" name=\"Basics\"/>\n"
        "  <skill id=\"2\">axe</skill>\n"
        "  <kind id=\"2\" name=\"Animal\" empty=\"\"/>\n"
        "  <note><![CDATA[a < b]]></note>\n"
        "</Config>\n");
    ASSERT_NE(document, nullptr);
    const engine::XmlNode root = document->Root();
    EXPECT_EQ(root.Name(), "Config");
    EXPECT_EQ(root.Attribute("version"), "3");
    // A missing attribute answers nullopt while one written as empty answers an empty text, as the
    // "empty" attribute of the second kind shows further down. Callers can tell the two apart.
    EXPECT_EQ(root.Attribute("missing"), std::nullopt);

    // The filter by name keeps document order and skips the skill element that stands between the
    // two kinds.
    const auto kinds = root.Children("kind");
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].Attribute("name"), "Basics");
    EXPECT_EQ(kinds[1].Attribute("name"), "Animal");
    EXPECT_TRUE(kinds[1].HasAttribute("empty"));
    EXPECT_EQ(kinds[1].Attribute("empty"), "");
    EXPECT_EQ(kinds[1].AttributeNames(), (std::vector<std::string_view>{"id", "name", "empty"}));
    // A node that belongs to no document answers an empty list instead of failing.
    EXPECT_TRUE(engine::XmlNode().AttributeNames().empty());
    EXPECT_FALSE(kinds[0].HasAttribute("empty"));

    std::vector<std::string_view> names;
    for (const auto& child : root.Children()) {
        names.push_back(child.Name());
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"kind", "skill", "kind", "note"}));

    EXPECT_EQ(root.Child("skill").Text(), "axe");
    // Child gives the first match when several share the name: of the two kinds, the one with id
    // 1.
    EXPECT_EQ(root.Child("kind").Attribute("id"), "1");
    EXPECT_EQ(root.Child("note").Text(), "a < b");
    EXPECT_EQ(root.Child("kind").Text(), "");

    EXPECT_EQ(root.Line(), 2);
    EXPECT_EQ(kinds[1].Line(), 5);
}

TEST(XmlTest, CommentsAreNotNodes) {
    const auto document = ParseOrFail(
        "<!-- header -->\n"
        "<root><!-- first --><a/><!-- between --><b>text<!-- inside --></b></root>");
    ASSERT_NE(document, nullptr);
    // The comments before, between and inside the elements must not show up as children, and the
    // one ahead of the root must not be taken for the root itself.
    const auto children = document->Root().Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].Name(), "a");
    EXPECT_EQ(children[1].Text(), "text");
    EXPECT_EQ(document->Root().Name(), "root");
}

TEST(XmlTest, MissingNodesAnswerEmptyValues) {
    const auto document = ParseOrFail("<root a=\"1\"/>");
    ASSERT_NE(document, nullptr);
    // Lookups on a missing node give further missing nodes, so a chain of Child calls needs no
    // check at each step. The root does have an attribute "a"; the missing node must not answer
    // with it.
    const engine::XmlNode missing = document->Root().Child("nothing");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Name(), "");
    EXPECT_EQ(missing.Attribute("a"), std::nullopt);
    EXPECT_FALSE(missing.Child("x").Valid());
    EXPECT_TRUE(missing.Children().empty());
    EXPECT_EQ(missing.Text(), "");
    // Zero cannot be confused with a real position, because real lines start at 1.
    EXPECT_EQ(missing.Line(), 0);
    EXPECT_FALSE(engine::XmlNode().Valid());
}

struct BadXmlCase {
    const char* text;
    // Line the error must name, counted from 1.
    int line;
};

class XmlErrorTest : public testing::TestWithParam<BadXmlCase> {};

TEST_P(XmlErrorTest, NamesTheLineOfTheFault) {
    std::string error;
    EXPECT_EQ(engine::XmlDocument::Parse(GetParam().text, &error), nullptr);
    const std::string prefix = "line " + std::to_string(GetParam().line) + ": ";
    // rfind with position 0 can match at the very start and nowhere else, so this is a test for a
    // prefix. The size check after it demands that some reason follows the line number.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_GT(error.size(), prefix.size()) << "no reason given";
}

INSTANTIATE_TEST_SUITE_P(Faults, XmlErrorTest,
                         testing::Values(BadXmlCase{"<root>\n  <a>\n  </b>\n</root>", 3},
                                         BadXmlCase{"<root>\n<a x=\"1></a>\n</root>", 2},
                                         BadXmlCase{"<root>\n\n\n  <a <b/>\n</root>", 4},
                                         BadXmlCase{"<a>\r\n\r\n<b></c></a>", 3},
                                         BadXmlCase{"<!-- only a comment -->", 1},
                                         BadXmlCase{"", 1}));

// ---------------------------------------------------------------------------------------------
// Resources

std::filesystem::path TestResources() {
    return std::filesystem::path(HEXMERGE_TEST_RESOURCES) / "engine";
}

class ResourcesTest : public testing::Test {
protected:
    // Each test gets a new fixture and so a new store with nothing cached; tests that need other
    // files replace this root themselves.
    void SetUp() override { m_resources.SetRoot(TestResources()); }
    engine::Resources m_resources;
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtensionOnce) {
    const std::string* hello = m_resources.LoadText("Text/Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(*hello, "hello resources\n");
    // This compares pointers, not texts: the second load has to return the same object, so a
    // reload with equal contents would fail here.
    EXPECT_EQ(m_resources.LoadText("Text/Hello"), hello);

    const std::string* table = m_resources.LoadText("Text/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->find("<table>"), std::string::npos);
}

TEST_F(ResourcesTest, ReadsSpriteSizeFromThePngHeader) {
    const engine::Sprite* dot = m_resources.LoadSprite("Texture/Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->path, "Texture/Dot");
    EXPECT_EQ(dot->file, TestResources() / "Texture/Dot.png");
    // Width and height differ in the test image so that reading them in the wrong order would be
    // noticed.
    EXPECT_EQ(dot->width, 2);
    EXPECT_EQ(dot->height, 3);
    EXPECT_EQ(m_resources.LoadSprite("Texture/Dot"), dot);
}

TEST_F(ResourcesTest, SpriteWithoutPngHeaderHasUnknownSize) {
    engine_test::TempDir root;
    std::filesystem::create_directories(root / "Icon");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store reads it. The file exists under the right extension, so the sprite is found
    // and 0 by 0 stands for a size that could not be read.
    std::ofstream(root / "Icon/Fake.png") << "not really an image, but long enough to read";
    m_resources.SetRoot(root.Path());
    const engine::Sprite* fake = m_resources.LoadSprite("Icon/Fake");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->width, 0);
    EXPECT_EQ(fake->height, 0);
}

TEST_F(ResourcesTest, FindsAudioAndMaterials) {
    const engine::AudioClip* click = m_resources.LoadAudio("Sound/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->file, TestResources() / "Sound/Click.wav");
    EXPECT_EQ(m_resources.LoadAudio("Sound/Click"), click);

    const auto gray = m_resources.LoadMaterial("Materials/Gray");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->Name(), "Materials/Gray");
    // The shader is compared by address: the material has to refer to the same object FindShader
    // answers with.
    EXPECT_EQ(gray->GetShader(), engine::Resources::FindShader("UI/UIFilter"));
    EXPECT_EQ(m_resources.LoadMaterial("Materials/Gray"), gray);
}

TEST_F(ResourcesTest, MaterialNamingAnUnknownShaderIsMissingAndLogged) {
    std::vector<std::string> errors;
    // The error is expected here, so it is kept out of the test output.
    engine::Log::Instance().SetMirrorToStderr(false);
    engine::Log::Instance().OnMessage.Add([&](const std::string& text, engine::LogKind kind) {
        if (kind == engine::LogKind::Error) {
            errors.push_back(text);
        }
    });
    EXPECT_EQ(m_resources.LoadMaterial("Materials/Broken"), nullptr);
    // This comes before the assertions because the subscriber refers to the local errors and this
    // fixture does not reset the log. A failed ASSERT returns at once and would leave the
    // subscriber behind with a dead reference and mirroring still off.
    engine::Log::Instance().Reset();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UI/NoSuchShader"), std::string::npos) << errors[0];
}

TEST_F(ResourcesTest, MissingOrWrongKindAnswersNull) {
    EXPECT_EQ(m_resources.LoadText("Text/Nothing"), nullptr);
    // The paths name resources that do exist, but of another kind, so a match on the name alone is
    // not enough. "Text" further down is a directory, which is not a text either.
    EXPECT_EQ(m_resources.LoadSprite("Text/Hello"), nullptr);
    EXPECT_EQ(m_resources.LoadAudio("Texture/Dot"), nullptr);
    EXPECT_EQ(m_resources.LoadMaterial("Text/Hello"), nullptr);
    EXPECT_EQ(m_resources.LoadText("Text"), nullptr);
    EXPECT_EQ(m_resources.LoadText(""), nullptr);
}

TEST_F(ResourcesTest, PathsCannotLeaveTheRoot) {
    // The root is narrowed to one subdirectory so that real files lie just outside it. The
    // assertion that follows proves the target exists; without it the null answers could simply
    // mean that nothing was there.
    m_resources.SetRoot(TestResources() / "Texture");
    ASSERT_TRUE(std::filesystem::exists(TestResources() / "Text/Hello.txt"));
    // An absolute path needs its own case because joining it to the root with std::filesystem
    // discards the root altogether.
    const std::string absolute = (TestResources() / "Text/Hello").string();
    for (const std::string& path :
         {std::string("../Text/Hello"), std::string("../../engine/Text/Hello"), std::string(".."),
          std::string("/etc/hostname"), absolute}) {
        EXPECT_EQ(m_resources.LoadText(path), nullptr) << path;
        // The empty extension tries each path exactly as written, so names that need no suffix,
        // such as "..", are tested as well.
        EXPECT_TRUE(m_resources.Resolve(path, {".txt", ""}).empty()) << path;
    }
}

TEST_F(ResourcesTest, MissingIsRememberedUntilTheCacheIsCleared) {
    engine_test::TempDir root;
    m_resources.SetRoot(root.Path());
    EXPECT_EQ(m_resources.LoadText("Late"), nullptr);
    std::ofstream(root / "Late.json") << "{}";
    // The file exists by now, yet the earlier miss still answers, so code that creates files under
    // the root has to clear the cache before loading them.
    EXPECT_EQ(m_resources.LoadText("Late"), nullptr);

    m_resources.ClearCache();
    const std::string* late = m_resources.LoadText("Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(*late, "{}");
}

TEST_F(ResourcesTest, ChangingTheRootForgetsWhatTheOldRootHad) {
    // This load puts the text in the cache first; otherwise the null answer under the new root
    // would not show that the cache was dropped.
    ASSERT_NE(m_resources.LoadText("Text/Hello"), nullptr);
    engine_test::TempDir other;
    m_resources.SetRoot(other.Path());
    EXPECT_EQ(m_resources.LoadText("Text/Hello"), nullptr);
}

TEST_F(ResourcesTest, ResolvePrefersTheFirstListedExtension) {
    engine_test::TempDir root;
    std::ofstream(root / "Both.txt") << "txt";
    std::ofstream(root / "Both.xml") << "<xml/>";
    m_resources.SetRoot(root.Path());
    EXPECT_EQ(m_resources.Resolve("Both", {".xml", ".txt"}), root / "Both.xml");
    // No Both.json exists, so the search moves on to the next extension instead of giving up.
    EXPECT_EQ(m_resources.Resolve("Both", {".json", ".txt"}), root / "Both.txt");
    EXPECT_TRUE(m_resources.Resolve("Both", {".png"}).empty());
    // LoadText brings its own order of extensions, in which .xml comes before .txt.
    EXPECT_EQ(*m_resources.LoadText("Both"), "<xml/>");
}

TEST(ShaderTest, BuiltInShadersAreFoundByName) {
    for (const char* name : {"UI/Default", "UI/UIFilter"}) {
        const engine::Shader* shader = engine::Resources::FindShader(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->name, name);
    }
    EXPECT_EQ(engine::Resources::FindShader("UI/Other"), nullptr);
    EXPECT_EQ(engine::Resources::FindShader(""), nullptr);
}

TEST(MaterialTest, CreatedMaterialsCarryTheirOwnFloats) {
    const engine::Shader* filter = engine::Resources::FindShader("UI/UIFilter");
    const auto first = engine::Material::Create(filter);
    const auto second = engine::Material::Create(filter);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetShader(), filter);
    first->SetFloat("_Saturation", -1.0f);
    EXPECT_TRUE(first->HasFloat("_Saturation"));
    EXPECT_EQ(first->GetFloat("_Saturation"), -1.0f);
    // Both materials share one shader, so a float stored there rather than in the material would
    // show up here.
    EXPECT_FALSE(second->HasFloat("_Saturation"));
    // An unset float reads as 0, the same as one set to 0; HasFloat tells them apart.
    EXPECT_EQ(second->GetFloat("_Saturation"), 0.0f);
}

TEST(ResourcesRootTest, DefaultRootHoldsTheTables) {
    const std::filesystem::path root = engine::Resources::FindDefaultRoot();
    ASSERT_FALSE(root.empty());
    EXPECT_TRUE(std::filesystem::is_directory(root / "Configer")) << root;
}

}  // namespace
