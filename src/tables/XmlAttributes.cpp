// Attribute readers shared by the table readers, reporting numbers that do not parse.
#include "tables/XmlAttributes.h"

#include <charconv>
#include <system_error>

#include "tables/XmlTable.h"

namespace hexmerge {

namespace {

// Returns a view into the caller's characters, not a copy. For two spaces, 12 and one space, first
// is 2 and last is 3, so two characters remain; text of white space alone gives an empty view.
std::string_view TrimmedSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// std::from_chars refuses a leading '+', which the tables may carry.
std::string_view WithoutPlusSign(std::string_view text) {
    // The plus stays in front of a minus so that +-5 is still refused; without it the rest would
    // parse as -5. A lone plus also stays and fails to parse.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

// The whole trimmed text must be one number. from_chars stops at the first character that does not
// fit, so 12abc leaves stop short of end and is refused, as are empty text and values out of range
// for Number.
template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
    text = WithoutPlusSign(TrimmedSpace(text));
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string Quoted(std::string_view name, std::string_view value) {
    return "attribute " + std::string(name) + "=\"" + std::string(value) + "\"";
}

}  // namespace

std::optional<int> XmlAttributes::ParseInt(std::string_view text) {
    return ParseWhole<int>(text);
}

std::optional<float> XmlAttributes::ParseFloat(std::string_view text) {
    return ParseWhole<float>(text);
}

int XmlAttributes::GetIntAttr(const engine::XmlNode& node, std::string_view name,
                              const XmlTable& reader) {
    const auto text = node.Attribute(name);
    // A missing attribute counts as 0, while one that is present but empty is reported as
    // malformed.
    if (!text) {
        return 0;
    }
    const auto value = ParseInt(*text);
    if (!value) {
        reader.Fail(node, Quoted(name, *text) + " is not a decimal 32-bit integer");
    }
    // Relies on Fail not returning, since value is empty whenever Fail is called.
    return *value;
}

std::string XmlAttributes::GetStringAttr(const engine::XmlNode& node, std::string_view name) {
    return std::string(node.Attribute(name).value_or(std::string_view()));
}

bool XmlAttributes::GetBoolAttr(const engine::XmlNode& node, std::string_view name) {
    const auto text = node.Attribute(name);
    // Only a missing attribute, an empty one or exactly 0 is false; the word false and the text 00
    // both count as true.
    return text && !text->empty() && *text != "0";
}

float XmlAttributes::GetFloatAttr(const engine::XmlNode& node, std::string_view name,
                                  const XmlTable& reader) {
    const auto text = node.Attribute(name);
    if (!text) {
        return 0.0f;
    }
    // The decimal separator is a point whatever the locale, so 0.25 parses and 0,25 is refused at
    // the comma.
    const auto value = ParseFloat(*text);
    if (!value) {
        reader.Fail(node, Quoted(name, *text) + " is not a number");
    }
    return *value;
}

// Tells a missing attribute from one written as 0, which GetIntAttr and GetFloatAttr return alike.
bool XmlAttributes::HasAttribute(const engine::XmlNode& node, std::string_view name) {
    return node.HasAttribute(name);
}

}  // namespace hexmerge
