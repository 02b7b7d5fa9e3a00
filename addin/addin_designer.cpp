/*
 * Connects an Office host to the add-in object and answers late-bound callers asking for it. On
 * connection the host's application and add-in entry are queried, the operation object is set up,
 * and the add-in object then receives all three. Disconnection runs the other way, from the smart
 * tags through the operation object to the add-in object. Bodies that can raise run inside
 * GuardedCall, so the host sees an HRESULT instead of an exception.
 */
#include "addin/addin_designer.h"

#include "addin/dsrExcel.h"
#include "addin/dsrPowerPoint.h"
#include "addin/dsrWord.h"
#include "addin/hosts/IZmStampOpe.h"

#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"

template <typename Face>
AddinDesigner<Face>::AddinDesigner(ComModule* module) : AddinObject<zm::host::IDTExtensibility2, Face>(module, nullptr)
{
}

template <typename Face>
AddinDesigner<Face>::~AddinDesigner() = default;

template <typename Face>
CZmStamp& AddinDesigner<Face>::ZmStampObject()
{
    if (!m_objZmStamp)
        m_objZmStamp = ComPtr<CZmStamp>::Attach(new CZmStamp(this->ModuleOf()));
    return *m_objZmStamp;
}

template <typename Face>
HRESULT AddinDesigner<Face>::get_ZmStamp(_CZmStamp** ppZmStamp)
{
    if (!ppZmStamp)
        return E_POINTER;
    *ppZmStamp = nullptr;
    return GuardedCall([&] {
        CZmStamp& objZmStamp = ZmStampObject();
        // This reference belongs to the caller; the designer keeps its own in m_objZmStamp.
        objZmStamp.AddRef();
        *ppZmStamp = &objZmStamp;
    });
}

namespace {

constexpr DISPID kDispIdZmStamp = 1;
constexpr char16_t kZmStampName[] = u"ZmStamp";

} // namespace

template <typename Face>
HRESULT AddinDesigner<Face>::GetIDsOfNames(REFIID, const std::vector<std::u16string>& names, LCID,
                                           std::vector<DISPID>& dispids)
{
    dispids.assign(names.size(), DISPID_UNKNOWN);
    // Names after the first would be argument names, and the property takes no arguments, so a
    // request for two names fails even when the first matches.
    if (names.size() != 1 || !zm::text::EqualsIgnoreCase(names[0], kZmStampName))
        return DISP_E_UNKNOWNNAME;
    dispids[0] = kDispIdZmStamp;
    return S_OK;
}

template <typename Face>
HRESULT AddinDesigner<Face>::Invoke(DISPID dispid, REFIID, LCID, std::uint16_t flags, DispParams& params,
                                    Variant* result, ExcepInfo*, unsigned*)
{
    if (dispid != kDispIdZmStamp)
        return DISP_E_MEMBERNOTFOUND;
    // Tests one bit, so a call flagged as both method and property get passes, while a plain
    // method call or a put is refused.
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;
    if (!params.args.empty())
        return DISP_E_BADPARAMCOUNT;
    return GuardedCall([&] {
        ComPtr<IDispatch> zmStamp(static_cast<IDispatch*>(&ZmStampObject()));
        if (result)
            *result = Variant(std::move(zmStamp));
    });
}

template <typename Face>
HRESULT AddinDesigner<Face>::OnConnection(IDispatch* application, zm::host::ext_ConnectMode, IDispatch* addInInst,
                                          zm::host::CustomArgs&)
{
    return GuardedCall([&] {
        const auto app = zm::host::QueryAs<zm::host::IHostApplication>(application);
        const auto addIn = zm::host::QueryAs<zm::host::ICOMAddIn>(addInInst);
        if (!app || !addIn)
            throw ComError(E_NOINTERFACE, u"The host gave no application or no COM add-in entry.", u"AddinInstance");
        // A repeated connection keeps the existing operation object, so the raw pointer handed out
        // below stays valid as long as the designer lives.
        if (!m_objOpe)
            m_objOpe = MakeOpe();
        CZmStamp& objZmStamp = ZmStampObject();
        m_objOpe->Setup(app, &objZmStamp);
        objZmStamp.Connection(app, addIn, m_objOpe.get());
        // The cast goes through Face because IDispatch is a base of both interfaces and a direct
        // conversion would be ambiguous. Publishing comes after Connection, so a failed connection
        // never sets the entry's object.
        addIn->SetObject(ComPtr<IDispatch>(static_cast<IDispatch*>(static_cast<Face*>(this))));
        HandToSmartTags(objZmStamp);
    });
}

template <typename Face>
HRESULT AddinDesigner<Face>::OnDisconnection(zm::host::ext_DisconnectMode removeMode, zm::host::CustomArgs&)
{
    // The add-in object disconnects even when winding the host down failed:
    // it saves the user's settings and stamps. The first failure is the answer.
    const HRESULT wound = GuardedCall([&] {
        // First of all: no smart-tag verb may reach an add-in object on its way out.
        if (m_objZmStamp)
            TakeFromSmartTags(*m_objZmStamp);
        // Null when connecting failed before MakeOpe, for instance with E_NOINTERFACE.
        if (m_objOpe)
            BeforeDisconnection(*m_objOpe);
    });
    const HRESULT disconnected = GuardedCall([&] { ZmStampObject().Disconnection(removeMode); });
    return FAILED(wound) ? wound : disconnected;
}

template <typename Face>
HRESULT AddinDesigner<Face>::OnAddInsUpdate(zm::host::CustomArgs&)
{
    return S_OK;
}

template <typename Face>
HRESULT AddinDesigner<Face>::OnStartupComplete(zm::host::CustomArgs&)
{
    return S_OK;
}

template <typename Face>
HRESULT AddinDesigner<Face>::OnBeginShutdown(zm::host::CustomArgs&)
{
    return S_OK;
}

// The member bodies are visible only here, so each Face needs its instantiation in this list or
// its designer will not link.
template class AddinDesigner<_dsrWord>;
template class AddinDesigner<_dsrExcel>;
template class AddinDesigner<_dsrPowerPoint>;
