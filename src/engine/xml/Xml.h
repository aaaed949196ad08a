#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlDocument;

// A read-only handle to one element of an XmlDocument; valid while the document lives.
// A default-constructed (or not-found) node is invalid: its queries answer empty values.
class XmlNode {
public:
    XmlNode() = default;

    bool Valid() const { return m_node != nullptr; }
    explicit operator bool() const { return Valid(); }

    std::string_view Name() const;
    // The attribute's text, or nullopt when the element has no such attribute.
    std::optional<std::string_view> Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }
    // The names of the element's attributes in document order.
    std::vector<std::string_view> AttributeNames() const;
    // The first child element with that name (invalid when none).
    XmlNode Child(std::string_view name) const;
    // Child elements in document order: all of them, or those with the name.
    std::vector<XmlNode> Children() const;
    std::vector<XmlNode> Children(std::string_view name) const;
    // The text content of the element (its first text child), empty when none.
    std::string_view Text() const;
    // 1-based line of the element in the parsed text (0 for an invalid node).
    int Line() const;

private:
    friend class XmlDocument;
    XmlNode(const void* node, const XmlDocument* doc) : m_node(node), m_doc(doc) {}
    const void* m_node = nullptr;  // pugi::xml_node_struct*, kept opaque to the game
    const XmlDocument* m_doc = nullptr;
};

// One parsed XML document (comments ignored).
class XmlDocument {
public:
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Parses `text`; on failure returns nullptr and sets `error` to "line N: reason".
    static std::unique_ptr<XmlDocument> Parse(std::string_view text, std::string* error);

    // The document's root element.
    XmlNode Root() const;
    int LineOfOffset(std::ptrdiff_t offset) const;

private:
    XmlDocument();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
