// ClassFactory: the IClassFactory of one creatable class of a server module, and the
// lookup DllGetClassObject does over the module's classes.
#pragma once

#include "platform/com/com_object.h"

#include <functional>
#include <span>

// {00000001-0000-0000-C000-000000000046}
constexpr IID IID_IClassFactory =
    MakeGuid(0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

class IClassFactory : public IUnknown {
public:
    static constexpr IID iid = IID_IClassFactory;
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;   // 3
    virtual HRESULT LockServer(bool lock) = 0;                                      // 4

protected:
    ~IClassFactory() = default;
};

class ClassFactory : public ComObject<IClassFactory> {
public:
    // Makes a new object, aggregated when outer is given, and returns its inner
    // (non-delegating) IUnknown holding one reference; null when out of memory.
    using Creator = std::function<IUnknown*(ComModule& module, IUnknown* outer)>;

    ClassFactory(ComModule& module, Creator create, bool aggregatable);

    // The usual creator: T is a ComObject whose constructor takes (ComModule*, IUnknown* outer).
    template <typename T>
    static Creator CreatorOf()
    {
        return [](ComModule& module, IUnknown* outer) -> IUnknown* {
            return (new T(&module, outer))->InnerUnknown();
        };
    }

    // Aggregation asks for IUnknown only (else CLASS_E_NOAGGREGATION), as does a
    // class that cannot be aggregated when given an outer object.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(bool lock) override;

private:
    Creator m_create;
    bool m_aggregatable;
};

// One creatable class of a module: what DllGetClassObject serves.
struct ClassEntry {
    CLSID clsid;
    ClassFactory::Creator create;
    bool aggregatable = false;
};

// DllGetClassObject over a module's class table: a new factory for the class, or
// CLASS_E_CLASSNOTAVAILABLE for a class the module does not serve.
HRESULT GetClassObjectFromTable(ComModule& module, std::span<const ClassEntry> classes,
                                REFCLSID clsid, REFIID riid, void** ppv);
