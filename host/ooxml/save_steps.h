// The file-system steps of a package save, one virtual member each, so that tests can stop a
// save at any step (or fill the disk) and check that the original file is left as it was.
#pragma once

#include <cstddef>
#include <string>

namespace zm::ooxml {

class SaveSteps {
public:
    enum class Step { CreateTemp, Write, Sync, Close, Rename, SyncDir };

    virtual ~SaveSteps() = default;
    // Each answers 0 or an errno value.
    virtual int CreateTemp(const std::string& pattern, std::string& path, int& fd);
    virtual int Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int SyncDir(const std::string& dir);
    // Clean-up after a failure; never fails the save by itself.
    virtual void Remove(const std::string& path);

    // The process-wide POSIX steps.
    static SaveSteps& System();
};

} // namespace zm::ooxml
