/*
 * Keeps user-defined properties as elements of one XML part, each holding its typed value as a
 * child element. Every public operation goes through Root, which locates the part and, only when
 * asked to create, also sets up the part, its root element and its registrations. All and Get work
 * on the document meant for reading, while Set and Remove take their nodes from the one handed out
 * for changes. Property names are compared without regard to case.
 */
#include "host/ooxml/custom_properties.h"

#include "host/ooxml/property_date.h"
#include "host/ooxml/xml_part.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace zm::ooxml {

namespace {

constexpr const char* kCustomNs = "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties";
constexpr const char* kVtNs = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
constexpr const char* kCustomRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
constexpr const char* kCustomType = "application/vnd.openxmlformats-officedocument.custom-properties+xml";
constexpr const char* kDefaultPart = "docProps/custom.xml";
// The format id every custom property carries.
constexpr const char* kFmtId = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";

// Maps the element's type name to a kind. A type not listed here gives nullopt, so All leaves the
// property out and Get answers as if it were absent.
std::optional<PropertyValue> ReadValue(pugi::xml_node v)
{
    std::string_view type = XmlPart::LocalName(v);
    std::string text = v.text().get();
    if (type == "lpwstr" || type == "lpstr" || type == "bstr")
        return PropertyValue::OfString(text::FromUtf8(text));
    if (type == "i4" || type == "int" || type == "i2" || type == "i1" || type == "ui1" || type == "ui2" ||
        type == "ui4" || type == "uint" || type == "i8" || type == "ui8") {
        long long n = std::strtoll(text.c_str(), nullptr, 10);
        // The Number kind holds 32 bits, so a larger integer is passed on as a Float: 3000000000
        // becomes 3000000000.0.
        if (n < INT32_MIN || n > INT32_MAX)
            return PropertyValue::OfFloat(static_cast<double>(n));
        return PropertyValue::OfNumber(static_cast<std::int32_t>(n));
    }
    // Both XML spellings of true count; any other text reads as false.
    if (type == "bool")
        return PropertyValue::OfBool(text == "true" || text == "1");
    if (type == "r8" || type == "r4" || type == "decimal")
        return PropertyValue::OfFloat(std::strtod(text.c_str(), nullptr));
    if (type == "filetime" || type == "date") {
        if (auto d = PropertyDate::FromW3C(text))
            return PropertyValue::OfDate(*d);
        return std::nullopt;
    }
    return std::nullopt;
}

void WriteValue(pugi::xml_node prop, const std::string& vt, const PropertyValue& value)
{
    // The old value may have another type, such as i4 before lpwstr. Left in place it would stay
    // the first element, which is the one All and Get read.
    prop.remove_children();
    switch (value.kind) {
    case PropertyValue::Number:
        prop.append_child((vt + "i4").c_str()).text() = std::to_string(value.number).c_str();
        break;
    case PropertyValue::Boolean:
        prop.append_child((vt + "bool").c_str()).text() = value.flag ? "true" : "false";
        break;
    case PropertyValue::Date:
        prop.append_child((vt + "filetime").c_str()).text() = PropertyDate::ToW3C(value.real).c_str();
        break;
    case PropertyValue::Float: {
        char buf[40];
        // Seventeen significant digits let every finite double read back unchanged, for example
        // 0.1 as 0.10000000000000001. The longest result has 24 characters and fits the buffer.
        std::snprintf(buf, sizeof buf, "%.17g", value.real);
        prop.append_child((vt + "r8").c_str()).text() = buf;
        break;
    }
    case PropertyValue::String:
        prop.append_child((vt + "lpwstr").c_str()).text() = text::ToUtf8(value.text).c_str();
        break;
    }
}

} // namespace

pugi::xml_node CustomProperties::Root(bool create)
{
    if (m_part.empty()) {
        m_part = m_package.MainPart(kCustomRel);
        // Accepts a part that sits at the usual path but has no relationship pointing to it.
        if (m_part.empty() && m_package.HasPart(kDefaultPart))
            m_part = kDefaultPart;
    }
    if (m_part.empty()) {
        // m_part stays empty here, so a later call searches again. The empty node returned makes
        // the callers' loops end at once.
        if (!create)
            return {};
        m_part = kDefaultPart;
    }
    bool exists = m_package.HasPart(m_part);
    if (!exists && !create)
        return {};
    // Callers only read through this node; for edits they call Root(true), which takes the
    // document from XmlToChange.
    if (!create)
        return const_cast<pugi::xml_document&>(m_package.Xml(m_part)).document_element();
    pugi::xml_document& doc = m_package.XmlToChange(m_part);
    if (!doc.document_element()) {
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        pugi::xml_node root = doc.append_child("Properties");
        root.append_attribute("xmlns") = kCustomNs;
        root.append_attribute("xmlns:vt") = kVtNs;
    }
    // A file made elsewhere may lack the relationship or the content type even when the
    // part is there; both are needed for other programs to see the properties.
    if (m_package.MainPart(kCustomRel).empty())
        m_package.RelsToChange("").Add(kCustomRel, m_part);
    // Also corrects an existing declaration that names a different type, and leaves a matching one
    // alone.
    if (m_package.Types().Of(m_part) != kCustomType)
        m_package.Types().SetOverride(m_part, kCustomType);
    return doc.document_element();
}

// Returns the first match in document order. An empty root has no children and gives an empty
// node, so Get needs no separate test for a missing part.
pugi::xml_node CustomProperties::Find(pugi::xml_node root, const std::u16string& name)
{
    for (pugi::xml_node p = root.first_child(); p; p = p.next_sibling())
        if (XmlPart::LocalName(p) == "property" && text::EqualsIgnoreCase(text::FromUtf8(p.attribute("name").value()), name))
            return p;
    return {};
}

std::vector<CustomProperties::Item> CustomProperties::All()
{
    std::vector<Item> out;
    pugi::xml_node root = Root(false);
    for (pugi::xml_node p = root.first_child(); p; p = p.next_sibling()) {
        if (XmlPart::LocalName(p) != "property")
            continue;
        // Skips whitespace and comments that may stand before the value element.
        pugi::xml_node v = p.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
        if (auto value = ReadValue(v))
            out.push_back({text::FromUtf8(p.attribute("name").value()), *value});
    }
    return out;
}

std::optional<PropertyValue> CustomProperties::Get(const std::u16string& name)
{
    pugi::xml_node p = Find(Root(false), name);
    if (!p)
        return std::nullopt;
    return ReadValue(p.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }));
}

void CustomProperties::Set(const std::u16string& name, const PropertyValue& value)
{
    pugi::xml_node root = Root(true);
    // A file made elsewhere may bind these namespaces to other prefixes, so the names written
    // below are built from what the root uses.
    std::string vt = XmlPart::Prefix(root, kVtNs, "vt");
    std::string own = XmlPart::Prefix(root, kCustomNs, "cp");
    pugi::xml_node p = Find(root, name);
    if (!p) {
        // Property ids start at 2 and are never reused within the part.
        int pid = 1;
        // Takes the highest id present, so ids 2 and 5 give 6 without filling the gap, and a part
        // with no properties gives 2.
        for (pugi::xml_node q = root.first_child(); q; q = q.next_sibling())
            if (XmlPart::LocalName(q) == "property")
                pid = std::max(pid, q.attribute("pid").as_int());
        p = root.append_child((own + "property").c_str());
        p.append_attribute("fmtid") = kFmtId;
        p.append_attribute("pid") = pid + 1;
        p.append_attribute("name") = text::ToUtf8(name).c_str();
    }
    // An existing property keeps its id and the spelling of its name; only the value element is
    // replaced.
    WriteValue(p, vt, value);
}

bool CustomProperties::Remove(const std::u16string& name)
{
    // Asks without creating first, so that removing from a document that has no custom properties
    // does not add an empty part.
    if (!Root(false))
        return false;
    // Fetched again because the node to remove must belong to the document handed out for changes.
    pugi::xml_node root = Root(true);
    pugi::xml_node p = Find(root, name);
    if (!p)
        return false;
    root.remove_child(p);
    return true;
}

} // namespace zm::ooxml
