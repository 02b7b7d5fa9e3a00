// An Office Open XML package: the zip file, its parts, content types and relationships.
// Parts are read on demand and only the changed ones are written anew; a save streams a whole
// new package into a temporary file beside the file (beside a symbolic link's target) and
// renames it over the original, so that the original stays intact whatever fails. Unchanged
// entries (parts, folder entries) are copied as stored, byte for byte; the archive comment is kept.
#pragma once

#include "host/ooxml/content_types.h"
#include "host/ooxml/package_limits.h"
#include "host/ooxml/relationships.h"
#include "host/ooxml/save_steps.h"

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zm::ooxml {

class ZipArchive;

class OpcPackage {
public:
    // Throws PackageError when the file is no package, breaks the limits, holds two entries
    // of one name or encrypted entries.
    explicit OpcPackage(std::filesystem::path path, PackageLimits limits = {});
    ~OpcPackage();
    OpcPackage(const OpcPackage&) = delete;
    OpcPackage& operator=(const OpcPackage&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // True when the file or its folder cannot be written, so a save could not replace it.
    bool ReadOnly() const;

    bool HasPart(const std::string& name) const;
    std::vector<std::string> PartNames() const;
    // The part's bytes (its latest state, changed or not).
    std::string ReadPart(const std::string& name) const;
    // Replaces or adds a part.
    void WritePart(const std::string& name, std::string data);

    // A part's XML, parsed once; Xml() for reading, XmlToChange() when the part will be
    // written again at the next save.
    const pugi::xml_document& Xml(const std::string& name);
    pugi::xml_document& XmlToChange(const std::string& name);

    ContentTypes Types();
    // Relationships of a part ("" for the package); marks them to be written at the save.
    Relationships RelsToChange(const std::string& source);
    std::vector<Relationship> Rels(const std::string& source);
    // The part the package relationship of `type` points at, "" when none.
    std::string MainPart(const std::string& type);

    // "word/media/image" and ".png" give the first free name "word/media/image1.png".
    std::string FreePartName(const std::string& stem, const std::string& extension) const;

    // Whether anything was changed or added since the package was opened or last saved.
    bool Changed() const;
    // Saves over the original when something changed; then the package reads from the new file.
    void Save(SaveSteps& steps = SaveSteps::System());
    // Writes the package with its changes to another file (the original is not touched).
    void SaveCopy(const std::filesystem::path& target, SaveSteps& steps = SaveSteps::System());

private:
    struct Entry {
        std::string name;
        std::int64_t index = -1;           // in the source archive, -1 for a new part
        bool part = true;                  // false for a folder entry, which is only kept
        std::optional<std::string> data;   // set when changed or added
    };

    void Load();
    const Entry* Find(const std::string& name) const;
    Entry& FindOrAdd(const std::string& name);
    void FlushXml();
    void WritePackage(const std::filesystem::path& target, SaveSteps& steps) const;
    std::string DisplayName() const;

    std::filesystem::path m_path;
    PackageLimits m_limits;
    std::unique_ptr<ZipArchive> m_archive;
    std::vector<Entry> m_entries;
    // Part names without letter case to their entry: part names compare so.
    std::unordered_map<std::string, std::size_t> m_index;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> m_xml;
    std::map<std::string, bool> m_xmlChanged;
};

} // namespace zm::ooxml
