/*
 * Keeps two hives as text files and hands out parsed, read-only trees of them. Read and Write both
 * take m_mutex and go through Load, which reuses a cached tree while the file's identity on disk
 * is unchanged. Write also holds a lock file against other processes, runs the edit on copies,
 * writes each changed hive to a temporary file, links the old files to backup names and then
 * renames the new ones into place. Load uses m_cache without locking, so its caller must hold
 * m_mutex.
 */
#include "platform/registry/registry_store.h"

#include "platform/fso/private_folders.h"
#include "platform/fso/whole_file_reader.h"
#include "platform/registry/registry_defaults.h"
#include "platform/registry/registry_file.h"
#include "platform/text/utf.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kRootVariable = "PERLINDE_REGISTRY_ROOT";
// The lock has a file of its own because a rename replaces the hive files: a lock on a hive would
// stay with the old file and not keep out a process that opens the new one.
constexpr const char* kLockFile = "registry.lock";

std::u16string U(const std::string& s) { return zm::text::FromUtf8(s); }

std::string HivePath(const std::string& folder, RegRoot hive)
{
    return folder + "/" + zm::text::ToUtf8(RegistryStore::HiveName(hive)) + ".reg";
}

std::string SystemError(int err) { return std::strerror(err); }

ComResult WriteFailure(const std::string& path, int err)
{
    return ComResult::Fail(REGDB_E_WRITEREGDB,
                           U("The registry file " + path + " cannot be written: " + SystemError(err) +
                             ". Check that its folder exists and is writable."));
}

// A hive is a small text file; the bound keeps a link to a device from filling the memory.
constexpr std::size_t kMaxHiveBytes = 64u << 20;

std::string ReadFailure(int err)
{
    switch (err) {
    case EISDIR: case ENODEV: return "it is not a regular file";
    // The shift turns the byte limit back into MiB: 67108864 >> 20 is 64.
    case EFBIG: return "it is larger than " + std::to_string(kMaxHiveBytes >> 20) + " MiB";
    default: return SystemError(err);
    }
}

// Writes text to a new temporary file beside path; the caller renames it.
ComResult WriteTemporary(const std::string& path, const std::string& text, std::string& tempPath)
{
    // The counter has no lock of its own; Write calls this with m_mutex held. Process id and
    // counter give names such as HKEY_CURRENT_USER.reg.tmp.812.1, and O_EXCL makes open fail
    // rather than write into a file that is already there.
    static unsigned counter = 0;
    tempPath = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(++counter);
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return WriteFailure(tempPath, errno);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so each round goes on from done: of 10 bytes with 6
    // taken, the next call gets 4.
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close and unlink can change errno, so the error of the write is saved first.
            int err = errno;
            close(fd);
            unlink(tempPath.c_str());
            return WriteFailure(tempPath, err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        int err = errno;
        unlink(tempPath.c_str());
        return WriteFailure(tempPath, err);
    }
    return ComResult::Ok();
}

// Holds the registry's write lock (flock on the lock file) for its lifetime.
class FileLock {
public:
    explicit FileLock(const std::string& path)
    {
        m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) { m_err = errno; return; }
        // Waits until the other holder lets go; a signal only interrupts the wait, so EINTR tries
        // again. After another error m_fd goes back to -1, which is what Held tests.
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            m_err = errno;
            close(m_fd);
            m_fd = -1;
            return;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0) close(m_fd);   // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return m_fd >= 0; }
    int Error() const { return m_err; }

private:
    int m_fd = -1;
    int m_err = 0;
};

} // namespace

ComResult RegistryFileSteps::Link(const std::string& from, const std::string& to)
{
    // A hard link gives the same file a second name, so the backup costs no copy and the hive
    // stays readable under its own name meanwhile.
    if (link(from.c_str(), to.c_str()) == 0) return ComResult::Ok();
    return zm::fso::FileFailure(errno, to, zm::fso::FileAccess::Write);
}

ComResult RegistryFileSteps::Rename(const std::string& from, const std::string& to)
{
    if (rename(from.c_str(), to.c_str()) == 0) return ComResult::Ok();
    return zm::fso::FileFailure(errno, to, zm::fso::FileAccess::Write);
}

RegistryFileSteps& RegistryFileSteps::System()
{
    static RegistryFileSteps steps;
    return steps;
}

RegistryStore& RegistryStore::Instance()
{
    static RegistryStore store;
    return store;
}

std::string RegistryStore::RootFolder()
{
    // A variable that is set but empty counts as unset. The folder is worked out anew at each Read
    // and Write, and the cache is keyed by full path, so trees from different folders do not mix.
    if (const char* root = std::getenv(kRootVariable); root && *root) return root;
    return RegistryDefaults::ConfigFolder() + "/Zelmarc/registry";
}

std::u16string RegistryStore::HiveName(RegRoot hive)
{
    switch (hive) {
    case HKEY_CURRENT_USER: return u"HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return u"HKEY_LOCAL_MACHINE";
    case HKEY_CLASSES_ROOT: break;
    }
    return u"HKEY_CLASSES_ROOT";
}

ComResult RegistryStore::Load(const std::string& folder, RegRoot hive, bool useCache,
                              std::shared_ptr<const RegistryNode>& out)
{
    std::string path = HivePath(folder, hive);
    struct stat st{};
    Cached fresh;
    fresh.path = path;
    // The identity is taken before the content is read. If the file is replaced in between, the
    // new content is stored under the old identity, and the next Load sees a mismatch and reads
    // again; the other order could keep an old tree under the new identity.
    if (stat(path.c_str(), &st) == 0) {
        fresh.exists = true;
        fresh.dev = st.st_dev;
        fresh.ino = st.st_ino;
        fresh.size = static_cast<unsigned long long>(st.st_size);
        fresh.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return ComResult::Fail(REGDB_E_READREGDB,
                               U("The registry file " + path + " cannot be read: " + SystemError(errno) + "."));
    }

    Cached& cached = m_cache[path];
    // A new map entry has no root and so never matches. A missing hive can match as well: exists
    // is false and the numbers are 0 on both sides, so the cached empty tree is used again.
    if (useCache && cached.root && cached.exists == fresh.exists && cached.dev == fresh.dev &&
        cached.ino == fresh.ino && cached.size == fresh.size && cached.mtimeNs == fresh.mtimeNs) {
        out = cached.root;
        return ComResult::Ok();
    }

    auto root = std::make_shared<RegistryNode>();
    if (fresh.exists) {
        std::string text;
        if (const int err = zm::fso::ErrnoOf(zm::fso::ReadWholeFile(path, kMaxHiveBytes, text).hr); err != 0) {
            if (err != ENOENT)
                return ComResult::Fail(REGDB_E_READREGDB,
                                       U("The registry file " + path + " cannot be read: " + ReadFailure(err) +
                                         ". Move it aside to start with an empty hive."));
            // The file went away between stat and the read; it counts as missing and the tree
            // stays empty.
            fresh.exists = false;
        } else {
            ComResult parsed = RegistryFile::Parse(text, HiveName(hive), path, *root);
            if (parsed.Failed()) {
                // Dropping the entry makes the next call parse the file again and report the error
                // again, instead of answering with a tree from before.
                cached = Cached{};
                return parsed;
            }
        }
    }
    fresh.root = root;
    cached = std::move(fresh);
    out = cached.root;
    return ComResult::Ok();
}

ComResult RegistryStore::Read(RegRoot hive, std::shared_ptr<const RegistryNode>& out)
{
    // Readers take no file lock: Write replaces a hive by rename, so opening the path gives either
    // the whole old file or the whole new one.
    std::lock_guard lock(m_mutex);
    return Load(RootFolder(), hive, true, out);
}

ComResult RegistryStore::Write(const Edit& edit)
{
    std::lock_guard lock(m_mutex);
    // Taken once, so that the lock file, the hives and the temporary files share one folder even
    // if the variable changes during the write.
    const std::string folder = RootFolder();
    // The registry lives in the user's configuration folder.
    if (!zm::fso::MakePrivateFolders(folder))
        return ComResult::Fail(REGDB_E_WRITEREGDB,
                               U("The registry folder " + folder + " cannot be created: " + SystemError(errno) +
                                 ". Set " + kRootVariable + " to a writable folder."));
    FileLock fileLock(folder + "/" + kLockFile);
    if (!fileLock.Held()) return WriteFailure(folder + "/" + kLockFile, fileLock.Error());

    // Re-read under the lock: another process may have written since our last look.
    std::shared_ptr<const RegistryNode> user, machine;
    if (ComResult r = Load(folder, HKEY_CURRENT_USER, true, user); r.Failed()) return r;
    if (ComResult r = Load(folder, HKEY_LOCAL_MACHINE, true, machine); r.Failed()) return r;
    // The loaded trees are shared with the cache and with callers of Read, so the edit works on
    // deep copies. The originals also serve below to tell which hives changed.
    RegistryNode newUser = *user, newMachine = *machine;
    // The edit runs with m_mutex and the file lock held. It must not call Read or Write of this
    // store, since std::mutex cannot be locked twice by one thread.
    if (ComResult r = edit(newUser, newMachine); r.Failed()) return r;

    struct Pending { RegRoot hive; std::string path, temp; };
    std::vector<Pending> pending;
    for (auto [hive, before, after] : {std::tuple{HKEY_CURRENT_USER, user.get(), &newUser},
                                       std::tuple{HKEY_LOCAL_MACHINE, machine.get(), &newMachine}}) {
        // An unchanged hive is not rewritten; an edit that changes nothing leaves pending empty
        // and the loops below do nothing.
        if (*before == *after) continue;
        Pending p{hive, HivePath(folder, hive), {}};
        ComResult r = WriteTemporary(p.path, RegistryFile::Format(*after, HiveName(hive)), p.temp);
        if (r.Failed()) {
            // p is not in pending yet, and WriteTemporary removes its own file when writing fails,
            // so only the earlier hive's file is left to remove.
            for (const Pending& q : pending) unlink(q.temp.c_str());
            return r;
        }
        pending.push_back(std::move(p));
    }
    // Both temporary files are complete before either replaces its hive. The hives being
    // replaced keep a second name until both renames are done, so a failing second rename
    // can put the first hive back: the write changes both hives or neither.
    RegistryFileSteps& steps = Steps();
    std::vector<std::string> backups(pending.size());
    auto discard = [&](std::size_t from) {
        for (std::size_t j = from; j < pending.size(); ++j) unlink(pending[j].temp.c_str());
        for (const std::string& b : backups)
            if (!b.empty()) unlink(b.c_str());
    };
    for (std::size_t i = 0; i < pending.size(); ++i) {
        std::string backup = pending[i].path + ".old." + std::to_string(getpid());
        // link fails when the new name exists, so a backup left by an earlier process with the
        // same id has to go first.
        unlink(backup.c_str());
        // ENOENT means that the hive has no file yet. Its backups entry stays empty, which tells
        // the rollback to delete the new file rather than put an old one back.
        if (const int err = zm::fso::ErrnoOf(steps.Link(pending[i].path, backup).hr); err == 0)
            backups[i] = backup;
        else if (err != ENOENT) {
            discard(0);
            return WriteFailure(pending[i].path, err);
        }
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (const int err = zm::fso::ErrnoOf(steps.Rename(pending[i].temp, pending[i].path).hr); err != 0) {
            for (std::size_t j = 0; j < i; ++j) {
                if (backups[j].empty())
                    unlink(pending[j].path.c_str());   // the hive did not exist before
                else if (steps.Rename(backups[j], pending[j].path))
                    backups[j].clear();
            }
            // Temporary files before i have already become hives and lost their old names, so only
            // those from i on are removed.
            discard(i);
            return WriteFailure(pending[i].path, err);
        }
    }
    // On success no temporary name is left; starting at pending.size() skips that loop and removes
    // just the backups.
    discard(pending.size());
    // The renames are durable only once the folder is flushed.
    if (int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    // The cache picks the new files up by their new identity at the next read.
    return ComResult::Ok();
}
