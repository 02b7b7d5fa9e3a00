/*
 * Keeps named values and error records in memory behind reference-counted COM objects. Write
 * stores a value under a name; Read finds it, converts it to the type the caller's variant already
 * has, and reports a failure both as its result and to the log it was given. Both classes share
 * one QueryInterface helper and delete themselves when the last reference goes.
 */
#include "platform/ole/property_bag.h"

#include "platform/text/case_fold.h"

namespace {

// T is the one interface offered besides IUnknown; a refused identifier clears *ppv, so no stale
// pointer is left there.
template <typename T>
HRESULT QueryOne(T* self, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == T::iid) {
        *ppv = static_cast<T*>(self);
        self->AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

} // namespace

HRESULT PropertyBag::QueryInterface(REFIID riid, void** ppv) { return QueryOne<IPropertyBag>(this, riid, ppv); }

ULONG PropertyBag::AddRef() { return m_refs.fetch_add(1) + 1; }

ULONG PropertyBag::Release()
{
    // fetch_sub gives the count before the call, so 1 means this was the last reference; left is a
    // local and outlives the delete.
    ULONG left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

long PropertyBag::IndexOf(const std::u16string& name) const
{
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (zm::text::EqualsIgnoreCase(m_values[i].name, name))
            return static_cast<long>(i);
    return -1;
}

bool PropertyBag::Contains(const std::u16string& name) const { return IndexOf(name) >= 0; }

HRESULT PropertyBag::Read(const std::u16string& name, Variant* value, IErrorLog* log)
{
    if (!value)
        return E_POINTER;
    auto fail = [&](HRESULT hr, std::u16string description) {
        if (log) {
            ExcepInfo info;
            info.scode = hr;
            info.source = u"PropertyBag";
            info.description = std::move(description);
            log->AddError(name, info);
        }
        return hr;
    };
    long index = IndexOf(name);
    if (index < 0)
        return fail(E_INVALIDARG, u"The property \"" + name + u"\" is not in the property bag.");
    const Variant& stored = m_values[static_cast<std::size_t>(index)].value;
    // The caller's variant is both input and output, so its type must be read before it is
    // overwritten.
    VARTYPE wanted = value->vt();
    if (wanted == VT_EMPTY || wanted == stored.vt()) {
        *value = stored;
        return S_OK;
    }
    // Converting into a temporary keeps *value intact when ChangeType fails.
    Variant converted;
    HRESULT hr = stored.ChangeType(wanted, converted);
    if (FAILED(hr))
        return fail(hr, u"The property \"" + name + u"\" does not hold a value of the type asked for.");
    *value = std::move(converted);
    return S_OK;
}

HRESULT PropertyBag::Write(const std::u16string& name, const Variant& value)
{
    if (name.empty())
        return E_INVALIDARG;
    // A rewrite keeps the place and the first spelling: Caption, then CAPTION, leaves one entry
    // named Caption with the newer value.
    long index = IndexOf(name);
    if (index >= 0)
        m_values[static_cast<std::size_t>(index)].value = value;
    else
        m_values.push_back(Value{name, value});
    return S_OK;
}

ComPtr<PropertyBag> CreatePropertyBag() { return ComPtr<PropertyBag>(new PropertyBag()); }

HRESULT ErrorLog::QueryInterface(REFIID riid, void** ppv) { return QueryOne<IErrorLog>(this, riid, ppv); }

ULONG ErrorLog::AddRef() { return m_refs.fetch_add(1) + 1; }

ULONG ErrorLog::Release()
{
    ULONG left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ErrorLog::AddError(const std::u16string& propertyName, const ExcepInfo& info)
{
    m_errors.push_back(Error{propertyName, info});
    return S_OK;
}

ComPtr<ErrorLog> CreateErrorLog() { return ComPtr<ErrorLog>(new ErrorLog()); }
