// Writes a whole file so that readers see the old contents or the new, never a part: the bytes
// go to a new file in the same folder, which is flushed to disk and renamed over the target.
// A write that fails midway (disk full, no access, a crash) leaves the old file as it was.
// A failure's status keeps the errno (ErrnoOf), so both the add-in and the control side can map it
// to their own errors; its description names the target and what to do.
#pragma once

#include "platform/fso/file_status.h"

#include <string>
#include <string_view>

namespace zm::fso {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();   // an uncommitted file is discarded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file beside target (a native path); the target is not touched yet.
    ComResult Open(const std::string& target);
    ComResult Write(std::string_view bytes);
    // Durable: the file and, after the rename, its folder are flushed to disk. Replaceable: a
    // file its writer makes again when it is missing (a picture drawn from settings) only
    // needs readers to see it whole, so it is renamed without waiting for the disk.
    enum class Flush { Durable, Replaceable };
    // Renames over the target (keeping an existing target's permissions), flushing as asked.
    // The temporary file is gone afterwards, whatever the result.
    ComResult Commit(Flush flush = Flush::Durable);
    void Discard();
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_target;
    std::string m_temp;

    int OpenErrno(const std::string& target);
    int WriteErrno(std::string_view bytes);
    int CommitErrno(Flush flush);
    ComResult Result(int err, const std::string& target) const;
};

} // namespace zm::fso
