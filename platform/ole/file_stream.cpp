/*
 * Opens a disk file as an IStream by holding its whole contents in memory. CreateFileStream checks
 * the path and mode, reads the existing file unless a new one is to be created, and wraps the
 * buffer in a FileStream. Reads, writes and seeks go to an inner memory stream on that same
 * buffer, while a pending flag records that the disk is behind. Commit, or the release of the
 * stream, then passes the buffer to the atomic writer, and errno values from the file layer become
 * STG_E results on the way out.
 */
#include "platform/com/com_object.h"
#include "platform/fso/atomic_file_writer.h"
#include "platform/fso/native_path.h"
#include "platform/fso/whole_file_reader.h"
#include "platform/ole/memory_stream.h"
#include "platform/ole/ole_errors.h"
#include "platform/text/utf.h"

#include <cerrno>

namespace {

// Zero has no case here and would come out as a write fault, so callers must deal with success
// first.
HRESULT ErrnoResult(int error)
{
    switch (error) {
    case ENOENT: case ENOTDIR: return STG_E_FILENOTFOUND;
    case EACCES: case EPERM: case EISDIR: case EROFS: return STG_E_ACCESSDENIED;
    case ENOSPC: case EDQUOT: case EFBIG: return STG_E_MEDIUMFULL;
    default: return STG_E_WRITEFAULT;
    }
}

HRESULT ReadWholeFile(const std::string& path, ByteArray& bytes)
{
    // The size limit is the memory stream's own, so a file that loads also fits the limit it is
    // edited under. EIO and ENODEV have cases below because ErrnoResult would report them as write
    // faults.
    const int err = zm::fso::ErrnoOf(zm::fso::ReadWholeFile(path, kMaxMemoryStreamBytes, bytes).hr);
    switch (err) {
    case 0: return S_OK;
    case EISDIR: case ENODEV: return STG_E_ACCESSDENIED;
    case EFBIG: return STG_E_MEDIUMFULL;
    case EIO: return STG_E_READFAULT;
    default: return ErrnoResult(err);
    }
}

// The stream's bytes live in memory; Commit writes them to a temporary file beside the path
// and renames it over the path, so the file is either the old one or the whole new one.
class FileStream : public ComObject<IStream> {
public:
    FileStream(std::string path, bool writable, std::shared_ptr<StreamBuffer> buffer)
        : m_path(std::move(path)), m_writable(writable), m_buffer(std::move(buffer)),
          m_inner(CreateStreamOnBuffer(m_buffer, !writable)), m_committed(m_buffer->bytes)
    {
    }

    // Checks at open time that the folder takes a new file, so an unwritable path fails then.
    HRESULT PrepareTemporary() { return StatusOf(m_writer.Open(m_path)); }

    void MarkPending() { m_pending = true; }

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override { return m_inner->Read(pv, cb, pcbRead); }
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        HRESULT hr = m_inner->Write(pv, cb, pcbWritten);
        // A write of no bytes changes nothing and so gives no reason to rewrite the file.
        if (SUCCEEDED(hr) && cb)
            m_pending = true;
        return hr;
    }
    HRESULT Seek(std::int64_t move, STREAM_SEEK origin, std::uint64_t* newPosition) override
    {
        return m_inner->Seek(move, origin, newPosition);
    }
    HRESULT SetSize(std::uint64_t size) override
    {
        HRESULT hr = m_inner->SetSize(size);
        if (SUCCEEDED(hr))
            m_pending = true;
        return hr;
    }
    HRESULT CopyTo(IStream* target, std::uint64_t cb, std::uint64_t* cbRead, std::uint64_t* cbWritten) override
    {
        return m_inner->CopyTo(target, cb, cbRead, cbWritten);
    }
    HRESULT Commit(std::uint32_t) override
    {
        if (!m_writable || !m_pending)
            return S_OK;
        HRESULT hr = WriteFile();
        // The flag is cleared and the snapshot moved after the write has succeeded, not before.
        // After a failure the changes stay pending, so a later Commit or the destructor tries
        // again, and Revert still goes back to the last committed bytes.
        if (SUCCEEDED(hr)) {
            m_pending = false;
            m_committed = m_buffer->bytes;
        }
        return hr;
    }
    HRESULT Revert() override
    {
        if (!m_writable)
            return S_OK;
        // The contents are replaced inside the shared buffer, because the inner stream reads
        // through that same object. The stream position does not move and may now lie past the
        // end.
        m_buffer->bytes = m_committed;
        m_pending = false;
        return S_OK;
    }
    HRESULT Stat(STATSTG* stat, std::uint32_t flags) override
    {
        HRESULT hr = m_inner->Stat(stat, flags);
        if (SUCCEEDED(hr))
            stat->name = zm::fso::SystemPath(m_path);
        return hr;
    }
    HRESULT Clone(IStream** ppstm) override { return m_inner->Clone(ppstm); }

protected:
    ~FileStream() override
    {
        // A stream released with changes still pending writes them: dropping the bytes
        // silently would lose the caller's data. A failure here has nobody to report to.
        if (m_writable && m_pending)
            WriteFile();
    }

    void* QueryOwnInterface(REFIID riid) override
    {
        if (riid == IID_ISequentialStream)
            return static_cast<ISequentialStream*>(this);
        return ComObject<IStream>::QueryOwnInterface(riid);
    }

private:
    HRESULT WriteFile()
    {
        // When no temporary file is open, one is made here, so a commit does not depend on the one
        // prepared at open time.
        if (!m_writer.IsOpen()) {
            HRESULT hr = PrepareTemporary();
            if (FAILED(hr))
                return hr;
        }
        const ByteArray& bytes = m_buffer->bytes;
        if (ComResult written = m_writer.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            written.Failed()) {
            m_writer.Discard();
            return StatusOf(written);
        }
        return StatusOf(m_writer.Commit());
    }

    static HRESULT StatusOf(const ComResult& r) { return r ? S_OK : ErrnoResult(zm::fso::ErrnoOf(r.hr)); }

    std::string m_path;
    bool m_writable;
    // Must stay declared before m_inner and m_committed: members are initialised in declaration
    // order, and both are built from this pointer after the constructor has moved its parameter
    // away.
    std::shared_ptr<StreamBuffer> m_buffer;
    ComPtr<IStream> m_inner;
    ByteArray m_committed;
    bool m_pending = false;
    zm::fso::AtomicFileWriter m_writer;   // the temporary file beside the path, made at open
};

} // namespace

HRESULT CreateFileStream(std::u16string_view path, std::uint32_t mode, ComPtr<IStream>& stream)
{
    stream = nullptr;
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return STG_E_INVALIDNAME;
    std::string utf8 = zm::fso::NativePath(path);
    // The low two bits hold the access: 0 reads, 1 writes, 2 does both, and 3 is no valid access.
    std::uint32_t access = mode & 0x3;
    if (access == 0x3)
        return STG_E_INVALIDFLAG;
    bool writable = access != STGM_READ;
    bool create = (mode & STGM_CREATE) != 0;
    if (create && !writable)
        return STG_E_INVALIDFLAG;

    auto buffer = std::make_shared<StreamBuffer>();
    // When creating, an existing file is not read: the stream starts empty, and the old file stays
    // on disk until the first commit or the release.
    if (!create) {
        HRESULT hr = ReadWholeFile(utf8, buffer->bytes);
        if (FAILED(hr))
            return hr;
    }
    auto* object = new FileStream(utf8, writable, buffer);
    ComPtr<IStream> result = ComPtr<IStream>::Attach(object);
    // The pending mark comes after the temporary file is known to work. Set earlier, it would make
    // the destructor try to write the file while this failed open is being released.
    if (writable) {
        HRESULT hr = object->PrepareTemporary();
        if (FAILED(hr))
            return hr;
        if (create)
            object->MarkPending();   // a created file exists afterwards even when nothing is written
    }
    stream = std::move(result);
    return S_OK;
}
