#include "host/ooxml/opc_package.h"

#include "host/ooxml/package_error.h"
#include "host/ooxml/xml_part.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zm::ooxml {

namespace {

constexpr const char* kContentTypesPart = "[Content_Types].xml";

bool SameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ZipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// Closes what a failed save leaves open and removes its temporary file.
struct TempFile {
    SaveSteps& steps;
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TempFile()
    {
        if (fd >= 0)
            steps.Close(fd);
        if (!path.empty() && !keep)
            steps.Remove(path);
    }
};

} // namespace

OpcPackage::OpcPackage(std::filesystem::path path, PackageLimits limits)
    : m_path(std::move(path)), m_limits(limits)
{
    Load();
}

OpcPackage::~OpcPackage()
{
    if (m_zip)
        zip_discard(m_zip);
}

std::string OpcPackage::DisplayName() const
{
    return "\"" + m_path.filename().string() + "\"";
}

void OpcPackage::Load()
{
    int err = 0;
    zip_t* za = zip_open(m_path.c_str(), ZIP_RDONLY, &err);
    if (!za) {
        if (err == ZIP_ER_NOENT || err == ZIP_ER_OPEN)
            throw PackageError("The document " + DisplayName() + " cannot be opened (" + ZipErrorText(err) +
                               "); check the path and the file's permissions.");
        throw PackageError("The document " + DisplayName() + " is not an Office document package (" +
                           ZipErrorText(err) + "); save it as .docx, .xlsx or .pptx in its office program.");
    }
    std::vector<Entry> entries;
    zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > m_limits.maxEntries) {
        zip_discard(za);
        throw PackageError("The document " + DisplayName() + " holds " + std::to_string(count) +
                           " entries, more than the " + std::to_string(m_limits.maxEntries) +
                           " an Office document may have; it was refused as unsafe.");
    }
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            zip_discard(za);
            throw PackageError("The document " + DisplayName() + " is damaged (its entry " + std::to_string(i) +
                               " cannot be read).");
        }
        Entry e;
        e.name = st.name ? st.name : "";
        e.index = i;
        e.size = st.size;
        e.method = st.comp_method;
        e.mtime = static_cast<std::int64_t>(st.mtime);
        total += st.size;
        bool bomb = total > m_limits.maxTotalExpanded ||
                    (st.size > m_limits.ratioFloor && st.size / std::max<std::uint64_t>(st.comp_size, 1) > m_limits.maxRatio);
        if (bomb) {
            zip_discard(za);
            throw PackageError("The document " + DisplayName() + " would expand to more than its limits (part \"" +
                               e.name + "\", " + std::to_string(st.size) + " bytes from " +
                               std::to_string(st.comp_size) + "); it was refused as unsafe.");
        }
        if (!e.name.empty() && e.name.back() != '/')
            entries.push_back(std::move(e));
    }
    bool typed = std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return SameNoCase(e.name, kContentTypesPart); });
    if (!typed) {
        zip_discard(za);
        throw PackageError("The document " + DisplayName() +
                           " has no content types, so it is no Office document; save it as .docx, .xlsx or .pptx.");
    }
    if (m_zip)
        zip_discard(m_zip);
    m_zip = za;
    m_entries = std::move(entries);
}

bool OpcPackage::ReadOnly() const
{
    std::filesystem::path dir = m_path.parent_path().empty() ? "." : m_path.parent_path();
    return ::access(m_path.c_str(), W_OK) != 0 || ::access(dir.c_str(), W_OK | X_OK) != 0;
}

const OpcPackage::Entry* OpcPackage::Find(const std::string& name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name)
            return &e;
    // Part names compare without letter case.
    for (const Entry& e : m_entries)
        if (SameNoCase(e.name, name))
            return &e;
    return nullptr;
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
        out.push_back(e.name);
    return out;
}

std::string OpcPackage::ReadPart(const std::string& name) const
{
    const Entry* e = Find(name);
    if (!e)
        throw PackageError("The document " + DisplayName() + " has no part \"" + name + "\".");
    if (e->data)
        return *e->data;
    zip_file_t* f = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(e->index), 0);
    if (!f)
        throw PackageError("The part \"" + name + "\" of " + DisplayName() + " cannot be read (" +
                           zip_strerror(m_zip) + ").");
    // Never more than the size the directory declared: a lying entry cannot inflate further.
    std::string out(e->size, '\0');
    std::uint64_t got = 0;
    while (got < e->size) {
        zip_int64_t n = zip_fread(f, out.data() + got, e->size - got);
        if (n <= 0)
            break;
        got += static_cast<std::uint64_t>(n);
    }
    char extra;
    zip_int64_t more = got == e->size ? zip_fread(f, &extra, 1) : 0;
    std::string why = zip_file_strerror(f);
    zip_fclose(f);
    if (got != e->size || more != 0)
        throw PackageError("The part \"" + name + "\" of " + DisplayName() + " is damaged (" + why +
                           "); open and save the document again in its office program.");
    return out;
}

void OpcPackage::WritePart(const std::string& name, std::string data)
{
    for (Entry& e : m_entries)
        if (&e == Find(name)) {
            e.data = std::move(data);
            m_xml.erase(e.name);
            return;
        }
    Entry e;
    e.name = name;
    e.size = data.size();
    e.data = std::move(data);
    m_entries.push_back(std::move(e));
}

const pugi::xml_document& OpcPackage::Xml(const std::string& name)
{
    const Entry* e = Find(name);
    std::string key = e ? e->name : name;
    auto it = m_xml.find(key);
    if (it != m_xml.end())
        return *it->second;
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
    auto& doc = const_cast<pugi::xml_document&>(Xml(key));
    m_xmlChanged[key] = true;
    return doc;
}

ContentTypes OpcPackage::Types()
{
    return ContentTypes(XmlToChange(kContentTypesPart));
}

Relationships OpcPackage::RelsToChange(const std::string& source)
{
    return Relationships(XmlToChange(Relationships::RelsPartOf(source)), source);
}

std::vector<Relationship> OpcPackage::Rels(const std::string& source)
{
    std::string part = Relationships::RelsPartOf(source);
    if (!HasPart(part))
        return {};
    pugi::xml_document& doc = const_cast<pugi::xml_document&>(Xml(part));
    return Relationships(doc, source).All();
}

std::string OpcPackage::MainPart(const std::string& type)
{
    for (const Relationship& r : Rels(""))
        if (r.type == type && !r.external)
            return Relationships::Resolve("", r.target);
    return {};
}

std::string OpcPackage::FreePartName(const std::string& stem, const std::string& extension) const
{
    for (int n = 1;; ++n) {
        std::string name = stem + std::to_string(n) + extension;
        if (!Find(name) && !m_xml.count(name))
            return name;
    }
}

void OpcPackage::FlushXml()
{
    for (auto& [name, changed] : m_xmlChanged) {
        if (!changed)
            continue;
        std::string data = XmlPart::Serialize(*m_xml[name]);
        bool found = false;
        for (Entry& e : m_entries)
            if (e.name == name) {
                e.data = std::move(data);
                found = true;
                break;
            }
        if (!found) {
            Entry e;
            e.name = name;
            e.data = std::move(data);
            m_entries.push_back(std::move(e));
        }
    }
}

void OpcPackage::WritePackage(const std::filesystem::path& target, SaveSteps& steps) const
{
    auto fail = [&](const std::string& what, const std::string& why) {
        return PackageError("The document " + DisplayName() + " could not be saved: " + what + " failed (" + why +
                            "). The file on disk was not changed; make room or check the folder's permissions "
                            "and save again.");
    };

    // The new package is assembled in memory; unchanged parts are read raw from the original.
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!buffer)
        throw fail("preparing the package", zip_error_strerror(&zerr));
    zip_t* out = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!out) {
        zip_source_free(buffer);
        throw fail("preparing the package", zip_error_strerror(&zerr));
    }
    zip_source_keep(buffer);
    auto abandon = [&](const std::string& what) {
        std::string why = zip_strerror(out);
        zip_discard(out);
        zip_source_free(buffer);
        return fail(what, why);
    };
    for (const Entry& e : m_entries) {
        zip_source_t* src = e.data ? zip_source_buffer(out, e.data->data(), e.data->size(), 0)
                                   : zip_source_zip(out, m_zip, static_cast<zip_uint64_t>(e.index), 0, 0, -1);
        if (!src)
            throw abandon("copying the part \"" + e.name + "\"");
        zip_int64_t idx = zip_file_add(out, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            throw abandon("adding the part \"" + e.name + "\"");
        }
        // New parts are deflated, as office programs write them: a later save then copies them
        // raw, where a stored part would have its checksum computed again at every save.
        bool stored = !e.data && e.method == ZIP_CM_STORE;
        zip_set_file_compression(out, static_cast<zip_uint64_t>(idx), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (!e.data && e.mtime > 0)
            zip_file_set_mtime(out, static_cast<zip_uint64_t>(idx), static_cast<time_t>(e.mtime), 0);
    }
    if (zip_close(out) != 0)
        throw abandon("writing the package");

    std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    TempFile temp{steps, {}, -1, false};
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    if (int rc = steps.CreateTemp(pattern, temp.path, temp.fd)) {
        zip_source_free(buffer);
        throw fail("creating the new file", std::strerror(rc));
    }
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(temp.fd, st.st_mode & 07777);
    else if (::stat(m_path.c_str(), &st) == 0)
        ::fchmod(temp.fd, st.st_mode & 07777);

    int rc = 0;
    if (zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw fail("writing the new file", "the package in memory cannot be read");
    }
    std::vector<char> chunk(1 << 20);
    for (;;) {
        zip_int64_t n = zip_source_read(buffer, chunk.data(), chunk.size());
        if (n < 0) {
            rc = EIO;
            break;
        }
        if (n == 0)
            break;
        if ((rc = steps.Write(temp.fd, chunk.data(), static_cast<std::size_t>(n))))
            break;
    }
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (rc)
        throw fail("writing the new file", std::strerror(rc));
    if ((rc = steps.Sync(temp.fd)))
        throw fail("flushing the new file to disk", std::strerror(rc));
    int fd = temp.fd;
    temp.fd = -1;
    if ((rc = steps.Close(fd)))
        throw fail("closing the new file", std::strerror(rc));
    if ((rc = steps.Rename(temp.path, target.string())))
        throw fail("replacing the file", std::strerror(rc));
    temp.keep = true;
    if ((rc = steps.SyncDir(dir.string())))
        throw PackageError("The document " + DisplayName() + " was saved, but its folder could not be flushed to disk (" +
                           std::strerror(rc) + "); it may be lost if the machine stops now.");
}

void OpcPackage::Save(SaveSteps& steps)
{
    FlushXml();
    WritePackage(m_path, steps);
    // Read from the new file from now on; what was changed is in it.
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xml = std::move(m_xml);
    m_xml.clear();
    m_xmlChanged.clear();
    Load();
    m_xml = std::move(xml);
}

void OpcPackage::SaveCopy(const std::filesystem::path& target, SaveSteps& steps)
{
    FlushXml();
    WritePackage(target, steps);
}

} // namespace zm::ooxml
