// [Content_Types].xml: the media type of every part, by extension or by part name.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace zm::ooxml {

class ContentTypes {
public:
    explicit ContentTypes(pugi::xml_document& doc) : m_doc(doc) {}

    std::string Of(const std::string& part) const;
    // Declares the type of an extension unless it is declared already ("png").
    // Answers whether the document changed.
    bool EnsureDefault(const std::string& extension, const std::string& type);
    bool SetOverride(const std::string& part, const std::string& type);

private:
    pugi::xml_document& m_doc;
};

} // namespace zm::ooxml
