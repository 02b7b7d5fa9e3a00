// The file-system steps of a package save, one virtual member each, so that tests can stop a
// save at any step (or fill the disk) and check that the original file is left as it was.
// A save runs CreateTemp, Write and CopyRange..., Sync, Link, Close, Rename, SyncDir; the temporary file is
// locked while it is written, so that RemoveStale can tell one that a stopped save left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zm::ooxml {

class SaveSteps {
public:
    enum class Step { CreateTemp, Write, CopyRange, Sync, Link, Close, Rename, SyncDir };

    virtual ~SaveSteps() = default;
    // Each answers 0 or an errno value.
    // A new file in the folder of `pattern` (which ends in "XXXXXX"): without a name where the
    // file system allows (path is then empty, and nothing is left if the process is killed),
    // else named after the pattern.
    virtual int CreateTemp(const std::string& pattern, std::string& path, int& fd);
    virtual int Write(int fd, const void* data, std::size_t size);
    // Appends `length` bytes of file `from` at `offset` to `fd`, inside the kernel where it can.
    virtual int CopyRange(int from, std::uint64_t offset, std::uint64_t length, int fd);
    virtual int Sync(int fd);
    // Gives a file made without a name a name after the pattern; one with a name keeps it.
    virtual int Link(int fd, const std::string& pattern, std::string& path);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int SyncDir(const std::string& dir);
    // Clean-up after a failure; never fails the save by itself.
    virtual void Remove(const std::string& path);
    // The mode, owner and group of `original` given to the new file, as far as permitted.
    virtual void KeepAttributes(int fd, const std::string& original);
    // Removes the temporary files of saves that were stopped: the files of `dir` named
    // `prefix` and six letters or digits that no running save holds locked.
    virtual void RemoveStale(const std::string& dir, const std::string& prefix);

    // The process-wide POSIX steps.
    static SaveSteps& System();

protected:
    // The named temporary file alone, for file systems without unnamed ones.
    static int CreateNamedTemp(const std::string& pattern, std::string& path, int& fd);
};

} // namespace zm::ooxml
