// IPropertyBag: named values a container keeps for an object (IPersistPropertyBag), with an
// error log for values that could not be read. PropertyBag and ErrorLog are the in-memory
// stand-ins a container (or a test) hands an object.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/ole/persist_stream.h"

#include <atomic>
#include <string>
#include <vector>

// {55272A00-42CB-11CE-8135-00AA004BB851}
constexpr IID IID_IPropertyBag = MakeGuid(0x55272A00, 0x42CB, 0x11CE,
                                          {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51});
// {3127CA40-446E-11CE-8135-00AA004BB851}
constexpr IID IID_IErrorLog = MakeGuid(0x3127CA40, 0x446E, 0x11CE,
                                       {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51});
// {37D84F60-42CB-11CE-8135-00AA004BB851}
constexpr IID IID_IPersistPropertyBag = MakeGuid(0x37D84F60, 0x42CB, 0x11CE,
                                                 {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51});

class IErrorLog : public IUnknown {
public:
    static constexpr IID iid = IID_IErrorLog;
    virtual HRESULT AddError(const std::u16string& propertyName, const ExcepInfo& info) = 0;

protected:
    ~IErrorLog() = default;
};

class IPropertyBag : public IUnknown {
public:
    static constexpr IID iid = IID_IPropertyBag;
    // *value's type on entry is the type wanted (VT_EMPTY: as stored); the stored value is
    // converted to it. A missing name gives E_INVALIDARG, a value that does not convert
    // DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW; both are also added to log when one is given,
    // and *value is then left unchanged.
    virtual HRESULT Read(const std::u16string& name, Variant* value, IErrorLog* log) = 0;
    virtual HRESULT Write(const std::u16string& name, const Variant& value) = 0;

protected:
    ~IPropertyBag() = default;
};

class IPersistPropertyBag : public IPersist {
public:
    static constexpr IID iid = IID_IPersistPropertyBag;
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
    virtual HRESULT Save(IPropertyBag* bag, bool clearDirty, bool saveAllProperties) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

// A property bag in memory. Names are matched without regard to letter case, as containers
// do; objects are kept by reference. Create with CreatePropertyBag.
class PropertyBag : public IPropertyBag {
public:
    struct Value {
        std::u16string name;
        Variant value;
    };

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Read(const std::u16string& name, Variant* value, IErrorLog* log) override;
    HRESULT Write(const std::u16string& name, const Variant& value) override;

    // The values in the order they were first written.
    const std::vector<Value>& Values() const { return m_values; }
    bool Contains(const std::u16string& name) const;

private:
    friend ComPtr<PropertyBag> CreatePropertyBag();
    PropertyBag() = default;
    virtual ~PropertyBag() = default;
    long IndexOf(const std::u16string& name) const;

    std::atomic<ULONG> m_refs{0};
    std::vector<Value> m_values;
};

ComPtr<PropertyBag> CreatePropertyBag();

// An error log that keeps what it is told, for the caller to show or test.
class ErrorLog : public IErrorLog {
public:
    struct Error {
        std::u16string propertyName;
        ExcepInfo info;
    };

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT AddError(const std::u16string& propertyName, const ExcepInfo& info) override;

    const std::vector<Error>& Errors() const { return m_errors; }

private:
    friend ComPtr<ErrorLog> CreateErrorLog();
    ErrorLog() = default;
    virtual ~ErrorLog() = default;

    std::atomic<ULONG> m_refs{0};
    std::vector<Error> m_errors;
};

ComPtr<ErrorLog> CreateErrorLog();
