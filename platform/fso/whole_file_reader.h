// Reads a whole file into memory: the one reader of every part that takes a file at once
// (pictures, streams, text files, registry hives). What is not a regular file is refused
// before a byte is read, so a FIFO cannot hang the reader and a link to /dev/zero cannot
// fill the memory; a file larger than the caller allows is refused the same way.
// A failure's status keeps the errno (ErrnoOf), so both the add-in and the control side can
// map it to their own errors; its description names the file and what to do:
//   ENOENT, ENOTDIR, EACCES ...  from opening the file
//   EISDIR                       the path names a folder
//   ENODEV                       the path names a device, pipe or socket
//   EFBIG                        the file holds more than maxBytes
//   EIO ...                      a read failed (never taken as the end of the file)
#pragma once

#include "platform/fso/file_status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zm::fso {

ComResult ReadWholeFile(const std::string& nativePath, std::size_t maxBytes, std::string& bytes);
ComResult ReadWholeFile(const std::string& nativePath, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

} // namespace zm::fso
