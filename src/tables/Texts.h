#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tables/XmlTable.h"

namespace hexmerge {

// The texts of the user interface in one language, by text id.
class Texts : public XmlTable {
public:
    static constexpr const char* kXmlPath = "Configer/Language";

    static Texts& Instance();
    // Drops the singleton; the next Instance() starts without texts (between test cases).
    static void ResetInstance();

    // Loads the texts of `languageId`: the first language element carrying that id. A language
    // that no element carries leaves every text empty. Throws ConfigError when the table is
    // missing, malformed, or the language gives one text id twice.
    void Init(int languageId);

    // The text with that id, or the empty text when the loaded language has none.
    std::string GetContent(int id) const;

    std::int32_t m_languageId = 1;
    std::map<int, std::string> m_textsById;

private:
    Texts() = default;
    void ReadTexts(const engine::XmlNode& language);
};

}  // namespace hexmerge
