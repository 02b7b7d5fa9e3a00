// The add-in contract (IDTExtensibility2): what a COM add-in implements so that the
// host can connect and disconnect it. Implemented by the add-in, called by the host on
// its user-interface thread; results are HRESULTs, as across any module boundary.
#pragma once

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <vector>

namespace zm::host {

// How the add-in came to be connected (ext_ConnectMode).
enum ext_ConnectMode : std::int32_t {
    ext_cm_AfterStartup = 0,
    ext_cm_Startup = 1,
    ext_cm_External = 2,
    ext_cm_CommandLine = 3,
};

// Why it is disconnected (ext_DisconnectMode): 0 the host shuts down, 1 the user
// unloaded the add-in.
enum ext_DisconnectMode : std::int32_t {
    ext_dm_HostShutdown = 0,
    ext_dm_UserClosed = 1,
};

using CustomArgs = std::vector<Variant>;

class IDTExtensibility2 : public IDispatch {
public:
    // {B4E5C0D2-7A13-4F68-A0C9-3E2D1F6B8A11}
    static constexpr IID iid = MakeGuid(0xB4E5C0D2, 0x7A13, 0x4F68,
                                        {0xA0, 0xC9, 0x3E, 0x2D, 0x1F, 0x6B, 0x8A, 0x11});
    using base_type = IDispatch;

    // application: the host application (IHostApplication and its typed interface);
    // addInInst: the add-in's ICOMAddIn entry.
    virtual HRESULT OnConnection(IDispatch* application, ext_ConnectMode connectMode,
                                 IDispatch* addInInst, CustomArgs& custom) = 0;
    virtual HRESULT OnDisconnection(ext_DisconnectMode removeMode, CustomArgs& custom) = 0;
    // The set of connected add-ins changed.
    virtual HRESULT OnAddInsUpdate(CustomArgs& custom) = 0;
    // The host finished starting (sent to add-ins connected at start-up).
    virtual HRESULT OnStartupComplete(CustomArgs& custom) = 0;
    // The host is about to shut down (before OnDisconnection).
    virtual HRESULT OnBeginShutdown(CustomArgs& custom) = 0;

protected:
    ~IDTExtensibility2() = default;
};

} // namespace zm::host
