// Chooses the language of the game's texts from the user's locale.
#include "shell/Locale.h"

#include <cstdlib>

namespace hexmerge {
namespace {
constexpr int kChinese = 1;
constexpr int kOtherLanguages = 2;

// "zh_CN.UTF-8@stroke" is language "zh", territory "CN", codeset and modifier after that.
std::string_view LanguagePart(std::string_view localeName) {
    return localeName.substr(0, localeName.find_first_of("_-.@"));
}

bool IsChinese(std::string_view language) {
    return language.size() == 2 && (language[0] == 'z' || language[0] == 'Z') &&
           (language[1] == 'h' || language[1] == 'H');
}

std::string_view MessagesLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}
}  // namespace

int LanguageForLocaleName(std::string_view localeName) {
    return IsChinese(LanguagePart(localeName)) ? kChinese : kOtherLanguages;
}

int LanguageFromLocale() {
    return LanguageForLocaleName(MessagesLocaleName());
}

}  // namespace hexmerge
