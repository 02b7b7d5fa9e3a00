/*
 * Opens a zip file, loads its central directory at construction and then serves entry data by
 * position. ReadDirectory finds the end record, follows it to the directory and fills m_entries;
 * Read and StoredSpan later take such an entry and go through DataOffset, since only the local
 * header tells where the data begins. ReadFile checks no bounds itself, so its callers do that
 * first. Small reads share one window buffer that even const methods refill, so one archive must
 * not be read from two threads at once.
 */
#include "host/ooxml/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zm::ooxml {

namespace {

// Signatures are compared with what U32 returns, so they are written as little-endian numbers:
// 0x04034b50 stands in the file as the bytes 50 4B 03 04.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
// The fixed parts of the records; name, extra data and comment follow them with lengths of their
// own.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::uint16_t kZip64Extra = 0x0001;
// Enough for the headers and small parts a document usually starts with.
constexpr std::size_t kWindowSize = 64 << 10;

// Built byte by byte, so neither the alignment of p nor the host's byte order matters: 34 12 gives
// 0x1234. Without the casts a char above 0x7F could be sign-extended and spoil the upper bits.
std::uint16_t U16(const char* p)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

std::uint32_t U32(const char* p)
{
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}

std::uint64_t U64(const char* p)
{
    return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

// The zip64 extra field of a record's extra data, as (position, length) of its body; none: npos.
std::pair<std::size_t, std::size_t> FindZip64(const std::string& extra)
{
    // Each field is a 2-byte id, a 2-byte length and the body, so a foreign field with a 5-byte
    // body at 0 puts the next one at 9. A field that claims more than is left ends the search as
    // if nothing was found.
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        std::uint16_t id = U16(extra.data() + at);
        std::size_t length = U16(extra.data() + at + 2);
        if (at + 4 + length > extra.size())
            break;
        if (id == kZip64Extra)
            return {at + 4, length};
        at += 4 + length;
    }
    return {std::string::npos, 0};
}

} // namespace

ZipArchive::ZipArchive(const std::filesystem::path& path)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw std::system_error(errno, std::generic_category());
    struct stat st;
    // The error is kept in rc because the close below may change errno. Anything but a regular
    // file is reported as EISDIR, as the size and the positioned reads need a regular file.
    int rc = ::fstat(m_fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EISDIR : 0;
    if (rc) {
        ::close(m_fd);
        throw std::system_error(rc, std::generic_category());
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // The destructor does not run for an object whose constructor throws, so the descriptor has to
    // be closed here.
    try {
        ReadDirectory();
    } catch (...) {
        ::close(m_fd);
        throw;
    }
}

ZipArchive::~ZipArchive()
{
    ::close(m_fd);
}

void ZipArchive::ReadAt(std::uint64_t offset, void* to, std::size_t length) const
{
    // Compared by subtraction, because offset + length could wrap around for a huge offset taken
    // from the file. Past this check the sum is at most m_size, so the window test below can add
    // freely.
    if (offset > m_size || length > m_size - offset)
        throw ZipFormatError("an entry points beyond the end of the file");
    // Headers and small entries come from one large read of what follows them.
    if (length < kWindowSize / 2) {
        // With a window of 65536 bytes at 1000, a 30-byte read at 1030 is served from memory; one
        // at 66520 would end at 66550, beyond 66536, and refills the window from 66520 on.
        if (!m_window || offset < m_windowOffset || offset + length > m_windowOffset + m_windowLength) {
            if (!m_window)
                m_window.reset(new char[kWindowSize]);
            m_windowLength = 0;   // nothing valid until the read has succeeded
            const std::size_t filled = static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, m_size - offset));
            ReadFile(offset, m_window.get(), filled);
            m_windowOffset = offset;
            m_windowLength = filled;
        }
        std::memcpy(to, m_window.get() + (offset - m_windowOffset), length);
        return;
    }
    // Reads of 32 KiB and more go straight to the caller's memory and leave the window as it is.
    ReadFile(offset, static_cast<char*>(to), length);
}

void ZipArchive::ReadFile(std::uint64_t offset, char* p, std::size_t length) const
{
    while (length > 0) {
        // pread may return fewer bytes than asked for, so the loop goes on from where it stopped.
        // It takes the offset as an argument and does not move the descriptor's file position.
        ssize_t n = ::pread(m_fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category());
        // The range lay within the size taken at opening, so an end of file here means the file
        // has shrunk since.
        if (n == 0)
            throw ZipFormatError("the file ends early");
        p += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
}

void ZipArchive::ReadDirectory()
{
    if (m_size < kEndSize)
        throw ZipFormatError("it is too short to be a zip archive");
    // The end record sits in the last 64 KiB and 22 bytes; its comment runs to the end of the file.
    std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(m_size, kEndSize + 0xFFFF));
    std::string buffer(tail, '\0');
    ReadAt(m_size - tail, buffer.data(), tail);
    std::size_t end = std::string::npos;
    // Scans backwards from the last place where a whole end record fits: with a tail of 100 bytes
    // that is 78. A signature counts only if the comment length stored with it stays within the
    // tail, which also keeps the comment's copy below in bounds.
    for (std::size_t at = tail - kEndSize + 1; at-- > 0;)
        if (U32(buffer.data() + at) == kEndSignature && at + kEndSize + U16(buffer.data() + at + 20) <= tail) {
            end = at;
            break;
        }
    if (end == std::string::npos)
        throw ZipFormatError("it is no zip archive");
    const char* e = buffer.data() + end;
    std::uint64_t endOffset = m_size - tail + end;
    m_comment.assign(e + kEndSize, U16(e + 20));
    std::uint64_t count = U16(e + 10);
    std::uint64_t directorySize = U32(e + 12);
    std::uint64_t directoryOffset = U32(e + 16);
    std::uint64_t directoryEnd = endOffset;
    if (U16(e + 4) != 0 || U16(e + 6) != 0)
        throw ZipFormatError("it is one part of an archive split over several files");
    // A field at its maximum means that the real value stands in the zip64 end record. That record
    // is found through a 20-byte locator directly in front of the ordinary end record, and its
    // values then replace all three.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        char locator[20];
        if (endOffset < sizeof locator)
            throw ZipFormatError("its zip64 end record is missing");
        ReadAt(endOffset - sizeof locator, locator, sizeof locator);
        if (U32(locator) != kEnd64LocatorSignature)
            throw ZipFormatError("its zip64 end record is missing");
        std::uint64_t at = U64(locator + 8);
        char end64[56];
        ReadAt(at, end64, sizeof end64);
        if (U32(end64) != kEnd64Signature)
            throw ZipFormatError("its zip64 end record is damaged");
        count = U64(end64 + 32);
        directorySize = U64(end64 + 40);
        directoryOffset = U64(end64 + 48);
        // The directory now has to end at the zip64 record, not at the ordinary end record behind
        // it.
        directoryEnd = at;
    }
    // The directory must reach exactly to the record that follows it, so an archive with a gap
    // there, or with data put in front without adjusting the offsets, is refused. The first
    // comparison keeps the subtraction from wrapping.
    if (directoryOffset > directoryEnd || directorySize != directoryEnd - directoryOffset)
        throw ZipFormatError("its central directory does not lie where the end record says");
    // Every entry takes at least 46 bytes, so a directory of 460 bytes can hold 10 at most. This
    // bounds the count before memory is reserved for it.
    if (count > directorySize / kCentralSize)
        throw ZipFormatError("its central directory is shorter than its entry count");

    std::string directory(static_cast<std::size_t>(directorySize), '\0');
    ReadAt(directoryOffset, directory.data(), directory.size());
    m_entries.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (at + kCentralSize > directory.size() || U32(directory.data() + at) != kCentralSignature)
            throw ZipFormatError("its central directory is damaged at entry " + std::to_string(i));
        const char* c = directory.data() + at;
        std::size_t nameLength = U16(c + 28), extraLength = U16(c + 30), commentLength = U16(c + 32);
        std::size_t length = kCentralSize + nameLength + extraLength + commentLength;
        // Checked before anything behind the fixed part is read, since the three lengths come from
        // the file.
        if (at + length > directory.size())
            throw ZipFormatError("its central directory is damaged at entry " + std::to_string(i));
        ZipEntry entry;
        entry.flags = U16(c + 8);
        entry.method = U16(c + 10);
        entry.crc = U32(c + 16);
        entry.compressedSize = U32(c + 20);
        entry.size = U32(c + 24);
        entry.localOffset = U32(c + 42);
        entry.offsetField = 42;
        entry.name.assign(c + kCentralSize, nameLength);
        entry.central.assign(c, length);
        std::string extra(c + kCentralSize + nameLength, extraLength);
        // The extra field holds 8-byte values only for those fields that are at their maximum
        // here, in the fixed order size, compressed size, offset. The calls below must keep that
        // order, as each takes the next value.
        if (entry.size == 0xFFFFFFFF || entry.compressedSize == 0xFFFFFFFF || entry.localOffset == 0xFFFFFFFF) {
            // Plain names: clang 14 cannot capture structured bindings in the lambda.
            const auto [bodyAt, bodyLengthAt] = FindZip64(extra);
            const std::size_t body = bodyAt, bodyLength = bodyLengthAt;
            std::size_t field = 0;
            auto next = [&](std::uint64_t& value) {
                if (body == std::string::npos || field + 8 > bodyLength)
                    throw ZipFormatError("the zip64 sizes of entry \"" + entry.name + "\" are missing");
                value = U64(extra.data() + body + field);
                field += 8;
            };
            if (entry.size == 0xFFFFFFFF)
                next(entry.size);
            if (entry.compressedSize == 0xFFFFFFFF)
                next(entry.compressedSize);
            if (entry.localOffset == 0xFFFFFFFF) {
                // Taken before next() moves on. With a 10-byte name, the zip64 field first in the
                // extra data and both sizes in it, this is 46 + 10 + 4 + 16 = 76. ZipWriter::Copy
                // patches the new offset in at this place.
                entry.offsetField = kCentralSize + nameLength + body + field;
                entry.offsetIs64 = true;
                next(entry.localOffset);
            }
        }
        // A first check from the directory alone: the data has to lie in front of the directory.
        // DataOffset checks again once the local header's length is known.
        if (entry.localOffset >= directoryOffset || entry.compressedSize > directoryOffset - entry.localOffset)
            throw ZipFormatError("entry \"" + entry.name + "\" lies outside the file's data");
        m_entries.push_back(std::move(entry));
        at += length;
    }
}

std::uint64_t ZipArchive::DataOffset(const ZipEntry& entry) const
{
    char local[kLocalSize];
    // A large entry's header alone: the window would read ahead into data copied otherwise.
    if (entry.compressedSize >= kWindowSize / 2) {
        // ReadFile is called directly here, so the bounds check that ReadAt would make is
        // repeated.
        if (entry.localOffset > m_size || sizeof local > m_size - entry.localOffset)
            throw ZipFormatError("an entry points beyond the end of the file");
        ReadFile(entry.localOffset, local, sizeof local);
    } else {
        ReadAt(entry.localOffset, local, sizeof local);
    }
    if (U32(local) != kLocalSignature)
        throw ZipFormatError("the local header of entry \"" + entry.name + "\" is missing");
    // The local header has its own name and extra lengths, and the extra data may differ from the
    // directory's, so the directory's lengths cannot be used. A 19-byte name without extra data
    // puts the data 49 bytes after localOffset.
    std::uint64_t data = entry.localOffset + kLocalSize + U16(local + 26) + U16(local + 28);
    if (data > m_size || entry.compressedSize > m_size - data)
        throw ZipFormatError("entry \"" + entry.name + "\" runs beyond the end of the file");
    return data;
}

ZipArchive::Span ZipArchive::StoredSpan(const ZipEntry& entry) const
{
    std::uint64_t end = DataOffset(entry) + entry.compressedSize;
    if (entry.flags & 0x0008) {
        // A data descriptor follows: with or without its signature, with 4- or 8-byte sizes.
        // The one whose checksum matches the directory's is the one written.
        char d[24] = {};
        // Near the end of the file fewer than 24 bytes may be left. The subtraction cannot wrap,
        // as DataOffset has made sure that the data ends within the file.
        std::size_t have = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof d, m_size - end));
        ReadAt(end, d, have);
        std::size_t length = 0;
        for (std::size_t candidate : {16u, 24u, 12u, 20u}) {
            bool signed_ = candidate == 16 || candidate == 24;
            if (candidate > have || (signed_ && U32(d) != kDescriptorSignature))
                continue;
            if (U32(d + (signed_ ? 4 : 0)) == entry.crc) {
                length = candidate;
                break;
            }
        }
        if (length == 0)
            throw ZipFormatError("the data descriptor of entry \"" + entry.name + "\" is damaged");
        end += length;
    }
    return {entry.localOffset, end - entry.localOffset};
}

std::string ZipArchive::Read(const ZipEntry& entry) const
{
    std::uint64_t data = DataOffset(entry);
    if (entry.size > SIZE_MAX / 2)
        throw ZipFormatError("entry \"" + entry.name + "\" is too large");
    std::string out;
    if (entry.method == 0) {
        // Stored data is its own expanded form, so both sizes must agree before one of them is
        // used for the read.
        if (entry.compressedSize != entry.size)
            throw ZipFormatError("the sizes of entry \"" + entry.name + "\" disagree");
        out.resize(static_cast<std::size_t>(entry.size));
        ReadAt(data, out.data(), out.size());
    } else if (entry.method == 8) {
        out.resize(static_cast<std::size_t>(entry.size));
        z_stream z{};
        // Negative window bits select raw deflate data, which is what zip entries hold, without
        // zlib's header and trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
        std::string chunk(std::min<std::uint64_t>(entry.compressedSize, 1 << 20), '\0');
        std::uint64_t read = 0;
        int rc = Z_OK;
        // Never more than the declared size: a lying entry cannot inflate further; one byte
        // of room beyond it tells such an entry.
        std::uint8_t spare = 0;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        for (;;) {
            if (z.avail_in == 0) {
                // All compressed bytes are used up without the stream having ended; rc is then not
                // Z_STREAM_END and the entry is refused below.
                if (read == entry.compressedSize)
                    break;
                std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), entry.compressedSize - read));
                ReadAt(data + read, chunk.data(), n);
                read += n;
                z.next_in = reinterpret_cast<Bytef*>(chunk.data());
                z.avail_in = static_cast<uInt>(n);
            }
            // For a declared size of 100, the output is full after 100 bytes, but inflate may
            // still have to read the end marker and needs room to go on. A correct stream then
            // ends with the spare byte unused; a longer one writes byte 101 into it and stops the
            // loop.
            if (z.avail_out == 0) {
                z.next_out = &spare;
                z.avail_out = 1;
            }
            rc = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that no progress was possible with the present buffers, so the
            // loop goes round to refill them.
            if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR) || z.next_out == &spare + 1)
                break;
        }
        std::uint64_t produced = z.total_out;
        inflateEnd(&z);
        // Catches streams that are cut off, invalid, too long or too short: only a proper end with
        // exactly the declared number of bytes passes.
        if (rc != Z_STREAM_END || produced != entry.size)
            throw ZipFormatError("the compressed data of entry \"" + entry.name + "\" is damaged");
    } else {
        throw ZipFormatError("entry \"" + entry.name + "\" is compressed with method " + std::to_string(entry.method) +
                             ", which Office documents do not use");
    }
    // Covers both methods, and compares with the directory's checksum, not the local header's.
    if (crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.data()), out.size()) != entry.crc)
        throw ZipFormatError("the checksum of entry \"" + entry.name + "\" does not match its data");
    return out;
}

} // namespace zm::ooxml
