// Writes a zip archive front to back into an open file through the save steps, with one
// buffer of its own: unchanged entries are copied from their archive as stored (local header,
// data and descriptor byte for byte, their checksum, time and attributes as they were), new
// ones are deflated. Nothing of the archive is held in memory but its central directory.
#pragma once

#include "host/ooxml/save_steps.h"
#include "host/ooxml/zip_archive.h"

#include <cstdint>
#include <string>

namespace zm::ooxml {

// A date and time as zip headers keep them (local time, two-second steps).
struct DosTime {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    static DosTime Now();
};

class ZipWriter {
public:
    // A failed write throws std::system_error with the step's errno value.
    ZipWriter(SaveSteps& steps, int fd);

    void Copy(const ZipArchive& source, const ZipEntry& entry);
    // Deflates `data` as a new entry, or as the new state of the entry it `replaces`.
    void Add(const std::string& name, const std::string& data, DosTime when, const ZipEntry* replaces = nullptr);
    // Writes the central directory and the end record with the archive's comment.
    void Finish(const std::string& comment);

private:
    void Put(const void* data, std::size_t size);
    void Flush();

    SaveSteps& m_steps;
    int m_fd;
    std::string m_buffer;
    std::size_t m_used = 0;
    std::uint64_t m_written = 0;
    std::string m_directory;
    std::uint64_t m_count = 0;
};

} // namespace zm::ooxml
