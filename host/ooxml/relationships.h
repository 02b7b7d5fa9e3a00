// The relationships of one part (or of the package itself), over its .rels XML.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace zm::ooxml {

struct Relationship {
    std::string id;
    std::string type;
    std::string target;   // as written
    bool external = false;
};

class Relationships {
public:
    // source: the part whose relationships these are ("" for the package).
    Relationships(pugi::xml_document& doc, std::string source);

    std::vector<Relationship> All() const;
    std::optional<Relationship> FindById(const std::string& id) const;
    std::optional<Relationship> FindByType(const std::string& type) const;
    // The part name a relationship points at, resolved against the source part's folder.
    std::string TargetPart(const Relationship& rel) const;
    // Adds an internal relationship to the part `targetPart` and answers its new unique id.
    std::string Add(const std::string& type, const std::string& targetPart);

    // Where the relationships of `part` are stored ("word/_rels/document.xml.rels").
    static std::string RelsPartOf(const std::string& part);
    // Resolves a target ("../media/a.png", "/xl/x.xml") against the folder of `source`.
    static std::string Resolve(const std::string& source, const std::string& target);

private:
    pugi::xml_document& m_doc;
    std::string m_source;
};

} // namespace zm::ooxml
