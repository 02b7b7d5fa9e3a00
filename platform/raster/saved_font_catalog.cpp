/*
 * Keeps the font catalog in one binary file and decides whether it still holds. Writing stores a
 * magic, the fontconfig version and environment, an identity for each source path, and then the
 * entries. Reading takes the same fields in the same order and gives up at the first mismatch, so
 * a change to one side must be made to the other. Numbers are stored as they lie in memory, in the
 * machine's own byte order. A failed read is sticky, which lets several fields be read in a row
 * and checked afterwards.
 */
#include "platform/raster/saved_font_catalog.h"

#include "platform/fso/atomic_file_writer.h"
#include "platform/fso/private_folders.h"
#include "platform/fso/whole_file_reader.h"

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zm::gdi::raster {

namespace {

constexpr char kMagic[] = "ZMFONTS2";
// A catalog is some hundred kilobytes; the bound keeps a damaged file from filling the memory.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// What decides where fontconfig looks, besides the files themselves.
std::string Context()
{
    std::string text = "fontconfig " + std::to_string(FcGetVersion()) + "\n";
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
        const char* value = std::getenv(name);
        // Unset and empty stay apart, as "HOME unset" and "HOME=", so a change between them also
        // makes the catalog stale.
        text += std::string(name) + (value ? "=" + std::string(value) : std::string(" unset")) + "\n";
    }
    return text;
}

// Two missing paths compare equal, as their other fields stay zero; a path that has appeared or
// gone does not.
struct Identity {
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, mtimeNs = 0;

    friend bool operator==(const Identity&, const Identity&) = default;
};

Identity IdentityOf(const std::string& path)
{
    Identity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        // Nanoseconds tell apart changes within one second: 2 s and 5 ns give 2000000005.
        id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return id;
}

class Writer {
public:
    void Bytes(const void* data, std::size_t n) { m_out.append(static_cast<const char*>(data), n); }
    template <typename T> void Number(T value) { Bytes(&value, sizeof value); }
    void Text(const std::string& s)
    {
        Number(static_cast<std::uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Text(const std::u16string& s)
    {
        // The length counts code units, not bytes: three units are stored as 3 and then six bytes.
        Number(static_cast<std::uint32_t>(s.size()));
        Bytes(s.data(), s.size() * sizeof(char16_t));
    }
    const std::string& Out() const { return m_out; }

private:
    std::string m_out;
};

// Reads what Writer wrote; any read past the end leaves it failed, and every later read too.
class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    bool Bytes(void* data, std::size_t n)
    {
        // m_pos never passes the end, so the subtraction cannot wrap, while m_pos + n could.
        if (!m_ok || n > m_in.size() - m_pos)
            return m_ok = false;
        std::memcpy(data, m_in.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    template <typename T> T Number()
    {
        // Stays zero when the read fails, so a caller gets a defined value before it checks Ok.
        T value{};
        Bytes(&value, sizeof value);
        return value;
    }
    // A count of items of at least `each` bytes, refused when the rest cannot hold them.
    std::uint32_t Count(std::size_t each)
    {
        // Checked before the caller allocates: with 10 bytes left and 4 per item at most 2 fit, so
        // a count of 3 fails the reader and 0 comes back.
        const auto n = Number<std::uint32_t>();
        if (m_ok && n > (m_in.size() - m_pos) / each)
            m_ok = false;
        return m_ok ? n : 0;
    }
    std::string Text()
    {
        std::string s(Count(1), '\0');
        Bytes(s.data(), s.size());
        return s;
    }
    std::u16string Text16()
    {
        std::u16string s(Count(sizeof(char16_t)), u'\0');
        Bytes(s.data(), s.size() * sizeof(char16_t));
        return s;
    }
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_ok && m_pos == m_in.size(); }

private:
    std::string_view m_in;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

void WriteIdentity(Writer& w, const Identity& id)
{
    w.Number<std::uint8_t>(id.exists);
    w.Number(id.device);
    w.Number(id.inode);
    w.Number(id.size);
    w.Number(id.mtimeNs);
}

Identity ReadIdentity(Reader& r)
{
    Identity id;
    id.exists = r.Number<std::uint8_t>() != 0;
    id.device = r.Number<std::uint64_t>();
    id.inode = r.Number<std::uint64_t>();
    id.size = r.Number<std::int64_t>();
    id.mtimeNs = r.Number<std::int64_t>();
    return id;
}

} // namespace

// Relative paths are passed over. When neither variable serves, the path is empty, and with an
// empty path Read and Write return false.
std::filesystem::path SavedFontCatalog::DefaultFile()
{
    std::filesystem::path cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        cache = std::filesystem::path(home) / ".cache";
    else
        return {};
    return cache / "Zelmarc" / "font-catalog";
}

// Fills entries only after the whole file has passed, so a false return leaves them as they were.
bool SavedFontCatalog::Read(std::vector<CatalogEntry>& entries) const
{
    std::string text;
    if (m_file.empty() || zm::fso::ReadWholeFile(m_file.string(), kMaxFileBytes, text).Failed())
        return false;
    Reader r(text);
    char magic[sizeof kMagic - 1] = {};
    if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || r.Text() != Context())
        return false;
    for (std::uint32_t n = r.Count(1); n > 0 && r.Ok(); --n) {
        const std::string source = r.Text();
        // Each source is looked at again now; one differing in existence, device, inode, size or
        // time makes the whole catalog stale.
        if (!r.Ok() || !(ReadIdentity(r) == IdentityOf(source)))
            return false;
    }
    std::vector<CatalogEntry> read(r.Count(1));
    for (CatalogEntry& e : read) {
        e.file = r.Text();
        e.index = r.Number<std::int32_t>();
        e.family = r.Text16();
        // A name takes at least its four-byte length, even when empty.
        e.names.resize(r.Count(sizeof(std::uint32_t)));
        for (std::u16string& name : e.names)
            name = r.Text16();
        e.weight = r.Number<std::int32_t>();
        e.slant = r.Number<std::int32_t>();
        for (std::uint32_t k = r.Count(2 * sizeof(std::uint32_t)); k > 0 && r.Ok(); --k) {
            const auto first = r.Number<std::uint32_t>();
            const auto last = r.Number<std::uint32_t>();
            const auto& ranges = e.coverage.Ranges();
            // The lookup is a binary search, so ranges must ascend without overlap: after 0x41 to
            // 0x5A the next may start at 0x5B but not at 0x5A.
            if (last < first || (!ranges.empty() && first <= ranges.back().second))
                return false;
            e.coverage.Add(first, last);
        }
        if (!r.Ok())
            return false;
    }
    // Bytes left over mean the file is not what Write makes, so it is refused whole.
    if (!r.AtEnd())
        return false;
    entries = std::move(read);
    return true;
}

bool SavedFontCatalog::Write(const std::vector<CatalogEntry>& entries, const std::vector<std::string>& sources) const
{
    if (m_file.empty() || !zm::fso::MakePrivateFolders(m_file.parent_path().string()))
        return false;
    Writer w;
    w.Bytes(kMagic, sizeof kMagic - 1);
    w.Text(Context());
    w.Number(static_cast<std::uint32_t>(sources.size()));
    for (const std::string& source : sources) {
        w.Text(source);
        WriteIdentity(w, IdentityOf(source));
    }
    w.Number(static_cast<std::uint32_t>(entries.size()));
    for (const CatalogEntry& e : entries) {
        w.Text(e.file);
        w.Number<std::int32_t>(e.index);
        w.Text(e.family);
        w.Number(static_cast<std::uint32_t>(e.names.size()));
        for (const std::u16string& name : e.names)
            w.Text(name);
        w.Number<std::int32_t>(e.weight);
        w.Number<std::int32_t>(e.slant);
        w.Number(static_cast<std::uint32_t>(e.coverage.Ranges().size()));
        for (const auto& [first, last] : e.coverage.Ranges()) {
            w.Number<std::uint32_t>(first);
            w.Number<std::uint32_t>(last);
        }
    }
    // A new file renamed over the old: a reader sees the old catalog or the new, never half. It
    // is made again when lost, so the rename need not wait for the disk.
    zm::fso::AtomicFileWriter file;
    // The first step to fail ends the chain and gives false.
    return file.Open(m_file.string()).Succeeded() && file.Write(w.Out()).Succeeded() &&
           file.Commit(zm::fso::AtomicFileWriter::Flush::Replaceable).Succeeded();
}

} // namespace zm::gdi::raster
