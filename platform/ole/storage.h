// IStorage: a structured storage holding named streams (what a container hands an object
// that persists into a storage, such as the stream "Contents"), and IPersistStorage.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/ole/persist_stream.h"
#include "platform/ole/stream.h"

#include <cstdint>
#include <string>
#include <vector>

// {0000000B-0000-0000-C000-000000000046}
constexpr IID IID_IStorage = MakeGuid(0x0000000B, 0x0000, 0x0000,
                                      {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {0000010A-0000-0000-C000-000000000046}
constexpr IID IID_IPersistStorage = MakeGuid(0x0000010A, 0x0000, 0x0000,
                                             {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

class IStorage : public IUnknown {
public:
    static constexpr IID iid = IID_IStorage;
    // Element names: 1 to 31 characters, none of "/", "\\", ":", "!" (STG_E_INVALIDNAME).
    // Without STGM_CREATE an existing stream gives STG_E_FILEALREADYEXISTS; with it the stream
    // is replaced by an empty one. Streams must be opened STGM_SHARE_EXCLUSIVE, and a stream
    // already open gives STG_E_ACCESSDENIED.
    virtual HRESULT CreateStream(const std::u16string& name, std::uint32_t mode, IStream** ppstm) = 0;
    // STG_E_FILENOTFOUND for a missing stream. A stream opened STGM_READ refuses writes.
    virtual HRESULT OpenStream(const std::u16string& name, std::uint32_t mode, IStream** ppstm) = 0;
    virtual HRESULT Commit(std::uint32_t flags) = 0;
    virtual HRESULT Revert() = 0;
    // Names of the elements, in ascending order.
    virtual HRESULT EnumElements(std::vector<STATSTG>& elements) = 0;
    virtual HRESULT DestroyElement(const std::u16string& name) = 0;
    virtual HRESULT SetClass(REFCLSID clsid) = 0;
    virtual HRESULT Stat(STATSTG* stat, std::uint32_t flags) = 0;

protected:
    ~IStorage() = default;
};

class IPersistStorage : public IPersist {
public:
    static constexpr IID iid = IID_IPersistStorage;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(IStorage* storage) = 0;
    virtual HRESULT Load(IStorage* storage) = 0;
    virtual HRESULT Save(IStorage* storage, bool sameAsLoad) = 0;
    virtual HRESULT SaveCompleted(IStorage* storage) = 0;
    virtual HRESULT HandsOffStorage() = 0;

protected:
    ~IPersistStorage() = default;
};

// An empty storage in memory.
ComPtr<IStorage> CreateMemoryStorage();
