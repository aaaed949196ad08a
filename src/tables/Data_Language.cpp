/*
 * Holds the interface texts of one language in a singleton built on first use. Init scans the
 * language elements for the wanted id and hands the match to ReadTexts, which fills the map that
 * GetContent searches.
 */
#include "tables/Data_Language.h"

#include <memory>

#include "board/ExtendsXmlNode.h"

namespace hexmerge {

namespace {

std::unique_ptr<Data_Language>& Slot() {
    static std::unique_ptr<Data_Language> s_instance;
    return s_instance;
}

}  // namespace

Data_Language& Data_Language::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Data_Language());
    }
    return *slot;
}

void Data_Language::ResetInstance() {
    Slot().reset();
}

void Data_Language::Init(int languageId) {
    m_languageId = languageId;
    // Emptied before the load, so a language the table lacks cannot show texts of the one loaded
    // before.
    m_languageDic.clear();
    const engine::XmlNode root = LoadXml(kXmlPath);
    for (const engine::XmlNode& language : root.Children()) {
        if (ExtendsXmlNode::GetIntAttr(language, "id", *this) == m_languageId) {
            ReadTexts(language);
            return;
        }
    }
}

void Data_Language::ReadTexts(const engine::XmlNode& language) {
    for (const engine::XmlNode& text : language.Children()) {
        const int id = ExtendsXmlNode::GetIntAttr(text, "id", *this);
        // emplace leaves an existing entry alone and returns false, which is how a repeated id is
        // noticed.
        const bool added =
            m_languageDic.emplace(id, ExtendsXmlNode::GetStringAttr(text, "content")).second;
        if (!added) {
            Fail(text, "text id " + std::to_string(id) + " is given twice in language " +
                           std::to_string(m_languageId));
        }
    }
}

std::string Data_Language::GetContent(int id) const {
    const auto found = m_languageDic.find(id);
    return found == m_languageDic.end() ? std::string() : found->second;
}

}  // namespace hexmerge
