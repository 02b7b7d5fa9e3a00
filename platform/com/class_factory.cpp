/*
 * Turns a CLSID into an object in two steps: the table lookup makes a new factory for the matching
 * entry, and the factory runs that entry's creator. In both, the new object starts with one
 * reference, the query adds the caller's, and the first is then released, so a failed query
 * destroys the object. Server locks and live objects share the module's one count.
 */
#include "platform/com/class_factory.h"

#include <new>

ClassFactory::ClassFactory(ComModule& module, Creator create, bool aggregatable)
    : ComObject(&module), m_create(std::move(create)), m_aggregatable(aggregatable)
{
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // An aggregated object's other interfaces pass their reference calls to the outer object, so
    // an aggregating caller has to start from the inner IUnknown.
    if (outer && (!m_aggregatable || riid != IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    IUnknown* inner = nullptr;
    try {
        // The factory is itself counted on the module, so the module is alive here.
        inner = m_create(*ModuleOf(), outer);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (!inner) return E_OUTOFMEMORY;
    HRESULT hr = inner->QueryInterface(riid, ppv);
    inner->Release();   // the creator's reference; the query holds the object now
    return hr;
}

HRESULT ClassFactory::LockServer(bool lock)
{
    if (lock) ModuleOf()->Lock();
    else ModuleOf()->Unlock();
    return S_OK;
}

HRESULT GetClassObjectFromTable(ComModule& module, std::span<const ClassEntry> classes,
                                REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const ClassEntry& entry : classes) {
        if (entry.clsid != clsid) continue;
        auto* factory = new (std::nothrow) ClassFactory(module, entry.create, entry.aggregatable);
        if (!factory) return E_OUTOFMEMORY;
        HRESULT hr = factory->QueryInterface(riid, ppv);
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}
