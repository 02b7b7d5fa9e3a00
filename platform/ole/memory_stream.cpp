/*
 * Implements IStream over a byte buffer that several streams can share. Each MemoryStream has its
 * own position and read-only setting, while the bytes belong to the shared buffer, so a change
 * through one stream is seen by the others. The storage and the file stream build on
 * CreateStreamOnBuffer, and CreateMemoryStream makes a writable stream on a fresh buffer.
 * GetStreamBytes goes the other way and collects the contents of a stream through its interface
 * alone.
 */
#include "platform/ole/memory_stream.h"

#include "platform/com/com_object.h"
#include "platform/ole/ole_errors.h"

#include <algorithm>
#include <cstring>

namespace {

class MemoryStream : public ComObject<IStream> {
public:
    MemoryStream(std::shared_ptr<StreamBuffer> buffer, bool readOnly, std::function<void()> onLastRelease,
                 std::uint64_t position = 0)
        : m_buffer(std::move(buffer)), m_readOnly(readOnly), m_onLastRelease(std::move(onLastRelease)),
          m_position(position)
    {
    }

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        if (pcbRead)
            *pcbRead = 0;
        if (cb == 0)
            return S_OK;
        if (!pv)
            return STG_E_INVALIDPOINTER;
        const ByteArray& bytes = m_buffer->bytes;
        // The position may lie past the end after a Seek or a shrink, and the comparison keeps the
        // subtraction from wrapping. With 10 bytes and position 8, a read of 5 gives 2 and still
        // succeeds; the next gives 0.
        std::uint64_t available = m_position < bytes.size() ? bytes.size() - m_position : 0;
        ULONG n = static_cast<ULONG>(std::min<std::uint64_t>(cb, available));
        if (n)
            std::memcpy(pv, bytes.data() + m_position, n);
        m_position += n;
        if (pcbRead)
            *pcbRead = n;
        return S_OK;
    }

    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        if (pcbWritten)
            *pcbWritten = 0;
        // Tested before the empty write, so a read-only stream refuses even a write of no bytes.
        if (m_readOnly)
            return STG_E_ACCESSDENIED;
        if (cb == 0)
            return S_OK;
        if (!pv)
            return STG_E_INVALIDPOINTER;
        // Writes are all or nothing: past the limit, neither the bytes nor the position change.
        if (m_position + cb > kMaxMemoryStreamBytes)
            return STG_E_MEDIUMFULL;
        ByteArray& bytes = m_buffer->bytes;
        // Writing past the end takes the gap into the stream. With 4 bytes, position 6 and 3 bytes
        // to write, the size becomes 9.
        if (bytes.size() < m_position + cb)
            bytes.resize(static_cast<std::size_t>(m_position + cb));
        std::memcpy(bytes.data() + m_position, pv, cb);
        m_position += cb;
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }

    HRESULT Seek(std::int64_t move, STREAM_SEEK origin, std::uint64_t* newPosition) override
    {
        std::int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(m_position); break;
        case STREAM_SEEK_END: base = static_cast<std::int64_t>(m_buffer->bytes.size()); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // The target may not be negative or overflow, but it may lie past the end. From the end of
        // 10 bytes, -3 gives 7 and -11 is refused with the position unchanged. The base is not
        // negative, so the first sum cannot overflow.
        if ((move < 0 && base + move < 0) || (move > 0 && move > INT64_MAX - base))
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<std::uint64_t>(base + move);
        if (newPosition)
            *newPosition = m_position;
        return S_OK;
    }

    HRESULT SetSize(std::uint64_t size) override
    {
        if (m_readOnly)
            return STG_E_ACCESSDENIED;
        if (size > kMaxMemoryStreamBytes)
            return STG_E_MEDIUMFULL;
        // The position stays where it is, even when the stream becomes shorter than that.
        m_buffer->bytes.resize(static_cast<std::size_t>(size));
        return S_OK;
    }

    HRESULT CopyTo(IStream* target, std::uint64_t cb, std::uint64_t* cbRead, std::uint64_t* cbWritten) override
    {
        if (cbRead)
            *cbRead = 0;
        if (cbWritten)
            *cbWritten = 0;
        if (!target)
            return STG_E_INVALIDPOINTER;
        const ByteArray& bytes = m_buffer->bytes;
        std::uint64_t available = m_position < bytes.size() ? bytes.size() - m_position : 0;
        // Asking for more than is left is no error: the copy ends at the end of the stream and
        // succeeds.
        std::uint64_t n = std::min(cb, available);
        std::uint64_t written = 0;
        HRESULT hr = S_OK;
        while (written < n) {
            // At most 1 MiB goes out per call, which keeps the 64-bit total within a ULONG count.
            // 2.5 MiB takes three calls.
            ULONG chunk = static_cast<ULONG>(std::min<std::uint64_t>(n - written, 1u << 20));
            ULONG w = 0;
            hr = target->Write(bytes.data() + m_position + written, chunk, &w);
            written += w;
            if (FAILED(hr) || w < chunk)
                break;
        }
        // The position advances by what the target accepted, so after a failure a caller can go on
        // from the first byte not written. A target that takes too little without reporting an
        // error gives a write fault.
        m_position += written;
        if (cbRead)
            *cbRead = written;
        if (cbWritten)
            *cbWritten = written;
        return FAILED(hr) ? hr : (written < n ? STG_E_WRITEFAULT : S_OK);
    }

    HRESULT Commit(std::uint32_t) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }

    HRESULT Stat(STATSTG* stat, std::uint32_t) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize = m_buffer->bytes.size();
        stat->grfMode = m_readOnly ? STGM_READ : STGM_READWRITE;
        return S_OK;
    }

    // The clone shares the bytes and starts at the same position, but moves on its own from there.
    // It gets no callback, so its release does not report the original as closed.
    HRESULT Clone(IStream** ppstm) override
    {
        if (!ppstm)
            return STG_E_INVALIDPOINTER;
        *ppstm = new MemoryStream(m_buffer, m_readOnly, {}, m_position);
        return S_OK;
    }

protected:
    // Runs once, when the last reference goes; the storage relies on it to free an element for the
    // next opening.
    ~MemoryStream() override
    {
        if (m_onLastRelease)
            m_onLastRelease();
    }

    void* QueryOwnInterface(REFIID riid) override
    {
        if (riid == IID_ISequentialStream)
            return static_cast<ISequentialStream*>(this);
        return ComObject<IStream>::QueryOwnInterface(riid);
    }

private:
    std::shared_ptr<StreamBuffer> m_buffer;
    bool m_readOnly;
    std::function<void()> m_onLastRelease;
    std::uint64_t m_position;
};

} // namespace

ComPtr<IStream> CreateStreamOnBuffer(std::shared_ptr<StreamBuffer> buffer, bool readOnly,
                                     std::function<void()> onLastRelease)
{
    return ComPtr<IStream>::Attach(new MemoryStream(std::move(buffer), readOnly, std::move(onLastRelease)));
}

ComPtr<IStream> CreateMemoryStream(ByteArray initial)
{
    auto buffer = std::make_shared<StreamBuffer>();
    buffer->bytes = std::move(initial);
    return CreateStreamOnBuffer(std::move(buffer), false);
}

// Reads from the start whatever the current position is, then puts the position back, also when
// reading failed. The caller's bytes are replaced on success and left alone on failure.
HRESULT GetStreamBytes(IStream* stream, ByteArray& bytes)
{
    if (!stream)
        return E_POINTER;
    std::uint64_t saved = 0;
    HRESULT hr = stream->Seek(0, STREAM_SEEK_CUR, &saved);
    if (FAILED(hr))
        return hr;
    hr = stream->Seek(0, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    ByteArray out;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        ULONG n = 0;
        hr = stream->Read(chunk, sizeof chunk, &n);
        if (FAILED(hr))
            break;
        // A short read is not the end; a successful read of no bytes is.
        if (n == 0)
            break;
        // Checked before the append, so the collected copy does not grow past the limit.
        if (out.size() + n > kMaxMemoryStreamBytes) {
            hr = STG_E_MEDIUMFULL;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    stream->Seek(static_cast<std::int64_t>(saved), STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    bytes = std::move(out);
    return S_OK;
}
