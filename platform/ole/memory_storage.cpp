/*
 * Keeps a flat set of named streams in memory behind IStorage. CreateStream and OpenStream check
 * the mode and the name, then OpenElement lays a memory stream over the element's shared buffer
 * and marks the element open. When that stream is destroyed, its callback clears the mark and the
 * element can be opened again. The bytes stay with the element between openings.
 */
#include "platform/com/com_object.h"
#include "platform/ole/memory_stream.h"
#include "platform/ole/ole_errors.h"
#include "platform/ole/storage.h"

#include <map>
#include <memory>

namespace {

constexpr std::size_t kMaxElementName = 31;

// The length is counted in UTF-16 units, so a character outside the basic plane takes two of the
// 31.
bool ValidName(const std::u16string& name)
{
    if (name.empty() || name.size() > kMaxElementName)
        return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c < 0x20)
            return false;
    return true;
}

// A storage of named streams in memory. Element names are matched exactly; each stream is
// open at most once at a time (streams of a storage are opened exclusively).
class MemoryStorage : public ComObject<IStorage> {
public:
    HRESULT CreateStream(const std::u16string& name, std::uint32_t mode, IStream** ppstm) override
    {
        if (!ppstm)
            return STG_E_INVALIDPOINTER;
        *ppstm = nullptr;
        HRESULT hr = CheckMode(mode, true);
        if (FAILED(hr))
            return hr;
        if (!ValidName(name))
            return STG_E_INVALIDNAME;
        auto found = m_elements.find(name);
        // An existing name is an error unless STGM_CREATE allows replacing it. Replacing empties
        // the same buffer in place, so the open test has to come first, or the bytes would vanish
        // under a stream in use.
        if (found != m_elements.end()) {
            if (!(mode & STGM_CREATE))
                return STG_E_FILEALREADYEXISTS;
            if (*found->second.open)
                return STG_E_ACCESSDENIED;
            found->second.buffer->bytes.clear();
        } else {
            found = m_elements.emplace(name, Element{}).first;
        }
        return OpenElement(found->second, false, ppstm);
    }

    HRESULT OpenStream(const std::u16string& name, std::uint32_t mode, IStream** ppstm) override
    {
        if (!ppstm)
            return STG_E_INVALIDPOINTER;
        *ppstm = nullptr;
        HRESULT hr = CheckMode(mode, false);
        if (FAILED(hr))
            return hr;
        if (!ValidName(name))
            return STG_E_INVALIDNAME;
        auto found = m_elements.find(name);
        if (found == m_elements.end())
            return STG_E_FILENOTFOUND;
        if (*found->second.open)
            return STG_E_ACCESSDENIED;
        return OpenElement(found->second, (mode & 0x3) == STGM_READ, ppstm);
    }

    // Streams write straight into the element buffers, so there is nothing left to commit and
    // Revert undoes nothing.
    HRESULT Commit(std::uint32_t) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }

    HRESULT EnumElements(std::vector<STATSTG>& elements) override
    {
        elements.clear();
        // The map is ordered by name, so the elements come out sorted by UTF-16 unit and not in
        // the order they were created.
        for (const auto& [name, element] : m_elements) {
            STATSTG s;
            s.name = name;
            s.type = STGTY_STREAM;
            s.cbSize = element.buffer->bytes.size();
            elements.push_back(std::move(s));
        }
        return S_OK;
    }

    HRESULT DestroyElement(const std::u16string& name) override
    {
        auto found = m_elements.find(name);
        if (found == m_elements.end())
            return STG_E_FILENOTFOUND;
        if (*found->second.open)
            return STG_E_ACCESSDENIED;
        m_elements.erase(found);
        return S_OK;
    }

    HRESULT SetClass(REFCLSID clsid) override
    {
        m_clsid = clsid;
        return S_OK;
    }

    HRESULT Stat(STATSTG* stat, std::uint32_t) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = STGTY_STORAGE;
        stat->clsid = m_clsid;
        stat->grfMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
        return S_OK;
    }

private:
    // Both members are shared with the streams opened on the element. The default initialisers
    // give every new element its own empty buffer and its own cleared flag.
    struct Element {
        std::shared_ptr<StreamBuffer> buffer = std::make_shared<StreamBuffer>();
        std::shared_ptr<bool> open = std::make_shared<bool>(false);
    };

    // Mode 0x12, read and write with exclusive sharing, passes: its access bits are 2 and its
    // sharing bits 0x10. Mode 0x02 fails because it names no exclusive sharing. STGM_CREATE is
    // accepted when creating and refused when opening.
    static HRESULT CheckMode(std::uint32_t mode, bool create)
    {
        if ((mode & 0x3) == 0x3)
            return STG_E_INVALIDFLAG;
        if ((mode & 0x70) != STGM_SHARE_EXCLUSIVE)
            return STG_E_INVALIDFLAG;
        if (!create && (mode & STGM_CREATE))
            return STG_E_INVALIDFLAG;
        return S_OK;
    }

    static HRESULT OpenElement(Element& element, bool readOnly, IStream** ppstm)
    {
        // The flag is shared, not the element, so a stream that outlives its storage (or an
        // element destroyed later) never touches freed memory.
        std::shared_ptr<bool> open = element.open;
        *open = true;
        // The callback holds its own copy of the flag pointer. Detach then gives the stream's
        // reference to the caller, whose last release runs the callback.
        ComPtr<IStream> stream = CreateStreamOnBuffer(element.buffer, readOnly, [open] { *open = false; });
        *ppstm = stream.Detach();
        return S_OK;
    }

    std::map<std::u16string, Element> m_elements;
    CLSID m_clsid{};
};

} // namespace

ComPtr<IStorage> CreateMemoryStorage()
{
    return ComPtr<IStorage>::Attach(new MemoryStorage());
}
