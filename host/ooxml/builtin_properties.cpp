/*
 * Reads and writes the built-in document properties as child elements of two XML parts, one for
 * core and one for extended properties. A static table ties each Office name to a kind, a part and
 * an element, and both directions begin with a lookup there. Reading answers nullopt when the part
 * or the element is missing, while writing adds whatever is missing, from the part and its
 * registration down to the element. The kind in the table, not that of the value passed in,
 * decides how text is parsed and formatted.
 */
#include "host/ooxml/builtin_properties.h"

#include "host/ooxml/property_date.h"
#include "host/ooxml/xml_part.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <array>
#include <stdexcept>

namespace zm::ooxml {

namespace {

constexpr const char* kCoreRel = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr const char* kAppRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
constexpr const char* kCoreType = "application/vnd.openxmlformats-package.core-properties+xml";
constexpr const char* kAppType = "application/vnd.openxmlformats-officedocument.extended-properties+xml";
constexpr const char* kCpNs = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr const char* kDcNs = "http://purl.org/dc/elements/1.1/";
constexpr const char* kDctermsNs = "http://purl.org/dc/terms/";
constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kAppNs = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";

// Picks the part that holds a property and, with it, the relationship type, content type, fallback
// path and root element.
enum class Where { Core, App };

struct Builtin {
    const char16_t* name;
    PropertyValue::Kind kind;
    Where where;
    // ns and prefix serve only Set; reading finds an element by its local name alone.
    const char* ns;      // namespace of the element
    const char* prefix;  // conventional prefix
    const char* local;
};

// Row order is the order Names() returns. The stated size must match the rows, since too few would
// leave entries with a null name that Lookup and Names would then read.
constexpr std::array<Builtin, 22> kBuiltins{{
    {u"Title", PropertyValue::String, Where::Core, kDcNs, "dc", "title"},
    {u"Subject", PropertyValue::String, Where::Core, kDcNs, "dc", "subject"},
    {u"Author", PropertyValue::String, Where::Core, kDcNs, "dc", "creator"},
    {u"Keywords", PropertyValue::String, Where::Core, kCpNs, "cp", "keywords"},
    {u"Comments", PropertyValue::String, Where::Core, kDcNs, "dc", "description"},
    {u"Template", PropertyValue::String, Where::App, kAppNs, "ep", "Template"},
    {u"Last Author", PropertyValue::String, Where::Core, kCpNs, "cp", "lastModifiedBy"},
    {u"Revision Number", PropertyValue::String, Where::Core, kCpNs, "cp", "revision"},
    {u"Application Name", PropertyValue::String, Where::App, kAppNs, "ep", "Application"},
    {u"Last Print Date", PropertyValue::Date, Where::Core, kCpNs, "cp", "lastPrinted"},
    {u"Creation Date", PropertyValue::Date, Where::Core, kDctermsNs, "dcterms", "created"},
    {u"Last Save Time", PropertyValue::Date, Where::Core, kDctermsNs, "dcterms", "modified"},
    {u"Total Editing Time", PropertyValue::Number, Where::App, kAppNs, "ep", "TotalTime"},
    {u"Number of Pages", PropertyValue::Number, Where::App, kAppNs, "ep", "Pages"},
    {u"Number of Words", PropertyValue::Number, Where::App, kAppNs, "ep", "Words"},
    {u"Number of Characters", PropertyValue::Number, Where::App, kAppNs, "ep", "Characters"},
    {u"Security", PropertyValue::Number, Where::App, kAppNs, "ep", "DocSecurity"},
    {u"Category", PropertyValue::String, Where::Core, kCpNs, "cp", "category"},
    {u"Manager", PropertyValue::String, Where::App, kAppNs, "ep", "Manager"},
    {u"Company", PropertyValue::String, Where::App, kAppNs, "ep", "Company"},
    {u"Number of Lines", PropertyValue::Number, Where::App, kAppNs, "ep", "Lines"},
    {u"Number of Paragraphs", PropertyValue::Number, Where::App, kAppNs, "ep", "Paragraphs"},
}};

// The result points into the static table, so it stays valid and is never freed; nullptr means the
// name is not built in.
const Builtin* Lookup(const std::u16string& name)
{
    for (const Builtin& b : kBuiltins)
        if (text::EqualsIgnoreCase(b.name, name))
            return &b;
    return nullptr;
}

// Asks the package's relationships first, because a file may keep the part under another path. The
// conventional path is only a fallback and may not exist, so callers still have to test HasPart.
std::string PartFor(OpcPackage& package, Where where)
{
    std::string part = package.MainPart(where == Where::Core ? kCoreRel : kAppRel);
    return part.empty() ? (where == Where::Core ? "docProps/core.xml" : "docProps/app.xml") : part;
}

pugi::xml_node FindElement(pugi::xml_node root, const Builtin& b)
{
    // Looks at direct children only and skips comments and text. Matching without the prefix also
    // finds elements in files that bind the namespace to a different one.
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && XmlPart::LocalName(n) == b.local)
            return n;
    return {};
}

} // namespace

std::vector<std::u16string> BuiltinProperties::Names()
{
    std::vector<std::u16string> out;
    for (const Builtin& b : kBuiltins)
        out.emplace_back(b.name);
    return out;
}

std::optional<PropertyValue::Kind> BuiltinProperties::KindOf(const std::u16string& name)
{
    const Builtin* b = Lookup(name);
    return b ? std::optional(b->kind) : std::nullopt;
}

std::optional<PropertyValue> BuiltinProperties::Get(const std::u16string& name)
{
    const Builtin* b = Lookup(name);
    if (!b)
        return std::nullopt;
    std::string part = PartFor(m_package, b->where);
    if (!m_package.HasPart(part))
        return std::nullopt;
    pugi::xml_node e = FindElement(m_package.Xml(part).document_element(), *b);
    if (!e)
        return std::nullopt;
    std::string text = e.text().get();
    switch (b->kind) {
    case PropertyValue::Date:
        if (auto d = PropertyDate::FromW3C(text))
            return PropertyValue::OfDate(*d);
        // A date that cannot be parsed is reported like a property that is absent.
        return std::nullopt;
    case PropertyValue::Number:
        // Text without a leading number reads as 0, not as nullopt.
        return PropertyValue::OfNumber(e.text().as_int());
    default:
        return PropertyValue::OfString(text::FromUtf8(text));
    }
}

void BuiltinProperties::Set(const std::u16string& name, const PropertyValue& value)
{
    const Builtin* b = Lookup(name);
    if (!b)
        throw std::invalid_argument("no built-in document property of that name");
    std::string part = PartFor(m_package, b->where);
    // Taken before XmlToChange, so that the registration step below sees whether the part was
    // there on entry.
    bool existed = m_package.HasPart(part);
    pugi::xml_document& doc = m_package.XmlToChange(part);
    if (!doc.document_element()) {
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        // The core root declares just the cp namespace; elements from the other ones get their
        // prefix through XmlPart::Prefix further down.
        if (b->where == Where::Core) {
            pugi::xml_node root = doc.append_child("cp:coreProperties");
            root.append_attribute("xmlns:cp") = kCpNs;
        } else {
            doc.append_child("Properties").append_attribute("xmlns") = kAppNs;
        }
    }
    // A new part needs a relationship from the package root, by which PartFor finds it again, and
    // a content type. A part that was already there keeps its registrations.
    if (!existed) {
        m_package.RelsToChange("").Add(b->where == Where::Core ? kCoreRel : kAppRel, part);
        m_package.Types().SetOverride(part, b->where == Where::Core ? kCoreType : kAppType);
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node e = FindElement(root, *b);
    if (!e) {
        // The returned prefix is put straight in front of the local name, so it has to bring its
        // own colon, as in "cp:" + "category".
        std::string prefix = XmlPart::Prefix(root, b->ns, b->prefix);
        e = root.append_child((prefix + b->local).c_str());
    }
    std::string text;
    // Picks the value's field by the table's kind and converts nothing, so the caller must fill
    // the field that belongs to the kind KindOf reports.
    switch (b->kind) {
    case PropertyValue::Date:
        text = PropertyDate::ToW3C(value.real);
        // Compares pointers, not text, which works because the table rows hold kDctermsNs itself.
        // "Last Print Date" is a date too but lies in the cp namespace and gets no xsi:type.
        if (b->ns == kDctermsNs) {
            std::string xsi = XmlPart::Prefix(root, kXsiNs, "xsi");
            std::string dcterms = XmlPart::Prefix(root, kDctermsNs, "dcterms");
            std::string attr = xsi + "type";
            if (!e.attribute(attr.c_str()))
                e.append_attribute(attr.c_str());
            // The attribute's value is itself a qualified name, so it must use the prefix that
            // this root binds to the dcterms namespace.
            e.attribute(attr.c_str()) = (dcterms + "W3CDTF").c_str();
        }
        break;
    case PropertyValue::Number:
        text = std::to_string(value.number);
        break;
    default:
        text = text::ToUtf8(value.text);
        break;
    }
    e.text() = text.c_str();
}

} // namespace zm::ooxml
