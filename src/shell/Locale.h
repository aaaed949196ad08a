#pragma once

#include <string_view>

namespace hexmerge {

// The language of the game's texts for the user's locale: 1 (Chinese) for any Chinese locale,
// 2 for every other one. The variables are read as the C library ranks them for messages:
// LC_ALL, then LC_MESSAGES, then LANG, the first one set and not empty deciding.
int LanguageFromLocale();

// The same choice for one locale name ("zh_TW.UTF-8", "en_GB", "C", "").
int LanguageForLocaleName(std::string_view localeName);

}  // namespace hexmerge
