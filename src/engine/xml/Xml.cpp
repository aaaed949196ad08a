// XML documents on pugixml: parsing, read-only nodes, attributes and line numbers.
#include "engine/xml/Xml.h"

#include <algorithm>
#include <pugixml.hpp>

namespace engine {

namespace {

// Rebuilds a pugi handle from the opaque pointer a node stores. The const_cast is there because
// pugi's handle takes a non-const struct; the callers here only read through it.
pugi::xml_node ToPugi(const void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

// The type test comes first because text nodes have an empty name in pugixml, so an empty `name`
// would otherwise match them.
bool NameIs(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

// Scanning forwards leaves the offsets in ascending order, which the binary search in LineOf
// relies on.
std::vector<std::ptrdiff_t> NewlineOffsets(std::string_view text) {
    std::vector<std::ptrdiff_t> offsets;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            offsets.push_back(static_cast<std::ptrdiff_t>(i));
        }
    }
    return offsets;
}

int LineOf(const std::vector<std::ptrdiff_t>& newlines, std::ptrdiff_t offset) {
    const auto before = std::lower_bound(newlines.begin(), newlines.end(), offset);
    return static_cast<int>(before - newlines.begin()) + 1;
}

}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document document;
    std::vector<std::ptrdiff_t> newlines;
};

XmlDocument::XmlDocument() : m_impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, since destroying the unique_ptr needs the full type.
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<XmlDocument> parsed(new XmlDocument());
    // Filled before loading, because a failed parse needs it to turn the error offset into a line.
    // load_buffer works on its own copy, so `text` need not outlive the document.
    parsed->m_impl->newlines = NewlineOffsets(text);
    // parse_default leaves out parse_comments, so comments never show up as nodes.
    const pugi::xml_parse_result result = parsed->m_impl->document.load_buffer(
        text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (error != nullptr) {
            *error = "line " + std::to_string(parsed->LineOfOffset(result.offset)) + ": " +
                     result.description();
        }
        return nullptr;
    }
    return parsed;
}

XmlNode XmlDocument::Root() const {
    return XmlNode(m_impl->document.document_element().internal_object(), this);
}

int XmlDocument::LineOfOffset(std::ptrdiff_t offset) const {
    return LineOf(m_impl->newlines, offset);
}

std::string_view XmlNode::Name() const {
    return Valid() ? std::string_view(ToPugi(m_node).name()) : std::string_view();
}

// Compares whole views, so `name` needs no terminating null. The first match in document order
// wins, and an attribute that is present but empty gives an empty view, not nullopt.
std::optional<std::string_view> XmlNode::Attribute(std::string_view name) const {
    if (!Valid()) {
        return std::nullopt;
    }
    for (const pugi::xml_attribute& attribute : ToPugi(m_node).attributes()) {
        if (std::string_view(attribute.name()) == name) {
            return std::string_view(attribute.value());
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> XmlNode::AttributeNames() const {
    std::vector<std::string_view> names;
    if (Valid()) {
        for (const pugi::xml_attribute& attribute : ToPugi(m_node).attributes()) {
            names.emplace_back(attribute.name());
        }
    }
    return names;
}

XmlNode XmlNode::Child(std::string_view name) const {
    if (!Valid()) {
        return {};
    }
    for (const pugi::xml_node& child : ToPugi(m_node).children()) {
        if (NameIs(child, name)) {
            return XmlNode(child.internal_object(), m_doc);
        }
    }
    return {};
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> elements;
    if (Valid()) {
        for (const pugi::xml_node& child : ToPugi(m_node).children()) {
            // Text between the tags is also a child in pugixml and is skipped here.
            if (child.type() == pugi::node_element) {
                elements.push_back(XmlNode(child.internal_object(), m_doc));
            }
        }
    }
    return elements;
}

std::vector<XmlNode> XmlNode::Children(std::string_view name) const {
    std::vector<XmlNode> elements;
    if (Valid()) {
        for (const pugi::xml_node& child : ToPugi(m_node).children()) {
            if (NameIs(child, name)) {
                elements.push_back(XmlNode(child.internal_object(), m_doc));
            }
        }
    }
    return elements;
}

std::string_view XmlNode::Text() const {
    // child_value() is the first PCDATA or CDATA child, as the element's text is defined.
    return Valid() ? std::string_view(ToPugi(m_node).child_value()) : std::string_view();
}

int XmlNode::Line() const {
    if (!Valid() || m_doc == nullptr) {
        return 0;
    }
    // The offset is that of the element's name in the parsed buffer, or negative when pugixml
    // cannot tell; that case answers 0 as well.
    const std::ptrdiff_t offset = ToPugi(m_node).offset_debug();
    return offset < 0 ? 0 : m_doc->LineOfOffset(offset);
}

}  // namespace engine
