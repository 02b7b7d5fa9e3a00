/*
 * Builds a zip archive from copied and newly deflated entries and closes it with a directory. Copy
 * and Add both send an entry's bytes to the output and append its record to m_directory, which
 * Finish writes behind the last entry. m_written counts bytes as soon as they are buffered, so it
 * is the archive offset of whatever comes next; this requires that the archive starts at the
 * beginning of the file. Finish must be called once, at the end: nothing else writes the directory
 * or the last buffered bytes.
 */
#include "host/ooxml/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <system_error>

namespace zm::ooxml {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// From this length on a span goes through CopyRange; shorter ones are gathered in the buffer,
// where many can share one write.
constexpr std::uint64_t kKernelCopy = 256 << 10;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
// A new entry: made on Unix by zip 6.3, needing 2.0 (deflate), a regular file (rw-rw-rw-),
// as the package has always written them.
constexpr std::uint16_t kMadeBy = 0x033F;
constexpr std::uint16_t kNeeded = 20;
constexpr std::uint32_t kAttributes = 0100666u << 16;
// The flag bit that declares an entry's name to be UTF-8.
constexpr std::uint16_t kUtf8Name = 0x0800;
constexpr std::uint16_t kDeflated = 8;
// zlib's normal level, as zip writers conventionally use: the best level costs seven times
// as long on a stamp's bitmap (its long runs of one colour) for 4 % fewer bytes. The
// general-purpose flags then say "normal" (no option bits).
constexpr int kLevel = 6;
constexpr int kMemLevel = 9;
constexpr std::uint64_t kMax32 = 0xFFFFFFFF;

void Le16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Le32(std::string& out, std::uint32_t v)
{
    Le16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Le16(out, static_cast<std::uint16_t>(v >> 16));
}

// Overwrites bytes in place, lowest first: 0x1234 in 4 bytes becomes 34 12 00 00. The record must
// already reach to at + bytes, as nothing is appended.
void Patch(std::string& record, std::size_t at, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Too large for the archive's 32-bit fields: the package limits keep documents far below.
void Require32(std::uint64_t value)
{
    // The maximum itself is refused too, since in a 32-bit field it means that the value is kept
    // in a zip64 field, and none is written here.
    if (value >= kMax32)
        throw std::system_error(EFBIG, std::generic_category());
}

std::string Deflate(const std::string& data)
{
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // deflateBound gives room for the worst case, so a single call with Z_FINISH can complete the
    // stream; the string is then cut to what was produced.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::bad_alloc();
    return out;
}

} // namespace

DosTime DosTime::Now()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    DosTime d;
    // Hours, minutes and half seconds in 5, 6 and 5 bits: 13:45:30 gives 26624 + 1440 + 15 =
    // 28079.
    d.time = static_cast<std::uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    // tm_year counts from 1900 and the zip field from 1980, so 120 is stored as 40; earlier years
    // become 0. tm_mon starts at 0, the field's month at 1.
    d.date = static_cast<std::uint16_t>(std::max(0, t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    return d;
}

ZipWriter::ZipWriter(SaveSteps& steps, int fd) : m_steps(steps), m_fd(fd), m_buffer(kBufferSize, '\0') {}

void ZipWriter::Flush()
{
    if (m_used == 0)
        return;
    if (int rc = m_steps.Write(m_fd, m_buffer.data(), m_used))
        throw std::system_error(rc, std::generic_category());
    m_used = 0;
}

void ZipWriter::Put(const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        if (m_used == m_buffer.size())
            Flush();
        std::size_t n = std::min(size, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, p, n);
        m_used += n;
        m_written += n;
        p += n;
        size -= n;
    }
}

void ZipWriter::Copy(const ZipArchive& source, const ZipEntry& entry)
{
    ZipArchive::Span span = source.StoredSpan(entry);
    // A copy of the record, because the source's entry stays as it is. Only the offset changes, in
    // a field of the same width, so the record keeps its length.
    std::string central = entry.central;
    if (entry.offsetIs64)
        Patch(central, entry.offsetField, m_written, 8);
    else {
        Require32(m_written);
        Patch(central, entry.offsetField, m_written, 4);
    }
    if (span.length >= kKernelCopy) {
        // Large entries are copied by the kernel, without passing through this process.
        Flush();
        // The buffer had to be flushed first, or the bytes queued before this entry would land
        // behind it.
        if (int rc = m_steps.CopyRange(source.FileDescriptor(), span.offset, span.length, m_fd))
            throw std::system_error(rc, std::generic_category());
        m_written += span.length;
        m_directory += central;
        ++m_count;
        return;
    }
    for (std::uint64_t done = 0; done < span.length;) {
        if (m_used == m_buffer.size())
            Flush();
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(span.length - done, m_buffer.size() - m_used));
        // Reads straight into the free part of the buffer, so the bytes are not copied through
        // another one.
        source.ReadAt(span.offset + done, m_buffer.data() + m_used, n);
        m_used += n;
        m_written += n;
        done += n;
    }
    m_directory += central;
    ++m_count;
}

void ZipWriter::Add(const std::string& name, const std::string& data, DosTime when, const ZipEntry* replaces)
{
    std::string compressed = Deflate(data);
    // These checks come before m_directory is touched, so a refused entry leaves no record behind.
    Require32(data.size());
    Require32(compressed.size());
    Require32(m_written);
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), data.size()));
    bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::uint16_t flags = ascii ? 0 : kUtf8Name;
    // A changed entry keeps what its record says of its origin and attributes.
    std::string madeBy, attributes;
    // `replaces` gives only the origin bytes at 4 and the attributes at 36. Its old entry is not
    // removed here: the caller must leave it out of its Copy calls, or the archive holds both.
    if (replaces) {
        madeBy = replaces->central.substr(4, 2);
        attributes = replaces->central.substr(36, 6);
    } else {
        Le16(madeBy, kMadeBy);
        Le16(attributes, 0);
        Le32(attributes, kAttributes);
    }

    // The fields the local header and the directory record share, from "version needed" on.
    std::string common;
    // These fields take 26 bytes: with the signature they make the 30-byte local header, and with
    // the directory's own fields the 46-byte record. Their order is the file format's. Both sizes
    // are known already, so no data descriptor is needed.
    Le16(common, kNeeded);
    Le16(common, flags);
    Le16(common, kDeflated);
    Le16(common, when.time);
    Le16(common, when.date);
    Le32(common, crc);
    Le32(common, static_cast<std::uint32_t>(compressed.size()));
    Le32(common, static_cast<std::uint32_t>(data.size()));
    Le16(common, static_cast<std::uint16_t>(name.size()));
    Le16(common, 0);

    std::string local;
    Le32(local, kLocalSignature);
    local += common;
    local += name;

    std::string& d = m_directory;
    Le32(d, kCentralSignature);
    d += madeBy;
    d += common;
    Le16(d, 0);   // comment
    Le16(d, 0);   // disk
    d += attributes;
    // The local header's offset, which has to be taken before the Put calls below move m_written
    // on.
    Le32(d, static_cast<std::uint32_t>(m_written));
    d += name;
    ++m_count;

    Put(local.data(), local.size());
    Put(compressed.data(), compressed.size());
}

void ZipWriter::Finish(const std::string& comment)
{
    // 0xFFFF in the 16-bit count would point to a zip64 record, so 65534 entries are the most.
    if (m_count >= 0xFFFF)
        throw std::system_error(EFBIG, std::generic_category());
    std::uint64_t directoryOffset = m_written;
    // Checking the sum covers the directory's offset and its size at once.
    Require32(directoryOffset + m_directory.size());
    Put(m_directory.data(), m_directory.size());
    std::string end;
    Le32(end, kEndSignature);
    Le16(end, 0);
    Le16(end, 0);
    Le16(end, static_cast<std::uint16_t>(m_count));
    Le16(end, static_cast<std::uint16_t>(m_count));
    Le32(end, static_cast<std::uint32_t>(m_directory.size()));
    Le32(end, static_cast<std::uint32_t>(directoryOffset));
    // A longer comment is cut to 65535 bytes, here and in the append below alike, so the stored
    // length matches what follows.
    Le16(end, static_cast<std::uint16_t>(std::min<std::size_t>(comment.size(), 0xFFFF)));
    end.append(comment, 0, 0xFFFF);
    Put(end.data(), end.size());
    Flush();
}

} // namespace zm::ooxml
