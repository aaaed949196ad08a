// The base of every table reader: loading an XML table and reporting its faults.
#include "tables/XmlTable.h"

#include "engine/resources/Resources.h"
#include "tables/ConfigError.h"

namespace hexmerge {

XmlTable::~XmlTable() = default;

engine::XmlNode XmlTable::LoadXml(const std::string& xmlPath) {
    m_xmlPath = xmlPath;
    m_document.reset();
    const std::string* text = engine::Resources::Instance().LoadText(xmlPath);
    if (text == nullptr) {
        throw ConfigError(xmlPath, "resource not found");
    }
    std::string parseError;
    m_document = engine::XmlDocument::Parse(*text, &parseError);
    if (m_document == nullptr) {
        // The parser reports "line N: reason", which already reads as the tail of our message.
        throw ConfigError(xmlPath + ".xml " + parseError);
    }
    const engine::XmlNode root = m_document->Root();
    if (!root) {
        throw ConfigError(xmlPath, "document has no root element");
    }
    return root;
}

void XmlTable::Fail(const engine::XmlNode& at, const std::string& fault) const {
    throw ConfigError(m_xmlPath, at.Line(), fault);
}

}  // namespace hexmerge
