#pragma once

#include <memory>
#include <string>

#include "engine/xml/Xml.h"

namespace hexmerge {

// Base of every table reader: loads one XML table resource and keeps the parsed document alive
// for as long as the reader, so the nodes it hands out stay valid.
class XmlTable {
public:
    XmlTable() = default;
    virtual ~XmlTable();
    XmlTable(const XmlTable&) = delete;
    XmlTable& operator=(const XmlTable&) = delete;

    // The root element of the text resource at `xmlPath` (a resource path without extension).
    // Throws ConfigError when the resource is missing or is not well-formed XML.
    engine::XmlNode LoadXml(const std::string& xmlPath);

    // Throws ConfigError naming the loaded resource and the line of `at`.
    [[noreturn]] void Fail(const engine::XmlNode& at, const std::string& fault) const;

    const std::string& XmlPath() const { return m_xmlPath; }

private:
    std::string m_xmlPath;
    std::unique_ptr<engine::XmlDocument> m_document;
};

}  // namespace hexmerge
