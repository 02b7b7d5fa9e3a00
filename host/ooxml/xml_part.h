// Parsing and writing of a package's XML parts. Parts are read with whitespace, comments and
// processing instructions kept, so that a changed part loses nothing but insignificant layout;
// a part that declares a document type (and with it entities) is refused.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace zm::ooxml {

class XmlPart {
public:
    // Throws PackageError naming the part when it is no well-formed XML or declares a DOCTYPE.
    static void Parse(std::string_view data, const std::string& partName, pugi::xml_document& doc);
    static std::string Serialize(const pugi::xml_document& doc);

    // The prefix ("w:" or "" for the default namespace) that the root element binds to uri;
    // when none is bound, declares `preferred` on the root and answers it.
    static std::string Prefix(pugi::xml_node root, const char* uri, const char* preferred);
    // The local part of an element name ("body" for "w:body").
    static std::string_view LocalName(pugi::xml_node node);
    // First child / all descendant elements (in document order) with the given local name,
    // whatever the prefix. A walk of the tree: an XPath query of the same costs many times more.
    static pugi::xml_node Child(pugi::xml_node parent, std::string_view local);
    static std::vector<pugi::xml_node> Descendants(pugi::xml_node root, std::string_view local);
    // Inserts child into parent after the last existing child whose local name is one of
    // `before` (the elements the schema puts ahead of it), else as the first child.
    static pugi::xml_node InsertInOrder(pugi::xml_node parent, const std::string& name,
                                        std::initializer_list<std::string_view> before);
};

} // namespace zm::ooxml
