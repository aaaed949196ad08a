// The texts of the user interface in one language, by text id.
#include "tables/Texts.h"

#include <memory>

#include "tables/XmlAttributes.h"

namespace hexmerge {

namespace {

std::unique_ptr<Texts>& Slot() {
    static std::unique_ptr<Texts> s_instance;
    return s_instance;
}

}  // namespace

Texts& Texts::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Texts());
    }
    return *slot;
}

void Texts::ResetInstance() {
    Slot().reset();
}

void Texts::Init(int languageId) {
    m_languageId = languageId;
    // The old texts go before the load, so neither a failed load nor an unknown language leaves
    // texts of the previous one behind.
    m_textsById.clear();
    const engine::XmlNode root = LoadXml(kXmlPath);
    for (const engine::XmlNode& language : root.Children()) {
        // Elements are tested in table order up to the match: a malformed id ahead of it makes
        // Init fail, one after it is not looked at.
        if (XmlAttributes::GetIntAttr(language, "id", *this) == m_languageId) {
            ReadTexts(language);
            return;
        }
    }
}

void Texts::ReadTexts(const engine::XmlNode& language) {
    for (const engine::XmlNode& text : language.Children()) {
        const int id = XmlAttributes::GetIntAttr(text, "id", *this);
        // The flag is false when the id is already in the map; the first text stays and the repeat
        // is reported.
        const bool added =
            m_textsById.emplace(id, XmlAttributes::GetStringAttr(text, "content")).second;
        if (!added) {
            Fail(text, "text id " + std::to_string(id) + " is given twice in language " +
                           std::to_string(m_languageId));
        }
    }
}

std::string Texts::GetContent(int id) const {
    // Uses find because operator[] would add an empty entry for an unknown id, which a const
    // method cannot do.
    const auto found = m_textsById.find(id);
    return found == m_textsById.end() ? std::string() : found->second;
}

}  // namespace hexmerge
