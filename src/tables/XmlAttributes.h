#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/xml/Xml.h"

namespace hexmerge {

class XmlTable;

// Attribute readers shared by the table readers. An absent attribute reads as its default; a
// present number that does not parse is a configuration error reported through `reader`, which
// knows the resource the node came from.
class XmlAttributes {
public:
    // The attribute as a decimal 32-bit integer (optional sign, surrounding white space
    // allowed); 0 when absent.
    static int GetIntAttr(const engine::XmlNode& node, std::string_view name,
                          const XmlTable& reader);
    // The attribute text; empty when absent.
    static std::string GetStringAttr(const engine::XmlNode& node, std::string_view name);
    // False when absent, "0" or empty; true for any other text.
    static bool GetBoolAttr(const engine::XmlNode& node, std::string_view name);
    // The attribute as a floating-point number with "." as separator; 0 when absent.
    static float GetFloatAttr(const engine::XmlNode& node, std::string_view name,
                              const XmlTable& reader);
    static bool HasAttribute(const engine::XmlNode& node, std::string_view name);

    // The number parsers behind the readers, for tables that keep numbers in element text.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace hexmerge
