// AddInManager: the host's COM add-ins. It lists the add-ins registered for the host
// under HKEY_CURRENT_USER\Software\Microsoft\Office\<host>\Addins (one key per
// ProgID, with FriendlyName, Description and LoadBehavior), creates those that load
// at start-up through class activation, and drives their IDTExtensibility2 contract:
// OnConnection, OnStartupComplete, OnBeginShutdown, OnDisconnection, OnAddInsUpdate.
// A failing add-in is reported and passed over; the host and the other add-ins go on.
#pragma once

#include "host/addins/dt_extensibility2.h"
#include "host/object_model/com_add_ins.h"
#include "host/object_model/host_application.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zm::host {

// LoadBehavior bits: connected now, and load when the host starts.
constexpr std::uint32_t kLoadConnected = 1;
constexpr std::uint32_t kLoadAtStartup = 2;

struct AddInEntry {
    std::u16string progId;
    std::u16string friendlyName;
    std::u16string description;
    std::uint32_t loadBehavior = 0;
    bool connected = false;
    ComPtr<IDTExtensibility2> instance;
    ComPtr<IDispatch> object;   // what the add-in put into its COMAddIn's Object
};

class AddInManager : public std::enable_shared_from_this<AddInManager> {
public:
    using Reporter = std::function<void(const std::u16string&)>;
    static std::shared_ptr<AddInManager> Create(HostKind kind, Reporter report = {});

    // Reads the host's add-in keys (a missing key: no add-ins). Returns "" or why the
    // registry could not be read.
    std::u16string ReadRegistry();
    // An add-in known without the registry (tests, add-ins created in process).
    void AddEntry(AddInEntry entry);

    ComPtr<ICOMAddIns> COMAddIns();
    const std::vector<std::shared_ptr<AddInEntry>>& Entries() const { return m_entries; }

    // Creates and connects every add-in whose LoadBehavior has kLoadAtStartup
    // (ext_cm_Startup), then sends OnStartupComplete to those connected. Returns how
    // many are connected.
    int ConnectAtStartup(const ComPtr<IHostApplication>& application);
    // Connects one add-in by ProgID (ext_cm_AfterStartup); false when it failed.
    bool Connect(const std::u16string& progId, const ComPtr<IHostApplication>& application,
                 ext_ConnectMode mode = ext_cm_AfterStartup);
    // OnBeginShutdown to every connected add-in, then OnDisconnection(ext_dm_HostShutdown).
    void Shutdown();
    // The user unloads one add-in: OnDisconnection(ext_dm_UserClosed), OnAddInsUpdate to
    // the others, and its LoadBehavior loses kLoadConnected and kLoadAtStartup in the
    // registry so that the next start does not load it. False when it was not connected.
    bool Unload(const std::u16string& progId);

    // The registry key of the host's add-ins.
    static std::u16string AddinsKey(HostKind kind);

private:
    explicit AddInManager(HostKind kind, Reporter report) : m_kind(kind), m_report(std::move(report)) {}
    std::shared_ptr<AddInEntry> Find(const std::u16string& progId) const;
    bool ConnectEntry(AddInEntry& entry, const ComPtr<IHostApplication>& application, ext_ConnectMode mode);
    void Disconnect(AddInEntry& entry, ext_DisconnectMode mode);
    void Report(const std::u16string& text) const { if (m_report) m_report(text); }
    // Reports a failed call of the contract; true when it succeeded.
    bool Check(HRESULT hr, const AddInEntry& entry, const char16_t* call) const;

    HostKind m_kind;
    Reporter m_report;
    std::vector<std::shared_ptr<AddInEntry>> m_entries;
};

} // namespace zm::host
