/*
 * Runs small COM objects through their whole life: a class table yields a factory, the factory
 * creates a value object, and sinks advised on its connection point watch or veto changes to the
 * value. The fixture owns the module whose lock count the tests read, so references have to be
 * dropped before a test asks whether it can unload. One case aggregates the value object inside an
 * outer one and checks that both answer with a single identity. The last test stands apart and
 * looks at the number, text and source that errors carry.
 */
#include "platform/com/class_factory.h"
#include "platform/com/com_result.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"

#include <gtest/gtest.h>

namespace {

// {6A1C0E52-3B7D-4C11-9F0A-2D5E8B7C4A10}
constexpr IID IID_IValue = MakeGuid(0x6A1C0E52, 0x3B7D, 0x4C11, {0x9F, 0x0A, 0x2D, 0x5E, 0x8B, 0x7C, 0x4A, 0x10});

class IValue : public IDispatch {
public:
    static constexpr IID iid = IID_IValue;
    virtual HRESULT put_Value(std::int32_t v) = 0;
    virtual std::int32_t Value() const = 0;
};

constexpr DISPID kDispValue = 7;

// A small object with one property guarded by its property-notify sinks.
class ValueObject : public ComObject<IValue, IConnectionPointContainer> {
public:
    ValueObject(ComModule* module, IUnknown* outer) : ComObject(module, outer) {}

    HRESULT put_Value(std::int32_t v) override
    {
        // The sinks are asked before anything is stored, so a refusal leaves m_value as it was and
        // announces nothing. S_FALSE is a success code: a caller that tests only SUCCEEDED would
        // miss the refusal.
        if (m_notify.RequestEdit(kDispValue) == S_FALSE) return S_FALSE;
        m_value = v;
        // Told after the store, so a sink that reads Value() from OnChanged gets the new number.
        m_notify.NotifyChanged(kDispValue);
        return S_OK;
    }
    std::int32_t Value() const override { return m_value; }

    HRESULT GetTypeInfoCount(unsigned*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>&, LCID, std::vector<DISPID>&) override
    {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DispParams&, Variant*, ExcepInfo*, unsigned*) override
    {
        return E_NOTIMPL;
    }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** pp) override
    {
        // The list holds the one point this object offers; a request for another interface, such
        // as IID_IDispatch, ends in CONNECT_E_NOCONNECTION.
        return ConnectionPoint::Find({&m_notify}, riid, pp);
    }

private:
    std::int32_t m_value = 0;
    ConnectionPoint m_notify{this, IID_IPropertyNotifySink};
};

// A new Sink starts with one reference that belongs to its creator, and Advise takes another for
// the connection point. Tests that use a bare pointer must therefore call Release themselves.
class Sink : public ComObject<IPropertyNotifySink> {
public:
    HRESULT OnChanged(DISPID id) override
    {
        changed.push_back(id);
        // No member is touched after this call, since the point may hold the last reference to the
        // sink and give it up here.
        if (unadviseOnChange) unadviseOnChange->Unadvise(cookie);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return refuse ? S_FALSE : S_OK; }

    std::vector<DISPID> changed;
    bool refuse = false;
    // Not counted: whoever sets it must keep the connection point alive for as long as the sink
    // can be fired. Null means the sink stays advised.
    IConnectionPoint* unadviseOnChange = nullptr;
    DWORD cookie = 0;
};

struct ComObjects : ::testing::Test {
    ComModule module;
    // The class is registered under IID_IValue, so in these tests one GUID serves both as the
    // class id looked up in the table and as the interface id asked of the factory.
    ClassEntry entry{IID_IValue, ClassFactory::CreatorOf<ValueObject>(), true};

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The factory reference ends on return, which leaves the new object as the caller's only hold
    // on the module.
    ComPtr<IValue> Create()
    {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(GetClassObjectFromTable(module, {&entry, 1}, IID_IValue, IID_IClassFactory, factory.PutVoid()), S_OK);
        ComPtr<IValue> v;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IValue, v.PutVoid()), S_OK);
        return v;
    }
    ComPtr<IConnectionPoint> NotifyPoint(const ComPtr<IValue>& v)
    {
        auto container = v.As<IConnectionPointContainer>();
        ComPtr<IConnectionPoint> cp;
        EXPECT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, cp.Put()), S_OK);
        return cp;
    }
};

TEST_F(ComObjects, LockCountFollowsObjectsAndServerLocks)
{
    {
        // The inner scope drops v, disp and unk before the module is asked again; a reference left
        // over would keep it loaded.
        ComPtr<IValue> v = Create();
        EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
        ComPtr<IDispatch> disp = v.As<IDispatch>();
        ComPtr<IUnknown> unk = v.As<IUnknown>();
        EXPECT_TRUE(disp && unk);
        EXPECT_EQ(static_cast<IUnknown*>(disp.Get()), static_cast<IUnknown*>(v.Get()));
        HRESULT hr = S_OK;
        (void)v.As<IPropertyNotifySink>(&hr);
        EXPECT_EQ(hr, E_NOINTERFACE);
    }
    EXPECT_EQ(module.CanUnloadNow(), S_OK);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(GetClassObjectFromTable(module, {&entry, 1}, IID_IValue, IID_IClassFactory, factory.PutVoid()), S_OK);
    // The lock belongs to the module and not to this factory: it outlasts the factory's release
    // and is undone below through a second one.
    factory->LockServer(true);
    factory = nullptr;
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
    ASSERT_EQ(GetClassObjectFromTable(module, {&entry, 1}, IID_IValue, IID_IClassFactory, factory.PutVoid()), S_OK);
    factory->LockServer(false);
    factory = nullptr;
    EXPECT_EQ(module.CanUnloadNow(), S_OK);

    // Starts non-null so that the check for null proves the failing call cleared it.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(GetClassObjectFromTable(module, {&entry, 1}, IID_IDispatch, IID_IClassFactory, &p),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
}

TEST_F(ComObjects, RefusedEditKeepsTheOldValue)
{
    ComPtr<IValue> v = Create();
    ComPtr<IConnectionPoint> cp = NotifyPoint(v);
    Sink* sink = new Sink;
    DWORD cookie = 0;
    ASSERT_EQ(cp->Advise(sink, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);

    EXPECT_EQ(v->put_Value(5), S_OK);
    EXPECT_EQ(sink->changed, std::vector<DISPID>{kDispValue});
    sink->refuse = true;
    EXPECT_EQ(v->put_Value(9), S_FALSE);
    EXPECT_EQ(v->Value(), 5);
    EXPECT_EQ(sink->changed.size(), 1u);

    EXPECT_EQ(cp->Unadvise(cookie), S_OK);
    EXPECT_EQ(cp->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    // The sink still has refuse set, but it is no longer advised, so nobody is left to veto the 9.
    EXPECT_EQ(v->put_Value(9), S_OK);
    sink->Release();
}

TEST_F(ComObjects, SinkMayUnadviseWhileBeingFired)
{
    ComPtr<IValue> v = Create();
    ComPtr<IConnectionPoint> cp = NotifyPoint(v);
    Sink* first = new Sink;
    Sink* second = new Sink;
    ASSERT_EQ(cp->Advise(first, &first->cookie), S_OK);
    ASSERT_EQ(cp->Advise(second, &second->cookie), S_OK);
    first->Release();   // the point holds it now
    // Using first after its Release works only through the point's reference. Once put_Value(1)
    // has run, that one is given up too, so from there the test looks at second alone.
    first->unadviseOnChange = cp.Get();
    EXPECT_EQ(v->put_Value(1), S_OK);
    // A count of 1 shows that removing first in the middle of the round did not make the point
    // pass over second.
    EXPECT_EQ(second->changed.size(), 1u);
    EXPECT_EQ(v->put_Value(2), S_OK);
    EXPECT_EQ(second->changed.size(), 2u);
    second->Release();
}

// The advised sinks as they were when asked: one that unadvises later is
// still handed out, with its own interface and cookie.
TEST_F(ComObjects, ConnectionsAreEnumeratedWithTheirCookies)
{
    ComPtr<IValue> v = Create();
    ComPtr<IConnectionPoint> cp = NotifyPoint(v);
    auto a = ComPtr<Sink>::Attach(new Sink());
    auto b = ComPtr<Sink>::Attach(new Sink());
    DWORD ca = 0, cb = 0;
    ASSERT_EQ(cp->Advise(a.Get(), &ca), S_OK);
    ASSERT_EQ(cp->Advise(b.Get(), &cb), S_OK);
    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(cp->EnumConnections(connections.Put()), S_OK);
    ASSERT_EQ(cp->Unadvise(ca), S_OK);
    CONNECTDATA data[3];
    ULONG fetched = 0;
    // Three are asked for and two exist, so the call fills two entries and answers S_FALSE.
    EXPECT_EQ(connections->Next(3, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].dwCookie, ca);
    EXPECT_EQ(data[0].pUnk, static_cast<IUnknown*>(static_cast<IPropertyNotifySink*>(a.Get())));
    EXPECT_EQ(data[1].dwCookie, cb);
    // Each pointer handed out carries a reference that the caller has to give back.
    for (CONNECTDATA& d : data)
        if (d.pUnk) d.pUnk->Release();
    EXPECT_EQ(connections->Next(1, data, nullptr), S_FALSE);
    EXPECT_EQ(connections->Next(2, data, nullptr), E_POINTER);   // several need a count
}

TEST_F(ComObjects, AdviseRefusesASinkOfTheWrongInterface)
{
    ComPtr<IValue> v = Create();
    ComPtr<IConnectionPoint> cp = NotifyPoint(v);
    ComPtr<IValue> other = Create();
    // Any non-zero start will do; the zero expected below shows that a refused Advise clears the
    // cookie.
    DWORD cookie = 7;
    EXPECT_EQ(cp->Advise(other.Get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    ComPtr<IConnectionPoint> none;
    EXPECT_EQ(v.As<IConnectionPointContainer>()->FindConnectionPoint(IID_IDispatch, none.Put()),
              CONNECT_E_NOCONNECTION);
}

// An outer object that aggregates a ValueObject and exposes its interfaces as its own.
class Outer : public ComObject<IConnectionPointContainer> {
public:
    // Passes itself as the outer unknown while creating the inner object. The first request, for
    // IID_IValue, has to be refused: an aggregate may be asked only for IUnknown at creation,
    // because that pointer is the outer object's one way to the inner object's own reference
    // count.
    explicit Outer(ComModule& module, ClassEntry& entry) : ComObject(&module)
    {
        ComPtr<IClassFactory> factory;
        GetClassObjectFromTable(module, {&entry, 1}, IID_IValue, IID_IClassFactory, factory.PutVoid());
        void* p = nullptr;
        refusedOtherIid = factory->CreateInstance(FirstUnknown(), IID_IValue, &p);
        factory->CreateInstance(FirstUnknown(), IID_IUnknown, reinterpret_cast<void**>(&inner));
    }
    ~Outer() override { if (inner) inner->Release(); }
    IUnknown* FirstUnknown() { return static_cast<IConnectionPointContainer*>(this); }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }

    // Its own interfaces come first, so IConnectionPointContainer leads to the outer object
    // although the inner one has it too. Only IValue is passed on to inner.
    void* QueryOwnInterface(REFIID riid) override
    {
        if (void* p = ComObject::QueryOwnInterface(riid)) return p;
        if (riid == IID_IValue && inner) {
            void* p = nullptr;
            inner->QueryInterface(riid, &p);
            static_cast<IUnknown*>(p)->Release();   // QueryOwnInterface gives no reference
            return p;
        }
        return nullptr;
    }

    IUnknown* inner = nullptr;
    HRESULT refusedOtherIid = S_OK;
};

TEST_F(ComObjects, AggregatedObjectSharesTheOuterIdentity)
{
    auto* outer = new Outer(module, entry);
    EXPECT_EQ(outer->refusedOtherIid, CLASS_E_NOAGGREGATION);
    ASSERT_NE(outer->inner, nullptr);
    {
        ComPtr<IValue> v;
        ASSERT_EQ(outer->FirstUnknown()->QueryInterface(IID_IValue, v.PutVoid()), S_OK);
        ComPtr<IUnknown> identity = v.As<IUnknown>();
        EXPECT_EQ(identity.Get(), outer->FirstUnknown());
        EXPECT_TRUE(v.As<IConnectionPointContainer>());
    }
    // Outer and inner object count one each; the factory was released when the constructor ended.
    // Releasing outer runs its destructor, which releases inner, and both counts go.
    EXPECT_EQ(module.LockCount(), 2);
    outer->Release();
    EXPECT_EQ(module.CanUnloadNow(), S_OK);
}

TEST(ComErrors, MissingMemberAndResultsCarryNumberAndText)
{
    ComError missing = ComError::MissingMember(u"ActionVerbCount", u"CZmStampSmartTag");
    EXPECT_EQ(missing.Number(), kErrObjectDoesNotSupportMember);
    EXPECT_NE(missing.Description().find(u"ActionVerbCount"), std::u16string::npos);
    EXPECT_EQ(missing.Source(), u"CZmStampSmartTag");

    ComResult failed = ComResult::Fail(REGDB_E_CLASSNOTREG, u"class {X} is not registered");
    try {
        failed.ThrowIfFailed(u"Activation");
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.Description(), u"class {X} is not registered");
        // The message text holds the code in hexadecimal, here that of REGDB_E_CLASSNOTREG.
        EXPECT_NE(std::string(e.what()).find("0x80040154"), std::string::npos);
    }
    EXPECT_NO_THROW(ComResult::Ok().ThrowIfFailed());
}

} // namespace
