// ConnectionPoint: one outgoing interface of a COM object, embedded in it as a
// member. It keeps the advised sinks and fires them; its reference count is the
// owner's, so it lives exactly as long as the object that embeds it.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/connection_point_interfaces.h"
#include "platform/com/variant.h"

#include <initializer_list>
#include <utility>
#include <vector>

class ConnectionPoint : public IConnectionPoint {
public:
    // owner: the container that embeds this point (its IUnknown counts for both).
    ConnectionPoint(IConnectionPointContainer* owner, REFIID sinkIid) : m_owner(owner), m_iid(sinkIid) {}
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;
    ~ConnectionPoint() = default;

    // IUnknown: this point's own interfaces, counted on the owner.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return m_owner->AddRef(); }
    ULONG Release() override { return m_owner->Release(); }

    // IConnectionPoint
    HRESULT GetConnectionInterface(IID* piid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    // Keeps the sink's interface for sinkIid; CONNECT_E_CANNOTCONNECT when it has none.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    // CONNECT_E_NOCONNECTION for a cookie not handed out (or already taken back).
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** ppEnum) override;

    const IID& Iid() const { return m_iid; }
    bool HasSinks() const { return !m_sinks.empty(); }
    // The sinks as they are now: firing works on this copy, so a sink may unadvise
    // (or the object die) while it is being called.
    std::vector<ComPtr<IUnknown>> Sinks() const;

    // For a point of IPropertyNotifySink: S_FALSE as soon as one sink refuses, else S_OK.
    HRESULT RequestEdit(DISPID dispid) const;
    // For a point of IPropertyNotifySink: tells every sink; their answers do not matter.
    void NotifyChanged(DISPID dispid) const;
    // For a point of a dispatch (event) interface: calls the method dispid on every
    // sink with args in natural order; a sink's failure does not stop the others.
    void FireEvent(DISPID dispid, std::vector<Variant> args = {}) const;

    // FindConnectionPoint over an object's points.
    static HRESULT Find(std::initializer_list<ConnectionPoint*> points, REFIID riid, IConnectionPoint** ppCP);
    // EnumConnectionPoints over an object's points, in the order given.
    static HRESULT Enumerate(std::initializer_list<ConnectionPoint*> points, IEnumConnectionPoints** ppEnum);

private:
    struct Connection {
        DWORD cookie;
        ComPtr<IUnknown> sink;   // already the interface of m_iid
    };
    IConnectionPointContainer* m_owner;
    IID m_iid;
    DWORD m_nextCookie = 1;
    std::vector<Connection> m_sinks;
};
