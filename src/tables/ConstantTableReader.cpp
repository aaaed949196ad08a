// Reads the tuning-constant table: one child element of the root per constant.
#include "tables/ConstantTableReader.h"

#include "tables/XmlAttributes.h"

namespace hexmerge {

ConstantTableReader::ConstantTableReader() : xml(LoadXml(kXmlPath)) {}

engine::XmlNode ConstantTableReader::Element(const std::string& name) const {
    const engine::XmlNode element = xml.Child(name);
    if (!element) {
        // Every constant is used by the rules; a table without one cannot be played.
        Fail(xml, "constant <" + name + "> is missing");
    }
    return element;
}

int ConstantTableReader::GetInt(const std::string& name) const {
    const engine::XmlNode element = Element(name);
    const auto value = XmlAttributes::ParseInt(element.Text());
    if (!value) {
        Fail(element, "constant <" + name + "> holds \"" + std::string(element.Text()) +
                          "\", which is not a decimal 32-bit integer");
    }
    return *value;
}

int ConstantTableReader::GetNonNegativeInt(const std::string& name) const {
    const int value = GetInt(name);
    if (value < 0) {
        Fail(Element(name), "constant <" + name + "> holds " + std::to_string(value) +
                                ", which is negative; it counts steps, seconds or items");
    }
    return value;
}

std::string ConstantTableReader::GetString(const std::string& name) const {
    return std::string(Element(name).Text());
}

}  // namespace hexmerge
