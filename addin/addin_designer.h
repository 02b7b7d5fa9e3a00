// What the three add-in designers share: the host's add-in contract, the
// host operation object and the add-in object, both made at the first
// connection and kept until the host releases the designer. A designer
// names its host's operation class and what it does beyond the others.
#pragma once

#include "addin/CZmStamp.h"
#include "addin/addin_object.h"

#include "host/addins/dt_extensibility2.h"

#include <memory>

class IZmStampOpe;

// The one member of each designer's own interface (_dsrWord, _dsrExcel, _dsrPowerPoint).
#define ZM_DESIGNER_INTERFACE(Name, ...)                                  \
    class Name : public IDispatch {                                        \
    public:                                                                \
        static constexpr IID iid = MakeGuid(__VA_ARGS__);                  \
        using base_type = IDispatch;                                       \
        /* The designer's add-in object, with a reference for the caller. */ \
        virtual HRESULT get_ZmStamp(_CZmStamp** ppZmStamp) = 0;            \
                                                                           \
    protected:                                                             \
        ~Name() = default;                                                 \
    }

// Face: the designer's own interface. The designers raise nothing: a failure
// of connection or disconnection goes back to the host as the call's HRESULT.
template <typename Face>
class AddinDesigner : public AddinObject<zm::host::IDTExtensibility2, Face> {
public:
    // The designer's add-in object; made on first use.
    CZmStamp& ZmStampObject();

    HRESULT get_ZmStamp(_CZmStamp** ppZmStamp) override;
    // ZmStamp by name, for whoever holds the COM add-in entry's Object.
    HRESULT GetIDsOfNames(REFIID riid, const std::vector<std::u16string>& names, LCID lcid,
                          std::vector<DISPID>& dispids) override;
    HRESULT Invoke(DISPID dispid, REFIID riid, LCID lcid, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo, unsigned* argErr) override;

    HRESULT OnConnection(IDispatch* application, zm::host::ext_ConnectMode connectMode, IDispatch* addInInst,
                         zm::host::CustomArgs& custom) override;
    HRESULT OnDisconnection(zm::host::ext_DisconnectMode removeMode, zm::host::CustomArgs& custom) override;
    HRESULT OnAddInsUpdate(zm::host::CustomArgs& custom) override;
    HRESULT OnStartupComplete(zm::host::CustomArgs& custom) override;
    HRESULT OnBeginShutdown(zm::host::CustomArgs& custom) override;


protected:
    explicit AddinDesigner(ComModule* module);
    ~AddinDesigner() override;

    // The host's operation object.
    virtual std::unique_ptr<IZmStampOpe> MakeOpe() = 0;
    // Word and Excel hand their add-in object to the smart-tag manager, and
    // take it back when they disconnect.
    virtual void HandToSmartTags(CZmStamp&) {}
    virtual void TakeFromSmartTags(CZmStamp&) {}
    // Excel winds its operation object down before the add-in object disconnects.
    virtual void BeforeDisconnection(IZmStampOpe&) {}

private:
    std::unique_ptr<IZmStampOpe> m_objOpe;
    ComPtr<CZmStamp> m_objZmStamp;
};
