// The connection-point interfaces: a container hands out one connection point per
// outgoing interface, and sinks advise on it to receive calls.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

using DWORD = std::uint32_t;

// {B196B284-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IConnectionPointContainer =
    MakeGuid(0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {B196B286-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IConnectionPoint =
    MakeGuid(0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {9BFBBC02-EFF1-101A-84ED-00AA00341D07}
constexpr IID IID_IPropertyNotifySink =
    MakeGuid(0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});

// {B196B285-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IEnumConnectionPoints =
    MakeGuid(0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {B196B287-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IEnumConnections =
    MakeGuid(0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});

using ULONG = std::uint32_t;

class IConnectionPoint;

// One advised sink: its interface (AddRef'd for the receiver) and its cookie.
struct CONNECTDATA {
    IUnknown* pUnk = nullptr;
    DWORD dwCookie = 0;
};

// The enumerators: Next hands out up to celt items (S_FALSE when fewer were left),
// Skip moves on (S_FALSE past the end), Reset starts again, Clone copies the position.
class IEnumConnectionPoints : public IUnknown {
public:
    static constexpr IID iid = IID_IEnumConnectionPoints;
    virtual HRESULT Next(ULONG celt, IConnectionPoint** points, ULONG* fetched) = 0;   // 3
    virtual HRESULT Skip(ULONG celt) = 0;                                              // 4
    virtual HRESULT Reset() = 0;                                                       // 5
    virtual HRESULT Clone(IEnumConnectionPoints** ppEnum) = 0;                         // 6

protected:
    ~IEnumConnectionPoints() = default;
};

class IEnumConnections : public IUnknown {
public:
    static constexpr IID iid = IID_IEnumConnections;
    virtual HRESULT Next(ULONG celt, CONNECTDATA* connections, ULONG* fetched) = 0;    // 3
    virtual HRESULT Skip(ULONG celt) = 0;                                              // 4
    virtual HRESULT Reset() = 0;                                                       // 5
    virtual HRESULT Clone(IEnumConnections** ppEnum) = 0;                              // 6

protected:
    ~IEnumConnections() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    static constexpr IID iid = IID_IConnectionPointContainer;
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;          // 3
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;     // 4

protected:
    ~IConnectionPointContainer() = default;
};

class IConnectionPoint : public IUnknown {
public:
    static constexpr IID iid = IID_IConnectionPoint;
    virtual HRESULT GetConnectionInterface(IID* piid) = 0;                             // 3
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0; // 4
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;                         // 5
    virtual HRESULT Unadvise(DWORD cookie) = 0;                                        // 6
    virtual HRESULT EnumConnections(IEnumConnections** ppEnum) = 0;                    // 7

protected:
    ~IConnectionPoint() = default;
};

// The sink a container's user gives to hear of property changes and to veto them.
class IPropertyNotifySink : public IUnknown {
public:
    static constexpr IID iid = IID_IPropertyNotifySink;
    virtual HRESULT OnChanged(DISPID dispid) = 0;       // 3
    virtual HRESULT OnRequestEdit(DISPID dispid) = 0;   // 4: S_FALSE refuses the change

protected:
    ~IPropertyNotifySink() = default;
};
