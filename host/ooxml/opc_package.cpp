/*
 * Loads an Office package into a table of entries, hands out its parts as bytes or parsed XML
 * trees, and writes changes back through a temporary file. Load fills m_entries and m_index; a
 * part's content then sits in the archive, in Entry::data or in a tree in m_xml, with m_xmlChanged
 * marking the trees to be written. FlushXml must turn marked trees into bytes before WritePackage
 * runs, because WritePackage looks only at the entries. After a save, Load runs again so that the
 * archive and the entry indexes belong to the new file.
 */
#include "host/ooxml/opc_package.h"

#include "host/ooxml/package_error.h"
#include "host/ooxml/xml_part.h"
#include "host/ooxml/zip_archive.h"
#include "host/ooxml/zip_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace zm::ooxml {

namespace {

constexpr const char* kContentTypesPart = "[Content_Types].xml";

std::string Folded(std::string name)
{
    // tolower is undefined for negative values other than EOF, and bytes of a non-ASCII name are
    // negative where char is signed, hence the cast.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Closes what a failed save leaves open and removes its temporary file.
struct TempFile {
    SaveSteps& steps;
    std::string path;
    int fd = -1;
    bool keep = false;
    // Runs on every way out of WritePackage. After a successful save fd is -1 and keep is true, so
    // it does nothing.
    ~TempFile()
    {
        if (fd >= 0)
            steps.Close(fd);
        if (!path.empty() && !keep)
            steps.Remove(path);
    }
};

// The file a save replaces: a symbolic link's target, so that the link stays a link.
std::filesystem::path SavedFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    // canonical follows a chain of links to its end. When the target cannot be resolved, the
    // link's own path is used.
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    return ec ? path : target;
}

} // namespace

OpcPackage::OpcPackage(std::filesystem::path path, PackageLimits limits)
    : m_path(std::move(path)), m_limits(limits)
{
    Load();
}

// Defined here because the header only forward-declares ZipArchive, and unique_ptr needs the
// complete type to delete it.
OpcPackage::~OpcPackage() = default;

std::string OpcPackage::DisplayName() const
{
    return "\"" + m_path.filename().string() + "\"";
}

// Builds everything in locals and moves it into the members at the end, so a package that is
// refused leaves the members as they were.
void OpcPackage::Load()
{
    std::unique_ptr<ZipArchive> archive;
    try {
        archive = std::make_unique<ZipArchive>(m_path);
    } catch (const std::system_error& e) {
        throw PackageError("The document " + DisplayName() + " cannot be opened (" + e.code().message() +
                           "); check the path and the file's permissions.");
    } catch (const ZipFormatError& e) {
        throw PackageError("The document " + DisplayName() + " is not an Office document package (" + e.what() +
                           "); save it as .docx, .xlsx or .pptx in its office program.");
    }
    const std::vector<ZipEntry>& stored = archive->Entries();
    // Checked before the reserves below, so that a flood of entries does not also cost memory
    // here.
    if (stored.size() > m_limits.maxEntries)
        throw PackageError("The document " + DisplayName() + " holds " + std::to_string(stored.size()) +
                           " entries, more than the " + std::to_string(m_limits.maxEntries) +
                           " an Office document may have; it was refused as unsafe.");
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;
    entries.reserve(stored.size());
    index.reserve(stored.size());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const ZipEntry& z = stored[i];
        total += z.size;
        // Works on the sizes the entries state, before any part is read here. With the default
        // limits, 2 MiB from 10,000 bytes gives 2097152 / 10000 = 209, over 200, and is refused.
        // The max() avoids dividing by zero for an entry with no compressed bytes.
        bool bomb = total > m_limits.maxTotalExpanded ||
                    (z.size > m_limits.ratioFloor && z.size / std::max<std::uint64_t>(z.compressedSize, 1) > m_limits.maxRatio);
        if (bomb)
            throw PackageError("The document " + DisplayName() + " would expand to more than its limits (part \"" +
                               z.name + "\", " + std::to_string(z.size) + " bytes from " +
                               std::to_string(z.compressedSize) + "); it was refused as unsafe.");
        if (z.Encrypted())
            throw PackageError("The document " + DisplayName() + " has an encrypted entry (\"" + z.name +
                               "\"), which an Office document never has; save it again without encryption.");
        Entry e;
        e.name = z.name;
        e.index = static_cast<std::int64_t>(i);
        // Folder entries and nameless ones stay in m_entries so that a save copies them, but they
        // get no index key, so Find cannot return them.
        e.part = !z.name.empty() && !z.Directory();
        // entries.size() is the position this entry takes when it is pushed below. The key is
        // folded, so "word/A.xml" and "word/a.xml" count as the same part.
        if (e.part && !index.emplace(Folded(z.name), entries.size()).second)
            throw PackageError("The document " + DisplayName() + " holds the part \"" + z.name +
                               "\" twice, so it is damaged; open and save it again in its office program.");
        entries.push_back(std::move(e));
    }
    if (!index.count(Folded(kContentTypesPart)))
        throw PackageError("The document " + DisplayName() +
                           " has no content types, so it is no Office document; save it as .docx, .xlsx or .pptx.");
    m_archive = std::move(archive);
    m_entries = std::move(entries);
    m_index = std::move(index);
}

bool OpcPackage::ReadOnly() const
{
    // A save creates a file in the folder and renames it over the old one, so the folder needs
    // write and search permission as well as the file. A bare file name has an empty parent path,
    // which stands for the current folder.
    std::filesystem::path file = SavedFile(m_path);
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    return ::access(file.c_str(), W_OK) != 0 || ::access(dir.c_str(), W_OK | X_OK) != 0;
}

const OpcPackage::Entry* OpcPackage::Find(const std::string& name) const
{
    auto it = m_index.find(Folded(name));
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

// The reference is good only until the next entry is added, since m_entries may then move. m_index
// holds positions rather than pointers for the same reason.
OpcPackage::Entry& OpcPackage::FindOrAdd(const std::string& name)
{
    auto [it, added] = m_index.emplace(Folded(name), m_entries.size());
    if (added) {
        // The new entry has index -1 and no data yet. The caller must set data at once:
        // WritePackage would otherwise try to copy it from an archive entry that does not exist.
        Entry e;
        e.name = name;
        m_entries.push_back(std::move(e));
    }
    return m_entries[it->second];
}

bool OpcPackage::HasPart(const std::string& name) const
{
    if (Find(name))
        return true;
    // A part made in this session exists before its first save.
    auto it = m_xmlChanged.find(name);
    return it != m_xmlChanged.end() && it->second;
}

std::vector<std::string> OpcPackage::PartNames() const
{
    std::vector<std::string> out;
    for (const Entry& e : m_entries)
        if (e.part)
            out.push_back(e.name);
    return out;
}

// Bytes set in this session win over the archive. Edits to a parsed tree appear here only once
// FlushXml has serialized them.
std::string OpcPackage::ReadPart(const std::string& name) const
{
    const Entry* e = Find(name);
    if (!e)
        throw PackageError("The document " + DisplayName() + " has no part \"" + name + "\".");
    if (e->data)
        return *e->data;
    try {
        // An entry without data came from Load, so its index is a valid position in the archive.
        return m_archive->Read(m_archive->Entries()[static_cast<std::size_t>(e->index)]);
    } catch (const ZipFormatError& x) {
        throw PackageError("The part \"" + name + "\" of " + DisplayName() + " is damaged (" + x.what() +
                           "); open and save the document again in its office program.");
    } catch (const std::system_error& x) {
        throw PackageError("The part \"" + name + "\" of " + DisplayName() + " cannot be read (" +
                           x.code().message() + "); check the disk and open the document again.");
    }
}

// Destroys the part's parsed tree, so references obtained earlier from Xml or XmlToChange must not
// be used afterwards.
void OpcPackage::WritePart(const std::string& name, std::string data)
{
    Entry& e = FindOrAdd(name);
    e.data = std::move(data);
    // The bytes written win over a parsed copy of the part.
    m_xml.erase(e.name);
    m_xmlChanged.erase(e.name);
}

const pugi::xml_document& OpcPackage::Xml(const std::string& name)
{
    const Entry* e = Find(name);
    // The stored spelling is the cache key, so requests that differ only in letter case share one
    // tree.
    std::string key = e ? e->name : name;
    auto it = m_xml.find(key);
    if (it != m_xml.end())
        return *it->second;
    // A part that does not exist yields an empty document, which is how XmlToChange starts a new
    // part. The tree is cached only after parsing, so a parse error leaves nothing behind.
    auto doc = std::make_unique<pugi::xml_document>();
    if (e)
        XmlPart::Parse(ReadPart(key), key, *doc);
    auto& ref = *doc;
    m_xml[key] = std::move(doc);
    return ref;
}

pugi::xml_document& OpcPackage::XmlToChange(const std::string& name)
{
    const Entry* e = Find(name);
    std::string key = e ? e->name : name;
    // Fetched before the mark is set: if parsing throws, the part is not marked, and FlushXml can
    // rely on a tree existing for each marked name.
    auto& doc = const_cast<pugi::xml_document&>(Xml(key));
    m_xmlChanged[key] = true;
    return doc;
}

// The callback holds a pointer to this package, so the result must not outlive it.
ContentTypes OpcPackage::Types()
{
    // Reading the types leaves the part as stored; only a change marks it.
    return ContentTypes(const_cast<pugi::xml_document&>(Xml(kContentTypesPart)), [this] { XmlToChange(kContentTypesPart); });
}

Relationships OpcPackage::RelsToChange(const std::string& source)
{
    return Relationships(XmlToChange(Relationships::RelsPartOf(source)), source);
}

std::vector<Relationship> OpcPackage::Rels(const std::string& source)
{
    std::string part = Relationships::RelsPartOf(source);
    // Without this test Xml would cache an empty tree for a source that has no relationships.
    if (!HasPart(part))
        return {};
    pugi::xml_document& doc = const_cast<pugi::xml_document&>(Xml(part));
    return Relationships(doc, source).All();
}

std::string OpcPackage::MainPart(const std::string& type)
{
    // The first match wins. External relationships are passed over because their targets lie
    // outside the package.
    for (const Relationship& r : Rels(""))
        if (r.type == type && !r.external)
            return Relationships::Resolve("", r.target);
    return {};
}

// Reserves nothing: two calls with no part added in between return the same name. Trees in m_xml
// are checked too, since a new part has no entry before its first flush.
std::string OpcPackage::FreePartName(const std::string& stem, const std::string& extension) const
{
    for (int n = 1;; ++n) {
        std::string name = stem + std::to_string(n) + extension;
        if (!Find(name) && !m_xml.count(name))
            return name;
    }
}

// Leaves the marks set, so a later flush serializes the trees again and picks up edits made in
// between.
void OpcPackage::FlushXml()
{
    for (auto& [name, changed] : m_xmlChanged)
        if (changed)
            FindOrAdd(name).data = XmlPart::Serialize(*m_xml[name]);
}

void OpcPackage::WritePackage(const std::filesystem::path& target, SaveSteps& steps) const
{
    // Only builds the error. Its text promises an unchanged file, so it may be used only up to the
    // rename.
    auto fail = [&](const std::string& what, const std::string& why) {
        return PackageError("The document " + DisplayName() + " could not be saved: " + what + " failed (" + why +
                            "). The file on disk was not changed; make room or check the folder's permissions "
                            "and save again.");
    };

    std::filesystem::path file = SavedFile(target);
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    // For "report.docx" the temporary name starts with ".report.docx.". It lies in the same folder
    // because a rename cannot cross file systems.
    std::string prefix = "." + file.filename().string() + ".";
    // What an earlier save that was stopped left behind goes first.
    steps.RemoveStale(dir.string(), prefix);

    TempFile temp{steps, {}, -1, false};
    std::string pattern = (dir / (prefix + "XXXXXX")).string();
    if (int rc = steps.CreateTemp(pattern, temp.path, temp.fd))
        throw fail("creating the new file", std::strerror(rc));
    // A copy to a new path has no file to take attributes from, so the package's own file supplies
    // them.
    steps.KeepAttributes(temp.fd, std::filesystem::exists(file) ? file.string() : m_path.string());

    try {
        ZipWriter out(steps, temp.fd);
        const std::vector<ZipEntry>& stored = m_archive->Entries();
        DosTime now = DosTime::Now();
        // Follows the order of m_entries: stored entries keep their places and new parts come
        // last.
        for (const Entry& e : m_entries) {
            const ZipEntry* was = e.index >= 0 ? &stored[static_cast<std::size_t>(e.index)] : nullptr;
            if (e.data)
                out.Add(e.name, *e.data, now, was);
            else
                out.Copy(*m_archive, *was);
        }
        out.Finish(m_archive->Comment());
    } catch (const std::system_error& e) {
        throw fail("writing the new file", std::strerror(e.code().value()));
    } catch (const ZipFormatError& e) {
        throw PackageError("The document " + DisplayName() + " could not be saved: its original is damaged (" +
                           e.what() + "). The file on disk was not changed; open and save it again in its office program.");
    }
    // Must come before the rename, or a crash could leave the final name on a file whose contents
    // never reached the disk.
    if (int rc = steps.Sync(temp.fd))
        throw fail("flushing the new file to disk", std::strerror(rc));
    if (int rc = steps.Link(temp.fd, pattern, temp.path))
        throw fail("naming the new file", std::strerror(rc));
    int fd = temp.fd;
    // Cleared before the close, so that the destructor does not close the descriptor again when
    // Close reports an error.
    temp.fd = -1;
    if (int rc = steps.Close(fd))
        throw fail("closing the new file", std::strerror(rc));
    // The target changes here in one step; before it, a failure leaves the old file in place.
    if (int rc = steps.Rename(temp.path, file.string()))
        throw fail("replacing the file", std::strerror(rc));
    temp.keep = true;
    // The rename itself lasts through a crash only once the folder is flushed. The new file is
    // already in place, so the message differs from fail().
    if (int rc = steps.SyncDir(dir.string()))
        throw PackageError("The document " + DisplayName() + " was saved, but its folder could not be flushed to disk (" +
                           std::strerror(rc) + "); it may be lost if the machine stops now.");
}

// Looks at marks and bytes, because a marked tree has no bytes until FlushXml runs.
bool OpcPackage::Changed() const
{
    for (const auto& [name, changed] : m_xmlChanged)
        if (changed)
            return true;
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.data.has_value(); });
}

void OpcPackage::Save(SaveSteps& steps)
{
    // The file holds the package as it is: writing it again would only cost a whole copy.
    if (!Changed())
        return;
    FlushXml();
    WritePackage(m_path, steps);
    // Read from the new file from now on; what was changed is in it.
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xml = std::move(m_xml);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    m_xml.clear();
    m_xmlChanged.clear();
    // Rebuilds the entries without data, which makes Changed() false again.
    Load();
    // The trees match what was just written. Keeping the same objects means references held by
    // callers stay valid across a save.
    m_xml = std::move(xml);
}

// Marks and data stay set, so Changed() remains true and a later Save still writes them to the
// original.
void OpcPackage::SaveCopy(const std::filesystem::path& target, SaveSteps& steps)
{
    FlushXml();
    WritePackage(target, steps);
}

} // namespace zm::ooxml
