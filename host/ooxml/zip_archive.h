// A zip file opened for reading: its central directory as stored, and each entry's data,
// read with large buffered reads. Entries are described from the directory alone, so that a
// save can copy an unchanged entry's bytes (local header, data, descriptor) as they are.
// Every offset and length comes from the file and is checked against its size before use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zm::ooxml {

// The file is no zip archive or is damaged; what() says how, for a longer message.
class ZipFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ZipEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localOffset = 0;
    // The entry's central directory record, byte for byte, and where in it the local
    // header's offset is kept (4 bytes, or 8 in its zip64 extra field).
    std::string central;
    std::size_t offsetField = 0;
    bool offsetIs64 = false;

    bool Directory() const { return !name.empty() && name.back() == '/'; }
    bool Encrypted() const { return (flags & 0x0041) != 0 || method == 99; }
};

class ZipArchive {
public:
    // Throws ZipFormatError for what is no zip archive, std::system_error when it cannot be read.
    explicit ZipArchive(const std::filesystem::path& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<ZipEntry>& Entries() const { return m_entries; }
    const std::string& Comment() const { return m_comment; }

    // The entry's expanded bytes, never more than its declared size; checks the checksum.
    std::string Read(const ZipEntry& entry) const;
    // Where the entry's stored bytes (local header, data, data descriptor) lie in the file.
    struct Span {
        std::uint64_t offset, length;
    };
    Span StoredSpan(const ZipEntry& entry) const;
    // Reads bytes of the file, whole or not at all.
    void ReadAt(std::uint64_t offset, void* to, std::size_t length) const;
    // The open file, for copies made by the kernel.
    int FileDescriptor() const { return m_fd; }

private:
    void ReadDirectory();
    std::uint64_t DataOffset(const ZipEntry& entry) const;
    void ReadFile(std::uint64_t offset, char* to, std::size_t length) const;

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::vector<ZipEntry> m_entries;
    std::string m_comment;
    // Filled by reads only: a zeroed buffer would cost a page fault and a write per page.
    mutable std::unique_ptr<char[]> m_window;
    mutable std::size_t m_windowLength = 0;
    mutable std::uint64_t m_windowOffset = 0;
};

} // namespace zm::ooxml
