/*
 * Links the sinks advised on one outgoing interface of an object to the calls the object makes
 * through it. Advise stores a pointer already queried for m_iid, which is what lets RequestEdit,
 * NotifyChanged and FireEvent cast it without asking again. Those three walk the copy made by
 * Sinks(), which holds its own references, and the enumerators likewise get vectors of references
 * taken at the time of the call. References to a point are counted on its owner, so a caller that
 * holds a point keeps the whole object alive.
 */
#include "platform/com/connection_point.h"

#include "platform/com/com_object.h"
#include "platform/com/snapshot_enumerator.h"

#include <algorithm>

namespace {

// The extra reference belongs to the receiver, who must release it; the one in point stays with
// the enumerator.
IConnectionPoint* HandOutPoint(const ComPtr<IConnectionPoint>& point)
{
    point->AddRef();
    return point.Get();
}

// Holds a reference of its own, so a sink that is unadvised during an enumeration stays valid in
// the list. The members stand in the reverse order of Connection, which matters for brace
// initialization.
struct HeldConnection {
    ComPtr<IUnknown> sink;
    DWORD cookie;
};

CONNECTDATA HandOutConnection(const HeldConnection& c)
{
    c.sink->AddRef();
    return CONNECTDATA{c.sink.Get(), c.cookie};
}

using PointEnumerator = SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*, ComPtr<IConnectionPoint>, HandOutPoint>;
using ConnectionEnumerator = SnapshotEnumerator<IEnumConnections, CONNECTDATA, HeldConnection, HandOutConnection>;

} // namespace

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    // Only the point's own interfaces are answered here: asking for the container gives
    // E_NOINTERFACE, and GetConnectionPointContainer is the way to it.
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* piid)
{
    if (!piid) return E_POINTER;
    *piid = m_iid;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC) return E_POINTER;
    *ppCPC = m_owner;
    // This reference is the caller's. m_owner itself is uncounted, because an owner that held a
    // reference to itself through its member would never be destroyed.
    m_owner->AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    // Cleared before the checks, so a failed Advise leaves 0, which is not a cookie the counter
    // starts with (it begins at 1).
    if (cookie) *cookie = 0;
    if (!sink || !cookie) return E_POINTER;
    void* p = nullptr;
    if (FAILED(sink->QueryInterface(m_iid, &p)) || !p) return CONNECT_E_CANNOTCONNECT;
    DWORD c = m_nextCookie++;
    // QueryInterface has already added the reference, so Attach adopts it; the ComPtr constructor
    // would add a second one that nobody releases. A sink advised twice gets two entries with two
    // cookies, and is called twice.
    m_sinks.push_back({c, ComPtr<IUnknown>::Attach(static_cast<IUnknown*>(p))});
    *cookie = c;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie)
{
    // The other sinks keep their order and cookies: with 1, 2 and 3 advised, Unadvise(2) leaves 1
    // and 3, and the next Advise hands out 4.
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->cookie == cookie) {
            // Released after the erase: the sink's destructor may call back into us.
            ComPtr<IUnknown> sink = std::move(it->sink);
            m_sinks.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum) return E_POINTER;
    std::vector<HeldConnection> held;
    for (const Connection& c : m_sinks) held.push_back({c.sink, c.cookie});
    *ppEnum = new ConnectionEnumerator(std::move(held));
    return S_OK;
}

HRESULT ConnectionPoint::Enumerate(std::initializer_list<ConnectionPoint*> points, IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum) return E_POINTER;
    std::vector<ComPtr<IConnectionPoint>> held;
    // emplace_back reaches the explicit ComPtr constructor, which adds a reference; for a point
    // that means one on its owner, so the object outlives the enumerator's list.
    for (ConnectionPoint* point : points) held.emplace_back(point);
    *ppEnum = new PointEnumerator(std::move(held));
    return S_OK;
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::Sinks() const
{
    std::vector<ComPtr<IUnknown>> sinks;
    sinks.reserve(m_sinks.size());
    for (const Connection& c : m_sinks) sinks.push_back(c.sink);
    return sinks;
}

HRESULT ConnectionPoint::RequestEdit(DISPID dispid) const
{
    // S_OK means that nobody objects, so a point of another interface answers it without calling
    // its sinks, whose pointers would not fit the cast below.
    if (m_iid != IID_IPropertyNotifySink) return S_OK;
    for (const ComPtr<IUnknown>& sink : Sinks()) {
        // Only S_FALSE refuses. A sink that fails, say with E_FAIL, does not block the change, and
        // the sinks after a refusal are not asked.
        if (static_cast<IPropertyNotifySink*>(sink.Get())->OnRequestEdit(dispid) == S_FALSE)
            return S_FALSE;
    }
    return S_OK;
}

void ConnectionPoint::NotifyChanged(DISPID dispid) const
{
    if (m_iid != IID_IPropertyNotifySink) return;
    for (const ComPtr<IUnknown>& sink : Sinks())
        static_cast<IPropertyNotifySink*>(sink.Get())->OnChanged(dispid);
}

void ConnectionPoint::FireEvent(DISPID dispid, std::vector<Variant> args) const
{
    DispParams params;
    // These are pointers into args, so args must not be resized or destroyed before the last
    // Invoke.
    for (Variant& a : args) params.args.push_back(&a);
    // The loop reads no member once the copy is made, so it can finish even if a sink releases the
    // owner.
    for (const ComPtr<IUnknown>& sink : Sinks()) {
        // Event sinks are dispatch interfaces: their interface pointer is an IDispatch.
        auto* disp = static_cast<IDispatch*>(sink.Get());
        Variant result;
        (void)disp->Invoke(dispid, GUID_NULL, 0, DISPATCH_METHOD, params, &result, nullptr, nullptr);
    }
}

HRESULT ConnectionPoint::Find(std::initializer_list<ConnectionPoint*> points, REFIID riid,
                              IConnectionPoint** ppCP)
{
    if (!ppCP) return E_POINTER;
    *ppCP = nullptr;
    for (ConnectionPoint* p : points) {
        // The first point with this interface wins; with no match *ppCP stays null.
        if (p->m_iid == riid) {
            *ppCP = p;
            p->AddRef();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}
