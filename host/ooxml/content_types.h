// [Content_Types].xml: the media type of every part, by extension or by part name.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>

namespace zm::ooxml {

class ContentTypes {
public:
    // `changing` is told before the first change, so that only a real change marks the part
    // to be written again.
    explicit ContentTypes(pugi::xml_document& doc, std::function<void()> changing = {})
        : m_doc(doc), m_changing(std::move(changing)) {}

    std::string Of(const std::string& part) const;
    // Declares the type of an extension unless it is declared already ("png").
    // Answers whether the document changed.
    bool EnsureDefault(const std::string& extension, const std::string& type);
    bool SetOverride(const std::string& part, const std::string& type);

private:
    void Changing();

    pugi::xml_document& m_doc;
    std::function<void()> m_changing;
};

} // namespace zm::ooxml
