/*
 * Reads package parts into pugixml trees, finds and places elements in them, and turns the trees
 * back into UTF-8 text. Parse and Serialize stand at the two ends of an edit: the second can write
 * only the nodes the first kept. Lookups and ordered inserts compare local names through
 * LocalName, so they work under whatever prefix a document uses, while Prefix supplies the
 * qualified form a new element's name needs. No state is kept here; returned nodes and name views
 * belong to the caller's document.
 */
#include "host/ooxml/xml_part.h"

#include "host/ooxml/package_error.h"


namespace zm::ooxml {

namespace {

// pugixml's default flags drop these node kinds, which would then be lost on saving. parse_doctype
// also makes a document type visible as a node, which the check in Parse depends on.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata |
                                 pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

} // namespace

void XmlPart::Parse(std::string_view data, const std::string& partName, pugi::xml_document& doc)
{
    pugi::xml_parse_result r = doc.load_buffer(data.data(), data.size(), kParseFlags, pugi::encoding_auto);
    if (!r)
        throw PackageError("The part \"" + partName + "\" of the document is damaged (" + r.description() +
                           " at offset " + std::to_string(r.offset) +
                           "); open and save the document again in its office program.");
    // The part is written back as UTF-8, whatever it was read in; its declaration follows.
    if (pugi::xml_node decl = doc.first_child(); decl.type() == pugi::node_declaration && decl.attribute("encoding"))
        decl.attribute("encoding") = "UTF-8";
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw PackageError("The part \"" + partName +
                               "\" declares a document type with entities, which Office documents never do; "
                               "the file was refused as unsafe.");
}

std::string XmlPart::Serialize(const pugi::xml_document& doc)
{
    StringWriter w;
    // format_no_declaration only keeps pugixml from adding a declaration of its own; one that was
    // parsed is a node of the tree and is still written.
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(w.out);
}

std::string XmlPart::Prefix(pugi::xml_node root, const char* uri, const char* preferred)
{
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        if (std::string_view(a.value()) != uri)
            continue;
        if (name == "xmlns")
            return {};
        // "xmlns:w" bound to uri gives "w:", ready to be put in front of a local name.
        if (name.substr(0, 6) == "xmlns:")
            return std::string(name.substr(6)) + ":";
    }
    std::string attr = std::string("xmlns:") + preferred;
    if (!root.attribute(attr.c_str()))
        root.append_attribute(attr.c_str()) = uri;
    return std::string(preferred) + ":";
}

std::string_view XmlPart::LocalName(pugi::xml_node node)
{
    std::string_view name = node.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node XmlPart::Child(pugi::xml_node parent, std::string_view local)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && LocalName(n) == local)
            return n;
    return {};
}

std::vector<pugi::xml_node> XmlPart::Descendants(pugi::xml_node root, std::string_view local)
{
    std::vector<pugi::xml_node> out;
    pugi::xml_node n = root.first_child();
    // Walks depth first without recursion, so deep nesting costs no stack. The children of a match
    // are searched too; root itself is never reported.
    while (n) {
        if (n.type() == pugi::node_element && LocalName(n) == local)
            out.push_back(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // At a leaf, climb to the nearest ancestor with a next sibling. Stopping at root keeps the
        // walk from running on into root's own siblings.
        while (n != root && !n.next_sibling())
            n = n.parent();
        if (n == root)
            break;
        n = n.next_sibling();
    }
    return out;
}

pugi::xml_node XmlPart::InsertInOrder(pugi::xml_node parent, const std::string& name,
                                      std::initializer_list<std::string_view> before)
{
    pugi::xml_node last;
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        // The scan goes on after a match, so the last one wins: with children a, b, c and `before`
        // {a, b}, the new element lands between b and c.
        for (std::string_view b : before)
            if (LocalName(n) == b)
                last = n;
    }
    if (last)
        return parent.insert_child_after(name.c_str(), last);
    pugi::xml_node first = parent.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    return first ? parent.insert_child_before(name.c_str(), first) : parent.append_child(name.c_str());
}

} // namespace zm::ooxml
