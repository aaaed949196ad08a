#pragma once

#include <string>

#include "engine/xml/Xml.h"
#include "tables/XmlTable.h"

namespace hexmerge {

// Reads the tuning-constant table: each constant is a child element of the root whose text is
// the value.
class ConstantTableReader : public XmlTable {
public:
    static constexpr const char* kXmlPath = "Configer/Constant";

    // Loads the table; throws ConfigError when it is missing or not well-formed.
    ConstantTableReader();

    engine::XmlNode xml;  // the root element

    // The text of the first child element named `name`, as a decimal 32-bit integer (sign and
    // surrounding white space allowed). Throws ConfigError when the element is absent or its
    // text is not such a number.
    int GetInt(const std::string& name) const;
    // Like GetInt, and throws ConfigError for a negative value too.
    int GetNonNegativeInt(const std::string& name) const;
    // The text of that element, unparsed; throws ConfigError when the element is absent.
    std::string GetString(const std::string& name) const;

private:
    engine::XmlNode Element(const std::string& name) const;
};

}  // namespace hexmerge
