/*
 * Looks up and edits the media types declared in a content types document. An Override naming the
 * part wins over a Default for its extension, and letter case is ignored in both. The editing
 * methods compare first and announce a change only when they are about to make one.
 */
#include "host/ooxml/content_types.h"

#include <algorithm>
#include <cctype>

namespace zm::ooxml {

namespace {

bool SameNoCase(std::string_view a, std::string_view b)
{
    // The size test must come first, because this form of std::equal would read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void ContentTypes::Changing()
{
    if (m_changing) {
        // Cleared after the call, so later edits through this object do not announce themselves
        // again.
        m_changing();
        m_changing = nullptr;
    }
}

std::string ContentTypes::Of(const std::string& part) const
{
    pugi::xml_node types = m_doc.child("Types");
    // Overrides name parts with a leading slash, while callers pass "docProps/core.xml" without
    // it.
    std::string name = "/" + part;
    for (pugi::xml_node o : types.children("Override"))
        if (SameNoCase(o.attribute("PartName").value(), name))
            return o.attribute("ContentType").value();
    auto dot = part.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : part.substr(dot + 1);
    for (pugi::xml_node d : types.children("Default"))
        if (SameNoCase(d.attribute("Extension").value(), ext))
            return d.attribute("ContentType").value();
    return {};
}

bool ContentTypes::EnsureDefault(const std::string& extension, const std::string& type)
{
    pugi::xml_node types = m_doc.child("Types");
    // An extension that is already declared keeps its type, even when the type asked for differs.
    for (pugi::xml_node d : types.children("Default"))
        if (SameNoCase(d.attribute("Extension").value(), extension))
            return false;
    Changing();
    // Defaults go ahead of the overrides, as writers conventionally keep them.
    pugi::xml_node firstOverride = types.child("Override");
    pugi::xml_node d = firstOverride ? types.insert_child_before("Default", firstOverride) : types.append_child("Default");
    d.append_attribute("Extension") = extension.c_str();
    d.append_attribute("ContentType") = type.c_str();
    return true;
}

bool ContentTypes::SetOverride(const std::string& part, const std::string& type)
{
    pugi::xml_node types = m_doc.child("Types");
    std::string name = "/" + part;
    for (pugi::xml_node o : types.children("Override"))
        if (SameNoCase(o.attribute("PartName").value(), name)) {
            // Leaves before Changing() when the type already matches.
            if (type == o.attribute("ContentType").value())
                return false;
            Changing();
            o.attribute("ContentType") = type.c_str();
            return true;
        }
    Changing();
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName") = name.c_str();
    o.append_attribute("ContentType") = type.c_str();
    return true;
}

} // namespace zm::ooxml
