// Tests of the constant table: each field's element, conversions and configuration faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/TempDir.h"
#include "engine/resources/Resources.h"
#include "state/StoreFixture.h"
#include "tables/ConfigError.h"
#include "tables/ConstantTableReader.h"
#include "tables/Constants.h"

namespace hexmerge {
namespace {

using engine_test::TempDir;

// A well-formed constant table with every element, each value replaceable or removable.
std::map<std::string, std::string> PlayableConstants() {
    // Each call returns a new map, so a test can change or erase entries without affecting
    // another. The keys must match the reader's element names letter for letter.
    return {{"step", "10"},
            {"maxStep", "20"},
            {"addStepTime", "300"},
            {"maxLvBasicsScoreCoeff", "150"},
            {"maxLvTombScoreCoeff", "50"},
            {"lookAdverrAddStep", "5"},
            {"useWatchAddStep", "3"},
            {"lookAdvertAddTrap", "1"},
            {"lookAdvertAddWatch", "1"},
            {"lookAdvertAddBomb", "1"},
            {"lookAdvertAddRefresh", "1"}};
}

class ConstantTest : public testing::StoreFixture {
protected:
    // Reads a constant table made of `elements` (name -> text) from a fresh resource root.
    void InitFrom(const std::map<std::string, std::string>& elements) {
        // The texts go in unescaped, so a value must not contain characters that are markup in
        // XML. The map is sorted, so the elements are written in the order of their names and not
        // in the order listed above.
        std::string xml = "<constant>\n";
        for (const auto& [name, text] : elements) {
            xml += "  <" + name + ">" + text + "</" + name + ">\n";
        }
        xml += "</constant>\n";
        WriteFile(m_root / "Configer/Constant.xml", xml);
        // The root must point to the new file before Init reads it. Init's ConfigError passes
        // through to the caller, which the fault tests rely on.
        engine::Resources::Instance().SetRoot(m_root.Path());
        Constants::Instance().Init();
    }

    // GoogleTest builds a new fixture object for each case, so no table is left over from another
    // one.
    TempDir m_root;
};

TEST_F(ConstantTest, EveryFieldReadsItsOwnElement) {
    // The expected values all differ from each other, so two fields that read each other's
    // elements would be noticed.
    BootStore();
    const Constants& constants = Constants::Instance();
    EXPECT_EQ(constants.m_step, 40) << "white space around the number is allowed";
    EXPECT_EQ(constants.m_maxStep, 99);
    EXPECT_EQ(constants.m_secondsPerStep, std::int64_t{300});
    EXPECT_FLOAT_EQ(constants.m_topBasicScoreFactor, 1.5f);
    // This percentage is kept as it stands, 50 and not 0.5, unlike the score factor above.
    EXPECT_EQ(constants.m_scoreBonusPercent, 50);
    EXPECT_EQ(constants.m_rescueSteps, 20) << "a leading + is allowed";
    EXPECT_EQ(constants.m_watchTurnsPerWatch, 2);
    EXPECT_EQ(constants.m_refillTraps, 1);
    EXPECT_EQ(constants.m_refillWatches, 3);
    EXPECT_EQ(constants.m_refillBombs, 4);
    EXPECT_EQ(constants.m_refillRefreshes, 5);
}

TEST_F(ConstantTest, FieldsStayZeroUntilInit) {
    // Nothing is booted here; the zeros also depend on the reset that TearDown does after each
    // case.
    const Constants& constants = Constants::Instance();
    EXPECT_EQ(constants.m_maxStep, 0);
    EXPECT_EQ(constants.m_secondsPerStep, 0);
    EXPECT_EQ(constants.m_topBasicScoreFactor, 0.0f);
}

TEST_F(ConstantTest, GetStringGivesTheTextUnparsed) {
    engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
    const ConstantTableReader table;
    // The spaces belong to the raw text, and only GetInt drops them: " 40 " reads as 40.
    EXPECT_EQ(table.GetString("step"), " 40 ");
    EXPECT_EQ(table.GetInt("step"), 40);
    EXPECT_EQ(table.GetString("lookAdverrAddStep"), "+20");
}

struct ConversionCase {
    std::string coeffText;
    float coeff;
    std::string periodText;
    std::int64_t period;
};

class ConstantConversionTest : public ConstantTest,
                               public ::testing::WithParamInterface<ConversionCase> {};

// The score factor is kept in percent in the table; the period keeps its sign when widened.
TEST_P(ConstantConversionTest, PercentBecomesAFactorAndThePeriodIsWidened) {
    const ConversionCase c = GetParam();
    auto elements = PlayableConstants();
    // Both keys already exist, so these lines replace values and the table keeps one element of
    // each name.
    elements["maxLvBasicsScoreCoeff"] = c.coeffText;
    elements["addStepTime"] = c.periodText;
    InitFrom(elements);
    EXPECT_FLOAT_EQ(Constants::Instance().m_topBasicScoreFactor, c.coeff);
    EXPECT_EQ(Constants::Instance().m_secondsPerStep, c.period);
}

// The value 1 giving 0.01 shows that the division is not done in integers. A negative percentage
// is accepted, and so is a period of 0; 2147483647 is the largest value that fits in 32 signed
// bits.
INSTANTIATE_TEST_SUITE_P(Values, ConstantConversionTest,
                         ::testing::Values(ConversionCase{"150", 1.5f, "300", 300},
                                           ConversionCase{"1", 0.01f, "0", 0},
                                           ConversionCase{"-50", -0.5f, "2147483647", 2147483647},
                                           ConversionCase{"0", 0.0f, "1", 1}));

struct FaultCase {
    std::string element;
    std::string text;   // "<absent>" leaves the element out
    std::string named;  // what the message must name
};

class ConstantFaultTest : public ConstantTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ConstantFaultTest, IsAConfigurationErrorNamingTheFileAndTheConstant) {
    const FaultCase c = GetParam();
    auto elements = PlayableConstants();
    // A marker is needed because an empty text is a case of its own: the element is then present
    // and is reported as not a decimal, not as missing.
    if (c.text == "<absent>") {
        elements.erase(c.element);
    } else {
        elements[c.element] = c.text;
    }
    try {
        InitFrom(elements);
        // Reached only if Init accepted the faulty table. An exception of another type is not
        // caught below and fails the case as well.
        FAIL() << "no error for " << c.element;
    } catch (const ConfigError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Configer/Constant.xml line "), std::string::npos) << message;
        // The tag is expected for an absent element too, so the message has to name what was
        // looked for and not only what was found.
        EXPECT_NE(message.find("<" + c.element + ">"), std::string::npos) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

// The limits are probed from both sides: 2147483648 is one too large for a signed 32-bit number
// and counts as not a decimal, while -2147483648 still fits and is refused for its sign. The case
// 12abc shows that leading digits are not enough, and 0x10 that hexadecimal is not read.
INSTANTIATE_TEST_SUITE_P(Faults, ConstantFaultTest,
                         ::testing::Values(FaultCase{"maxStep", "<absent>", "missing"},
                                           FaultCase{"lookAdvertAddRefresh", "<absent>", "missing"},
                                           FaultCase{"step", "", "not a decimal"},
                                           FaultCase{"step", "12abc", "\"12abc\""},
                                           FaultCase{"addStepTime", "3.5", "not a decimal"},
                                           FaultCase{"useWatchAddStep", "0x10", "not a decimal"},
                                           FaultCase{"maxLvTombScoreCoeff", "2147483648",
                                                     "not a decimal"},
                                           FaultCase{"addStepTime", "-1", "negative"},
                                           FaultCase{"addStepTime", "-2147483648", "negative"},
                                           FaultCase{"step", "-3", "negative"},
                                           FaultCase{"lookAdvertAddBomb", "-5", "negative"}));

// Names are matched exactly: a constant written with another case is not found.
TEST_F(ConstantTest, ElementNamesAreCaseSensitive) {
    // The table still has eleven elements with valid values, so the capital L is the only thing
    // that can cause the error.
    auto elements = PlayableConstants();
    elements.erase("lookAdverrAddStep");
    elements["LookAdverrAddStep"] = "5";
    EXPECT_THROW(InitFrom(elements), ConfigError);
}

}  // namespace
}  // namespace hexmerge
