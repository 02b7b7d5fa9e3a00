// IStream: a byte stream with a seek pointer, over memory or a file. Read gives fewer bytes
// than asked at the end of the stream and says how many (*pcbRead); loaders must check it
// (StreamReader does).
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string_view>

// Access and creation modes (STGM_*).
constexpr std::uint32_t STGM_READ = 0x00000000;
constexpr std::uint32_t STGM_WRITE = 0x00000001;
constexpr std::uint32_t STGM_READWRITE = 0x00000002;
constexpr std::uint32_t STGM_SHARE_DENY_NONE = 0x00000040;
constexpr std::uint32_t STGM_SHARE_DENY_READ = 0x00000030;
constexpr std::uint32_t STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr std::uint32_t STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr std::uint32_t STGM_CREATE = 0x00001000;

enum STREAM_SEEK : std::uint32_t { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

constexpr std::uint32_t STGTY_STORAGE = 1;
constexpr std::uint32_t STGTY_STREAM = 2;

struct STATSTG {
    std::u16string name;
    std::uint32_t type = STGTY_STREAM;
    std::uint64_t cbSize = 0;
    std::uint32_t grfMode = 0;
    CLSID clsid{};
};

// {0C733A30-2A1C-11CE-ADE5-00AA0044773D}
constexpr IID IID_ISequentialStream = MakeGuid(0x0C733A30, 0x2A1C, 0x11CE,
                                               {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D});
// {0000000C-0000-0000-C000-000000000046}
constexpr IID IID_IStream = MakeGuid(0x0000000C, 0x0000, 0x0000,
                                     {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

class ISequentialStream : public IUnknown {
public:
    static constexpr IID iid = IID_ISequentialStream;
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

protected:
    ~ISequentialStream() = default;
};

class IStream : public ISequentialStream {
public:
    static constexpr IID iid = IID_IStream;
    // A position before 0 gives STG_E_INVALIDFUNCTION; past the end is allowed (a later
    // write fills the gap with zeros).
    virtual HRESULT Seek(std::int64_t move, STREAM_SEEK origin, std::uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(std::uint64_t size) = 0;
    virtual HRESULT CopyTo(IStream* target, std::uint64_t cb, std::uint64_t* cbRead,
                           std::uint64_t* cbWritten) = 0;
    // File streams write their file here (and at the last Release when not reverted).
    virtual HRESULT Commit(std::uint32_t flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT Stat(STATSTG* stat, std::uint32_t flags) = 0;
    // A second seek pointer over the same bytes.
    virtual HRESULT Clone(IStream** ppstm) = 0;

protected:
    ~IStream() = default;
};

// A growable stream in memory holding a copy of initial, the seek pointer at 0 (as
// CreateStreamOnHGlobal). Memory streams refuse to grow past kMaxMemoryStreamBytes.
constexpr std::uint64_t kMaxMemoryStreamBytes = std::uint64_t(1) << 31;
ComPtr<IStream> CreateMemoryStream(ByteArray initial = {});

// A stream over a file (UTF-16 path). STGM_READ opens an existing file (STG_E_FILENOTFOUND
// when it is missing); STGM_WRITE or STGM_READWRITE with STGM_CREATE makes a new file, whose
// bytes are written to a temporary file beside it and renamed over the path at Commit or at
// the last Release, so a reader never sees half a file.
HRESULT CreateFileStream(std::u16string_view path, std::uint32_t mode, ComPtr<IStream>& stream);

// Every byte of the stream from its start, leaving the seek pointer where it was.
HRESULT GetStreamBytes(IStream* stream, ByteArray& bytes);
