// Persistence of an object into a stream (IPersistStream, IPersistStreamInit) and the standard
// stream form of an object: its 16-byte class identifier, then the object's own data.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/ole/stream.h"

#include <cstdint>

// {0000010C-0000-0000-C000-000000000046}
constexpr IID IID_IPersist = MakeGuid(0x0000010C, 0x0000, 0x0000,
                                      {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {00000109-0000-0000-C000-000000000046}
constexpr IID IID_IPersistStream = MakeGuid(0x00000109, 0x0000, 0x0000,
                                            {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {7FD52380-4E07-101B-AE2D-08002B2EC713}
constexpr IID IID_IPersistStreamInit = MakeGuid(0x7FD52380, 0x4E07, 0x101B,
                                                {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13});

class IPersist : public IUnknown {
public:
    static constexpr IID iid = IID_IPersist;
    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

class IPersistStream : public IPersist {
public:
    static constexpr IID iid = IID_IPersistStream;
    virtual HRESULT IsDirty() = 0;   // S_OK dirty, S_FALSE clean
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(std::uint64_t* size) = 0;

protected:
    ~IPersistStream() = default;
};

class IPersistStreamInit : public IPersist {
public:
    static constexpr IID iid = IID_IPersistStreamInit;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(std::uint64_t* size) = 0;
    virtual HRESULT InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

// Writes the object's class identifier, then its own data (IPersistStream::Save, clearing
// its dirty flag). A null object writes the null class identifier (16 zero bytes).
HRESULT OleSaveToStream(IPersistStream* object, IStream* stream);

// Reads a class identifier and creates the object of that class from the data that follows.
// Only the platform's persistable classes are known (the standard font and the standard
// picture); any other identifier is refused with REGDB_E_CLASSNOTREG before anything else is
// read. The null identifier gives no object (*ppv = nullptr) and S_FALSE.
HRESULT OleLoadFromStream(IStream* stream, REFIID riid, void** ppv);
