// Tests of choosing the texts' language from the locale name and the locale variables.
#include "shell/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace hexmerge {
namespace {

struct NameCase {
    const char* name;
    int language;
};

TEST(LocaleTest, ChineseLocalesTakeLanguageOneAndAllOthersLanguageTwo) {
    // The language part must be exactly "zh" in either case, ended by the end of the name or by
    // one of "_", "-", "." and "@". So "zhx_CN" and "chinese" do not match, and a region as in
    // "en_ZH" does not count.
    const NameCase cases[] = {
        {"zh", 1},
        {"zh_CN", 1},
        {"zh_TW.UTF-8", 1},
        {"zh_HK.Big5-HKSCS", 1},
        {"zh_SG.GBK", 1},
        {"zh_CN@stroke", 1},
        {"zh-Hans", 1},
        {"ZH_cn", 1},
        {"en_US.UTF-8", 2},
        {"de_DE", 2},
        {"ja_JP.UTF-8", 2},
        {"C", 2},
        {"POSIX", 2},
        {"C.UTF-8", 2},
        {"", 2},
        {"z", 2},
        {"zhx_CN", 2},
        {"chinese", 2},
        {"_zh", 2},
        {"en_ZH", 2},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(LanguageForLocaleName(c.name), c.language) << '"' << c.name << '"';
    }
}

// Sets or clears one environment variable for the lifetime of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because the pointer from getenv may no longer be valid once
            // the variable is changed.
            m_old = old;
        }
        Apply(value);
    }
    // If the variable was not set before, m_old is empty and Apply unsets it again.
    ~ScopedVariable() { Apply(m_old); }
    // A copy would restore the old value a second time, at the wrong moment.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // An empty string is set as such and only a missing value unsets the variable, as the cases
    // tell the two apart.
    void Apply(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

struct EnvironmentCase {
    std::optional<std::string> lcAll;
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
    int language;
};

TEST(LocaleTest, TheFirstSetAndNonEmptyOfLcAllLcMessagesAndLangDecides) {
    using std::nullopt;
    // An empty value is passed over like an unset one, but "C" is a real choice: it decides for
    // language 2 even with "zh_CN" in the others.
    const EnvironmentCase cases[] = {
        {nullopt, nullopt, nullopt, 2},
        {nullopt, nullopt, "zh_CN.UTF-8", 1},
        {nullopt, nullopt, "en_US.UTF-8", 2},
        {nullopt, "zh_TW", "en_US", 1},
        {nullopt, "en_US", "zh_CN", 2},
        {"zh_CN", "en_US", "en_US", 1},
        {"en_US", "zh_CN", "zh_CN", 2},
        {"C", "zh_CN", "zh_CN", 2},
        {"", "", "zh_CN", 1},
        {"", "en_US", "zh_CN", 2},
        {"", nullopt, "", 2},
    };
    for (const EnvironmentCase& c : cases) {
        // All three are set in every pass, so the machine's own locale cannot leak in, and they
        // are restored before the next case.
        ScopedVariable lcAll("LC_ALL", c.lcAll);
        ScopedVariable lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(LanguageFromLocale(), c.language)
            << "LC_ALL=" << c.lcAll.value_or("<unset>")
            << " LC_MESSAGES=" << c.lcMessages.value_or("<unset>")
            << " LANG=" << c.lang.value_or("<unset>");
    }
}

}  // namespace
}  // namespace hexmerge
