/*
 * Works on a .rels document that the caller owns and must keep alive; additions go straight into
 * it. Lookups rebuild the list from the XML each time and hand out copies, so a Relationship
 * already returned does not follow later changes. Add writes targets in the short form that
 * Resolve turns back into full part names.
 */
#include "host/ooxml/relationships.h"

#include <set>

namespace zm::ooxml {

namespace {

constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// Keeps the trailing slash, so "word/document.xml" gives "word/" and a part at the root gives "".
std::string Folder(const std::string& part)
{
    auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

} // namespace

Relationships::Relationships(pugi::xml_document& doc, std::string source)
    : m_doc(doc), m_source(std::move(source))
{
    // An empty document becomes a valid, empty relationship list, so that Add always has a root to
    // append to.
    if (!m_doc.child("Relationships")) {
        pugi::xml_node decl = m_doc.prepend_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        m_doc.append_child("Relationships").append_attribute("xmlns") = kRelsNs;
    }
}

std::vector<Relationship> Relationships::All() const
{
    std::vector<Relationship> out;
    for (pugi::xml_node r : m_doc.child("Relationships").children("Relationship"))
        out.push_back({r.attribute("Id").value(), r.attribute("Type").value(), r.attribute("Target").value(),
                       std::string_view(r.attribute("TargetMode").value()) == "External"});
    return out;
}

std::optional<Relationship> Relationships::FindById(const std::string& id) const
{
    for (const Relationship& r : All())
        if (r.id == id)
            return r;
    return std::nullopt;
}

std::optional<Relationship> Relationships::FindByType(const std::string& type) const
{
    for (const Relationship& r : All())
        if (r.type == type)
            return r;
    return std::nullopt;
}

// The external flag is not looked at; an external target is no part name, so callers check it
// first.
std::string Relationships::TargetPart(const Relationship& rel) const
{
    return Resolve(m_source, rel.target);
}

std::string Relationships::Add(const std::string& type, const std::string& targetPart)
{
    std::set<std::string> ids;
    for (const Relationship& r : All())
        ids.insert(r.id);
    std::string id;
    // Takes the lowest free number: with rId1 and rId3 present the new id is rId2.
    for (int n = 1;; ++n) {
        id = "rId" + std::to_string(n);
        if (!ids.count(id))
            break;
    }
    // Targets are written relative to the source's folder where the target lies inside it,
    // else absolute, which every reader accepts.
    std::string folder = Folder(m_source);
    // From "word/document.xml", "word/media/a.png" is written as "media/a.png" and
    // "docProps/app.xml" as "/docProps/app.xml". For the package itself the name stays as it is.
    std::string target = "/" + targetPart;
    if (!folder.empty() && targetPart.compare(0, folder.size(), folder) == 0)
        target = targetPart.substr(folder.size());
    else if (folder.empty())
        target = targetPart;
    pugi::xml_node r = m_doc.child("Relationships").append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = target.c_str();
    return id;
}

std::string Relationships::RelsPartOf(const std::string& part)
{
    if (part.empty())
        return "_rels/.rels";
    return Folder(part) + "_rels/" + part.substr(Folder(part).size()) + ".rels";
}

std::string Relationships::Resolve(const std::string& source, const std::string& target)
{
    // A leading slash means the package root, so the source's folder is left out.
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : Folder(source) + target;
    std::vector<std::string> segs;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg == "..") {
            // "../media/a.png" from "ppt/slides/slide1.xml" drops "slides" and gives
            // "ppt/media/a.png". Steps above the root are ignored, and the result has no leading
            // slash.
            if (!segs.empty())
                segs.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segs.push_back(seg);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& s : segs)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

} // namespace zm::ooxml
